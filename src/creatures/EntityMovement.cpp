/*
 * Sends a creature's navigation agent to a destination and sets the matching pace in its
 * animation. MoveTo records the goal, chooses the pace and raises a flag; ReachedDestination,
 * polled afterwards, can lower that flag on arrival. The movement state links the two, since it
 * tells which flag to lower.
 */
#include "creatures/EntityMovement.h"

#include "core/log/ClassLogger.h"
#include "creatures/EntityAnimation.h"
#include "creatures/brain/AIBrain.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(EntityMovementLog, "EntityMovement");
}  // namespace

// Passes no animation, so after this overload MoveTo still sends the agent off but sets no speed
// and the state stays Idle.
void EntityMovement::Initialize(AIBrain& brain) { Initialize(brain.GetComponent<NavMeshAgent>(), nullptr, &brain); }

void EntityMovement::Initialize(NavMeshAgent* agent, EntityAnimation* animation, AIBrain* brain) {
  m_Agent = agent;
  m_Animation = animation;
  m_Brain = brain;
  m_MovementState = AIMovementState::Idle;
}

void EntityMovement::Update(const Transform& transform) {
  NavMeshAgent* agent = m_Agent.Get();
  if (!agent || !agent->IsOnNavMesh()) return;
  const Vector3 body = transform.Position();
  const Vector3 d = agent->NextPosition() - body;
  // Each call leaves 90% of the gap: with a radius of 0.5, an agent 2 away is put at 1.8, then
  // 1.62 if neither moves, until the gap is within the radius.
  if (glm::length(d) > agent->Radius()) agent->SetNextPosition(body + d * 0.9f);
}

void EntityMovement::MoveTo(const Vector3& position, bool fastMove) {
  NavMeshAgent* agent = m_Agent.Get();
  if (agent && agent->IsActiveAndEnabled()) agent->SetDestination(position);
  m_CurrentDestination = position;
  const bool hasRun = m_Animation && m_Animation->ParameterExists("Run");
  const bool hasWalk = m_Animation && m_Animation->ParameterExists("Walk");
  if (fastMove && hasRun) {
    if (agent) agent->SetSpeed(m_RunSpeed);
    m_Animation->ToggleBool("Run", true);
    m_MovementState = AIMovementState::Running;
  } else if (hasWalk) {
    if (agent) agent->SetSpeed(m_WalkSpeed);
    m_Animation->ToggleBool("Walk", true);
    m_MovementState = AIMovementState::Walking;
  }
}

bool EntityMovement::ReachedDestination(bool isStop) {
  NavMeshAgent* agent = m_Agent.Get();
  if (!agent || !agent->IsActiveAndEnabled()) return false;
  if (!agent->IsOnNavMesh()) {
    // An agent off the mesh cannot say how far it has to go; told once per creature.
    if (_reportedOffMesh) return false;
    _reportedOffMesh = true;
    EntityMovementLog().ErrF("!!!!!!!!!! {0}", m_Brain ? m_Brain->Name() : std::string("?"));
    return false;
  }
  // While a path is pending the distance does not yet speak for the new destination. The negated
  // comparison also makes a NaN distance count as not arrived.
  if (agent->PathPending() || !(agent->RemainingDistance() <= agent->StoppingDistance())) return false;
  // With `isStop` false the flag and state stay as they are, so a caller can go on to another
  // point without a break in the animation.
  if (isStop && m_MovementState != AIMovementState::Idle) {
    if (m_Animation) m_Animation->ToggleBool(m_MovementState == AIMovementState::Running ? "Run" : "Walk", false);
    m_MovementState = AIMovementState::Idle;
  }
  return true;
}

NavMeshAgent* EntityMovement::Agent() const { return m_Agent.Get(); }

}  // namespace drovanel
