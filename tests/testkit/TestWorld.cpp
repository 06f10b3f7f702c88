#include "testkit/TestWorld.h"

#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "core/RoutineLauncher.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/system/AppInfo.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"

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
  // Every test starts from a fresh device: an empty store and no cached player record.
  LocalStorage::SetBackend(nullptr);
  RpgData::ResetForTests();
  RoutineLauncher::ClearQueueForTests();
  AppModel::ResetForTests();
  _world.GetClock().SetUtcSource([] { return 1'800'000'000.0; });
}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) _world.Tick(seconds);
}

}  // namespace drovanel::testing
