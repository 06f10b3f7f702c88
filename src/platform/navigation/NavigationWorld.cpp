#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "platform/log/Console.h"
#include "platform/navigation/ColliderNavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/World.h"

namespace drovanel {

namespace {
constexpr int FIRST_CAPACITY = 128;

// The navigation of each live world. The world's frame hook owns it: when the world goes, so do
// its hooks, and the owner below removes the entry.
std::unordered_map<const World*, NavigationWorld*>& NavigationWorlds() {
  static std::unordered_map<const World*, NavigationWorld*> worlds;
  return worlds;
}

struct NavigationOwner {
  const World* world = nullptr;
  std::unique_ptr<NavigationWorld> navigation;
  ~NavigationOwner() { NavigationWorlds().erase(world); }
};
}  // namespace

NavigationWorld& NavigationWorld::Of(World& world) {
  auto& worlds = NavigationWorlds();
  if (auto it = worlds.find(&world); it != worlds.end()) return *it->second;
  auto owner = std::make_shared<NavigationOwner>();
  owner->world = &world;
  owner->navigation = std::make_unique<NavigationWorld>(&world);
  NavigationWorld& navigation = *owner->navigation;
  worlds[&world] = &navigation;
  World* w = &world;
  world.AddFrameHook(World::FramePhase::BeginFrame, [owner, w] { owner->navigation->Step(w->GetClock().DeltaTime()); });
  return navigation;
}

NavigationWorld* NavigationWorld::Current() {
  World* world = World::Current();
  return world ? &Of(*world) : nullptr;
}

NavigationWorld::NavigationWorld(World* world) : _world(world) {}

NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* agent : _agents) {
    agent->LeaveCrowd();
    agent->_nav = nullptr;
  }
  dtFreeCrowd(_crowd);
}

void NavigationWorld::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
  _pathsSinceUpdate = 0;
  _meshFromCache = false;
  std::vector<Vector3> positions;
  for (NavMeshAgent* agent : _agents) {
    positions.push_back(agent->NextPosition());
    agent->LeaveCrowd();
  }
  dtFreeCrowd(_crowd);
  _crowd = nullptr;
  _capacity = 0;
  _mesh = std::move(mesh);
  if (!_mesh) return;
  float radius = _mesh->Settings().agentRadius;
  for (NavMeshAgent* agent : _agents) radius = std::max(radius, agent->Radius());
  const int capacity = std::max(FIRST_CAPACITY, static_cast<int>(std::bit_ceil(_agents.size())));
  if (!MakeCrowd(capacity, radius)) return;
  for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->JoinCrowd(positions[i]);
}

bool NavigationWorld::Build(const NavMeshBuilder& builder, bool* fromCache) {
  bool cached = false;
  std::unique_ptr<NavMesh> mesh =
      builder.BuildCached(_cacheFolder.empty() ? NavMeshBuilder::DefaultCacheFolder() : _cacheFolder, &cached);
  if (fromCache) *fromCache = cached;
  if (!mesh) return false;
  SetNavMesh(std::move(mesh));
  _meshFromCache = cached;
  return true;
}

bool NavigationWorld::RebuildFromScene() {
  _geometryChanged = false;
  if (!_world) return false;
  const std::vector<NavMeshGeometry*> pieces = _world->FindObjectsOfType<NavMeshGeometry>();
  std::vector<ColliderNavMesh*> surfaces = _world->FindObjectsOfType<ColliderNavMesh>();
  std::erase_if(surfaces, [](const ColliderNavMesh* s) { return !s->IsActiveAndEnabled(); });
  if (pieces.empty() && surfaces.empty()) {
    SetNavMesh(nullptr);
    return false;
  }
  NavMeshBuilder builder(surfaces.empty() ? _buildSettings : surfaces.front()->Settings());
  for (const NavMeshGeometry* piece : pieces) piece->AddTo(builder);
  for (const ColliderNavMesh* surface : surfaces) surface->AddTo(builder, *_world);
  if (Build(builder)) return true;
  SetNavMesh(nullptr);
  return false;
}

bool NavigationWorld::MakeCrowd(int capacity, float radius) {
  dtFreeCrowd(_crowd);
  _crowd = dtAllocCrowd();
  _capacity = capacity;
  _crowdRadius = std::max(radius, 0.1f);
  if (!_crowd || !_crowd->init(_capacity, _crowdRadius, _mesh->Detour())) {
    Console::Write(Console::Level::Error, "Navigation: the crowd of agents could not be set up");
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _capacity = 0;
    return false;
  }
  *_crowd->getEditableFilter(0) = _mesh->Filter();
  // Agents step round each other sampling five directions on two rings, refined three times: 33
  // samples an agent a step instead of the 75 of the crowd's own setting, which with a hundred
  // creatures awake took a fifth of the frame; a packed crowd still finds its way through.
  dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  _crowd->setObstacleAvoidanceParams(0, &avoidance);
  return true;
}

void NavigationWorld::MakeRoom(float radius) {
  if (!_crowd) return;
  int active = 0;
  for (NavMeshAgent* agent : _agents) active += agent->IsOnNavMesh() ? 1 : 0;
  if (active < _capacity && radius <= _crowdRadius) return;
  // A larger crowd: the agents in it leave and join again where they stand, keeping their
  // destinations (their paths are planned again).
  std::vector<std::pair<NavMeshAgent*, Vector3>> members;
  for (NavMeshAgent* agent : _agents)
    if (agent->IsOnNavMesh()) {
      members.emplace_back(agent, agent->NextPosition());
      agent->LeaveCrowd();
    }
  if (!MakeCrowd(active < _capacity ? _capacity : _capacity * 2, std::max(radius, _crowdRadius))) return;
  for (auto& [agent, position] : members) agent->JoinCrowd(position);
}

void NavigationWorld::Attach(NavMeshAgent& agent) {
  if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
  _agents.push_back(&agent);
  if (_crowd) agent.JoinCrowd(agent.GetTransform().Position());
}

void NavigationWorld::Detach(NavMeshAgent& agent) {
  agent.LeaveCrowd();
  std::erase(_agents, &agent);
  Unqueue(agent);
}

bool NavigationWorld::TakePathSlot() {
  if (_pathsSinceUpdate >= NEW_PATHS_PER_FRAME) return false;
  ++_pathsSinceUpdate;
  return true;
}

void NavigationWorld::QueuePath(NavMeshAgent& agent) { _waiting.push_back(&agent); }

void NavigationWorld::Unqueue(NavMeshAgent& agent) { std::erase(_waiting, &agent); }

std::optional<NavMeshHit> NavigationWorld::SamplePosition(const Vector3& point, float maxDistance, uint32_t areaMask) {
  return _mesh ? _mesh->SamplePosition(point, maxDistance, areaMask) : std::nullopt;
}

NavMeshPathStatus NavigationWorld::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                                                 uint32_t areaMask) {
  if (!_mesh) {
    path.Clear();
    return path.status;
  }
  return _mesh->CalculatePath(from, to, path, areaMask);
}

std::optional<NavMeshHit> NavigationWorld::Raycast(const Vector3& from, const Vector3& to, uint32_t areaMask) {
  return _mesh ? _mesh->Raycast(from, to, areaMask) : std::nullopt;
}

void NavigationWorld::SetAreaCost(int32_t area, float cost) {
  if (!_mesh) return;
  _mesh->SetAreaCost(area, cost);
  if (_crowd) *_crowd->getEditableFilter(0) = _mesh->Filter();
}

void NavigationWorld::Step(float deltaTime) {
  if (_geometryChanged) RebuildFromScene();
  if (!_crowd || !(deltaTime > 0) || !std::isfinite(deltaTime)) return;
  // Agents join and leave only through their components' enable and disable, never during a step.
  for (NavMeshAgent* agent : _agents) agent->BeforeStep();
  _crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : _agents) agent->AfterStep(deltaTime);
  // The crowd has taken this frame's new paths; the next ones in line go now.
  _pathsSinceUpdate = 0;
  while (!_waiting.empty() && _pathsSinceUpdate < NEW_PATHS_PER_FRAME) {
    NavMeshAgent* agent = _waiting.front();
    _waiting.pop_front();
    if (agent->SendWaitingPath()) ++_pathsSinceUpdate;
  }
}

}  // namespace drovanel
