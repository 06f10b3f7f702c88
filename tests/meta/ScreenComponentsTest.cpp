// The small components of the meta-game screens: the typing sound's ring of channels, the rotator
// and the tween player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/Rotator.h"
#include "meta/TwenAnimPlayer.h"
#include "meta/TypoPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/binding/TweenAnimation.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Builds the scene and runs one frame so that the components are set up before a test touches
// them. Returns the first root, or null when the text gave none, which the callers assert against.
GameObject* Build(testing::TestWorld& world, const std::string& text) {
  const std::vector<GameObject*> roots = world->Scenes().BuildFromText(text, "screen components test");
  world.Step();
  return roots.empty() ? nullptr : roots.front();
}

TEST(TypoPlayerTest, TheTwentyFirstKeyCutsTheFirstChannel) {
  testing::TestWorld world;
  GameObject* go = Build(world, R"({"objects": [{"name": "Typing", "components": [
      {"type": "TypoPlayer", "fields": {"_clips": ["typing/key_1", "typing/key_2"]}}]}]})");
  ASSERT_TRUE(go);
  TypoPlayer* typing = go->GetComponent<TypoPlayer>();
  ASSERT_EQ(typing->Channels().size(), 20u);
  for (const Ref<AudioSource>& channel : typing->Channels()) EXPECT_EQ(channel->Name(), "channel");
  // Each call takes one channel and moves the index on by one; after 20 calls it has gone round
  // the ring and is back at 0.
  for (int i = 0; i < 20; ++i) typing->PlayType();
  EXPECT_EQ(typing->CurrentChannel(), 0);
  for (const Ref<AudioSource>& channel : typing->Channels()) EXPECT_TRUE(channel->IsPlaying());
  // Lets the sounds advance, so that a restart of channel 0 can be told from its earlier position.
  world.Step(3);
  const float before = typing->Channels()[0]->Time();
  ASSERT_GT(before, 0.f);
  typing->PlayType();
  // CurrentChannel is the channel the next key will use: the 21st key played on 0 and left the
  // index at 1.
  EXPECT_EQ(typing->CurrentChannel(), 1);
  EXPECT_LT(typing->Channels()[0]->Time(), before) << "the oldest sound was cut and the new one started";
  EXPECT_GT(typing->Channels()[1]->Time(), 0.f) << "the second channel plays on";
}

TEST(RotatorTest, AQuarterTurnASecondWhateverTheFrameRate) {
  // The two frame lengths differ sixfold; a turn that was not scaled by frame time would end at
  // different angles.
  for (const float frame : {1.f / 60.f, 1.f / 10.f}) {
    testing::TestWorld world;
    GameObject* go = Build(world, R"({"objects": [{"name": "Gift", "components": [
        {"type": "Rotator", "fields": {"_rotation": [0, 90, 0]}}]}]})");
    ASSERT_TRUE(go);
    world.Step(1, frame);
    const Vector3 before = go->GetTransform().Rotation() * Vector3(0, 0, 1);
    // Two whole seconds: half a turn, past the quarter where Euler angles read back fold over.
    world.Step(static_cast<int>(2.f / frame + 0.5f), frame);
    const Vector3 after = go->GetTransform().Rotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(glm::dot(before, after), -1.f, 0.01f) << "frames of " << frame << " s";
    EXPECT_NEAR(after.y, 0.f, 1e-4f) << "the turn stays about the vertical axis";
  }
}

TEST(TwenAnimPlayerTest, PlayRestartsEveryTweenAndPlayBackReversesThem) {
  testing::TestWorld world;
  GameObject* go = Build(world, R"({"objects": [{"name": "Player", "components": [
      {"type": "TwenAnimPlayer", "fields": {"_anims": [{"ref": "a"}, {"ref": "b"}]}}], "children": [
      {"id": "a", "name": "A", "components": [{"type": "TweenAnimation", "fields": {"duration": 1}}]},
      {"id": "b", "name": "B", "components": [{"type": "TweenAnimation", "fields": {"duration": 2}}]}]}]})");
  ASSERT_TRUE(go);
  TwenAnimPlayer* player = go->GetComponent<TwenAnimPlayer>();
  // Transform::Find goes by the object's name, "A", while the player's list refers to the same
  // object by its id, "a".
  TweenAnimation* a = go->GetTransform().Find("A")->Object().GetComponent<TweenAnimation>();
  TweenAnimation* b = go->GetTransform().Find("B")->Object().GetComponent<TweenAnimation>();
  player->Play();
  // 0.3 s in all, so neither the 1 s tween nor the 2 s tween has finished when PlayBack turns them
  // round.
  world.Step(30, 0.01f);
  EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
  EXPECT_EQ(a->Direction(), 1);
  player->PlayBack();
  EXPECT_EQ(a->Direction(), -1);
  EXPECT_EQ(b->Direction(), -1);
  // 0.4 s backwards is more than the 0.3 s played, so A reaches its start and stops there.
  world.Step(40, 0.01f);
  EXPECT_FLOAT_EQ(a->Progress(), 0);
  EXPECT_FALSE(a->IsPlaying());
  // After PlayBack, Play has to set the direction to 1 again as well as start from 0.
  player->Play();
  EXPECT_FLOAT_EQ(b->Progress(), 0);
  EXPECT_EQ(b->Direction(), 1);
}

}  // namespace
}  // namespace drovanel
