#include "testkit/TestWorld.h"

#include <gtest/gtest.h>

#include "core/AppServices.h"
#include "core/RoutineLauncher.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/system/AppInfo.h"

namespace drovanel::testing {

ComponentRegistry& TestWorld::Prepare(ComponentRegistry& registry) {
  // The components of the libraries this test program links (a player test knows no screens).
  RegisterLinkedComponents(registry);
  for (const std::string& name : registry.Duplicates()) ADD_FAILURE() << "component type registered twice: " << name;
  return registry;
}

TestWorld::TestWorld(const std::string& contentDir) : _world(&Prepare(_registry)) {
  AppInfo::SetPersistentDataPath(_data.Path());
  AppInfo::SetContentPath(contentDir);
  // Every test starts from a fresh app on a fresh device: an empty store, no cached player record,
  // no configuration loaded yet.
  AppServices::Restart();
  RoutineLauncher::ClearQueueForTests();
  _world.GetClock().SetUtcSource([] { return 1'800'000'000.0; });
}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) _world.Tick(seconds);
}

}  // namespace drovanel::testing
