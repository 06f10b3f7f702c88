/*
 * Gives a creature its behaviours as actions that are chained by the facts they need and bring:
 * chasing leads to attacking, finding food leads to eating. OnStart declares those facts,
 * CanActivate checks the live senses, Activate begins the move, OnUpdate keeps it going, and
 * StillValid and IsDone tell when it is over. Movement, animation, detection and vitals are
 * reached through the brain's AISettings, which may be null and is tested before use. Attack aims
 * at whatever Chase last left in LastChasedTarget. Patrol also reacts to events between updates,
 * through listeners it has to remove itself.
 */
#include "creatures/brain/Actions.h"

#include <cmath>

#include "creatures/AIEventHandler.h"
#include "creatures/AISettings.h"
#include "creatures/brain/AIBrain.h"
#include "firstperson/AudioUtils.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Console.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {

constexpr float TURN_SPEED = 5;

// Scene data of an action names no other objects: a context that resolves none.
class NoReferences : public FieldContext {
 public:
  GameObject* ResolveObject(const std::string&) const override { return nullptr; }
};

template <class T>
bool Read(const FieldValue& value, T& out) {
  static const NoReferences context;
  return FieldConvert<T>::From(value, context, out);
}

// With 32 random bits, dropping 8 leaves 24, which a float holds exactly, so the result can be 0
// but stays below 1.
float RandomUnit() { return static_cast<float>(AIBrain::RandomBits() >> 8) / static_cast<float>(1u << 24); }
float RandomRange(const Vector2& range) { return range.x + (range.y - range.x) * RandomUnit(); }

Transform& Body(AIBrain& brain) { return brain.GetTransform(); }

float DeltaTime(AIBrain& brain) { return brain.GetWorld().GetClock().DeltaTime(); }

// The target chosen to chase or flee from: the attacker while being attacked, else one still in range.
Transform* PickTarget(EntityDetection& senses) {
  return senses.IsAttacked ? senses.AttackingTarget() : senses.GetRandomTarget(AIBrain::RandomBits());
}

}  // namespace

// The height difference is dropped so the body stays upright. Each call covers a share of the
// angle still left: at speed 5 and a frame of 0.02 s that is a tenth, and from 0.2 s on the clamp
// makes it the whole turn.
void RotateTowards(Transform& transform, const Vector3& target, float speed, float deltaTime) {
  Vector3 direction = target - transform.Position();
  direction.y = 0;
  // Normalizing a zero vector would give NaN, so a target straight above, below or at the same
  // spot leaves the rotation alone.
  if (glm::dot(direction, direction) < 1e-8f) return;
  direction = glm::normalize(direction);
  // The yaw is measured from +Z towards +X: a direction of (1, 0, 0) gives a quarter turn, (0, 0,
  // 1) none.
  const Quaternion look = glm::angleAxis(std::atan2(direction.x, direction.z), Vector3(0, 1, 0));
  transform.SetRotation(glm::slerp(transform.Rotation(), look, std::clamp(deltaTime * speed, 0.f, 1.f)));
}

// ---- Chase ----

void Chase::OnStart(AIBrain&) {
  Define({.priority = 1, .needs = Facts::PLAYER_IN_SIGHT, .brings = Facts::CAN_ATTACK_PLAYER});
  ResetValues();
}

bool Chase::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_InitialScreamAudio") return Read(value, m_InitialScreamAudio);
  if (name == "m_ScreamingAudio") return Read(value, m_ScreamingAudio);
  if (name == "m_ScreamInterval") return Read(value, m_ScreamInterval);
  return false;
}

// Has side effects: a successful call stores the target that Activate and OnUpdate follow, and
// records it as LastChasedTarget for Attack. Each call picks again, so the target can change when
// the planner merely asks.
bool Chase::CanActivate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (!settings || !settings->Detection().HasVisibleTarget()) return false;
  Transform* target = PickTarget(settings->Detection());
  if (!target) return false;
  m_Target = &target->Object();
  settings->Detection().LastChasedTarget = &target->Object();
  return true;
}

void Chase::Activate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  GameObject* target = m_Target.Get();
  if (!settings || !target) return;
  const Vector3 at = target->GetTransform().Position();
  settings->Movement().MoveTo(at, true);
  // The opening scream is kept for targets more than 3.5 units away; a chase that begins closer
  // starts silently.
  if (glm::distance(Body(brain).Position(), at) > 3.5f)
    m_InitialScreamAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, settings->GetAudioSource(), 1);
}

void Chase::OnUpdate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  GameObject* target = m_Target.Get();
  if (!settings || !target) return;
  const Vector3 at = target->GetTransform().Position();
  settings->Movement().MoveTo(at, true);
  NavMeshAgent* agent = settings->Movement().Agent();
  const Vector3 velocity = agent ? agent->Velocity() : Vector3(0);
  // The squared speed is compared, so 0.01 means 0.1 units per second. A creature without an agent
  // counts as standing and just turns on the spot.
  if (glm::dot(velocity, velocity) < 0.01f) {
    settings->Animation().ToggleBool("Run", false);
    // While standing, the agent must not steer the rotation as well, or it would compete with
    // RotateTowards. The moving branch below hands the rotation back.
    if (agent) agent->SetUpdateRotation(false);
    RotateTowards(Body(brain), at, TURN_SPEED, DeltaTime(brain));
    return;
  }
  if (agent) agent->SetUpdateRotation(true);
  settings->Animation().ToggleBool("Run", true);
  const float now = brain.Now();
  // m_NextScreamTime starts at 0, so the first moving update normally screams; after that the gap
  // is drawn anew each time, by default between 0.7 and 1.2 seconds.
  if (now > m_NextScreamTime) {
    m_ScreamingAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, settings->GetAudioSource(), 1);
    m_NextScreamTime = now + RandomRange(m_ScreamInterval);
  }
}

// Besides answering, a failed check undoes what OnUpdate may have left behind: the run animation
// and an agent whose own rotation is switched off.
bool Chase::StillValid(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (settings && settings->Detection().HasVisibleTarget()) return true;
  if (settings) {
    settings->Animation().ToggleBool("Run", false);
    if (NavMeshAgent* agent = settings->Movement().Agent()) agent->SetUpdateRotation(true);
  }
  return false;
}

bool Chase::IsDone(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  GameObject* target = m_Target.Get();
  if (!settings || !target) return false;
  NavMeshAgent* agent = settings->Movement().Agent();
  if (!agent || !settings->Movement().ReachedDestination(true)) return false;
  // Arriving at the last destination is not enough, since the target may have moved on. The
  // straight distance is tested too, in squares: with a stopping distance of 2, the squared
  // distance must be under 4.
  const Vector3 d = target->GetTransform().Position() - Body(brain).Position();
  const float stop = agent->StoppingDistance();
  return glm::dot(d, d) < stop * stop;
}

void Chase::ResetValues() { m_Target.Reset(); }

// ---- Attack ----

void Attack::OnStart(AIBrain&) {
  // CAN_ATTACK_PLAYER is what Chase brings and IS_PLAYER_DEAD is what the KillPlayer goal asks
  // for, which is how the planner links the three.
  Define({.priority = 10, .needs = Facts::CAN_ATTACK_PLAYER, .brings = Facts::IS_PLAYER_DEAD});
}

bool Attack::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_MinAttackDistance") return Read(value, m_MinAttackDistance);
  if (name == "m_AttackInterval") return Read(value, m_AttackInterval);
  if (name == "m_HasKilledPlayer") return Read(value, m_HasKilledPlayer);
  return false;
}

bool Attack::CanActivate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && (!settings->Detection().StillInRangeTargets().empty() || settings->Detection().IsAttacked);
}

// Takes over the target that Chase::CanActivate recorded. If that reference is empty the attack
// still triggers its animation, but OnUpdate does not turn the body.
void Attack::Activate(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) m_Target = settings->Detection().LastChasedTarget;
}

void Attack::OnUpdate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (!settings) return;
  const float now = brain.Now();
  if (now > m_NextTimeCanAttack) {
    settings->Animation().SetTrigger("Attack");
    m_NextTimeCanAttack = now + m_AttackInterval;
  }
  if (GameObject* target = m_Target.Get())
    RotateTowards(Body(brain), target->GetTransform().Position(), TURN_SPEED, DeltaTime(brain));
}

bool Attack::StillValid(AIBrain& brain) {
  // During the cooldown the action stays valid whatever the target does, so a swing is not cut
  // short. With the default 0.8, an attack at 10 s holds until 10.8 s; only then do distance and
  // senses count.
  if (!(brain.Now() > m_NextTimeCanAttack)) return true;
  AISettings* settings = brain.Settings();
  GameObject* target = m_Target.Get();
  if (!settings || !target) return false;
  return glm::distance(target->GetTransform().Position(), Body(brain).Position()) < m_MinAttackDistance &&
         settings->Detection().HasTarget();
}

// Waits for the cooldown as well, so the last swing can play out after the kill flag is set.
bool Attack::IsDone(AIBrain& brain) { return m_HasKilledPlayer && brain.Now() > m_NextTimeCanAttack; }

// ---- Flee ----

void Flee::OnStart(AIBrain&) {
  Define({.priority = 12,
          .interruptable = true,
          .needs = Facts::PLAYER_IN_SIGHT,
          .brings = Facts::PLAYER_IN_SIGHT,
          .bringsValue = false});
}

bool Flee::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_MinFleeDistance") return Read(value, m_MinFleeDistance);
  if (name == "m_ScreamAudio") return Read(value, m_ScreamAudio);
  if (name == "m_ScreamInterval") return Read(value, m_ScreamInterval);
  return false;
}

// Being attacked is reason enough at any distance. Otherwise one randomly drawn target must be
// nearer than m_MinFleeDistance; Activate makes its own draw for the direction.
bool Flee::CanActivate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (!settings || !settings->Detection().HasTarget()) return false;
  if (settings->Detection().IsAttacked) return true;
  Transform* target = settings->Detection().GetRandomTarget(AIBrain::RandomBits());
  return target && glm::distance(target->Position(), Body(brain).Position()) < m_MinFleeDistance;
}

// The direction is fixed here once, from the target's axes at this moment, and OnUpdate follows it
// without looking at the target again. With no target the previous direction is kept.
void Flee::Activate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  Transform* target = settings ? PickTarget(settings->Detection()) : nullptr;
  if (!target) return;
  switch (AIBrain::RandomBits() % 4) {
    case 0:
      m_FleeDirection = target->Right();
      break;
    case 1:
      m_FleeDirection = -target->Right();
      break;
    case 2:
      // Right plus forward has length of about 1.41; normalizing keeps the diagonal step in
      // OnUpdate as long as the others.
      m_FleeDirection = glm::normalize(target->Right() + target->Forward());
      break;
    default:
      m_FleeDirection = target->Forward();
      break;
  }
}

void Flee::OnUpdate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (!settings) return;
  NavMeshAgent* agent = settings->Movement().Agent();
  const float stop = agent ? agent->StoppingDistance() : 0.f;
  // The destination is set anew from the current position each update, so it keeps moving ahead of
  // the creature. Twice the stopping distance puts it out of reach: with 1.5 it lies 3 units away.
  // Without an agent it is the creature's own position.
  m_FleePosition = Body(brain).Position() + m_FleeDirection * stop * 2.f;
  settings->Movement().MoveTo(m_FleePosition, true);
  const float now = brain.Now();
  // m_LastTimeScreamed starts at 0, so with the default interval of 3 the first scream waits until
  // the clock has passed 3 seconds.
  if (now > m_LastTimeScreamed + m_ScreamInterval) {
    m_ScreamAudio.Play(ItemSelectionMethod::RandomlyButExcludeLast, settings->GetAudioSource(), 1);
    m_LastTimeScreamed = now;
  }
}

void Flee::OnDeactivation(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) settings->Animation().ToggleBool("Run", false);
}

bool Flee::StillValid(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && (!settings->Detection().StillInRangeTargets().empty() || settings->Detection().IsAttacked);
}

bool Flee::IsDone(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return !settings || !settings->Detection().HasTarget();
}

// ---- PointBased ----

bool PointBased::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_IsUrgent") return Read(value, m_IsUrgent);
  if (name == "m_PointSequence") return Read(value, m_PointSequence);
  if (name == "m_UsePredefinedPoints") return Read(value, m_UsePredefinedPoints);
  if (name == "m_PointTag") return Read(value, m_PointTag);
  if (name == "m_PointAmount") return Read(value, m_PointAmount);
  if (name == "m_PointMaxRadius") return Read(value, m_PointMaxRadius);
  return false;
}

// Builds the point list from the settings, so these must have been read before. Positions are
// copied: a waypoint that moves later is not followed until this runs again. If no tagged object
// is found the list stays empty and CanActivate refuses.
void PointBased::OnStart(AIBrain& brain) {
  m_PointPositions.clear();
  m_CurrentIndex = 0;
  if (m_UsePredefinedPoints) {
    for (GameObject* point : brain.GetWorld().FindGameObjectsWithTag(m_PointTag))
      m_PointPositions.push_back(point->GetTransform().Position());
    if (m_PointPositions.empty())
      Console::Write(Console::Level::Error, "No waypoints with tag " + m_PointTag + " have been setup");
    return;
  }
  const Vector3 origin = Body(brain).Position();
  for (int32_t i = 0; i < m_PointAmount; ++i) {
    // A point inside the unit ball, by rejection.
    Vector3 p;
    // Points are drawn in the cube from -1 to 1 and redrawn while outside the ball; roughly half
    // are accepted, so about two draws are enough on average.
    do {
      p = Vector3(RandomUnit() * 2 - 1, RandomUnit() * 2 - 1, RandomUnit() * 2 - 1);
    } while (glm::dot(p, p) > 1);
    Vector3 point = origin + p * static_cast<float>(m_PointMaxRadius);
    point.y = origin.y;
    if (i > 0) {
      const float d = glm::distance(point, m_PointPositions.back());
      // Only the point just before is compared. At 3 units apart the new one shifts by (3, 0, 3),
      // about 4.2 units, which can carry it beyond m_PointMaxRadius.
      if (d < 5) point += Vector3(d, 0, d);
    }
    m_PointPositions.push_back(point);
  }
}

void PointBased::ChangePatrolPoint() {
  const int32_t count = static_cast<int32_t>(m_PointPositions.size());
  // With one point, both orders would give index 0 again and the loop below would not end; with
  // none, the modulo would divide by zero.
  if (count < 2) return;
  int32_t next = m_CurrentIndex;
  while (next == m_CurrentIndex) {
    switch (m_PointSequence) {
      case PointOrder::Random:
        next = static_cast<int32_t>(AIBrain::RandomBits() % static_cast<uint32_t>(count));
        break;
      case PointOrder::Sequenced:
        // Wraps round at the end: with 4 points, index 3 is followed by 0.
        next = (next + 1) % count;
        break;
      default:
        next = 0;
        break;
    }
    if (next == m_CurrentIndex && m_PointSequence != PointOrder::Random && m_PointSequence != PointOrder::Sequenced)
      break;  // an order that always answers 0 cannot leave point 0
  }
  m_CurrentIndex = next;
}

// An index outside the list, as with an empty one, yields the world origin instead of reading out
// of bounds.
Vector3 PointBased::CurrentPoint() const {
  return m_CurrentIndex >= 0 && m_CurrentIndex < static_cast<int32_t>(m_PointPositions.size())
             ? m_PointPositions[static_cast<size_t>(m_CurrentIndex)]
             : Vector3(0);
}

bool PointBased::CanActivate(AIBrain&) { return !m_PointPositions.empty(); }

void PointBased::Activate(AIBrain& brain) {
  // The index moves on before walking, so a sequenced walk that starts at index 0 heads for point
  // 1 first.
  ChangePatrolPoint();
  if (AISettings* settings = brain.Settings()) settings->Movement().MoveTo(CurrentPoint(), m_IsUrgent);
}

void PointBased::OnUpdate(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) settings->Movement().MoveTo(CurrentPoint(), m_IsUrgent);
}

void PointBased::OnDeactivation(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) settings->Animation().ToggleBool(m_IsUrgent ? "Run" : "Walk", false);
}

bool PointBased::IsDone(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return settings && settings->Movement().ReachedDestination(true);
}

// ---- FindFood ----

void FindFood::OnStart(AIBrain& brain) {
  // NEXT_TO_FOOD is what Eat needs, so in a plan against hunger this action comes before Eat.
  Define({.priority = 8, .interruptable = true, .needs = Facts::IS_HUNGRY, .brings = Facts::NEXT_TO_FOOD});
  PointBased::OnStart(brain);
  ChangePatrolPoint();
}

// Replaces the base check, so the test for an empty list is repeated here, and hunger is read from
// the vitals themselves.
bool FindFood::CanActivate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  return !m_PointPositions.empty() && settings && settings->Vitals().IsHungry();
}

// ---- Eat ----

void Eat::OnStart(AIBrain&) {
  Define({.priority = 8,
          .interruptable = true,
          .needs = Facts::NEXT_TO_FOOD,
          .brings = Facts::IS_HUNGRY,
          .bringsValue = false});
}

bool Eat::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_EatTime") return Read(value, m_EatTime);
  return false;
}

void Eat::Activate(AIBrain& brain) {
  // The reset must come before the start time is stored, because it sets that time to 0. The other
  // way round, a meal begun at 20 s would count as 20 seconds long and end at once.
  ResetValues();
  if (AISettings* settings = brain.Settings()) settings->Animation().ToggleBool("Eat", true);
  m_EatStartTime = brain.Now();
}

void Eat::OnUpdate(AIBrain& brain) {
  const float now = brain.Now();
  // The flag makes the feeding below happen once per meal. The time must be exceeded: a 5 second
  // meal begun at 20 s ends at the first update after 25 s.
  if (m_IsDoneEating || !(now - m_EatStartTime > m_EatTime)) return;
  AISettings* settings = brain.Settings();
  if (settings) {
    settings->Vitals().SetLastTimeFed(now);
    settings->Vitals().SetIsHungry(false);
    settings->Animation().ToggleBool("Eat", false);
  }
  m_IsDoneEating = true;
}

// Covers a meal that is broken off. The vitals are written only when a meal completes, so the
// creature stays hungry in that case.
void Eat::OnDeactivation(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) settings->Animation().ToggleBool("Eat", false);
}

bool Eat::IsDone(AIBrain&) { return m_IsDoneEating; }

void Eat::ResetValues() {
  m_IsDoneEating = false;
  m_EatStartTime = 0;
}

// ---- Patrol ----

Patrol::Patrol() { m_SuspectedTarget = Vector3(0); }
// Both registrations point back at this object, so they must be gone before it is.
Patrol::~Patrol() { StopListening(); }

bool Patrol::ReadSetting(const std::string& name, const FieldValue& value) {
  if (name == "m_WaitTime") return Read(value, m_WaitTime);
  if (name == "m_Audio") return Read(value, m_Audio);
  if (name == "m_AudioPlayInterval") return Read(value, m_AudioPlayInterval);
  // Names that are not Patrol's own go on to the base class, so the point settings work here too.
  return PointBased::ReadSetting(name, value);
}

void Patrol::OnStart(AIBrain& brain) {
  Define({.interruptable = true, .repeat = ActionRepeatType::Repetitive});
  PointBased::OnStart(brain);
  // A fresh patrol has nothing to look into: the origin it starts with is no place anybody was.
  m_SuspectedTarget.reset();
  m_Brain = &brain;
  // Removes registrations from an earlier start before the ids are overwritten; otherwise the old
  // listeners could no longer be removed and each event would arrive twice.
  StopListening();
  if (AIEventHandler* hub = brain.AI()) {
    m_Hub = hub;
    m_HealthListener = hub->ChangeHealth.AddListener(this, &Patrol::On_HealthChanged);
  }
  AudioUtils& audio = AudioUtils::Of(brain.GetWorld());
  m_GunshotSource = &audio;
  m_GunshotListener = audio.LastGunshot.AddChangeListener([this, &audio] { On_Gunshot(audio.LastGunshot.Get()); });
}

// May be called repeatedly, as restart, death and destruction all do: both sources are cleared, so
// a second call finds nothing to remove. The hub is held by a Ref and skipped when gone, while
// m_GunshotSource is a plain pointer that must still be alive here.
void Patrol::StopListening() {
  if (AIEventHandler* hub = m_Hub.Get()) hub->ChangeHealth.RemoveListener(m_HealthListener);
  m_Hub.Reset();
  if (m_GunshotSource) static_cast<AudioUtils*>(m_GunshotSource)->LastGunshot.RemoveChangeListener(m_GunshotListener);
  m_GunshotSource = nullptr;
}

void Patrol::OnBrainKilled(AIBrain&) { StopListening(); }

// Unlike the base class this does not advance the index, so an interrupted patrol resumes towards
// the point it was heading for.
void Patrol::Activate(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) settings->Movement().MoveTo(CurrentPoint(), false);
  m_isStateActive = true;
}

void Patrol::OnUpdate(AIBrain& brain) {
  AISettings* settings = brain.Settings();
  if (!settings) return;
  EntityMovement& movement = settings->Movement();
  const float now = brain.Now();
  if (!m_SuspectedTarget) {
    if (movement.ReachedDestination(true)) {
      // m_Waiting makes the pause be drawn once per arrival. Without it every update would push
      // m_NextMoveTime further back. Arriving at 100 s with a draw of 10, the creature leaves at
      // the first update after 110 s.
      if (!m_Waiting) {
        m_Waiting = true;
        m_NextMoveTime = now + RandomRange(m_WaitTime);
      }
      if (now > m_NextMoveTime) {
        ChangePatrolPoint();
        movement.MoveTo(CurrentPoint(), m_IsUrgent);
        m_Waiting = false;
      }
    }
  } else {
    // A new order is given only when the destination differs, which also redirects the agent if
    // another event replaces the suspected place on the way.
    if (movement.CurrentDestination() != *m_SuspectedTarget) movement.MoveTo(*m_SuspectedTarget, false);
    // Once the place is cleared, the next update takes the branch above and treats this spot like
    // a patrol point, pausing before it moves on.
    if (movement.ReachedDestination(true)) m_SuspectedTarget.reset();
  }
  if (now > m_LastAudioPlayTime + m_AudioPlayInterval) {
    m_LastAudioPlayTime = now;
    m_Audio.Play(ItemSelectionMethod::RandomlyButExcludeLast, settings->GetAudioSource(), 1);
  }
}

// Keeps the damager's position at the moment of the hit, not the damager, so the creature walks to
// where it stood. Health changes without a damager are ignored.
void Patrol::On_HealthChanged(const HealthEventData& data) {
  if (!m_isStateActive) return;
  if (EntityEventHandler* damager = data.Damager.Get()) m_SuspectedTarget = damager->GetTransform().Position();
}

void Patrol::On_Gunshot(const Gunshot& shot) {
  if (!m_isStateActive || !m_Brain) return;
  AISettings* settings = m_Brain->Settings();
  if (!settings) return;
  const Vector3 d = shot.Position - m_Brain->GetTransform().Position();
  const float range = static_cast<float>(settings->Detection().HearRange());
  // Compared in squares: a hearing range of 20 accepts shots whose squared distance is under 400.
  // A later shot or hit replaces the earlier place.
  if (glm::dot(d, d) < range * range) m_SuspectedTarget = shot.Position;
}

// Clears both gaits, since patrolling may run between points but walks to a suspected place. That
// place is kept, so a patrol activated again still goes to look.
void Patrol::OnDeactivation(AIBrain& brain) {
  if (AISettings* settings = brain.Settings()) {
    settings->Animation().ToggleBool("Walk", false);
    settings->Animation().ToggleBool("Run", false);
    if (AudioSource* source = settings->GetAudioSource()) source->Stop();
  }
  m_isStateActive = false;
}

// Patrolling has no end of its own; something else has to stop or interrupt it.
bool Patrol::IsDone(AIBrain&) { return false; }

}  // namespace drovanel
