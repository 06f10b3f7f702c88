/*
 * Keeps a group's population near a target that follows the player's level. StartUp works out the
 * target and tries that many spawns at once; later Update adds one creature at a time while fewer
 * are alive than m_SpawnedAmount. Despite its name, m_LastUpdateTime holds the moment after which
 * Update may spawn next. TrySpawn enters creatures in m_AliveAgents together with a death
 * listener, and Forget takes both away on death or when the group is destroyed. Groups bound to
 * day or night also listen to the clock, which switches the group's object on and off.
 */
#include "creatures/groups/AIGroup.h"

#include <algorithm>

#include "core/ITimeOfDay.h"
#include "creatures/groups/AIGroupFields.h"
#include "core/RandomBits.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "creatures/groups/AnimalEnabler.h"
#include "creatures/minimap/MapCanvasController.h"
#include "entities/EntityEventHandler.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {

DROVANEL_LOGGER_AS(AIGroupLog, "AIGroup");

// One coordinate of a point drawn uniformly in the unit disc.
float DiscCoordinate(Random& random, bool second) {
  // Rejection sampling: points of the enclosing square are drawn until one falls in the disc,
  // which takes about 1.27 rounds on average (4 / pi).
  for (;;) {
    const float x = random.Unit() * 2 - 1, y = random.Unit() * 2 - 1;
    if (x * x + y * y <= 1) return second ? y : x;
  }
}

}  // namespace

DROVANEL_COMPONENT(AIGroup);

void AIGroup::Register(ComponentRegistry& registry) {
  auto type = registry.Register<AIGroup>("AIGroup");
  AddGroupFields(type);
}

void AIGroup::ReportOnce(const std::string& kind, const std::string& message) {
  // insert() reports whether the kind is new, so a later message of the same kind is dropped even
  // if its text differs.
  if (!_reported.insert(kind).second) return;
  AIGroupLog().ErrF("Group \"{}\": {}", Object().Name(), message);
}

// Grows linearly from the low count at level 0 to the high count at m_LimitLevel, rounding the
// growth towards zero. With counts 2 and 5 and a limit of 25, level 10 gives 2 + 10 * 3 / 25 = 3,
// level 24 gives 4 and level 25 gives 5. The product is taken in 64 bits so that a high level
// cannot overflow it.
int32_t AIGroup::TargetFor(int32_t level) const {
  const int32_t cap = std::max(m_PopulationCap, 0);
  const int32_t low = std::clamp(m_MinCount, 0, cap);
  const int32_t high = std::clamp(m_MaxCount, 0, cap);
  if (level < m_LimitLevel) {
    // A limit of 0 (or less) adds nothing; the level counts from 0.
    const int64_t grown = m_LimitLevel > 0 ? static_cast<int64_t>(std::max(level, 0)) * (high - low) / m_LimitLevel : 0;
    return std::clamp(static_cast<int32_t>(low + grown), 0, cap);
  }
  return high;
}

void AIGroup::OnPlayerLevelChanged() {
  const int32_t cap = std::max(m_PopulationCap, 0);
  if (m_MinCount < 0 || m_MaxCount < 0) ReportOnce("negative", "a negative population count is taken as 0");
  if (m_MinCount > cap || m_MaxCount > cap)
    ReportOnce("cap", "a population count above " + std::to_string(cap) + " is held to it");
  // Moves only the target. If it drops, living creatures stay and the group just stops replacing
  // them; if it rises, Update fills the gap one interval at a time.
  m_SpawnedAmount = TargetFor(RpgData::PlayerLevel().Get());
}

void AIGroup::Start() { StartUp(); }

void AIGroup::StartUp() {
  if (m_Templates.empty()) ReportOnce("templates", "no creature templates: it spawns nothing");
  _levelListener = RpgData::PlayerLevel().AddChangeListener([this] { OnPlayerLevelChanged(); });
  // Called directly because the loop below needs the target already set.
  OnPlayerLevelChanged();
  // The first batch ignores both the interval and m_EnableSpawning, which are checked in Update
  // alone. Out of its time of day a group spawns nothing here and fills up later through Update.
  for (int32_t i = 0; i < m_SpawnedAmount; ++i) TrySpawn();
  if (m_SpawnMode != SpawnMode::AllDay) {
    ConnectClock();
    // Applies the present time of day without waiting for the next change.
    On_TimeOfDayChanged();
  }
}

void AIGroup::ConnectClock() {
  // Once connected this does nothing, so the listener is not added twice. If no clock is found,
  // _clock stays null and Update tries again.
  if (_clock) return;
  _clock = FindService<ITimeOfDay>();
  if (_clock) _clockListener = _clock->State().AddChangeListener([this] { On_TimeOfDayChanged(); });
}

bool AIGroup::IsInItsTime() const {
  if (m_SpawnMode == SpawnMode::AllDay) return true;
  const TimeOfDay now = CurrentTimeOfDay();
  return (m_SpawnMode == SpawnMode::AtNight && now == TimeOfDay::Night) ||
         (m_SpawnMode == SpawnMode::AtDaytime && now == TimeOfDay::Day);
}

void AIGroup::Update() {
  // A clock that came after the group's first frame.
  if (m_SpawnMode != SpawnMode::AllDay && !_clock) {
    ConnectClock();
    if (_clock) On_TimeOfDayChanged();
  }
  const float now = GetWorld().GetClock().Time();
  // The size is cast to signed so that the comparison with the signed target is not done in
  // unsigned arithmetic.
  if (m_EnableSpawning && now > m_LastUpdateTime && static_cast<int32_t>(m_AliveAgents.size()) < m_SpawnedAmount)
    TrySpawn();
}

Vector3 AIGroup::OnNavMesh(const Vector3& point) {
  if (auto hit = NavigationWorld::Of(GetWorld()).SamplePosition(point, NAVMESH_SEARCH_DISTANCE)) return hit->position;
  ReportOnce("navmesh", "no navigable point near its area: creatures stand where they were drawn");
  return point;
}

Vector3 AIGroup::GetRandomSpawnPoint() {
  Random& random = GameRandom();
  const float u = DiscCoordinate(random, false);
  const float v = DiscCoordinate(random, true);
  const Vector3 candidate = GetTransform().Position() + Vector3(u, 0, v) * m_GroupRadius;
  return OnNavMesh(candidate);
}

void AIGroup::TrySpawn() {
  // Leaves before the interval is restarted, so a group that is out of its time does not push its
  // next spawn back.
  if (!IsInItsTime()) return;
  const float now = GetWorld().GetClock().Time();
  // Set ahead of the steps that can fail, so a template that can't be built also costs a full
  // interval instead of being retried on the next frame.
  m_LastUpdateTime = now + m_SpawnInterval;
  if (m_Templates.empty()) return;
  const Vector3 p = GetRandomSpawnPoint();
  Random& random = GameRandom();
  const size_t index = random.Below(static_cast<uint32_t>(m_Templates.size()));
  // A copy, not a reference: the erase below removes the element it came from while still
  // comparing against the name.
  const std::string name = m_Templates[index];
  GameObject* copy = GetWorld().Scenes().Instantiate(name);
  if (!copy) {
    // Left out of later draws, so the group tries the others and says it once.
    ReportOnce("template:" + name, "the creature template \"" + name + "\" can't be built; it is left out");
    std::erase(m_Templates, name);
    return;
  }
  Transform& t = copy->GetTransform();
  t.SetPosition(p);
  // A random heading about the vertical axis, from -360 to 360 degrees: a unit draw of 0.75 gives
  // 180.
  t.SetRotation(glm::angleAxis(glm::radians(random.Unit() * 720.f - 360.f), Vector3(0, 1, 0)));
  // Parented after being placed, with the world pose kept, so the group's own transform does not
  // shift the creature.
  if (m_MakeAgentsChildren) t.SetParent(&GetTransform(), true);
  // A creature without an EntityEventHandler is still placed, but it is not counted in the
  // population or handed to the enabler.
  if (EntityEventHandler* hub = copy->GetComponent<EntityEventHandler>()) {
    Alive alive;
    alive.object = copy;
    alive.hub = hub;
    alive.deathListener = hub->Death.AddListener([this, hub] { On_AgentDeath(*hub); });
    m_AliveAgents.push_back(alive);
    if (AnimalEnabler* enabler = AnimalEnabler::I()) enabler->StartTracking(*copy);
  }
  if (NavMeshAgent* agent = copy->GetComponent<NavMeshAgent>()) agent->Warp(p);
}

// `index` must be valid, and later entries move down by one. The hub may already be gone, in which
// case there is no listener left to remove.
void AIGroup::Forget(size_t index) {
  Alive& alive = m_AliveAgents[index];
  if (EntityEventHandler* hub = alive.hub.Get()) hub->Death.RemoveListener(alive.deathListener);
  m_AliveAgents.erase(m_AliveAgents.begin() + static_cast<std::ptrdiff_t>(index));
}

// Runs from within the creature's Death event and removes the very listener that called it.
void AIGroup::On_AgentDeath(EntityEventHandler& agent) {
  if (AnimalEnabler* enabler = AnimalEnabler::I()) enabler->StopTracking(agent.Object());
  for (size_t i = 0; i < m_AliveAgents.size(); ++i)
    if (m_AliveAgents[i].hub.Get() == &agent) {
      Forget(i);
      break;
    }
  // Each death restarts the wait: with an interval of 30, a death at 100 allows a spawn after 130,
  // and another at 120 moves that to 150.
  m_LastUpdateTime = GetWorld().GetClock().Time() + m_SpawnInterval;
}

void AIGroup::On_TimeOfDayChanged() {
  if (m_SpawnMode == SpawnMode::AllDay) return;
  const bool active = IsInItsTime();
  if (active != Object().ActiveSelf()) {
    const bool night = CurrentTimeOfDay() == TimeOfDay::Night;
    AIGroupLog().InfoF("Group \"{0}\" {1} {2}: {3} creature{4}", Object().Name(), active ? "comes out" : "hides",
                   night ? "at night" : "by day", m_AliveAgents.size(), m_AliveAgents.size() == 1 ? "" : "s");
  }
  // Creatures parented to the group go inactive with it. Once a clock is connected, the group
  // comes back through the clock listener, not through Update.
  Object().SetActive(active);
  MapCanvasController* map = MapCanvasController::Existing();
  for (const Alive& alive : m_AliveAgents)
    if (GameObject* creature = alive.object.Get(); creature && map) map->SetMarkerActive(*creature, active);
}

std::vector<GameObject*> AIGroup::AliveAgents() const {
  std::vector<GameObject*> out;
  // References whose creature is gone are skipped, so this can be shorter than AliveCount().
  for (const Alive& alive : m_AliveAgents)
    if (GameObject* go = alive.object.Get()) out.push_back(go);
  return out;
}

void AIGroup::OnDestroy() {
  // The level, clock and death listeners all capture `this`, so they have to be removed before the
  // group goes. The creatures themselves are not destroyed here.
  RpgData::PlayerLevel().RemoveChangeListener(_levelListener);
  // The clock may have gone first: only a clock the world still answers is told.
  if (_clock && FindService<ITimeOfDay>() == _clock) _clock->State().RemoveChangeListener(_clockListener);
  _clock = nullptr;
  while (!m_AliveAgents.empty()) Forget(m_AliveAgents.size() - 1);
}

}  // namespace drovanel
