/*
 * Drives the footstep component by setting the hub's velocity, grounded flag and events by hand,
 * then reads back the sounds the audio system recorded. In the first fixture nothing moves the
 * player: velocity times physics steps gives the distance walked, and a test places the player
 * over a floor to choose the surface. The record of played sounds and the current surface database
 * are global, so set-up renews both and tear-down resets the database. The second fixture checks
 * the same stride on the test island, where movement input really carries the player along.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "firstperson/PlayerOnIsland.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/FootstepPlayer.h"
#include "firstperson/SurfaceData.h"
#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "firstperson/SurfaceIdentity.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr float STEP = 0.02f;  // one physics step per frame

// Grass and wood, each with one clip per kind of sound, at full volume.
std::shared_ptr<SurfaceDatabase> GrassAndWood() {
  // Grass is the default surface. Wood lists footsteps only, so the jump and landing tests stay on
  // the grass floor.
  auto result = SurfaceDatabaseLoader::LoadFromText(R"({"defaultSurface": "Grass", "surfaces": [
      {"name": "Grass", "textures": ["grass"],
       "footstepSounds": {"sounds": ["grass_step"]}, "jumpSounds": {"sounds": ["grass_jump"]},
       "landSounds": {"sounds": ["grass_land"]}},
      {"name": "Wood", "textures": ["wood"], "footstepSounds": {"sounds": ["wood_step"]}}]})",
                                                    "steps.json");
  EXPECT_TRUE(result.Errors.empty());
  return result.Database;
}

std::vector<PlayedSound> PlayedBy(const std::string& prefix) {
  std::vector<PlayedSound> out;
  // The record covers the whole world, so tests pick out their sounds by how the clip name starts;
  // a prefix found later in the name does not count.
  for (const PlayedSound& p : AudioSystem::Played())
    if (p.clip.rfind(prefix, 0) == 0) out.push_back(p);
  return out;
}

// The player's feet at the origin on a grass floor, with a wooden floor at x = 10.
class FootstepPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::ResetForTests();
    SurfaceDatabase::SetCurrent(GrassAndWood());
    Floor("Grass Floor", {0, -0.5f, 0}, "grass");
    Floor("Wood Floor", {10, -0.5f, 0}, "wood");
    // Jump and landing sounds are expected from this child object, while footsteps come from the
    // two foot sources, which the fixture never assigns itself.
    steps.m_AudioSource = &world.Create("Mouth", &player).AddComponent<AudioSource>();
    world.Step(1, STEP);
  }
  // The current database is static and would otherwise carry over into the next test.
  void TearDown() override { SurfaceDatabase::ResetCurrent(); }

  // A slab 8 m wide and 1 m high. With its centre at y = -0.5 its top lies at y = 0, level with
  // the player's feet. The grass spans x from -4 to 4 and the wood from 6 to 14.
  void Floor(const std::string& name, const Vector3& at, const char* texture) {
    GameObject& go = world.Create(name);
    go.GetTransform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize({8, 1, 8});
    go.AddComponent<SurfaceIdentity>().SetTexture(texture);
  }
  // The velocity stays on the hub after the call, so any later step of the world goes on adding
  // distance until another speed is set.
  void Walk(float speed, int physicsSteps) {
    hub.Velocity.Set({0, 0, speed});
    world.Step(physicsSteps, STEP);
  }
  // Physics steps between one footstep and the next.
  static std::vector<int> Gaps(const std::vector<PlayedSound>& played) {
    std::vector<int> out;
    // Play times are floats in seconds, so each difference is rounded to whole steps: 0.9 s / 0.02
    // s gives 45. Fewer than two sounds give an empty list.
    for (size_t i = 1; i < played.size(); ++i)
      out.push_back(static_cast<int>(std::lround((played[i].time - played[i - 1].time) / STEP)));
    return out;
  }

  // Members are built in this order: the references below point into the world, so it has to come
  // first.
  testing::TestWorld world;
  GameObject& player = world.Create("Player");
  PlayerEventHandler& hub = player.AddComponent<PlayerEventHandler>();
  FootstepPlayer& steps = player.AddComponent<FootstepPlayer>();
};

TEST_F(FootstepPlayerTest, WalkingStepsEveryStepLengthAlternatingFeet) {
  // 1.9 m/s: 0.038 m per physics step, a step once past 1.7 m, i.e. on every 45th physics step.
  Walk(1.9f, 45 * 6);
  const auto played = PlayedBy("grass_step");
  ASSERT_EQ(played.size(), 6u);
  // 44 steps make 1.672 m, still short of 1.7 m, and the 45th makes 1.71 m. The equal gaps also
  // show that the surplus of 0.01 m does not build up into an earlier step.
  EXPECT_EQ(Gaps(played), std::vector<int>(5, 45));
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(i);
    // The first step is the right foot's, so the sixth and last is the left's.
    EXPECT_EQ(played[i].sourceObject, i % 2 == 0 ? "Right Foot Footstep" : "Left Foot Footstep");
    EXPECT_FLOAT_EQ(played[i].volume, 0.5f) << "walking volume";
    EXPECT_FLOAT_EQ(played[i].spatialBlend, 1.f);
  }
  EXPECT_EQ(steps.m_LastFroundedFoot, FootType::Left);
  // The feet's sources sit beside the player.
  EXPECT_EQ(steps.m_LeftFootSource->GetTransform().LocalPosition(), Vector3(-0.2f, 0, 0));
  EXPECT_EQ(steps.m_RightFootSource->GetTransform().LocalPosition(), Vector3(0.2f, 0, 0));
  EXPECT_EQ(steps.m_RightFootSource->MinDistance(), 3.f);
}

TEST_F(FootstepPlayerTest, RunningAtTheSameSpeedStepsLessOftenButLouder) {
  hub.Run.ForceStart();
  // Past 2 m: every 53rd physics step.
  Walk(1.9f, 53 * 4);
  const auto played = PlayedBy("grass_step");
  ASSERT_EQ(played.size(), 4u);
  EXPECT_EQ(Gaps(played), std::vector<int>(3, 53));
  for (const PlayedSound& p : played) EXPECT_FLOAT_EQ(p.volume, 1.f);
}

TEST_F(FootstepPlayerTest, StepsSoundOfTheSurfaceUnderfootAndNeverInTheAir) {
  player.GetTransform().SetPosition({10, 0, 0});
  Walk(1.9f, 45);
  ASSERT_EQ(PlayedBy("wood_step").size(), 1u);
  // In the air the distance does not grow.
  hub.IsGrounded.Set(false);
  Walk(1.9f, 300);
  // The 45th step has just sounded and set the distance back to 0. On the ground, 300 more steps
  // would have been enough for six footsteps.
  EXPECT_EQ(steps.m_AccumulatedDistance, 0.f);
  EXPECT_EQ(PlayedBy("wood_step").size(), 1u);
  hub.IsGrounded.Set(true);
  Walk(1.9f, 45);
  EXPECT_EQ(PlayedBy("wood_step").size(), 2u);
  // Above nothing: no step, though the distance was walked.
  player.GetTransform().SetPosition({50, 0, 0});
  AudioSystem::ClearPlayed();
  // Long enough for two footsteps, but x = 50 lies beyond both floors.
  Walk(1.9f, 90);
  EXPECT_TRUE(AudioSystem::Played().empty());
}

// The threshold is inclusive: 2.9 is silent, 3 is heard. A silent landing leaves the walked
// distance as it was.
TEST_F(FootstepPlayerTest, AHardEnoughLandingSoundsAndStartsTheStepDistanceAgain) {
  struct Case {
    float speed;
    bool heard;
  };
  for (const Case c : {Case{2.9f, false}, Case{3, true}, Case{8, true}}) {
    SCOPED_TRACE(c.speed);
    AudioSystem::ClearPlayed();
    // 20 steps make 0.76 m: too short for a footstep, yet clearly above 0, so a reset by the
    // landing can be told from no reset.
    Walk(1.9f, 20);
    const float walked = steps.m_AccumulatedDistance;
    ASSERT_GT(walked, 0.5f);
    hub.Land.Send(c.speed);
    const auto landed = PlayedBy("grass_land");
    ASSERT_EQ(landed.size(), c.heard ? 1u : 0u);
    if (c.heard) EXPECT_EQ(landed[0].sourceObject, "Mouth");
    EXPECT_EQ(steps.m_AccumulatedDistance, c.heard ? 0.f : walked);
    // The silent case keeps its distance, so it is cleared by hand to start each case from 0.
    steps.m_AccumulatedDistance = 0;
  }
  hub.Jump.ForceStart();
  ASSERT_EQ(PlayedBy("grass_jump").size(), 1u);
  EXPECT_EQ(PlayedBy("grass_jump")[0].sourceObject, "Mouth");
}

TEST_F(FootstepPlayerTest, WithoutASurfaceDatabaseNothingPlaysAndEachAttemptIsReported) {
  SurfaceDatabase::SetCurrent(nullptr);
  AudioSystem::ClearPlayed();
  testing::LogCapture log;
  Walk(1.9f, 45 * 2);
  hub.Jump.ForceStart();
  EXPECT_TRUE(AudioSystem::Played().empty());
  // Two strides and one jump make three attempts, each with its own message.
  EXPECT_EQ(log.CountContaining("No surface database found! can't play any footsteps..."), 3u);
}

// On the test island, walking the player forwards over its grass.
class FootstepsOnIsland : public testing::PlayerOnIsland {
 protected:
  void BeforeFirstFrame() override {
    AudioSystem::ResetForTests();
    SurfaceDatabase::ResetCurrent();  // the game's own database
    steps = &player->AddComponent<FootstepPlayer>();
  }
  void TearDown() override { SurfaceDatabase::ResetCurrent(); }
  FootstepPlayer* steps = nullptr;
};

TEST_F(FootstepsOnIsland, WalkingPlaysTheGrassStepsAboutOncePerStepLength) {
  ASSERT_NE(SurfaceDatabase::Current(), nullptr);
  // Drops whatever sounded before the walk, so that only steps from here on are counted.
  AudioSystem::ClearPlayed();
  const Vector3 from = Feet();
  hub->MovementInput.Set({0, 1});
  world.Step(180);
  const float walked = Horizontal(Feet() - from);
  ASSERT_GT(walked, 8.f);
  const auto played = PlayedBy("footsteps/grass_");
  // Rounded down to whole strides: with a stride of 1.7 m, 8.6 m gives 5. The checks below accept
  // that number or one fewer.
  const auto expected = static_cast<size_t>(walked / steps->m_WalkStepLength);
  EXPECT_GE(played.size() + 1, expected);
  EXPECT_LE(played.size(), expected);
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i].sourceObject, played[i - 1].sourceObject);
}

}  // namespace
}  // namespace drovanel
