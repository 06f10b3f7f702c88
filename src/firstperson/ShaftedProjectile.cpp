/*
 * Carries a projectile from launch through flight to rest. Launch sets the body's velocity, each
 * physics step then casts a ray ahead, and the first hit ends the flight: either stuck in the
 * target, with damage or a push, or loose with just a sound. Update destroys the projectile when
 * its time is up and lets the launcher standing near a stuck one trade it for a point of
 * durability. The flags m_Launched, m_Done and _stuck carry the state between these calls, and
 * Awake must have fetched the collider and body before Launch.
 */
#include "firstperson/ShaftedProjectile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/IInventoryScreens.h"
#include "core/RandomBits.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/EntityEventHandler.h"
#include "entities/HealthEventData.h"
#include "entities/IDamageable.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/HitBox.h"
#include "firstperson/Masterity.h"
#include "firstperson/SurfaceDatabase.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/ItemProperty.h"
#include "items/SavableItem.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_LOGGER_AS(ShaftedProjectile::Logger, "ShaftedProjectile", LogLevel::All);

namespace {

// Radius around the stuck shaft within which other hit boxes stop colliding with it.
constexpr float HIT_BOX_NEIGHBOURHOOD = 1.5f;
// The forward test reaches a little past the step's travel, so the next step cannot jump over
// anything thinner than its own length.
constexpr float TRAVEL_MARGIN = 1.25f;

// Takes degrees, while glm's quaternion constructor expects radians.
Quaternion Euler(float x, float y, float z) { return Quaternion(glm::radians(Vector3(x, y, z))); }

// Eases `current` toward `target` like a critically damped spring that would get there in about
// `smoothTime`; `velocity` carries the spring's speed from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite; the twang passes a remaining time that shrinks towards zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Both sides agree once the output has reached or crossed the target. Easing 3 down to 0, an
  // output of -0.1 makes both false, so the value snaps to 0 and the spring stops.
  if ((target - current > 0) == (output > target)) {  // never overshoot
    output = target;
    velocity = 0;
  }
  return output;
}

// Distance from `p` to the segment a..b.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  // The ends must differ, or this divides by zero. The clamp keeps the nearest point on the
  // segment: for a point 2.5 straight above the foot of a 1.8 segment, t is 1.39, cut to 1, and
  // the distance is 0.7.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
  return glm::length(p - (a + ab * t));
}

// Length of the upright line, starting at the launcher's position, that pickup distance is
// measured from.
constexpr float PLAYER_HEIGHT = 1.8f;

}  // namespace

DROVANEL_COMPONENT(ShaftedProjectile);
// Each string is the key its member is registered under and is independent of the C++ name, so
// renaming a member must leave its string alone.
void ShaftedProjectile::Register(ComponentRegistry& registry) {
  registry.Register<ShaftedProjectile>("ShaftedProjectile")
      .Field("m_Model", &ShaftedProjectile::m_Model)
      .Field("m_Pivot", &ShaftedProjectile::m_Pivot)
      .Field("m_Mask", &ShaftedProjectile::m_Mask)
      .Field("m_MaxDistance", &ShaftedProjectile::m_MaxDistance)
      .Field("m_PenetrationThreeshold", &ShaftedProjectile::m_PenetrationThreeshold)
      .Field("m_PenetrationOffset", &ShaftedProjectile::m_PenetrationOffset)
      .Field("m_RandomRotation", &ShaftedProjectile::m_RandomRotation)
      .Field("m_TwangDuration", &ShaftedProjectile::m_TwangDuration)
      .Field("m_TwangRange", &ShaftedProjectile::m_TwangRange)
      .Field("m_AudioSource", &ShaftedProjectile::m_AudioSource)
      .Field("m_HitAudio", &ShaftedProjectile::m_HitAudio)
      .Setter("m_PenetrationType", &ShaftedProjectile::SetPenetrationType)
      .Field("m_ItemName", &ShaftedProjectile::m_ItemName)
      .Field("m_LooseLifetime", &ShaftedProjectile::m_LooseLifetime)
      .Field("m_StuckLifetime", &ShaftedProjectile::m_StuckLifetime)
      .Field("m_PickupRadius", &ShaftedProjectile::m_PickupRadius);
}

void ShaftedProjectile::Awake() {
  m_Collider = GetComponent<Collider>();
  m_Rigidbody = GetComponent<Rigidbody>();
  // Only logged here: such a projectile can still be launched, and its first flight test then ends
  // the flight.
  if (!m_Rigidbody) Logger().ErrF("{0}: a projectile needs a Rigidbody on its own object to fly", Name());
  // In flight only the forward ray finds what it hits.
  if (Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
}

// Works once. The refusals come before any state is written, so a call with a bad speed leaves the
// projectile ready for a later, valid launch. The direction is the object's own forward, so it
// must be turned the right way beforehand.
void ShaftedProjectile::Launch(EntityEventHandler* entityThatLaunched, float maxDamage, float maxMasterity,
                               float masterityPerLaunch, float launchSpeed) {
  if (m_Launched) {
    Logger().WarnF("Already launched this projectile!");
    return;
  }
  if (!std::isfinite(launchSpeed) || launchSpeed < 0) {
    Logger().ErrF("{0}: launch speed {1} is not a speed; the projectile stays where it is", Name(), launchSpeed);
    return;
  }
  // Unlike a bad speed, a bad number here does not stop the launch; it just counts as 0.
  m_MaxDamage = std::isfinite(maxDamage) ? maxDamage : 0;
  m_maxMasterity = std::isfinite(maxMasterity) ? maxMasterity : 0;
  m_MasterityPerLaunch = std::isfinite(masterityPerLaunch) ? masterityPerLaunch : 0;
  // Skill makes the throw faster: a masterity of 0.5 with a maximum of 0.4 gives a factor of 1.2,
  // so a speed of 30 becomes 36.
  m_LaunchSpeed = (RpgData::ProjectileMasterity().Get() * m_maxMasterity + 1) * launchSpeed;
  // The product can overflow or turn negative, and the plain speed, already checked, replaces it.
  // DamageFactor relies on m_LaunchSpeed being finite and not negative.
  if (!std::isfinite(m_LaunchSpeed) || m_LaunchSpeed < 0) m_LaunchSpeed = launchSpeed;
  m_EntityThatLaunched = entityThatLaunched;
  if (Rigidbody* body = m_Rigidbody.Get()) body->SetVelocity(GetTransform().Forward() * m_LaunchSpeed);
  m_Launched = true;
  _launchTime = GetWorld().GetClock().Time();
}

// The curve is read at the share of launch speed lost: launched at 40 and hitting at 30 gives
// 0.25. A projectile that gained speed in a fall gives a negative share, -0.25 at 50.
float ShaftedProjectile::DamageFactor(float speed) const {
  // Launched at rest, any speed is as fast as it was thrown.
  const float loss = m_LaunchSpeed > 0 ? 1 - speed / m_LaunchSpeed : 0;
  return m_DamageCurve.Evaluate(loss);
}

void ShaftedProjectile::FixedUpdate() {
  if (m_Launched && !m_Done) TestTheWayAhead();
}

void ShaftedProjectile::TestTheWayAhead() {
  Rigidbody* body = m_Rigidbody.Get();
  if (!body) {
    EndFlight();
    return;
  }
  const Vector3 velocity = body->Velocity();
  const float speed = glm::length(velocity);
  // Along the flight: the shaft keeps its launch attitude while gravity bends the path.
  const Vector3 direction = speed > 1e-4f ? velocity / speed : GetTransform().Forward();
  // At speed 50 with a step of 0.02 the travel is 1 and the ray 1.25 long; a larger m_MaxDistance
  // takes over, which matters mostly for slow flight.
  const float reach = std::max(m_MaxDistance, speed * GetWorld().GetClock().FixedDeltaTime() * TRAVEL_MARGIN);
  const std::optional<RaycastHit> hit =
      Physics::Raycast(GetTransform().Position(), direction, reach, m_Mask, QueryTriggerInteraction::Ignore);
  if (!hit || !hit->collider) return;

  SurfaceDatabase* surfaces = SurfaceDatabase::Current();
  SurfaceData* surface = surfaces ? surfaces->GetSurfaceData(*hit) : nullptr;
  // Without surface data, or below the threshold, there is no damage and no push. _stuck stays
  // false, so the loose lifetime applies and the projectile cannot be picked up.
  if (!surface || speed < m_PenetrationThreeshold) {
    m_HitAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
    EndFlight();
    return;
  }
  // Stick comes first because it sets up the ignored collisions before EndFlight switches the
  // collider back on.
  Stick(*hit, *surface, speed, direction);
  EndFlight();
}

// Needs a live body and a hit with a collider, both of which TestTheWayAhead has checked; they are
// dereferenced here without a test.
void ShaftedProjectile::Stick(const RaycastHit& hit, SurfaceData& surface, float speed, const Vector3& direction) {
  surface.PlaySound(ItemSelectionMethod::RandomlyButExcludeLast, m_PenetrationType, 1, m_AudioSource.Get());
  Rigidbody& body = *m_Rigidbody.Get();
  Collider& target = *hit.collider.Get();
  GameObject& targetObject = target.Object();

  // The shaft goes in along its flight, its model moved under the pivot so the wobble turns it
  // about the point of entry.
  body.SetIsKinematic(true);
  // As a child of what it hit, the shaft follows the target when that moves.
  Transform& self = GetTransform();
  self.SetParent(&targetObject.GetTransform(), true);
  // Looking along the up vector has no defined roll, so within about 2.6 degrees of vertical the z
  // axis serves as up instead.
  self.SetRotation(glm::quatLookAtLH(direction, std::abs(direction.y) > 0.999f ? Vector3(0, 0, 1) : Vector3(0, 1, 0)));
  self.SetPosition(hit.point + direction * m_PenetrationOffset);
  if (GameObject* pivot = m_Pivot.Get()) {
    // Undoes the penetration offset: with an unscaled offset of 0.2 the shaft's origin lies 0.2
    // past the entry point and the pivot 0.2 back, on it. The pivot moves before the model is put
    // under it, since moving it afterwards would carry the model along.
    pivot->GetTransform().SetLocalPosition({0, 0, -m_PenetrationOffset});
    if (GameObject* model = m_Model.Get()) model->GetTransform().SetParent(&pivot->GetTransform(), true);
  }
  _stuck = true;

  // Mass times speed, so 0.5 at 30 gives 15; it goes either into the damage event or into the
  // push.
  const float impulse = speed * body.Mass();
  // A damageable object gets the event and no direct push from here, even if it has a rigidbody.
  // Damage travels as a negative health change: 50 at a factor of 0.8 is sent as -40. Masterity
  // rises only when the target reports the damage as received.
  if (auto* damageable = targetObject.GetComponent<IDamageable>()) {
    const float damage = m_MaxDamage * DamageFactor(speed);
    HealthEventData data(-damage, m_EntityThatLaunched, hit.point, direction, impulse);
    if (damageable->ReceiveDamage(data)) RaiseMasterity(RpgData::ProjectileMasterity(), m_MasterityPerLaunch);
  } else if (Rigidbody* pushed = hit.rigidbody.Get()) {
    pushed->AddForceAtPosition(direction * impulse, self.Position(), ForceMode::Impulse);
  }
  StartRoutine(C_DoTwang());
  StopCollidingWithHitBoxes(hit);
}

void ShaftedProjectile::StopCollidingWithHitBoxes(const RaycastHit& hit) {
  Collider* own = m_Collider.Get();
  Collider* target = hit.collider.Get();
  if (!own || !target) return;
  if (target->GetComponent<HitBox>()) {
    // A creature's other parts close by must not knock the shaft out of the part it is in.
    for (Collider* near : Physics::OverlapSphere(GetTransform().Position(), HIT_BOX_NEIGHBOURHOOD, m_Mask,
                                                 QueryTriggerInteraction::Ignore))
      if (near != own && near->GetComponent<HitBox>()) Physics::IgnoreCollision(*near, *own);
  }
  // The struck collider itself is ignored whether or not it is a hit box.
  Physics::IgnoreCollision(*own, *target);
}

void ShaftedProjectile::EndFlight() {
  if (Collider* collider = m_Collider.Get()) {
    // Made a trigger before it is enabled, so it never blocks anything as a solid shape. The
    // flight rays ignore triggers, so later projectiles pass through a spent one.
    collider->SetIsTrigger(true);
    collider->SetEnabled(true);
  }
  m_Done = true;
  // Update counts the remaining lifetime and the pickup delay from here, not from the launch.
  _doneTime = GetWorld().GetClock().Time();
}

// Wobbles the pivot around one random resting tilt, with a swing that shrinks to nothing by the
// stop time. With a duration of 0 the loop never runs, so the tilt is not applied either.
Routine ShaftedProjectile::C_DoTwang() {
  const Clock& clock = GetWorld().GetClock();
  const float stopTime = clock.Time() + m_TwangDuration;
  float range = m_TwangRange;
  float smoothing = 0;
  const Quaternion tilt = Euler(GameRandom().Uniform(-m_RandomRotation.x, m_RandomRotation.x),
                                GameRandom().Uniform(-m_RandomRotation.y, m_RandomRotation.y), 0);
  while (clock.Time() < stopTime) {
    // Looked up again in each frame, because the pivot may be gone by the time the routine
    // resumes.
    if (GameObject* pivot = m_Pivot.Get())
      pivot->GetTransform().SetLocalRotation(
          tilt * Euler(GameRandom().Uniform(-range, range), GameRandom().Uniform(-range, range), 0));
    // The time left serves as the smoothing time, so the easing tightens as the end approaches.
    range = SmoothDamp(range, 0, smoothing, stopTime - clock.Time(), clock.DeltaTime());
    co_await NextFrame();
  }
}

void ShaftedProjectile::Update() {
  if (!m_Launched) return;
  const float now = GetWorld().GetClock().Time();
  if (!m_Done) {
    // Into the sky or the sea: nothing will ever stop it.
    if (now - _launchTime >= m_LooseLifetime) Object().Destroy();
    return;
  }
  const float age = now - _doneTime;
  // A loose projectile gets the loose lifetime twice over at most: once for the flight and once
  // more after it ends.
  if (age >= (_stuck ? m_StuckLifetime : m_LooseLifetime)) {
    Object().Destroy();
    return;
  }
  if (_stuck && age >= m_PickupDelay && now >= _nextPickupTry) TryPickUp();
}

namespace {
// The carried items named `name`: the one in hand first, then the pocket's and the bag's.
std::vector<std::shared_ptr<SavableItem>> CarriedItems(EntityEventHandler& owner, const IPlayerInventory& inventory,
                                                       const std::string& name) {
  // An item in hand that also lies in a container appears twice, which does not change the search
  // for the most worn one.
  std::vector<std::shared_ptr<SavableItem>> items;
  if (auto* player = dynamic_cast<PlayerEventHandler*>(&owner))
    if (const auto& inHand = player->EquippedItem.Get(); inHand && inHand->Name() == name) items.push_back(inHand);
  for (ItemContainer* container : {inventory.PocketContainer(), inventory.BagContainer()}) {
    if (!container) continue;
    for (const auto& holder : container->ItemHolders())
      if (holder && holder->CurrentItem() && holder->CurrentItem()->Name() == name)
        items.push_back(holder->CurrentItem());
  }
  return items;
}
}  // namespace

// Pulling a stuck spear out of what it hit takes back the wear of its throw: one point of
// durability returns to a carried spear of its kind (the most worn one). The spear in hand was
// never given away, so no new item appears; without a spear of its kind on the player the
// projectile stays where it is.
void ShaftedProjectile::TryPickUp() {
  if (m_ItemName.empty()) return;
  EntityEventHandler* owner = m_EntityThatLaunched.Get();
  if (!owner) return;
  const Vector3 feet = owner->GetTransform().Position();
  // Measured to the whole body line rather than the feet: a spear 1.5 up and 0.8 to the side is
  // 0.8 away, not 1.7.
  if (DistanceToSegment(GetTransform().Position(), feet, feet + Vector3(0, PLAYER_HEIGHT, 0)) > m_PickupRadius) return;
  IPlayerInventory* inventory = FindService<IPlayerInventory>();
  if (!inventory) return;
  const std::vector<std::shared_ptr<SavableItem>> carried = CarriedItems(*owner, *inventory, m_ItemName);
  if (carried.empty()) {
    // The inventory is searched again only after a second, not in each frame the launcher stands
    // nearby.
    _nextPickupTry = GetWorld().GetClock().Time() + 1;
    return;
  }
  std::shared_ptr<ItemProperty::Value> mostWorn;
  for (const auto& item : carried) {
    const std::shared_ptr<ItemProperty::Value> durability = item->GetPropertyValue("Durability");
    if (!durability || durability->Type() != ItemProperty::Type::Float) continue;
    // Strictly less, so among equally worn items the first stays, which favours the one in hand.
    if (!mostWorn || durability->Float().Current() < mostWorn->Float().Current()) mostWorn = durability;
  }
  if (mostWorn && mostWorn->Float().Current() < mostWorn->Float().Default()) {
    ItemProperty::Float record = mostWorn->Float();
    // Capped at the default: 7.5 of 8 becomes 8, not 8.5. The change is made on a copy and stored
    // through SetValue.
    record.SetCurrent(std::min(record.Default(), record.Current() + 1));
    mostWorn->SetValue(ItemProperty::Type::Float, record);
  }
  // Reached whenever a matching item is carried, even if it had no wear to restore.
  Object().Destroy();
}

}  // namespace drovanel
