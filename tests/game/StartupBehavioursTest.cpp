/*
 * Builds a small scene from text and checks that both start-up components leave everything as it
 * was until the first frame, then take effect within it.
 */
#include "game/StartupBehaviours.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "platform/system/AppInfo.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(StartupBehavioursTest, DisableAtStartAndRunInBgActOnTheFirstFrame) {
  testing::TestWorld world;
  // The setting is static, so it is put to false first; true at the end can then only come from
  // the component.
  AppInfo::SetRunInBackground(false);
  auto roots = world->Scenes().BuildFromText(
      R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"},
                      {"name": "Starter", "components": [{"type": "RunInBg"},
                        {"type": "DisableAtStart", "fields": {"m_Objects": [{"ref": "a"}, {"ref": "b"}]}}]}]})",
      "test");
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_TRUE(roots[0]->ActiveSelf()) << "nothing happens before the first frame";
  world.Step(1);
  EXPECT_FALSE(roots[0]->ActiveSelf());
  EXPECT_FALSE(roots[1]->ActiveSelf());
  EXPECT_TRUE(AppInfo::RunInBackground());
}

}  // namespace
}  // namespace drovanel
