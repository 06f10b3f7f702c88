#pragma once
#include <string>

#include "firstperson/FlatCurve.h"
#include "firstperson/SurfaceData.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "firstperson/WeaponMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class Collider;
class ComponentRegistry;
class EntityEventHandler;
class ILog;
class Rigidbody;
struct RaycastHit;

// A spear or an arrow in flight. It flies under the physics simulation with its own collision
// shape switched off, and on every physics step tests the way ahead with a ray (at least as long
// as the step's travel, so however fast it is it never passes through a thin target). The first
// hit ends the flight: fast enough on a known surface it sticks, moving with what it hit and
// hurting it through its hit box by how much speed it had left; otherwise it bounces on. Either
// way its shape comes back as a trigger.
//
// Spent projectiles do not pile up: one that hit nothing is removed after m_LooseLifetime, a
// stuck one after m_StuckLifetime. A stuck spear can be taken back: when the player who threw it
// comes within m_PickupRadius carrying a spear named m_ItemName, the throw's point of wear goes
// back to the most worn of those and the stuck one disappears (a throw never gives the spear in
// hand away, so taking one back must not add another). An empty name, as for arrows, gives
// nothing back.
class ShaftedProjectile : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Sends the projectile along its forward direction at (mastery x maxMasterity + 1) x
  // launchSpeed. Only once: a second call is warned about and changes nothing. A launch speed
  // that is negative or not a number is refused (reported) and the projectile stays unlaunched.
  void Launch(EntityEventHandler* entityThatLaunched, float maxDamage, float maxMasterity, float masterityPerLaunch,
              float launchSpeed);

  bool Launched() const { return m_Launched; }
  bool Done() const { return m_Done; }
  bool Stuck() const { return _stuck; }
  float LaunchSpeed() const { return m_LaunchSpeed; }
  const std::string& ItemName() const { return m_ItemName; }
  // The damage factor for a hit at `speed`: the curve at the loss of speed since the launch.
  float DamageFactor(float speed) const;

  // Tuning (tests and scene data).
  void SetMask(LayerMask mask) { m_Mask = mask; }
  void SetPenetrationThreshold(float speed) { m_PenetrationThreeshold = speed; }
  void SetPenetrationType(int32_t type) { m_PenetrationType = static_cast<SoundType>(type); }
  void SetLifetimes(float loose, float stuck) {
    m_LooseLifetime = loose;
    m_StuckLifetime = stuck;
  }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  static ILog& Logger();
  void TestTheWayAhead();
  // `direction`: the forward test's (the flight's) unit direction.
  void Stick(const RaycastHit& hit, SurfaceData& surface, float speed, const Vector3& direction);
  void StopCollidingWithHitBoxes(const RaycastHit& hit);
  void EndFlight();
  void TryPickUp();
  Routine C_DoTwang();

  Ref<GameObject> m_Model;
  Ref<GameObject> m_Pivot;
  LayerMask m_Mask = DefaultWeaponMask();
  float m_MaxDistance = 2;
  FlatCurve m_DamageCurve = FlatCurve::FallOff();
  float m_PenetrationThreeshold = 20;
  float m_PenetrationOffset = 0.2f;
  Vector2 m_RandomRotation{0, 0};
  float m_TwangDuration = 1;
  float m_TwangRange = 18;
  Ref<AudioSource> m_AudioSource;
  SoundPlayer m_HitAudio;
  SoundType m_PenetrationType = SoundType::Footstep;
  Ref<EntityEventHandler> m_EntityThatLaunched;
  Ref<Collider> m_Collider;
  Ref<Rigidbody> m_Rigidbody;
  bool m_Done = false;
  bool m_Launched = false;
  float m_MaxDamage = 0;
  float m_maxMasterity = 0;
  float m_MasterityPerLaunch = 0;
  float m_LaunchSpeed = 0;

  // Clearing up and taking back.
  std::string m_ItemName;
  float m_LooseLifetime = 10;
  float m_StuckLifetime = 60;
  float m_PickupRadius = 1.2f;
  float m_PickupDelay = 1;
  bool _stuck = false;
  float _launchTime = 0;
  float _doneTime = 0;
  float _nextPickupTry = 0;
};

}  // namespace drovanel
