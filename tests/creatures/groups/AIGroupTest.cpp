// Creature groups: how many creatures a group keeps for the player's level, where it puts them,
// when (day, night or always), how it replaces the dead, and what it does with bad settings.
#include "creatures/groups/AIGroup.h"

#include <gtest/gtest.h>

#include <cmath>

#include "creatures/groups/AIGroupCustomPolygon.h"
#include "creatures/groups/AnimalEnabler.h"
#include "creatures/groups/CustomPolygon.h"
#include "entities/EntityEventHandler.h"
#include "creatures/groups/GroupKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::GroupWorld;

// Target population for the player's level: (min, max, limit, level) -> target.
struct TargetCase {
  // Becomes the last part of the test's name, so it may hold only letters and digits and must
  // differ from row to row.
  const char* name;
  // The order matters, because the rows below are filled by position: smallest count, largest
  // count, the level at which the largest is reached, the player's level, and the target.
  int32_t min, max, limit, level, expected;
};
// The first rows agree with min + (max - min) * level / limit, rounded down. Level 8 gives 2 + 24
// / 25 = 2 and level 9 gives 2 + 27 / 25 = 3. From the limit on the target stays at max, and a
// limit of 0 gives max at once rather than dividing by zero. In the last row 40 * 2000000000 would
// not fit in 32 bits.
const TargetCase TARGETS[] = {
    {"DefaultsLevel0", 2, 5, 25, 0, 2},
    {"DefaultsLevel8", 2, 5, 25, 8, 2},
    {"DefaultsLevel9", 2, 5, 25, 9, 3},
    {"DefaultsLevel16", 2, 5, 25, 16, 3},
    {"DefaultsLevel17", 2, 5, 25, 17, 4},
    {"DefaultsLevel24", 2, 5, 25, 24, 4},
    {"DefaultsLevel25", 2, 5, 25, 25, 5},
    {"DefaultsLevel90", 2, 5, 25, 90, 5},
    {"LimitZeroGivesMax", 2, 5, 0, 0, 5},
    {"NegativeCountsAreNone", -4, -1, 25, 30, 0},
    {"HugeCountsAreCapped", 2, 1000000, 25, 30, 40},
    {"HugeLevelDoesNotOverflow", 0, 40, 1000, 2000000000, 40},
};
class TargetPopulation : public ::testing::TestWithParam<TargetCase> {};
TEST_P(TargetPopulation, GrowsWithTheLevelWithinItsBounds) {
  // The group belongs to no object or world, so the target has to come from these settings and the
  // level alone. The cap is left as it is, and it holds the row with a million creatures to 40.
  AIGroup group;
  group.m_MinCount = GetParam().min;
  group.m_MaxCount = GetParam().max;
  group.m_LimitLevel = GetParam().limit;
  EXPECT_EQ(group.TargetFor(GetParam().level), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Levels, TargetPopulation, ::testing::ValuesIn(TARGETS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AIGroup, SpawnsThePopulationOfThePlayersLevelAndMoreOneByOneAfterALevelUp) {
  GroupWorld w;
  // Set before the first step, because the group fills up to its target in that step: level 9
  // gives 3.
  RpgData::PlayerLevel().Set(9);
  AIGroup& group = w.Group({0, 0, 0}, [](AIGroup&) {});
  w.world.Step();
  EXPECT_EQ(group.AliveCount(), 3u);
  for (GameObject* c : group.AliveAgents()) EXPECT_EQ(c->GetTransform().Parent(), &group.GetTransform());
  RpgData::PlayerLevel().Set(30);
  // The target follows the level at once, while the living creatures catch up one per interval.
  EXPECT_EQ(group.SpawnedAmount(), 5);
  w.world.Step(122, 0.25f);  // 30.5 s: one more
  EXPECT_EQ(group.AliveCount(), 4u);
  w.world.Step(122, 0.25f);
  EXPECT_EQ(group.AliveCount(), 5u);
  // A lower target removes nobody.
  RpgData::PlayerLevel().Set(1);
  // 35 s is longer than the interval, so the group had time to act on the lower target of 2 and
  // still kept its 5.
  w.world.Step(140, 0.25f);
  EXPECT_EQ(group.AliveCount(), 5u);
}

TEST(AIGroup, ReplacesADeadCreatureNoSoonerThanTheIntervalAndNotWhenSpawningIsOff) {
  for (bool spawning : {true, false}) {
    GroupWorld w;
    // Switching spawning off stops only the replacements. The first population comes either way,
    // as the count of 2 below shows for both rounds.
    AIGroup& group = w.Group({0, 0, 0}, [&](AIGroup& g) { g.m_EnableSpawning = spawning; });
    w.world.Step();
    ASSERT_EQ(group.AliveCount(), 2u);
    // Kept before the death is sent, since the victim then drops out of AliveAgents.
    GameObject* victim = group.AliveAgents().front();
    // The group and the enabler both react while the event is being sent: the counts below have
    // changed without a world step.
    victim->GetComponent<EntityEventHandler>()->Death.Send();
    EXPECT_EQ(group.AliveCount(), 1u);
    EXPECT_EQ(AnimalEnabler::I()->TrackedCount(), 1u) << "the dead are no longer tracked";
    w.world.Step(116, 0.25f);  // 29 s
    EXPECT_EQ(group.AliveCount(), 1u);
    // Another 2 s makes 31 s since the death, just past the interval.
    w.world.Step(8, 0.25f);
    EXPECT_EQ(group.AliveCount(), spawning ? 2u : 1u) << "spawning " << spawning;
  }
}

TEST(AIGroup, CircleSpawnsFillTheSquareAroundTheGroupDenserInTheMiddle) {
  GroupWorld w;
  testing::LogCapture log;
  const Vector3 origin(40, 3, -20);
  AIGroup& group = w.Group(origin, [](AIGroup& g) {
    g.m_GroupRadius = 8;
    // With no creatures wanted, the draws below are the only ones, and no creature uses up the
    // single log message.
    g.m_MinCount = g.m_MaxCount = 0;
  });
  w.world.Step();
  int nearMiddle = 0;
  for (int i = 0; i < 2000; ++i) {
    // Taking the origin away leaves the offset from the group, whose x and z may each reach 8. The
    // corners of the square are allowed, so this is not a limit on the distance.
    const Vector3 p = group.GetRandomSpawnPoint() - origin;
    ASSERT_LE(std::abs(p.x), 8.f);
    ASSERT_LE(std::abs(p.z), 8.f);
    EXPECT_FLOAT_EQ(p.y, 0.f);
    if (std::abs(p.x) < 4 && std::abs(p.z) < 4) ++nearMiddle;
  }
  // A quarter of the square's area holds well over a quarter of the draws (about 37 %).
  EXPECT_GT(nearMiddle, 2000 * 0.33);
  // No navigation mesh here: said once for the group, not once per creature.
  EXPECT_EQ(log.CountContaining("no navigable point"), 1u);
}

TEST(AIGroup, NightGroupHidesByDayAndFillsUpAtNightKeepingItsCount) {
  GroupWorld w;
  AIGroup& group = w.Group({0, 0, 0}, [](AIGroup& g) {
    g.m_SpawnMode = AIGroup::SpawnMode::AtNight;
    // Equal bounds fix the target at 3 whatever the player's level.
    g.m_MinCount = g.m_MaxCount = 3;
  });
  w.world.Step();
  EXPECT_EQ(group.AliveCount(), 0u);
  EXPECT_FALSE(group.Object().ActiveSelf());
  // 50 s is well past one interval, so a group that kept counting while hidden would have spawned
  // by now.
  w.world.Step(200, 0.25f);
  EXPECT_EQ(group.AliveCount(), 0u) << "nothing spawns while hidden";

  // Changing the clock's state switches the group's object at once, with no step between. Spawning
  // still waits for the next step.
  w.clock.state.Set(TimeOfDay::Night);
  EXPECT_TRUE(group.Object().ActiveSelf());
  w.world.Step();
  // A night group doesn't fill up in its first step as an always active group does. It begins with
  // one creature and adds one per interval.
  EXPECT_EQ(group.AliveCount(), 1u) << "one at nightfall";
  w.world.Step(116, 0.25f);
  EXPECT_EQ(group.AliveCount(), 1u);
  w.world.Step(8, 0.25f);
  EXPECT_EQ(group.AliveCount(), 2u) << "one more after the interval";

  // Daybreak hides the creatures without removing them. They are children of the group's object,
  // so switching that off makes them inactive in the hierarchy while the count stays at 2.
  w.clock.state.Set(TimeOfDay::Day);
  EXPECT_FALSE(group.Object().ActiveSelf());
  EXPECT_EQ(group.AliveCount(), 2u);
  for (GameObject* c : group.AliveAgents()) EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST(AIGroup, DayGroupSpawnsByDayOnly) {
  GroupWorld w;
  // Set before the group is made, so that it starts out hidden.
  w.clock.state.Set(TimeOfDay::Night);
  AIGroup& group = w.Group({0, 0, 0}, [](AIGroup& g) { g.m_SpawnMode = AIGroup::SpawnMode::AtDaytime; });
  w.world.Step();
  EXPECT_EQ(group.AliveCount(), 0u);
  w.clock.state.Set(TimeOfDay::Day);
  w.world.Step();
  EXPECT_EQ(group.AliveCount(), 1u);
}

TEST(AIGroup, BadTemplatesAreReportedOnceAndTheRestSpawns) {
  GroupWorld w;
  // Made before the groups, so that messages from their setup are caught too.
  testing::LogCapture log;
  AIGroup& empty = w.Group(
      {0, 0, 0}, [](AIGroup& g) { g.m_Templates.clear(); }, "Empty");
  AIGroup& mixed = w.Group(
      {0, 0, 0},
      [](AIGroup& g) {
        // The bad name comes first, so the group has to get past it to spawn anything.
        g.m_Templates = {"NoSuchCreature", "TestCreature"};
        g.m_MinCount = g.m_MaxCount = 6;
        g.m_SpawnInterval = 1;
      },
      "Mixed");
  // A prop without a hub is placed but neither counted nor tracked.
  AIGroup& props = w.Group(
      {0, 0, 0}, [](AIGroup& g) { g.m_Templates = {"TestBoulder"}; }, "Props");
  // 60 s at an interval of 1 s leaves time to reach 6 even when some tries fall on the bad
  // template. It also gives each message many chances to repeat.
  w.world.Step(240, 0.25f);
  EXPECT_EQ(empty.AliveCount(), 0u);
  EXPECT_EQ(mixed.AliveCount(), 6u);
  EXPECT_EQ(props.AliveCount(), 0u);
  EXPECT_EQ(log.CountContaining("no creature templates"), 1u);
  EXPECT_EQ(log.CountContaining("\"NoSuchCreature\" can't be built"), 1u);
  EXPECT_EQ(log.CountContaining("NoSuchCreature.json"), 1u) << "a template that fails is not tried again";
}

TEST(AIGroup, NegativeAndHugeCountsAreReportedOnceAndHeldToTheCap) {
  GroupWorld w;
  testing::LogCapture log;
  AIGroup& group = w.Group({0, 0, 0}, [](AIGroup& g) {
    g.m_MinCount = -3;
    g.m_MaxCount = 2000000000;
    g.m_PopulationCap = 4;
    // From level 1 on the group wants its full maximum, so the cap alone decides the result of 4.
    g.m_LimitLevel = 1;
  });
  // Two level changes make the group work out its target again, yet each complaint must appear
  // once.
  RpgData::PlayerLevel().Set(5);
  RpgData::PlayerLevel().Set(6);
  w.world.Step(40, 0.25f);
  EXPECT_EQ(group.SpawnedAmount(), 4);
  EXPECT_EQ(log.CountContaining("negative population"), 1u);
  EXPECT_EQ(log.CountContaining("held to it"), 1u);
}

// A polygon group puts its creatures on the ground under its outline.
class PolygonGroup : public ::testing::Test {
 protected:
  // A 1 m box centred at 1.5 has its top at 2. A test that needs missing ground simply doesn't
  // call this.
  void Ground() {
    GameObject& ground = w.world.Create("Ground");
    ground.SetLayer(LayerMask::NameToLayer("TerrainLayer"));
    ground.GetTransform().SetPosition({0, 1.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  }
  // The outline is given relative to the group, which stands at (10, 30, 10). The height of 30
  // puts it above the ground, so creatures have to be brought down to it.
  AIGroupCustomPolygon& Group(const std::vector<Vector3>& outline, int32_t count) {
    return w.Group<AIGroupCustomPolygon>({10, 30, 10}, [&](AIGroupCustomPolygon& g) {
      auto& polygon = g.Object().AddComponent<CustomPolygon>();
      // A new polygon already has corners of its own, which would otherwise stay in the outline.
      polygon.points.clear();
      for (const Vector3& p : outline) polygon.points.emplace_back(p);
      g.m_MinCount = g.m_MaxCount = count;
    });
  }
  GroupWorld w;
};

TEST_F(PolygonGroup, PlacesCreaturesOnTheGroundInsideTheOutline) {
  Ground();
  AIGroupCustomPolygon& group = Group({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 5);
  w.world.Step();
  ASSERT_EQ(group.AliveCount(), 5u);
  for (GameObject* c : group.AliveAgents()) {
    const Vector3 p = c->GetTransform().Position();
    EXPECT_NEAR(p.y, 2.1f, 1e-3f);  // the ground's top (2) raised by 0.1 m
    // The outline runs from 0 to 10 on both axes and the group stands at 10, so the limits are 10
    // and 20.
    EXPECT_GE(p.x, 10.f);
    EXPECT_LE(p.x, 20.f);
    EXPECT_GE(p.z, 10.f);
    EXPECT_LE(p.z, 20.f);
  }
}

TEST_F(PolygonGroup, WithoutGroundOrAreaCreaturesStandAtTheGroupAndItIsSaidOnce) {
  testing::LogCapture log;
  // This outline has an area, but there is nothing below it to stand on.
  AIGroupCustomPolygon& noGround = Group({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 3);
  // Three corners on one line enclose nothing, so no point can be drawn. This is a separate
  // failure with its own message.
  AIGroupCustomPolygon& line = Group({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 2);
  w.world.Step();
  for (AIGroupCustomPolygon* g : {&noGround, &line})
    for (GameObject* c : g->AliveAgents()) {
      const Vector3 p = c->GetTransform().Position();
      EXPECT_FLOAT_EQ(p.x, 10.f);  // the group's own place, never the world's origin
      EXPECT_FLOAT_EQ(p.z, 10.f);
    }
  // Three creatures failed to find ground, and two more had no area, but each group speaks once.
  EXPECT_EQ(log.CountContaining("Can't find position"), 1u);
  EXPECT_EQ(log.CountContaining("no area"), 1u);
}

TEST(TerrainMask, AMissingLayerGivesAnEmptyMaskReportedOnce) {
  testing::TestWorld world;
  testing::LogCapture log;
  // An unknown name has no bit to set. The result must be 0 and not a shift by an invalid layer
  // number.
  EXPECT_EQ(AIGroupCustomPolygon::MaskOfLayer("No Such Layer"), 0);
  EXPECT_EQ(AIGroupCustomPolygon::MaskOfLayer("No Such Layer"), 0);
  EXPECT_EQ(log.CountContaining("No Such Layer"), 1u);
  // TerrainLayer is layer 9, so its mask is the single bit 512.
  EXPECT_EQ(AIGroupCustomPolygon::MaskOfLayer("TerrainLayer"), 1 << 9);
  EXPECT_EQ(AIGroupCustomPolygon::GetTerrainMask(), 1 << 9);
}

}  // namespace
}  // namespace drovanel
