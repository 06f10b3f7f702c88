#pragma once
#include <cstdint>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AIBrain;
class AIEventHandler;
class Collider;
class GameObject;
class PlayerEventHandler;
class Transform;
class World;

// A creature's senses: it sees the player within a cone in front of its eyes when nothing blocks
// the view, keeps a seen target while it stays within its view radius, and for 5 s after being
// hurt treats the player as a target it sees.
class EntityDetection {
 public:
  EntityDetection() = default;
  ~EntityDetection();
  EntityDetection(const EntityDetection&) = delete;
  EntityDetection& operator=(const EntityDetection&) = delete;

  float m_TargetSearchDelay = 0.25f;
  Ref<GameObject> m_Eyes;
  int32_t m_ViewAngle = 120;
  int32_t m_ViewRadius = 3;
  int32_t m_HearRange = 50;
  LayerMask m_SpotMask;
  LayerMask m_ObstacleMask;
  int32_t m_MaxOverlapAmount = 5;

  // Keeps the creature's transform, makes the overlap buffer and follows the local player's
  // death and respawn. Without eyes the creature looks from a child named "Eyes", else from itself.
  void Initialize(Transform& transform, AIEventHandler* self);
  // Searches for targets every m_TargetSearchDelay seconds (not while being attacked) and keeps
  // the brain's "Player in sight" fact.
  void Update(AIBrain* brain, float now);

  bool HasTarget() const;
  bool HasVisibleTarget() const;
  // The local player's transform (the only attacker a creature knows); null without a player.
  Transform* AttackingTarget() const;
  // A uniformly chosen target still in range; null when there is none.
  Transform* GetRandomTarget(uint32_t randomBits) const;

  void UpdateVisibleTargets();
  void GetTargetsStillInRange();
  void On_PlayerDeath();
  void On_PlayerRespawn(bool loseProgress);

  // The 5 s window after a hit: set and cleared by the settings component's routine.
  bool IsAttacked = false;
  Ref<GameObject> LastChasedTarget;

  int32_t ViewRadius() const { return m_ViewRadius; }
  int32_t ViewAngle() const { return m_ViewAngle; }
  int32_t HearRange() const { return m_HearRange; }
  const std::vector<Ref<GameObject>>& VisibleTargets() const { return m_VisibleTargets; }
  const std::vector<Ref<GameObject>>& StillInRangeTargets() const { return m_StillInRangeTargets; }
  Transform* Eyes() const;
  PlayerEventHandler* Player() const;
  bool IsPlayerDead() const { return m_IsPlayerDead; }

 private:
  void FollowPlayer(PlayerEventHandler* player);
  void StopFollowingPlayer();

  std::vector<Ref<GameObject>> m_VisibleTargets;
  std::vector<Ref<GameObject>> m_StillInRangeTargets;
  Transform* m_Transform = nullptr;
  Ref<AIEventHandler> m_Self;
  float m_LastTargetFindTime = 0;
  std::vector<Collider*> m_Overlapped;
  Ref<PlayerEventHandler> m_Player;
  ListenerId m_DeathListener = 0;
  ListenerId m_RespawnListener = 0;
  bool m_IsPlayerDead = false;
};

}  // namespace drovanel
