// Clouds drifting through a box in the sky, and a scrolling texture.
#include "world/scenery/CloudSpawner.h"

#include <gtest/gtest.h>

#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Random.h"
#include "platform/scene/Transform.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempContent.h"
#include "testkit/TestWorld.h"
#include "world/scenery/UVScroller.h"

namespace drovanel {
namespace {

// Drives a CloudSpawner frame by frame with chosen frame times, and a UVScroller by the world's
// clock. The scene writes a one-object template to temporary content, sets up the spawner while
// its object is off and then switches it on. From there game time gathers in _timePassed, each
// spawn takes one interval out of it, and a cloud crosses the box along z until it is removed. A
// fixed seed makes the random placement repeat from run to run.
struct CloudScene {
  testing::TestWorld world;
  testing::TempContent content{"templates"};
  GameObject& box = world.Create("Box");
  CloudSpawner* spawner = nullptr;
  Random random{3};

  // A box 100 wide, 10 high and 200 deep around (0, 50, 0); clouds drift to z = 100.
  explicit CloudScene(int initial = 0, float width = 100) {
    files::WriteTextAtomic(content.Path() + "/templates/Puff.json",
                           R"({"name": "Puff", "objects": [{"name": "Puff"}]})");
    box.GetTransform().SetPosition({0, 50, 0});
    // The scale gives full lengths, so clouds may lie up to 50, 5 and 100 from the middle, and the
    // starting face is at z = -100.
    box.GetTransform().SetLocalScale({width, 10, 200});
    GameObject& go = world.Create("Clouds");
    go.SetActive(false);
    spawner = &go.AddComponent<CloudSpawner>();
    // The lambda keeps `this`, so a scene has to stay where it was built; a copy's spawner would
    // still draw from the first scene's generator.
    spawner->SetRandom([this] { return random.Next(); });
    // Has to match the name of the template file written above.
    spawner->_cloudTemplates = {"Puff"};
    spawner->_spawnBox = &box;
    spawner->_initialCount = initial;
    spawner->_minTime = 10;
    spawner->_maxTime = 30;
    spawner->_moveDist = 100;
    go.SetActive(true);
  }
  std::vector<GameObject*> Clouds() const { return spawner->Clouds(); }
};

TEST(CloudSpawner, InitialCloudsAppearInsideTheBoxAtASizeFromOneToOneAndAHalf) {
  CloudScene s(12);
  // A frame without time places the initial clouds but does not move them, so the bounds below
  // test the placement alone.
  s.world.Step(1, 0);
  ASSERT_EQ(s.Clouds().size(), 12u);
  for (GameObject* c : s.Clouds()) {
    const Vector3 p = c->GetTransform().Position(), scale = c->GetTransform().LocalScale();
    EXPECT_LE(std::abs(p.x), 50.f);
    EXPECT_LE(std::abs(p.y - 50), 5.f);
    EXPECT_LE(std::abs(p.z), 100.f);
    EXPECT_GE(scale.x, 1.f);
    EXPECT_LE(scale.x, 1.5f);
    EXPECT_EQ(scale.x, scale.z);
  }
}

TEST(CloudSpawner, ALongFrameSpawnsOneCloudAndKeepsTheRestForTheNextFrame) {
  CloudScene s;
  s.world.Step(1, 0);
  s.world.Step(1, 0.25f);  // under the interval
  EXPECT_EQ(s.spawner->CloudCount(), 0u);
  // A frame that brings 2.5 s (the world caps a frame's time, so most of it is put in first):
  // one cloud, and 1.5 s kept.
  s.spawner->_timePassed = 2.25f;
  s.world.Step(1, 0.25f);
  EXPECT_EQ(s.spawner->CloudCount(), 1u);
  EXPECT_NEAR(s.spawner->_timePassed, 1.5f, 1e-4f);
  s.world.Step(1, 0);  // the next frame, without time: the kept time spawns another
  EXPECT_EQ(s.spawner->CloudCount(), 2u);
  EXPECT_NEAR(s.spawner->_timePassed, 0.5f, 1e-4f);
  for (GameObject* c : s.Clouds()) EXPECT_NEAR(c->GetTransform().Position().z, -100.f, 1e-3f) << "on the starting face";
}

TEST(CloudSpawner, CloudsDriftLongerTowardTheSidesAndVanishAtTheEnd) {
  CloudScene s;
  // The extra time grows with the distance from the middle as a share of the width, on either side
  // alike: at x = -25 it is 10 + 20 * 25 / 100 = 15.
  EXPECT_FLOAT_EQ(s.spawner->DriftTime({0, 50, -100}), 10.f);
  EXPECT_FLOAT_EQ(s.spawner->DriftTime({50, 50, -100}), 20.f) << "a side face: min + (max - min) / 2";
  EXPECT_FLOAT_EQ(s.spawner->DriftTime({-25, 50, -100}), 15.f);

  s.world.Step(1, 0);
  s.spawner->_spawnInterval = 1000;  // only the one spawned below
  // One interval is taken out and 1 s stays, far from the next 1000, so no second cloud can appear
  // during a drift of at most 20 s.
  s.spawner->_timePassed = 1001;
  s.world.Step(1, 0);
  ASSERT_EQ(s.Clouds().size(), 1u);
  GameObject* cloud = s.Clouds()[0];
  const float duration = s.spawner->DriftTime(cloud->GetTransform().Position());
  const float startZ = cloud->GetTransform().Position().z;
  // Half the duration at 60 frames a second is duration * 30 frames. The cast drops part of a
  // frame, which the ten extra frames below make up for.
  s.world.Step(static_cast<int>(duration * 30), 1.f / 60);  // half way
  EXPECT_NEAR(cloud->GetTransform().Position().z, (startZ + 100) / 2, 1.f);
  s.world.Step(static_cast<int>(duration * 30) + 10, 1.f / 60);
  EXPECT_TRUE(s.Clouds().empty()) << "removed at the end of its drift";
  EXPECT_EQ(s.spawner->CloudCount(), 0u);
}

TEST(CloudSpawner, ABoxWithoutWidthIsReportedOnceAndSpawnsNothing) {
  // Made before the scene, so that a report during the spawner's activation is counted too.
  testing::LogCapture log;
  CloudScene s(5, 0);
  // These 12 seconds hold many chances to spawn, so a report repeated at each one would push the
  // count above 1.
  s.world.Step(120, 0.1f);
  EXPECT_TRUE(s.Clouds().empty());
  EXPECT_EQ(log.CountContaining("_spawnBox with a width above 0"), 1u);
}

TEST(UVScroller, TheOffsetFollowsGameTimeAndFreezesWhileOff) {
  testing::TestWorld world;
  GameObject& go = world.Create("Lava");
  go.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Plane);
  auto& renderer = go.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<Material>("Lava"));
  auto& scroller = go.AddComponent<UVScroller>();
  scroller.horizontalScrollSpeed = 0.5f;
  scroller.verticalScrollSpeed = -0.1f;
  world.Step(120);
  const auto offset = [&] { return renderer.GetMaterial().MainTextureOffset(); };
  // The offset is compared with the clock, not with a frame count; one frame scrolls 0.5 / 60,
  // about 0.008, so the tolerance of 0.02 allows a lag of two frames.
  const float t = world->GetClock().Time();
  EXPECT_NEAR(offset().x, t * 0.5f, 0.02f);
  EXPECT_NEAR(offset().y, t * -0.1f, 0.01f);
  scroller.scroll = false;
  const Vector2 frozen = offset();
  world.Step(60);
  EXPECT_EQ(offset(), frozen);
  scroller.scroll = true;
  world.Step(2);
  // The offset comes from the total time, so it jumps over the pause. Adding up only the frames
  // while on would leave it about 0.5 short after 60 frames off.
  EXPECT_NEAR(offset().x, world->GetClock().Time() * 0.5f, 0.02f) << "on again: where the time has it";
}

}  // namespace
}  // namespace drovanel
