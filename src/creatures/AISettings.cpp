/*
 * Runs a creature's body frame by frame and lands its bites. The converters at the top read its
 * grouped fields. Start then finds the parts and hands them to animation, movement and detection,
 * and Update waits for that before it does anything. Each frame checks life and death first; only
 * a living creature moves, looks for targets and reports hunger to its brain. Harm arrives through
 * the creature's own hub and opens a short attacked window, while the attack clip's events, direct
 * or relayed from the model, send a bite to the target's hub.
 */
#include "creatures/AISettings.h"

#include <cmath>

#include "config/AnimalsConfigDto.h"
#include "core/log/ClassLogger.h"
#include "creatures/AIEventHandler.h"
#include "creatures/brain/AIBrain.h"
#include "entities/HealthEventData.h"
#include "firstperson/SurfaceDatabase.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace creature_fields {
// Reads the members of an object value through `member` (name, value, dryRun) -> bool: every member
// is checked first, so an unknown member or a value that does not fit refuses the whole object and
// changes nothing.
template <class F>
bool ReadMembers(const FieldValue& v, F&& member) {
  if (v.kind != FieldValue::Kind::Object) return false;
  for (size_t i = 0; i < v.memberNames.size(); ++i)
    if (!member(v.memberNames[i], v.memberValues[i], /*dryRun=*/true)) return false;
  // The results can be ignored here, as each member passed the same check in the first loop.
  for (size_t i = 0; i < v.memberNames.size(); ++i) member(v.memberNames[i], v.memberValues[i], false);
  return true;
}
template <class T>
bool Take(const FieldValue& v, const FieldContext& ctx, T& field, bool dryRun) {
  // Converting into a copy leaves the field as it was when the conversion fails or the run is dry.
  T read = field;
  if (!FieldConvert<T>::From(v, ctx, read)) return false;
  if (!dryRun) field = std::move(read);
  return true;
}
// A whole number, written as an integer or as a number without a fraction (120 or 120.0).
inline bool TakeWhole(const FieldValue& v, int32_t& field, bool dryRun) {
  if (!v.IsNumeric()) return false;
  const double n = v.AsNumber();
  // Refuses fractions such as 120.5, whose floor is 120. The 1e9 bound keeps the cast inside
  // int32_t, which ends near 2.147e9. Negative whole numbers pass.
  if (!std::isfinite(n) || n != std::floor(n) || std::abs(n) > 1e9) return false;
  if (!dryRun) field = static_cast<int32_t>(n);
  return true;
}
}  // namespace creature_fields

//   "m_Movement": {"m_WalkSpeed": 1.5, "m_RunSpeed": 5}
template <>
struct FieldConvert<EntityMovement> {
  // Members the object leaves out keep their present value: one that names only m_RunSpeed does
  // not touch m_WalkSpeed.
  static bool From(const FieldValue& v, const FieldContext& ctx, EntityMovement& out) {
    using creature_fields::Take;
    return creature_fields::ReadMembers(v, [&](const std::string& name, const FieldValue& m, bool dry) {
      if (name == "m_WalkSpeed") return Take(m, ctx, out.m_WalkSpeed, dry);
      if (name == "m_RunSpeed") return Take(m, ctx, out.m_RunSpeed, dry);
      return false;
    });
  }
};

//   "m_Detection": {"m_TargetSearchDelay": 0.25, "m_ViewAngle": 120, "m_ViewRadius": 12,
//                   "m_HearRange": 50, "m_SpotMask": ["Player"], "m_ObstacleMask": ["Default"]}
template <>
struct FieldConvert<EntityDetection> {
  static bool From(const FieldValue& v, const FieldContext& ctx, EntityDetection& out) {
    using creature_fields::Take;
    return creature_fields::ReadMembers(v, [&](const std::string& name, const FieldValue& m, bool dry) {
      if (name == "m_TargetSearchDelay") return Take(m, ctx, out.m_TargetSearchDelay, dry);
      if (name == "m_Eyes") return Take(m, ctx, out.m_Eyes, dry);
      // The view angle, both ranges and the overlap amount must be whole: a m_ViewRadius of 12.5
      // refuses the entire m_Detection object, the valid members included.
      if (name == "m_ViewAngle") return creature_fields::TakeWhole(m, out.m_ViewAngle, dry);
      if (name == "m_ViewRadius") return creature_fields::TakeWhole(m, out.m_ViewRadius, dry);
      if (name == "m_HearRange") return creature_fields::TakeWhole(m, out.m_HearRange, dry);
      if (name == "m_SpotMask") return Take(m, ctx, out.m_SpotMask, dry);
      if (name == "m_ObstacleMask") return Take(m, ctx, out.m_ObstacleMask, dry);
      if (name == "m_MaxOverlapAmount") return creature_fields::TakeWhole(m, out.m_MaxOverlapAmount, dry);
      return false;
    });
  }
};

//   "m_Vitals": {"m_HungerRegenerationTime": 180}
template <>
struct FieldConvert<ai::EntityVitals> {
  static bool From(const FieldValue& v, const FieldContext& ctx, ai::EntityVitals& out) {
    using creature_fields::Take;
    return creature_fields::ReadMembers(v, [&](const std::string& name, const FieldValue& m, bool dry) {
      if (name == "m_HungerRegenerationTime") return Take(m, ctx, out.m_HungerRegenerationTime, dry);
      if (name == "m_LastTimeFed") return Take(m, ctx, out.m_LastTimeFed, dry);
      if (name == "m_IsHungry") return Take(m, ctx, out.m_IsHungry, dry);
      return false;
    });
  }
};

namespace {
DROVANEL_LOGGER_AS(AISettingsLog, "AISettings");
// Degrees to either side of forward, so the bite covers a cone 120 degrees wide.
constexpr float BITE_ANGLE = 60;
constexpr float ATTACKED_WINDOW = 5;
const Vector3 UP{0, 1, 0};

// Forwards the attack clip's events to the creature's settings when the animator sits on a
// child of the creature (the model) rather than on the creature itself.
class AIAnimationRelay : public Component, public AnimationEventReceiver {
 public:
  AIAnimationRelay() {
    AddAnimationEvent("OnAnimationDamage", &AIAnimationRelay::OnAnimationDamage);
    AddAnimationEvent("PlayAttackSounds", &AIAnimationRelay::PlayAttackSounds);
  }
  void OnAnimationDamage() {
    if (AISettings* s = settings.Get()) s->OnAnimationDamage();
  }
  void PlayAttackSounds() {
    if (AISettings* s = settings.Get()) s->PlayAttackSounds();
  }
  // A weak handle: an event that fires after the settings are gone is dropped.
  Ref<AISettings> settings;
};
}  // namespace

DROVANEL_COMPONENT(AISettings);
void AISettings::Register(ComponentRegistry& registry) {
  registry.Register<AISettings>("AISettings")
      .Field("m_Movement", &AISettings::m_Movement)
      .Field("m_Detection", &AISettings::m_Detection)
      .Field("m_Vitals", &AISettings::m_Vitals)
      .Field("m_HitDamage", &AISettings::m_HitDamage)
      .Field("m_MaxAttackDistance", &AISettings::m_MaxAttackDistance)
      .Field("m_AudioSource", &AISettings::m_AudioSource)
      .Field("m_AttackSounds", &AISettings::m_AttackSounds);
}

AISettings::AISettings() {
  // The relay registers the same two names. A new clip event has to be added in both places, or it
  // is heard for only one placement of the animator.
  AddAnimationEvent("OnAnimationDamage", &AISettings::OnAnimationDamage);
  AddAnimationEvent("PlayAttackSounds", &AISettings::PlayAttackSounds);
}

AISettings::~AISettings() = default;

float AISettings::Now() const { return GetWorld().GetClock().Time(); }

void AISettings::Init(const AnimalDto& dto) {
  // Each value is judged by itself, and a negative or non-finite one leaves the present setting.
  // Zero is accepted: a distance of 0 means no bite lands, since the reach test is strict.
  if (std::isfinite(dto.hitDamage) && dto.hitDamage >= 0) m_HitDamage = dto.hitDamage;
  if (std::isfinite(dto.maxAttackDistance) && dto.maxAttackDistance >= 0) m_MaxAttackDistance = dto.maxAttackDistance;
}

void AISettings::Start() {
  m_Brain = GetComponent<AIBrain>();
  if (!m_AudioSource) m_AudioSource = Object().GetComponentInChildren<AudioSource>(true);
  // The order matters from here on: movement takes the animation and the brain found above, and
  // SetUpAnimationEvents asks the animation for its animator.
  m_Animation.Initialize(Object().GetComponentInChildren<Animator>(true));
  m_Movement.Initialize(GetComponent<NavMeshAgent>(), &m_Animation, m_Brain.Get());
  m_Detection.Initialize(GetTransform(), AI());
  SetUpAnimationEvents();
  if (AIEventHandler* hub = AI()) {
    m_Connected = hub;
    m_HurtListener = hub->ChangeHealth.AddListener(this, &AISettings::On_BeingAttacked);
  }
  // Hunger is counted from now; a m_LastTimeFed read from the fields is replaced.
  m_Vitals.m_LastTimeFed = Now();
  _started = true;
}

void AISettings::SetUpAnimationEvents() {
  Animator* animator = m_Animation.GetAnimator();
  // An animator on this very object needs no relay, because the constructor registered the events
  // here.
  if (!animator || &animator->Object() == &Object()) return;
  // A relay already present is reused; a second one would forward every event twice, and so bite
  // twice.
  AIAnimationRelay* relay = animator->Object().GetComponent<AIAnimationRelay>();
  if (!relay) relay = &animator->Object().AddComponent<AIAnimationRelay>();
  relay->settings = this;
}

void AISettings::OnDestroy() {
  if (AIEventHandler* hub = m_Connected.Get()) hub->ChangeHealth.RemoveListener(m_HurtListener);
  m_Connected.Reset();
}

// Compares health with the state last seen and acts only when it flips, so the agent is not given
// the same order every frame. Health of exactly 0 is dead; a creature without a hub counts as
// alive.
void AISettings::FollowLife() {
  const AIEventHandler* hub = m_Connected.Get();
  const bool dead = hub && hub->Health.Current() <= 0;
  if (dead == _dead) return;
  _dead = dead;
  // A dead body stays where it fell; a creature brought back walks again.
  if (NavMeshAgent* agent = m_Movement.Agent()) {
    if (dead) agent->ResetPath();
    agent->SetIsStopped(dead);
  }
  if (dead) {
    m_Animation.ToggleBool("Walk", false);
    m_Animation.ToggleBool("Run", false);
    m_Animation.ToggleBool("Eat", false);
  }
}

void AISettings::Update() {
  if (!_started) return;
  FollowLife();
  if (_dead) return;
  m_Movement.Update(GetTransform());
  AIBrain* brain = m_Brain.Get();
  const float now = Now();
  m_Detection.Update(brain, now);
  const bool hungry = m_Vitals.Update(now);
  if (brain) {
    const int32_t fact = Facts::IndexOf(Facts::IS_HUNGRY);
    // The fact is overridden only when it differs, so the brain's world state is not rewritten
    // every frame.
    if (brain->WorldState().Get(fact) != hungry) StateData::OverrideValue(fact, hungry, brain->WorldState());
  }
}

// Hits inside the attacked window are ignored and do not lengthen it: with a window of 5, hits at
// times 0 and 3 still let the flag clear at 5, not at 8. The negated test on the delta refuses NaN
// as well as healing.
void AISettings::On_BeingAttacked(const HealthEventData& data) {
  const AIEventHandler* hub = m_Connected.Get();
  // Only harm counts: a creature being healed is not being attacked.
  if (!(data.Delta < 0) || !hub || hub->Health.Current() <= 0 || m_Detection.IsAttacked) return;
  StartRoutine(ProceedBeingAttacked());
}

Routine AISettings::ProceedBeingAttacked() {
  m_Detection.IsAttacked = true;
  co_await Wait(ATTACKED_WINDOW);
  m_Detection.IsAttacked = false;
}

void AISettings::OnAnimationDamage() {
  GameObject* target = m_Detection.LastChasedTarget.Get();
  if (!target) return;
  // The target itself is asked first, then its parents, so a chased body part passes the bite to
  // its owner.
  EntityEventHandler* hub = target->GetComponent<EntityEventHandler>();
  if (!hub) hub = target->GetComponentInParent<EntityEventHandler>();
  if (!hub) return;
  const Transform& self = GetTransform();
  const Vector3 targetPosition = target->GetTransform().Position();
  const Vector3 toTarget = targetPosition - self.Position();
  const float distance = glm::length(toTarget);
  // Measured between the two origins, height included. A target exactly at the maximum distance is
  // missed, and so is one whose distance is NaN.
  if (!(distance < m_MaxAttackDistance)) return;
  // A target at the same position has no direction to divide out, so it is bitten whatever way the
  // creature faces.
  if (distance > 0) {
    // Rounding can push the dot product just past 1, where acos gives NaN and a target dead ahead
    // would be missed; the clamp prevents that. With forward (0, 0, 1), a target at (1, 0, 1) has
    // cosine 0.707, or 45 degrees, and is bitten; one at (2, 0, 1) has 0.447, about 63 degrees,
    // and is not.
    const float cosine = std::clamp(glm::dot(toTarget / distance, self.Forward()), -1.f, 1.f);
    if (!(glm::degrees(std::acos(cosine)) < BITE_ANGLE)) return;
  }
  // Harm travels as a negative delta: a m_HitDamage of 15 is sent as -15.
  HealthEventData bite(-m_HitDamage, Ref<EntityEventHandler>(AI()), self.Position() + UP + self.Forward() * 0.5f,
                       toTarget, 0);
  if (hub->ChangeHealth.Try(bite)) AISettingsLog().InfoF("{0} bit {1} for {2}", Object().Name(), target->Name(), m_HitDamage);
  // The surface sound does not depend on the answer above: a bite the hub refuses is still heard.
  if (Collider* collider = target->GetComponent<Collider>()) {
    if (SurfaceDatabase* surfaces = SurfaceDatabase::Current())
      if (SurfaceData* surface = surfaces->GetSurfaceData(*collider, targetPosition + UP, 0))
        surface->PlaySound(ItemSelectionMethod::RandomlyButExcludeLast, SoundType::Hit, 1,
                           targetPosition + Vector3(0, 1.5f, 0));
  }
}

// Runs on a clip event of its own, with no look at the target, so a bite that misses sounds too.
void AISettings::PlayAttackSounds() {
  m_AttackSounds.Play(ItemSelectionMethod::RandomlyButExcludeLast, m_AudioSource.Get(), 1);
}

AudioSource* AISettings::GetAudioSource() const { return m_AudioSource.Get(); }
AIBrain* AISettings::Brain() const { return m_Brain.Get(); }

}  // namespace drovanel
