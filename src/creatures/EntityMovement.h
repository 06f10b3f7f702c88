#pragma once
#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class AIBrain;
class EntityAnimation;
class NavMeshAgent;
class Transform;

enum class AIMovementState { Idle = 0, Walking = 1, Running = 2 };
DROVANEL_ENUM_NAMES(AIMovementState, Idle, Walking, Running)

// Moves a creature over the navigation mesh with its agent, walking or running, and keeps the
// walk and run flags of its animation in step.
class EntityMovement {
 public:
  float m_WalkSpeed = 1.5f;
  float m_RunSpeed = 5;

  // Keeps the brain and takes the navigation agent of its object.
  void Initialize(AIBrain& brain);
  void Initialize(NavMeshAgent* agent, EntityAnimation* animation, AIBrain* brain);
  // Pulls the agent back towards the body when the two drift apart.
  void Update(const Transform& transform);

  // Heads for `position`: running when `fastMove` and the animator has "Run", else walking when
  // it has "Walk"; without either only the destination changes.
  void MoveTo(const Vector3& position, bool fastMove);
  // Whether the agent is within its stopping distance of the destination (false while it is not
  // on the mesh). On arrival with `isStop` the walk or run flag goes off and the state is Idle.
  bool ReachedDestination(bool isStop);

  NavMeshAgent* Agent() const;
  const Vector3& CurrentDestination() const { return m_CurrentDestination; }
  AIMovementState MovementState() const { return m_MovementState; }

 private:
  Vector3 m_CurrentDestination{0};
  AIMovementState m_MovementState = AIMovementState::Idle;
  AIBrain* m_Brain = nullptr;
  EntityAnimation* m_Animation = nullptr;
  Ref<NavMeshAgent> m_Agent;
  bool _reportedOffMesh = false;
};

}  // namespace drovanel
