#pragma once
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "testkit/TempDir.h"

namespace drovanel::testing {

// A headless world for tests: the components of every library the test program links registered, a data folder of its own,
// content from `contentDir` (the test pack by default), and a clock stepped by hand.
class TestWorld {
 public:
  static constexpr float FRAME = 1.f / 60.f;

  explicit TestWorld(const std::string& contentDir = DROVANEL_TEST_CONTENT_DIR);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& GetWorld() { return _world; }
  World* operator->() { return &_world; }
  ComponentRegistry& Registry() { return _registry; }
  const std::string& DataDir() const { return _data.Path(); }

  GameObject& Create(const std::string& name, GameObject* parent = nullptr) { return _world.CreateObject(name, parent); }
  // Runs `frames` frames of `seconds` each.
  void Step(int frames = 1, float seconds = FRAME);
  // Runs frames until `done` holds or `maxFrames` passed; answers whether it held.
  template <class F>
  bool StepUntil(F done, int maxFrames = 600, float seconds = FRAME) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(1, seconds);
    }
    return done();
  }

 private:
  static ComponentRegistry& Prepare(ComponentRegistry& registry);
  TempDir _data;
  ComponentRegistry _registry;
  World _world;
};

}  // namespace drovanel::testing
