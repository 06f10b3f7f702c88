#include "creatures/brain/Actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "creatures/brain/AIBrain.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Points drawn around the creature: one point keeps its index and never loops; sequenced points
// are visited in turn, wrapping; random ones never repeat the current point.
TEST(PointBasedTest, OnePointStaysAndSequencedPointsTakeTurns) {
  testing::TestWorld world;
  AIBrain& brain = world.Create("Raptor").AddComponent<AIBrain>();
  Patrol single;
  single.m_PointAmount = 1;
  single.OnStart(brain);
  ASSERT_EQ(single.PointPositions().size(), 1u);
  single.ChangePatrolPoint();
  EXPECT_EQ(single.CurrentIndex(), 0);

  Patrol sequenced;
  sequenced.m_PointAmount = 3;
  sequenced.m_PointMaxRadius = 10;
  sequenced.m_PointSequence = PointOrder::Sequenced;
  sequenced.OnStart(brain);
  std::vector<int32_t> visits;
  for (int i = 0; i < 4; ++i) {
    sequenced.ChangePatrolPoint();
    visits.push_back(sequenced.CurrentIndex());
  }
  EXPECT_EQ(visits, (std::vector<int32_t>{1, 2, 0, 1}));
  for (const Vector3& p : sequenced.PointPositions()) EXPECT_FLOAT_EQ(p.y, 0) << "at the creature's height";

  Patrol random;
  random.m_PointAmount = 2;
  random.OnStart(brain);
  for (int i = 0; i < 6; ++i) {
    const int32_t before = random.CurrentIndex();
    random.ChangePatrolPoint();
    EXPECT_NE(random.CurrentIndex(), before);
  }
  EXPECT_FALSE(random.m_SuspectedTarget) << "a fresh patrol has nowhere to look into";
}

// Scene data sets an action's numbers; a member it does not know is named, and what it knows is
// taken all the same. A Single action writes its effects into the world state when it completes;
// a Repetitive one does not.
TEST(ActionTest, ConfigureNamesWhatItDoesNotKnowAndCompletionWritesEffects) {
  testing::TestWorld world;
  AIBrain& brain = world.Create("Raptor").AddComponent<AIBrain>();
  FieldValue spec;
  spec.kind = FieldValue::Kind::Object;
  FieldValue interval;
  interval.kind = FieldValue::Kind::Number;
  interval.number = 0.4;
  FieldValue odd;
  odd.kind = FieldValue::Kind::Bool;
  spec.memberNames = {"m_AttackInterval", "m_Wings"};
  spec.memberValues = {interval, odd};
  Attack attack;
  std::string problem;
  EXPECT_FALSE(attack.Configure(spec, problem));
  EXPECT_EQ(problem, "\"m_Wings\"");
  EXPECT_FLOAT_EQ(attack.m_AttackInterval, 0.4f);

  attack.OnStart(brain);
  attack.OnCompletion(brain);
  EXPECT_TRUE(brain.WorldState().Get(Facts::IndexOf(Facts::IS_PLAYER_DEAD)));
  Patrol patrol;
  patrol.OnStart(brain);
  patrol.m_Effects.Add(Facts::IndexOf(Facts::IS_HUNGRY), true);
  patrol.OnCompletion(brain);
  EXPECT_FALSE(brain.WorldState().Has(Facts::IndexOf(Facts::IS_HUNGRY)));
}

}  // namespace
}  // namespace drovanel
