#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class EntityEventHandler;
class ITimeOfDay;

// A herd or a pack: spawns copies of its creature templates in its area, keeps the target
// population (which grows with the player's level) and replaces the dead, one per spawn
// interval. A group of the day or of the night shows itself, its creatures and their map markers
// only then. Every creature it spawns is handed to the proximity enabler (AnimalEnabler).
//
// The area is a circle of m_GroupRadius around the group's object; AIGroupCustomPolygon uses an
// outline instead. A creature is put on the nearest navigable point within 10 m of the point drawn;
// where there is none it stands on the point drawn, and the group says so once.
//
// Bad settings are reported once and the rest runs: an empty template list spawns nothing, a
// template that cannot be built is left out of the draws, and counts below 0 or above m_PopulationCap are
// held to that range.
class AIGroup : public Component {
 public:
  enum class SpawnMode : int32_t { AtNight = 0, AtDaytime = 1, AllDay = 2 };

  static constexpr float NAVMESH_SEARCH_DISTANCE = 10;

  Color m_GroupColor{1, 0, 0, 1};
  bool m_EnableSpawning = true;
  bool m_MakeAgentsChildren = true;
  std::vector<std::string> m_Templates;
  float m_GroupRadius = 10;
  int32_t m_MinCount = 2;
  int32_t m_MaxCount = 5;
  int32_t m_LimitLevel = 25;
  SpawnMode m_SpawnMode = SpawnMode::AllDay;
  float m_SpawnInterval = 30;
  float m_LastUpdateTime = 0;
  // The most creatures one group may keep, whatever its counts say.
  int32_t m_PopulationCap = 40;

  static void Register(ComponentRegistry& registry);

  // The target population for the stored player level.
  virtual void OnPlayerLevelChanged();
  // Where the next creature is placed.
  virtual Vector3 GetRandomSpawnPoint();
  // Spawns one creature when the time of day allows it.
  void TrySpawn();
  void On_TimeOfDayChanged();
  void On_AgentDeath(EntityEventHandler& agent);

  // The target population for player level `level` (counts held to 0..m_PopulationCap).
  int32_t TargetFor(int32_t level) const;
  int32_t SpawnedAmount() const { return m_SpawnedAmount; }
  // The living creatures, in spawn order.
  std::vector<GameObject*> AliveAgents() const;
  size_t AliveCount() const { return m_AliveAgents.size(); }
  // Whether the group is in its time of day now.
  bool IsInItsTime() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The start-up step: run on the group's first frame.
  virtual void StartUp();
  // The nearest navigable point within NAVMESH_SEARCH_DISTANCE, or `point` (reported once).
  Vector3 OnNavMesh(const Vector3& point);
  // Reports `message` once per group and kind.
  void ReportOnce(const std::string& kind, const std::string& message);

 private:
  struct Alive {
    Ref<GameObject> object;
    Ref<EntityEventHandler> hub;
    ListenerId deathListener = 0;
  };
  void ConnectClock();
  void Forget(size_t index);

  std::vector<Alive> m_AliveAgents;
  int32_t m_SpawnedAmount = 0;
  ListenerId _levelListener = 0;
  ListenerId _clockListener = 0;
  ITimeOfDay* _clock = nullptr;
  std::set<std::string> _reported;
};
DROVANEL_ENUM_NAMES(AIGroup::SpawnMode, AtNight, AtDaytime, AllDay)

}  // namespace drovanel
