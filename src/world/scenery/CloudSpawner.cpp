/*
 * Spawns copies of cloud templates in a box and moves each along local z until its time is up.
 * SpawnCloud records the start depth and duration of a copy, and Update interpolates from those,
 * removes finished clouds and then spawns the next one when due. BoxUsable has to pass before a
 * spawn, because the code after it dereferences the box and picks from the template list without
 * checking.
 */
#include "world/scenery/CloudSpawner.h"

#include <algorithm>
#include <cmath>

#include "core/RandomBits.h"
#include "core/log/ClassLogger.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(CloudSpawnerLog, "CloudSpawner");
constexpr float MIN_SCALE = 1.f, MAX_SCALE = 1.5f;
}  // namespace

DROVANEL_COMPONENT(CloudSpawner);
void CloudSpawner::Register(ComponentRegistry& registry) {
  registry.Register<CloudSpawner>("CloudSpawner")
      .Field("_cloudTemplates", &CloudSpawner::_cloudTemplates)
      .Field("_spawnInterval", &CloudSpawner::_spawnInterval)
      .Field("_spawnBox", &CloudSpawner::_spawnBox)
      .Field("_initialCount", &CloudSpawner::_initialCount)
      .Field("_minTime", &CloudSpawner::_minTime)
      .Field("_maxTime", &CloudSpawner::_maxTime)
      .Field("_moveDist", &CloudSpawner::_moveDist);
}

const Transform* CloudSpawner::Box() const {
  const GameObject* box = _spawnBox.Get();
  return box ? &box->GetTransform() : nullptr;
}

// Maps 32 random bits to 0..1, both ends included.
float CloudSpawner::Unit() { return static_cast<float>(RandomBits(_random)) / 4294967295.f; }

bool CloudSpawner::BoxUsable() {
  const Transform* box = Box();
  const bool usable = box && box->LocalScale().x > 0 && !_cloudTemplates.empty();
  // Update can ask on every frame, so the flag keeps the error to a single log entry.
  if (!usable && !_reported) {
    _reported = true;
    CloudSpawnerLog().ErrF("{0}: needs _spawnBox with a width above 0 and at least one of _cloudTemplates; no clouds",
                           Object().Name());
  }
  return usable;
}

Vector3 CloudSpawner::RandomPointInBox() {
  const Transform& box = *Box();
  const Vector3 c = box.Position(), s = box.LocalScale();
  // Drawn in a declaration of their own because the order of evaluating call arguments is
  // unspecified; this way a given random sequence always yields the same point.
  const float u = Unit(), v = Unit(), w = Unit();
  return Vector3(c.x - s.x / 2 + u * s.x, c.y - s.y / 2 + v * s.y, c.z - s.z / 2 + w * s.z);
}

float CloudSpawner::DriftTime(const Vector3& p) const {
  const Transform* box = Box();
  if (!box || box->LocalScale().x <= 0) return _minTime;
  // With times of 20 and 60 s and a box 100 m wide, a cloud 25 m off centre takes 20 + 25 x 40 /
  // 100 = 30 s. At the side of the box, 50 m out, it takes 40 s, halfway between the two times.
  return _minTime + std::abs(box->Position().x - p.x) * (_maxTime - _minTime) / box->LocalScale().x;
}

void CloudSpawner::Start() {
  if (!BoxUsable()) return;
  for (int32_t i = 0; i < _initialCount; ++i) SpawnCloud(RandomPointInBox());
}

void CloudSpawner::Update() {
  const float dt = GetWorld().GetClock().DeltaTime();
  for (Cloud& cloud : _clouds) {
    GameObject* go = cloud.object.Get();
    if (!go) continue;
    cloud.elapsed += dt;
    // A duration of 0 or less counts as finished, so such a cloud jumps to the end and is removed
    // on its first update.
    const float f = cloud.duration > 0 ? std::min(cloud.elapsed / cloud.duration, 1.f) : 1.f;
    Transform& t = go->GetTransform();
    Vector3 local = t.LocalPosition();
    local.z = cloud.startZ + (_moveDist - cloud.startZ) * f;
    t.SetLocalPosition(local);
    if (f >= 1.f) {
      GetWorld().Destroy(*go);
      // Clearing the reference lets the erase after the loop drop this entry in the same frame;
      // erasing inside the loop would invalidate the iteration.
      cloud.object = nullptr;
    }
  }
  std::erase_if(_clouds, [](const Cloud& c) { return !c.object; });

  _timePassed += dt;
  if (_timePassed > _spawnInterval && BoxUsable()) {
    // Subtracting keeps the remainder: with an interval of 1 s, 1.3 s passed leaves 0.3 s towards
    // the next cloud.
    _timePassed -= _spawnInterval;
    const Transform& box = *Box();
    Vector3 p = RandomPointInBox();
    p.z = box.Position().z - box.LocalScale().z / 2;
    SpawnCloud(p);
  }
}

void CloudSpawner::SpawnCloud(const Vector3& p) {
  // The modulo needs at least one template, which BoxUsable has checked for both callers.
  const std::string& name = _cloudTemplates[RandomBits(_random) % _cloudTemplates.size()];
  GameObject* copy = GetWorld().Scenes().Instantiate(name);
  if (!copy) return;
  Transform& t = copy->GetTransform();
  t.SetPosition(p);
  t.SetRotation(Quaternion(1, 0, 0, 0));
  const float scale = MIN_SCALE + (MAX_SCALE - MIN_SCALE) * Unit();
  t.SetLocalScale(Vector3(scale));
  // The local z is read after SetPosition, since Update moves the cloud in local space while `p`
  // is a world position.
  _clouds.push_back({copy, t.LocalPosition().z, 0, DriftTime(p)});
}

size_t CloudSpawner::CloudCount() const {
  return static_cast<size_t>(std::count_if(_clouds.begin(), _clouds.end(), [](const Cloud& c) { return c.object; }));
}

}  // namespace drovanel

namespace drovanel {

std::vector<GameObject*> CloudSpawner::Clouds() const {
  std::vector<GameObject*> out;
  // An object already marked for destruction is left out even if its entry is still in the list.
  for (const Cloud& c : _clouds)
    if (GameObject* go = c.object.Get(); go && !go->IsDestroyPending()) out.push_back(go);
  return out;
}

}  // namespace drovanel
