/*
 * Walks agents over a small navigation mesh, one simulated frame at a time, and checks where they
 * get to. A test spawns an agent, sets a destination and ticks the world; the path is planned
 * during those ticks, so a new request is pending at first. Results are read from the agent's
 * remaining distance, velocity and path flags, and from the position of its object. The mesh is
 * built once and shared by all tests, while each test has a world of its own.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/navigation/NavTestArea.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::NavTestArea;

// Sixty steps make one simulated second, whatever time the test really takes.
constexpr float AGENT_FRAME = 1.0f / 60.0f;

class NavMeshAgentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_mesh = std::shared_ptr<NavMesh>(NavTestArea::Builder().Build()); }
  static void TearDownTestSuite() { s_mesh.reset(); }
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a mesh.
    ASSERT_TRUE(s_mesh);
    NavigationWorld::Of(world).SetNavMesh(s_mesh);
  }

  // The position is set before the component is added, so the agent can be on the mesh straight
  // away; tests check this without a step in between.
  NavMeshAgent& Spawn(const Vector3& at, const std::string& name = "agent") {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(at);
    return go.AddComponent<NavMeshAgent>();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(AGENT_FRAME);
  }
  // Steps until `done` holds; answers the number of frames it took, or -1.
  template <class F>
  int StepUntil(F done, int maxFrames = 900) {
    // The condition is tested before each step, so one that already holds gives 0. The default
    // limit of 900 frames is 15 seconds.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      Step();
    }
    // One last look after the final step, so arriving on exactly that frame still counts.
    return done() ? maxFrames : -1;
  }
  static Vector3 Where(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
  // Distance seen from above: the mesh (and so an agent) lies up to one cell height above the ground.
  static float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

  static inline std::shared_ptr<NavMesh> s_mesh;
  World world;
};

TEST_F(NavMeshAgentTest, WalksAroundTheBlockToItsDestination) {
  NavMeshAgent& agent = Spawn(NavTestArea::WEST);
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(NavTestArea::EAST));
  EXPECT_TRUE(agent.PathPending());
  EXPECT_TRUE(std::isinf(agent.RemainingDistance()));  // not known before the path is planned

  std::vector<Vector3> trail;
  // The condition also records the position, which gives one point per frame for the crossing
  // check below.
  const int frames = StepUntil([&] {
    trail.push_back(Where(agent));
    return !agent.PathPending() && agent.RemainingDistance() == 0;
  });
  ASSERT_GE(frames, 0) << "did not arrive; stopped at " << Where(agent).x << ", " << Where(agent).z;
  EXPECT_LT(Flat(Where(agent), NavTestArea::EAST), 0.1f);
  // The way round is about 17.5 m at 3.5 m/s: five seconds and a little for starting and stopping.
  EXPECT_GT(frames, 280);
  EXPECT_LT(frames, 480);
  for (size_t i = 1; i < trail.size(); ++i)
    ASSERT_FALSE(NavTestArea::CrossesBlock(trail[i - 1], trail[i], -0.3f)) << "frame " << i;
  // It turned its object towards the last leg, which heads east.
  EXPECT_GT(agent.GetTransform().Forward().x, 0.5f);
}

TEST_F(NavMeshAgentTest, StopsWithinTheStoppingDistanceAndGoesOnWhenItShrinks) {
  NavMeshAgent& agent = Spawn({-8, 0, 6});
  agent.SetStoppingDistance(3);
  const Vector3 target(8, 0, 6);
  ASSERT_TRUE(agent.SetDestination(target));
  // The agent stands still at first, so without this second of walking the wait for a low velocity
  // would end at once.
  Step(60);
  const int frames = StepUntil([&] { return glm::length(agent.Velocity()) < 0.01f; });
  ASSERT_GE(frames, 0);
  const float left = Flat(Where(agent), target);
  EXPECT_LE(left, 3.0f);
  EXPECT_GT(left, 1.5f);  // it stopped, rather than walking on to the end
  EXPECT_LE(agent.RemainingDistance(), 3.0f);
  EXPECT_TRUE(agent.HasPath());

  // No new destination is set: the path was kept, and the smaller distance alone gets the agent
  // moving again.
  agent.SetStoppingDistance(0);
  ASSERT_GE(StepUntil([&] { return agent.RemainingDistance() == 0; }), 0);
  EXPECT_LT(Flat(Where(agent), target), 0.1f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
  NavMeshAgent& agent = Spawn(NavTestArea::WEST);
  ASSERT_TRUE(agent.SetDestination(NavTestArea::EAST));
  Step(30);
  // Makes sure the agent is really walking, or the zero velocity after the warp would prove
  // nothing.
  ASSERT_GT(glm::length(agent.Velocity()), 1.0f);

  ASSERT_TRUE(agent.Warp({5, 0.3f, 8}));
  EXPECT_LT(Flat(Where(agent), Vector3(5, 0, 8)), 0.05f);
  EXPECT_NEAR(Where(agent).y, 0, 0.15f);  // on the ground, not in the air
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(glm::length(agent.Velocity()), 0);
  // Half a second more shows that no remainder of the old path carries the agent away.
  Step(30);
  EXPECT_LT(Flat(Where(agent), Vector3(5, 0, 8)), 0.05f);

  const Vector3 before = Where(agent);
  EXPECT_FALSE(agent.Warp({40, 0, 40}));  // off the mesh: nothing changes
  EXPECT_EQ(Where(agent), before);

  // A warp may cross to another island; walking back cannot.
  ASSERT_TRUE(agent.Warp(NavTestArea::PLATFORM_TOP));
  EXPECT_NEAR(Where(agent).y, NavTestArea::PLATFORM_TOP.y, 0.2f);
  EXPECT_FALSE(agent.SetDestination(NavTestArea::EAST));
}

TEST_F(NavMeshAgentTest, UnreachableDestinationsAreRefused) {
  struct Case {
    const char* what;
    Vector3 target;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Covers points without mesh nearby, a point on a separate island, and coordinates that are not
  // finite.
  const Case cases[] = {
      {"off the mesh", {40, 0, 40}},
      {"high above the ground", {0, 30, 8}},
      {"inside the block", NavTestArea::BLOCK_CENTER},
      {"on the platform's island", NavTestArea::PLATFORM_TOP},
      {"not a number", {nan, 0, 0}},
      {"infinitely far", {0, 0, -inf}},
  };
  testing::LogCapture log;
  NavMeshAgent& agent = Spawn(NavTestArea::WEST);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(agent.SetDestination(c.target));
    EXPECT_FALSE(agent.HasPath());
  }
  Step(20);
  EXPECT_LT(Flat(Where(agent), NavTestArea::WEST), 0.05f);
  // Two of the cases, the NaN and the infinite one, are not finite, yet the message appears once.
  EXPECT_EQ(log.CountContaining("not a finite number"), 1u);  // once per agent

  // A refused request leaves a path in progress alone.
  ASSERT_TRUE(agent.SetDestination(NavTestArea::EAST));
  EXPECT_FALSE(agent.SetDestination(NavTestArea::PLATFORM_TOP));
  Step(30);
  EXPECT_TRUE(agent.HasPath());
  // The destination still being EAST shows that the refused request did not overwrite it.
  EXPECT_LT(Flat(agent.Destination(), NavTestArea::EAST), 0.1f);
}

TEST_F(NavMeshAgentTest, FollowingAMovingTargetKeepsAReadyPath) {
  NavMeshAgent& agent = Spawn({-8, 0, 8});
  Vector3 target(-4, 0, 8);
  ASSERT_TRUE(agent.SetDestination(target));
  // Gives the first path time to be planned; from here on it must stay ready.
  Step(2);
  ASSERT_FALSE(agent.PathPending());
  // The target moves 240 * 0.025 = 6 m in four seconds. The agent starts 4 m behind but is faster,
  // so it has time to catch up.
  for (int i = 0; i < 240; ++i) {
    target.x += 0.025f;  // 1.5 m/s
    // A new request every frame must not put the path back to pending, or the remaining distance
    // would read as infinite again.
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_FALSE(agent.PathPending()) << "frame " << i;
    EXPECT_FALSE(std::isinf(agent.RemainingDistance())) << "frame " << i;
    Step();
  }
  EXPECT_LT(Flat(Where(agent), target), 1.2f);  // caught up, and keeps close
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionTheObjectStaysWhereItIs) {
  NavMeshAgent& agent = Spawn({-8, 0, 8});
  agent.SetUpdatePosition(false);
  const Vector3 placed = Where(agent);  // on the mesh surface
  ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
  Step(60);
  // The agent's own position has advanced by more than a metre from -8 while the object has not
  // moved.
  EXPECT_GT(agent.NextPosition().x, -7.0f);
  EXPECT_EQ(Where(agent), placed);

  agent.SetUpdatePosition(true);
  // Checked without a step: switching the setting back on moves the object to the agent at once.
  EXPECT_EQ(Where(agent), agent.NextPosition());
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsAndResumesTheSamePath) {
  NavMeshAgent& agent = Spawn({-8, 0, 8});
  ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
  Step(40);
  agent.SetIsStopped(true);
  // Leaves time to brake, so that the position taken next is one of rest.
  Step(60);
  const Vector3 halted = Where(agent);
  Step(30);
  EXPECT_LT(glm::distance(Where(agent), halted), 0.01f);
  EXPECT_TRUE(agent.HasPath());

  agent.SetIsStopped(false);
  // Arriving without another SetDestination shows that the stop had only paused the path.
  ASSERT_GE(StepUntil([&] { return agent.RemainingDistance() == 0; }), 0);
  EXPECT_LT(Flat(Where(agent), Vector3(8, 0, 8)), 0.1f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentIsOffTheMeshUntilEnabledAgain) {
  NavMeshAgent& agent = Spawn({-8, 0, 8});
  ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.SetDestination({8, 0, 8}));
  const Vector3 before = Where(agent);
  Step(30);
  EXPECT_EQ(Where(agent), before);

  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());  // disabling dropped the path
  EXPECT_TRUE(agent.SetDestination({8, 0, 8}));
}

TEST_F(NavMeshAgentTest, AnObjectMovedByTheGameTakesItsAgentAlong) {
  NavMeshAgent& agent = Spawn({-8, 0, 8});
  ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
  Step(30);
  // Puts the object on the other side of the block, where the old path no longer fits.
  agent.GetTransform().SetPosition({-8, 0, -8});
  Step();
  EXPECT_LT(Flat(agent.NextPosition(), Vector3(-8, 0, -8)), 0.2f);
  // Either answer is fine, since a new path from here may still be in planning.
  EXPECT_TRUE(agent.HasPath() || agent.PathPending());
  ASSERT_GE(StepUntil([&] { return !agent.PathPending() && agent.RemainingDistance() == 0; }), 0);
  EXPECT_LT(Flat(Where(agent), Vector3(8, 0, 8)), 0.1f);
}

TEST_F(NavMeshAgentTest, ManyAgentsAllGetOnTheMeshAndMove) {
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> starts;
  for (int i = 0; i < 150; ++i) {  // more than the crowd starts with room for
    // Fifteen columns and ten rows: x runs from -10.5 to 4.9 and z from 4.5 to 10.8.
    starts.emplace_back(-10.5f + static_cast<float>(i % 15) * 1.1f, 0, 4.5f + static_cast<float>(i / 15) * 0.7f);
    agents.push_back(&Spawn(starts.back()));
  }
  for (NavMeshAgent* a : agents) {
    ASSERT_TRUE(a->IsOnNavMesh());
    const Vector3 p = Where(*a);
    // Mirrors z, so an agent at 4.5 heads for -4.5 and the whole crowd crosses together.
    ASSERT_TRUE(a->SetDestination({p.x, 0, -p.z}));  // across, past the block (west of the platform)
  }
  Step(120);
  int moved = 0;
  for (size_t i = 0; i < agents.size(); ++i) moved += glm::distance(Where(*agents[i]), starts[i]) > 1.0f ? 1 : 0;
  // Nine in ten of the 150 must have moved more than a metre; the rest may be held up in the
  // crowd.
  EXPECT_GE(moved, 135);
}

}  // namespace
}  // namespace drovanel
