/*
 * Runs a melee weapon's blow in two stages: the swing starts on an attack request, and the damage
 * lands later, when the animation relay raises its hit event. StartBlow captures the target, hit
 * point and camera from the player's current raycast, and On_Hit spends that captured state
 * through LandBlow. The pending flag links the stages, so a hit event with no waiting blow does
 * nothing. Tuning is read from the melee configuration in Start, before the relay is connected,
 * and the listeners are removed on destruction.
 */
#include "firstperson/FPMelee.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/WeaponConfigDto.h"
#include "core/log/ClassLogger.h"
#include "entities/HealthEventData.h"
#include "entities/IDamageable.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FPMeleeEventHandler.h"
#include "firstperson/RaycastData.h"
#include "firstperson/SurfaceDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(FPMeleeLog, "FPMelee");

// The rotation that looks along `direction` (the game's forward is +Z).
Quaternion FacingAlong(const Vector3& direction) {
  const float length = glm::length(direction);
  // A zero or NaN length can't be normalised, so the identity rotation is returned instead.
  if (!(length > 0)) return Quaternion(1, 0, 0, 0);
  const Vector3 forward = direction / length;
  // The up vector must not be parallel to the view direction. A floor normal of (0, 1, 0)
  // therefore uses +Z as up, while a wall normal keeps +Y.
  const Vector3 up = std::abs(forward.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  return glm::quatLookAtLH(forward, up);
}

// The damageable while it lives and is not being destroyed.
IDamageable* Live(const Ref<IDamageable>& ref) {
  IDamageable* d = ref.Get();
  // The interface has no owner to ask, so it is cast across to Component. A null reference, or a
  // damageable that isn't a component, ends as null here.
  const auto* component = dynamic_cast<const Component*>(d);
  return component && !component->Object().IsDestroyPending() ? d : nullptr;
}
}  // namespace

DROVANEL_COMPONENT(FPMelee);
void FPMelee::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPMelee>("FPMelee");
  AddFields(type);
}

FPMelee::FPMelee() = default;
FPMelee::~FPMelee() = default;

// Values set before Start are overwritten by the valid values of a matching configuration entry.
void FPMelee::SetTuning(float maxReach, float timeBetweenAttacks, float damagePerHit, float impactForce) {
  m_MaxReach = maxReach;
  m_TimeBetweenAttacks = timeBetweenAttacks;
  m_DamagePerHit = damagePerHit;
  m_ImpactForce = impactForce;
}

void FPMelee::Start() {
  SetupConfig();
  ConnectToEventHandler();
}

void FPMelee::OnDestroy() {
  if (FPMeleeEventHandler* handler = m_EventHandler.Get()) {
    // The listeners capture this object, so they must be gone before it is.
    handler->Hit.RemoveListener(_hitListener);
    handler->Woosh.RemoveListener(_wooshListener);
  }
  m_EventHandler.Reset();
}

void FPMelee::ConnectToEventHandler() {
  // Connecting twice would overwrite the stored listener ids, and the first pair could no longer
  // be removed.
  if (m_EventHandler) return;
  FPMeleeEventHandler* handler = GetComponent<FPMeleeEventHandler>();
  if (!handler) handler = GetComponentInChildren<FPMeleeEventHandler>(true);
  if (!handler) return;  // without the relay the weapon swings but never lands a blow
  m_EventHandler = handler;
  _hitListener = handler->Hit.AddListener([this] { On_Hit(); });
  _wooshListener = handler->Woosh.AddListener([this] { On_Woosh(); });
}

void FPMelee::SetupConfig() {
  const MeleeSetupDto* setup = AppModel::GameState().MeleesConfig().GetItem(m_ObjectName);
  if (!setup) {
    FPMeleeLog().ErrF("{0}: the melee configuration has no entry named \"{1}\"; the built-in tuning stays", Name(),
                      m_ObjectName);
    return;
  }
  ApplyConfig(*setup);
}

void FPMelee::ApplyConfig(const MeleeSetupDto& setup) {
  // Each value must be a number in its range; a bad one keeps this object's default.
  std::string problems;
  // Fields are judged one by one, so a bad value doesn't block the good ones, and the rejected
  // ones are gathered into a single message. A timeBetweenAttacks of 0 is refused, while a
  // damagePerHit of 0 is accepted; NaN and infinity fail for both.
  auto take = [&problems](const char* key, float value, bool zeroAllowed, float& field) {
    const bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0 : value > 0);
    if (ok)
      field = value;
    else
      problems += std::string(problems.empty() ? "" : ", ") + key + " = " + std::to_string(value);
  };
  take("maxReach", setup.maxReach, true, m_MaxReach);
  take("timeBetweenAttacks", setup.timeBetweenAttacks, false, m_TimeBetweenAttacks);
  take("damagePerHit", setup.damagePerHit, true, m_DamagePerHit);
  take("impactForce", setup.impactForce, true, m_ImpactForce);
  if (!problems.empty())
    FPMeleeLog().ErrF(
        "{0}: the melee configuration \"{1}\" has values out of range ({2}); a time must be above 0 and the others "
        "0 or more, so those keep the built-in tuning",
        Name(), setup.name, problems);
}

// Single and held attacks share one path; the interval check in StartBlow sets the pace of both.
bool FPMelee::TryAttackOnce(Camera& camera, bool isToMine) { return StartBlow(camera, isToMine); }
bool FPMelee::TryAttackContinuously(Camera& camera, bool isToMine) { return StartBlow(camera, isToMine); }

bool FPMelee::StartBlow(Camera& camera, bool isToMine) {
  PlayerEventHandler* player = Player();
  if (!player) return false;
  const float now = Now();
  // With an interval of 0.8, a blow at 10.0 blocks further ones until 10.8. A refused call leaves
  // the pending blow untouched.
  if (now < m_NextUseTime) return false;

  // A blow that never landed is replaced by this one.
  ResetBlow();
  _isToMine = isToMine;
  _camera = &camera;
  // The target is fixed now, at the start of the swing; On_Hit doesn't pick a new one if the
  // player has turned since.
  const std::shared_ptr<const RaycastData> data = player->RaycastData.Get();
  if (GameObject* object = data ? data->SceneObject() : nullptr) {
    _target = object;
    _hitPoint = data->HitPoint();
    _hitNormal = data->HitNormal();
    _isTargetPresent = IsTargetPresent(*object);
  }
  // IsTargetPresent stores the damageable even when it is disabled, so it is dropped here.
  if (!_isTargetPresent) _damageable.Reset();
  // A swing at nothing, or one made to mine, leaves no blow pending, yet it still plays, uses up
  // the interval and returns true.
  _blowPending = _isTargetPresent;

  player->IsAttacking.Set(true);
  MeleeAttack.Send(_isTargetPresent);
  m_Attack.Send();
  m_NextUseTime = now + m_TimeBetweenAttacks;
  return true;
}

// Besides answering, this fills _damageable, which LandBlow reads later.
bool FPMelee::IsTargetPresent(GameObject& object) {
  IDamageable* damageable = object.GetComponent<IDamageable>();
  // A mining blow hurts nothing but the resource it mines.
  _damageable = _isToMine ? nullptr : damageable;
  return damageable && !_isToMine && damageable->IsEnabled();
}

// The hit point and normal keep their old values; LandBlow doesn't use them without a present
// target.
void FPMelee::ResetBlow() {
  _damageable.Reset();
  _target.Reset();
  _camera.Reset();
  _isTargetPresent = false;
  _blowPending = false;
}

// Drops a blow whose hit event never came. The error is logged once per weapon object, not once
// per swing.
void FPMelee::AbandonBlow() {
  if (!_blowPending) return;
  ResetBlow();
  if (_missingEventReported) return;
  _missingEventReported = true;
  FPMeleeLog().ErrF(
      "{0}: the \"Hit\" animation of \"{1}\" ended without its \"On_Hit\" event, so the blow did not land; add the "
      "event at the moment of impact",
      Name(), m_ObjectName);
}

void FPMelee::On_Hit() {
  if (!_blowPending) return;  // each blow lands once
  _blowPending = false;
  PlayerEventHandler* player = Player();
  // The raycast is needed here merely to exist; its content isn't read again.
  if (!player || !player->RaycastData.Get()) {
    ResetBlow();
    return;
  }
  LandBlow(*player);
  // State is cleared before Hit is sent, so a listener that starts a new blow doesn't have it
  // wiped afterwards.
  ResetBlow();
  Hit.Send();
}

void FPMelee::LandBlow(PlayerEventHandler& player) {
  GameObject* target = _target.Get();
  // A target destroyed since the blow started is missed.
  if (!_isTargetPresent || !target || target->IsDestroyPending()) return;
  PlaySurfaceFeedback();

  // Checked again because the damageable may have been destroyed or disabled between the swing and
  // the impact.
  if (IDamageable* damageable = Live(_damageable); damageable && damageable->IsEnabled()) {
    const Camera* camera = _camera.Get();
    const Vector3 direction = camera ? camera->GetTransform().Forward() : GetTransform().Forward();
    // Damage travels as a negative health change: 25 per hit is sent as -25.
    damageable->ReceiveDamage(HealthEventData(-m_DamagePerHit, Ref<EntityEventHandler>(&player),
                                              GetTransform().Position(), direction, m_ImpactForce));
  }
  // Wear is charged for a landed blow even if the damageable is gone by now. When WearOnePoint
  // returns true, the player's hub is asked to destroy the item in hand.
  if (WearOnePoint()) player.DestroyEquippedItem.Try();
}

void FPMelee::PlaySurfaceFeedback() {
  SurfaceDatabase* surfaces = SurfaceDatabase::Current();
  GameObject* target = _target.Get();
  const Collider* collider = target ? target->GetComponent<Collider>() : nullptr;
  // Without a surface database or a collider on the target there is no feedback, but LandBlow
  // still deals the damage.
  if (!surfaces || !collider) return;
  SurfaceData* surface = surfaces->GetSurfaceData(*collider, _hitPoint, -1);
  if (!surface) return;
  surface->PlaySound(ItemSelectionMethod::Randomly, m_SoundType, 1, _hitPoint);
  const Quaternion facing = FacingAlong(_hitNormal);
  // Sound types other than Chop and Hit get the sound without an effect.
  if (m_SoundType == SoundType::Chop)
    surface->CreateChopFX(_hitPoint, facing);
  else if (m_SoundType == SoundType::Hit)
    surface->CreateHitFX(_hitPoint, facing);
}

// Runs on the relay's woosh event and sends Miss without consulting the pending blow.
void FPMelee::On_Woosh() {
  m_AttackAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 0.6f);
  Miss.Send();
}

}  // namespace drovanel
