#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class GameObject;
class Transform;

// Keeps clouds drifting through a box in the sky. The box is _spawnBox: its world position is the
// centre, its local scale the size (its rotation plays no part). At start _initialCount clouds
// appear at random points of the box; after that one cloud a _spawnInterval (at most one a frame,
// the rest of the time carried to the next frame) on the box's starting face (its lowest z). Each
// cloud is a copy of a random template of _cloudTemplates with a random size from 1 to 1.5, and
// drifts in a straight line to local z = _moveDist, taking _minTime seconds on the box's centre
// line and more toward its sides (_minTime + |offset from the centre in x| x (_maxTime - _minTime)
// / box width); then it is removed. A box without width is logged once and spawns nothing.
class CloudSpawner : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  std::vector<std::string> _cloudTemplates;
  float _spawnInterval = 1;
  Ref<GameObject> _spawnBox;
  int32_t _initialCount = 0;
  float _minTime = 0;
  float _maxTime = 0;
  float _moveDist = 150;
  float _timePassed = 0;

  // The clouds drifting now.
  size_t CloudCount() const;
  std::vector<GameObject*> Clouds() const;
  // Seconds a cloud starting at `p` drifts.
  float DriftTime(const Vector3& p) const;
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Cloud {
    Ref<GameObject> object;
    float startZ = 0;
    float elapsed = 0;
    float duration = 0;
  };
  Vector3 RandomPointInBox();
  void SpawnCloud(const Vector3& p);
  float Unit();
  bool BoxUsable();
  const Transform* Box() const;

  std::vector<Cloud> _clouds;
  std::function<uint32_t()> _random;
  bool _reported = false;
};

}  // namespace drovanel
