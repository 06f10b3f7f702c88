#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/hub/ListenerList.h"
#include "entities/PlayerBehaviour.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AudioSource;
class Collider;
class ComponentRegistry;
class GameObject;
class ILog;
class Ragdoll;

// The player's death and return. When health reaches exactly 0: the death sound, the ragdoll,
// the first-person parts switched off (the hands and the tool in them), the Death message and
// the view dropping to the ground over a moment, where it lies tilted up. The vitals stay as the
// death left them while the game-over screen shows. Respawn brings the player back with full
// vitals, at the respawn point losing everything carried (loseProgress) or on the spot keeping it.
class PlayerDeathHandler : public PlayerBehaviour {
 public:
  static void Register(ComponentRegistry& registry);

  // Brings the player back. true: at the last sleeping place or the "Player Spawn Point",
  // turned to a random heading, and the carried and worn items are removed; false: here,
  // keeping everything.
  void Respawn(bool loseProgress);
  // Health to its maximum, thirst, hunger and stamina to 100.
  void InitStats();

  // Dead from the death until the next respawn.
  bool IsDead() const { return _isDead; }
  // Seconds the view takes to drop to the ground.
  float ViewDropDuration() const { return m_ViewDropDuration; }

  // Scene content, set in code by tests.
  void SetAutoRespawn(bool autoRespawn) { m_AutoRespawn = autoRespawn; }
  // The camera rig; its local pose now is the one a respawn restores.
  void SetCamera(GameObject* camera);
  void SetObjectsToDisable(std::vector<Ref<GameObject>> objects) { m_ObjectsToDisable = std::move(objects); }
  void SetBehavioursToDisable(std::vector<Ref<Component>> behaviours) { m_BehavioursToDisable = std::move(behaviours); }
  void SetCollidersToDisable(std::vector<Ref<Collider>> colliders) { m_CollidersToDisable = std::move(colliders); }
  void SetRagdoll(Ragdoll* ragdoll, bool enable);
  // Where the random headings come from (a seeded generator in tests).
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

  // The collections emptied by a respawn that loses progress, in order.
  static const std::vector<std::string_view>& LostCollections();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void On_HealthChanged(float delta);
  void On_Death();
  void On_Respawn(bool loseProgress);
  void SetPartsEnabled(bool enabled);
  void DropViewToTheGround();
  Routine C_DropView(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition, Quaternion toRotation);
  float RandomYaw();
  double UtcNow() const;
  static ILog& Logger();

  Ref<GameObject> m_Camera;
  Ref<drovanel::AudioSource> m_AudioSource;
  SoundPlayer m_DeathAudio;
  std::vector<Ref<GameObject>> m_ObjectsToDisable;
  std::vector<Ref<Component>> m_BehavioursToDisable;
  std::vector<Ref<Collider>> m_CollidersToDisable;
  bool m_EnableRagdoll = false;
  Ref<drovanel::Ragdoll> m_Ragdoll;
  bool m_AutoRespawn = true;
  float m_RespawnDuration = 3;
  float m_RespawnBlockTime = 3;
  float m_ViewDropDuration = 0.6f;
  Vector3 m_CamStartPos{0};
  Quaternion m_CamStartRot{1, 0, 0, 0};

  std::function<uint32_t()> _random;
  bool _isDead = false;
  RoutineHandle _viewDrop;
  Ref<PlayerEventHandler> m_ConnectedPlayer;
  ListenerId m_HealthListener = 0;
  ListenerId m_RespawnListener = 0;
};

}  // namespace drovanel
