// The proximity enabler: far creatures sleep, near ones wake, with a margin so that a creature
// at the border keeps its state; one enabler per world.
#include "creatures/groups/AnimalEnabler.h"

#include <gtest/gtest.h>

#include "entities/PlayerEventHandler.h"
#include "creatures/groups/GroupKit.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// (distance from the player, active before) -> active after one check.
struct DistanceCase {
  const char* name;
  // Metres along x from the player, who is taken to be at the origin.
  float distance;
  bool activeBefore, activeAfter;
};
const DistanceCase DISTANCES[] = {
    {"NearStaysOn", 10, true, true},
    {"NearWakes", 74, false, true},
    {"BorderKeepsOn", 80, true, true},
    {"BorderKeepsOff", 80, false, false},
    {"JustInsideTheOffLineKeepsOn", 81.9f, true, true},
    {"FarSleeps", 83, true, false},
    {"FarStaysOff", 500, false, false},
    {"AtTheOnLineStaysOff", 75, false, false},
};
class EnablerDistance : public ::testing::TestWithParam<DistanceCase> {};
TEST_P(EnablerDistance, SwitchesWithAMargin) {
  testing::TestWorld world;
  GameObject& creature = world.Create("Creature");
  creature.GetTransform().SetPosition({GetParam().distance, 0, 0});
  creature.SetActive(GetParam().activeBefore);
  // The world has an enabler although the test adds none.
  AnimalEnabler* enabler = AnimalEnabler::I();
  ASSERT_NE(enabler, nullptr);
  enabler->StartTracking(creature);
  // Called directly with a position, so neither the timer nor a player object takes part.
  enabler->CheckAnimals({0, 0, 0});
  EXPECT_EQ(creature.ActiveSelf(), GetParam().activeAfter);
}
INSTANTIATE_TEST_SUITE_P(Distances, EnablerDistance, ::testing::ValuesIn(DISTANCES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimalEnabler, ChecksTheGroupsCreaturesAgainstThePlayerTwiceASecond) {
  testing::GroupWorld w;
  GameObject& player = w.world.Create("Player");
  player.AddComponent<PlayerEventHandler>();
  // A radius of 1 keeps the creatures within a metre of x = 10 and x = 200, far from both
  // switching lines.
  AIGroup& near = w.Group(
      {10, 0, 0}, [](AIGroup& g) { g.m_GroupRadius = 1; }, "Near");
  AIGroup& far = w.Group(
      {200, 0, 0}, [](AIGroup& g) { g.m_GroupRadius = 1; }, "Far");
  w.world.Step();
  // Two creatures from each group, tracked without any call from the test.
  ASSERT_EQ(AnimalEnabler::I()->TrackedCount(), 4u);
  for (GameObject* c : far.AliveAgents()) EXPECT_TRUE(c->ActiveSelf()) << "not before the first check";
  w.world.Step(40);  // past 0.5 s
  for (GameObject* c : far.AliveAgents()) EXPECT_FALSE(c->ActiveSelf());
  for (GameObject* c : near.AliveAgents()) EXPECT_TRUE(c->ActiveSelf());
  // The player walks over: the far herd wakes.
  player.GetTransform().SetPosition({190, 0, 0});
  w.world.Step(40);
  for (GameObject* c : far.AliveAgents()) EXPECT_TRUE(c->ActiveSelf());
  for (GameObject* c : near.AliveAgents()) EXPECT_FALSE(c->ActiveSelf());
}

TEST(AnimalEnabler, ForgetsDestroyedCreaturesAndStopsTrackingOnlyTheFirstEntry) {
  testing::TestWorld world;
  AnimalEnabler* enabler = AnimalEnabler::I();
  GameObject& a = world.Create("A");
  GameObject& b = world.Create("B");
  enabler->StartTracking(a);
  // Tracking the same creature twice makes two entries. One StopTracking takes away one of them,
  // leaving a and b.
  enabler->StartTracking(a);
  enabler->StartTracking(b);
  enabler->StopTracking(a);
  EXPECT_EQ(enabler->TrackedCount(), 2u);
  world->Destroy(b);
  // Destruction is carried out by the step. The check after it drops the entry of b, and the
  // second entry of a remains.
  world.Step();
  enabler->CheckAnimals({0, 0, 0});
  EXPECT_EQ(enabler->TrackedCount(), 1u);
}

TEST(AnimalEnabler, ASecondEnablerRemovesItself) {
  testing::TestWorld world;
  testing::LogCapture log;
  AnimalEnabler* first = AnimalEnabler::I();
  GameObject& other = world.Create("Spare");
  other.AddComponent<AnimalEnabler>();
  world.Step();
  EXPECT_TRUE(log.Contains("Copy destroyed, object Spare"));
  // Only the component goes. The object that carried it stays and can still be asked.
  EXPECT_EQ(other.GetComponent<AnimalEnabler>(), nullptr);
  // The shared instance must still be the first, not the copy and not null.
  EXPECT_EQ(AnimalEnabler::I(), first);
}

}  // namespace
}  // namespace drovanel
