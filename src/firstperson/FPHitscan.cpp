/*
 * Fires rays from the camera and applies what they hit. Start loads the tuning, corrects it and
 * derives the interval between trigger pulls from the fire mode. Both attack entry points lead to
 * Fire, which checks the cool-down and then calls Shoot at once or through the burst routine;
 * Shoot plays the effects, casts the rays with DoHitscan and wears the weapon once. Shells leave
 * either from DoHitscan or from the animation event, and both ways end in SpawnShell.
 */
#include "firstperson/FPHitscan.h"

#include <cmath>

#include "app/AppModel.h"
#include "config/WeaponConfigDto.h"
#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "entities/HealthEventData.h"
#include "entities/IDamageable.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/AudioUtils.h"
#include "firstperson/FPHitscanEventHandler.h"
#include "firstperson/Masterity.h"
#include "firstperson/SurfaceDatabase.h"
#include "firstperson/WeaponTuning.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_LOGGER_AS(FPHitscan::Logger, "FPHitscan", LogLevel::Error);

namespace {

constexpr int32_t MAX_RAYS = 64;
// Decals are raised this far along the surface normal, so they do not flicker by sharing the
// surface's plane.
constexpr float DECAL_LIFT = 0.01f;

// A vector of `t`'s space in world space: turned and scaled, not moved.
Vector3 VectorToWorld(const Transform& t, const Vector3& v) { return Vector3(t.LocalToWorldMatrix() * Vector4(v, 0)); }

// Every orientation equally likely (Shoemake's method).
Quaternion UniformRotation() {
  const float u1 = GameRandom().Unit(), u2 = GameRandom().Unit(), u3 = GameRandom().Unit();
  // The squares of a and b add up to 1, which makes the four components below a unit quaternion;
  // normalising only removes rounding.
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  const float tau = 6.28318530718f;
  return glm::normalize(
      Quaternion(b * std::cos(tau * u3), a * std::sin(tau * u2), a * std::cos(tau * u2), b * std::sin(tau * u3)));
}

}  // namespace

DROVANEL_COMPONENT(FPHitscan);
void FPHitscan::Register(ComponentRegistry& registry) {
  auto type = registry.Register<FPHitscan>("FPHitscan");
  FPWeaponBase::AddFields(type);
  type.Field("m_FireMode", &FPHitscan::m_FireMode)
      .Field("m_Mask", &FPHitscan::m_Mask)
      .Field("m_MaxDistance", &FPHitscan::m_MaxDistance)
      .Field("m_FireDuration", &FPHitscan::m_FireDuration)
      .Field("m_BurstLength", &FPHitscan::m_BurstLength)
      .Field("m_BurstDuration", &FPHitscan::m_BurstDuration)
      .Field("m_BurstPause", &FPHitscan::m_BurstPause)
      .Field("m_RoundsPerMinute", &FPHitscan::m_RoundsPerMinute)
      .Field("m_RayCount", &FPHitscan::m_RayCount)
      .Field("m_maxMasterity", &FPHitscan::m_maxMasterity)
      .Field("m_MasterityPerShot", &FPHitscan::m_MasterityPerShot)
      .Field("m_NormalSpread", &FPHitscan::m_NormalSpread)
      .Field("m_AimSpread", &FPHitscan::m_AimSpread)
      .Field("m_AudioSource", &FPHitscan::m_AudioSource)
      .Field("m_FireAudio", &FPHitscan::m_FireAudio)
      .Field("m_MuzzleFlash", &FPHitscan::m_MuzzleFlash)
      .Field("m_Tracer", &FPHitscan::m_Tracer)
      .Field("m_TracerOffset", &FPHitscan::m_TracerOffset)
      .Field("m_ShellTemplate", &FPHitscan::m_ShellTemplate)
      .Field("m_ShellSpawnMethod", &FPHitscan::m_ShellSpawnMethod)
      .Field("m_AnimEventHandler", &FPHitscan::m_AnimEventHandler)
      .Field("m_WeaponRoot", &FPHitscan::m_WeaponRoot)
      .Field("m_ShellSpawnOffset", &FPHitscan::m_ShellSpawnOffset)
      .Field("m_ShellSpawnVelocity", &FPHitscan::m_ShellSpawnVelocity)
      .Field("m_ShellSpin", &FPHitscan::m_ShellSpin);
}

void FPHitscan::Start() {
  SetupConfig();
  // Init checks too, but does not run when the configuration has no entry; the divisions below
  // rely on a burst length and a rate above zero.
  CheckTuning();
  // With the defaults, 0.3 s / 3 shots gives 0.1 s between the shots of a burst.
  m_BurstWait = m_BurstDuration / static_cast<float>(m_BurstLength);
  switch (m_FireMode) {
    case FireMode::Burst:
      // By default 0.3 + 0.35 = 0.65 s from the first shot of one burst to the first of the next.
      m_MinTimeBetweenShots = m_BurstDuration + m_BurstPause;
      break;
    case FireMode::SemiAuto:
      m_MinTimeBetweenShots = m_FireDuration;
      break;
    case FireMode::FullAuto:
      // 450 rounds per minute give 60 / 450, about 0.133 s per shot.
      m_MinTimeBetweenShots = 60.f / static_cast<float>(m_RoundsPerMinute);
      break;
  }
  // A handler assigned in the scene data wins; otherwise the one on this object is used, if there
  // is one.
  if (!m_AnimEventHandler) m_AnimEventHandler = GetComponent<FPHitscanEventHandler>();
  if (m_ShellSpawnMethod == ShellSpawnMethod::OnAnimationEvent)
    if (FPHitscanEventHandler* events = m_AnimEventHandler.Get())
      _spawnListener = events->AnimEvent_SpawnObject.AddListener(
          [this](const std::string& name) { On_AnimEvent_SpawnObject(name); });
}

// The listener captures a bare this, so it has to go before the firearm does.
void FPHitscan::OnDestroy() {
  if (FPHitscanEventHandler* events = m_AnimEventHandler.Get())
    events->AnimEvent_SpawnObject.RemoveListener(_spawnListener);
}

void FPHitscan::SetupConfig() {
  if (const HitscanSetupDto* dto = AppModel::GameState().HitscansConfig().GetItem(m_ObjectName))
    Init(*dto);
  else
    Logger().ErrF("{0}: the firearm configuration has no entry \"{1}\"; keeping the built-in tuning", Name(),
                  m_ObjectName);
}

// Copies the entry over the fields, then corrects them. The fire mode, rate, burst and ray count
// are not taken from the entry and keep their values.
void FPHitscan::Init(const HitscanSetupDto& dto) {
  m_MaxDistance = dto.maxReach;
  m_MasterityPerShot = dto.masterityPerShot;
  m_maxMasterity = dto.maxMasterity;
  m_RayImpact.SetMaxDamage(dto.damagePerShot);
  m_NormalSpread = dto.normalSpread;
  m_AimSpread = dto.aimSpread;
  CheckTuning();
}

void FPHitscan::CheckTuning() {
  ILog& log = Logger();
  const std::string& name = Name();
  KeepSaneTuning(log, name, "maxReach", m_MaxDistance, 150, true);
  KeepSaneTuning(log, name, "normalSpread", m_NormalSpread, 0.8f, false);
  KeepSaneTuning(log, name, "aimSpread", m_AimSpread, 0.95f, false);
  KeepSaneTuning(log, name, "maxMasterity", m_maxMasterity, 0.5f, false);
  KeepSaneTuning(log, name, "masterityPerShot", m_MasterityPerShot, 0.001f, false);
  KeepSaneTuning(log, name, "fire duration", m_FireDuration, 0.22f, true);
  KeepSaneTuning(log, name, "burst duration", m_BurstDuration, 0.3f, true);
  KeepSaneTuning(log, name, "burst pause", m_BurstPause, 0.35f, false);
  KeepSaneTuning(log, name, "shell spin", m_ShellSpin, 0.3f, false);
  float damage = m_RayImpact.MaxDamage();
  // MaxDamage gave a copy, so a corrected value must be written back into m_RayImpact.
  if (!KeepSaneTuning(log, name, "damagePerShot", damage, 15, false)) m_RayImpact.SetMaxDamage(damage);
  if (m_RoundsPerMinute <= 0) {
    log.ErrF("{0}: {1} rounds per minute is no rate of fire; using 450", name, m_RoundsPerMinute);
    m_RoundsPerMinute = 450;
  }
  if (m_BurstLength <= 0) {
    log.ErrF("{0}: a burst of {1} shots is no burst; using 3", name, m_BurstLength);
    m_BurstLength = 3;
  }
  // A count above the limit falls back to 1, not to the limit: 65 becomes 1.
  if (m_RayCount < 1 || m_RayCount > MAX_RAYS) {
    log.ErrF("{0}: {1} rays per shot is outside 1..{2}; using 1", name, m_RayCount, MAX_RAYS);
    m_RayCount = 1;
  }
}

bool FPHitscan::TryAttackOnce(Camera& camera, bool) { return Fire(camera); }

bool FPHitscan::TryAttackContinuously(Camera& camera, bool) { return m_FireMode != FireMode::SemiAuto && Fire(camera); }

bool FPHitscan::Fire(Camera& camera) {
  if (Now() < m_NextTimeCanFire || !IsEnabled()) return false;
  // Set before shooting, so the interval of a burst runs from its first shot.
  m_NextTimeCanFire = Now() + m_MinTimeBetweenShots;
  if (m_FireMode == FireMode::Burst)
    StartRoutine(C_Burst(Ref<Camera>(&camera)));
  else
    Shoot(camera);
  return true;
}

Routine FPHitscan::C_Burst(Ref<Camera> camera) {
  for (int32_t i = 0; i < m_BurstLength; ++i) {
    // The camera may be destroyed during a wait, so the handle is looked up again for each shot;
    // the burst ends without it.
    const Camera* view = camera.Get();
    if (!view) co_return;
    Shoot(*view);
    co_await Wait(m_BurstWait);
  }
}

void FPHitscan::Shoot(const Camera& camera) {
  m_FireAudio.Play(ItemSelectionMethod::Randomly, m_AudioSource.Get(), 1);
  if (ParticleEmitter* flash = m_MuzzleFlash.Get()) {
    flash->Play();
    // The list can contain the flash itself, which is already playing; skipping it avoids starting
    // it twice.
    for (ParticleEmitter* child : flash->Object().GetComponentsInChildren<ParticleEmitter>())
      if (child != flash) child->Play();
  }
  for (int32_t i = 0; i < m_RayCount; ++i) DoHitscan(camera);
  Attack().Send();
  PlayerEventHandler* player = Player();
  // Wear is counted per call of Shoot: a burst of 3 costs 3 points, eight rays of one shot cost 1.
  if (WearOnePoint() && player) player->DestroyEquippedItem.Try();
  AudioUtils::Of(GetWorld())
      .LastGunshot.SetAndForceUpdate(Gunshot{GetTransform().Position(), Ref<EntityEventHandler>(player)});
}

float FPHitscan::CurrentSpread() {
  const PlayerEventHandler* player = Player();
  const bool aiming = player && player->Aim.Active();
  // Hip spread 0.8 with m_maxMasterity 0.5 and a mastery of 0.4 gives 0.8 * (1 - 0.2) = 0.64
  // degrees.
  return (aiming ? m_AimSpread : m_NormalSpread) * (1 - m_maxMasterity * RpgData::HitscanMasterity().Get());
}

void FPHitscan::DoHitscan(const Camera& camera) {
  const Transform& view = camera.GetTransform();
  // Asked for per ray, since an earlier ray of the same shot may have changed the mastery.
  const float spread = CurrentSpread();
  // The spread as angles of the camera's space, turned into the world.
  const Vector3 angles =
      VectorToWorld(view, {GameRandom().Uniform(-spread, spread), GameRandom().Uniform(-spread, spread), 0});
  // Unit length matters below, where the direction is scaled by the impulse.
  const Vector3 direction = glm::normalize(Quaternion(glm::radians(angles)) * view.Forward());
  const Vector3 origin = view.Position();

  if (const std::optional<RaycastHit> hit =
          Physics::Raycast(origin, direction, m_MaxDistance, m_Mask, QueryTriggerInteraction::Ignore);
      hit && hit->collider) {
    const float impulse = m_RayImpact.GetImpulseAtDistance(hit->distance, m_MaxDistance);
    const float damage = m_RayImpact.GetDamageAtDistance(hit->distance, m_MaxDistance);
    GameObject& hitObject = hit->collider->Object();
    // A damageable target gets the impulse inside the event data and is not pushed here; the
    // direct push is for other rigid bodies.
    if (auto* damageable = hitObject.GetComponent<IDamageable>()) {
      // Damage travels as a negative health change: 15 points are sent as -15.
      HealthEventData data(-damage, Ref<EntityEventHandler>(Player()), hit->point, direction, impulse);
      // Mastery is raised only by a hit the target accepted, so shots at walls and refused hits do
      // not count.
      if (damageable->ReceiveDamage(data)) RaiseMasterity(RpgData::HitscanMasterity(), m_MasterityPerShot);
    } else if (Rigidbody* body = hit->rigidbody.Get()) {
      body->AddForceAtPosition(direction * impulse, hit->point, ForceMode::Impulse);
    }
    SurfaceDatabase* surfaces = SurfaceDatabase::Current();
    if (SurfaceData* surface = surfaces ? surfaces->GetSurfaceData(*hit) : nullptr) {
      const Vector3 mark = hit->point + hit->normal * DECAL_LIFT;
      const Quaternion facing = FacingRotation(hit->normal);
      surface->CreateBulletDecal(mark, facing, &hitObject.GetTransform());
      surface->CreateBulletImpactFX(mark, facing);
      surface->PlaySound(ItemSelectionMethod::Randomly, SoundType::BulletImpact, 1, hit->point);
    }
  }
  // The tracer is spawned for a miss too; it starts at the weapon, not at the camera, and faces
  // along the ray.
  if (!m_Tracer.empty())
    if (GameObject* tracer = GetWorld().Scenes().Instantiate(m_Tracer)) {
      tracer->GetTransform().SetPosition(GetTransform().Position() + VectorToWorld(GetTransform(), m_TracerOffset));
      tracer->GetTransform().SetRotation(FacingRotation(direction));
    }
  if (!m_ShellTemplate.empty() && m_ShellSpawnMethod == ShellSpawnMethod::Auto) SpawnShell();
}

void FPHitscan::SpawnShell() {
  if (m_ShellTemplate.empty() || _shellTemplateMissing) return;
  GameObject* shell = GetWorld().Scenes().Instantiate(m_ShellTemplate);
  if (!shell) {
    // Reported once: a firearm on full auto would otherwise read the disk and complain per shot.
    Logger().ErrF("{0}: the shell template \"{1}\" could not be built; no shells are thrown", Name(), m_ShellTemplate);
    _shellTemplateMissing = true;
    return;
  }
  // Without an assigned root the shell leaves from the weapon's own transform.
  const GameObject* rootObject = m_WeaponRoot.Get();
  const Transform& root = rootObject ? rootObject->GetTransform() : GetTransform();
  shell->GetTransform().SetPosition(root.Position() + VectorToWorld(root, m_ShellSpawnOffset));
  shell->GetTransform().SetRotation(UniformRotation());
  if (auto* body = shell->GetComponent<Rigidbody>()) {
    // Each axis is drawn on its own, from -0.3 to 0.3 by default, so shells tumble differently.
    body->SetAngularVelocity({GameRandom().Uniform(-m_ShellSpin, m_ShellSpin),
                              GameRandom().Uniform(-m_ShellSpin, m_ShellSpin),
                              GameRandom().Uniform(-m_ShellSpin, m_ShellSpin)});
    // The velocity is in the weapon's space, even when the position was taken from m_WeaponRoot.
    body->SetVelocity(VectorToWorld(GetTransform(), m_ShellSpawnVelocity));
  }
}

void FPHitscan::On_AnimEvent_SpawnObject(const std::string& name) {
  // Other names are ignored, so the animation may send events meant for other listeners.
  if (name == "Shell") SpawnShell();
}

}  // namespace drovanel
