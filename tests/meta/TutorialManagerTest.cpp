/*
 * Runs the tutorial in scenes built from JSON and plays the user's part: clicking its windows,
 * firing game events, holding buttons and looking at objects. TutorialManager steps through a list
 * of blocks, of which block 0 is the question, the middle ones carry tasks, and the last is a
 * closing word. Step() gives the current block and CurrentEventIndex() the task within it. The
 * RpgData flag decides whether the tutorial runs at all, and it is cleared when the player
 * declines or acknowledges the last window.
 */
#include "meta/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/RaycastData.h"
#include "platform/physics/RaycastHit.h"
#include "world/InteractableObject.h"
#include "meta/EventManager.h"
#include "meta/MetaScreenFixture.h"
#include "meta/TutorialWindows.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// Windows of every kind, a marked rock and a tree, and the manager with `blocks` (JSON).
std::string TutorialScene(const std::string& blocks, bool withBus = true) {
  // Makes one window object whose m_Text points to a child Label. The id doubles as the object's
  // name, so the blocks' refs and the fixture's Window() use the same word. The text ends in a
  // comma, so another object has to follow it in the list.
  auto window = [](const std::string& id, const std::string& type) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": ")" + type +
           R"(", "fields": {"m_Text": {"ref": ")" + id + R"(Text"}}}], "children": [{"id": ")" + id +
           R"(Text", "name": "Text", "components": [{"type": "Label"}]}]},)";
  };
  // Without the bus the scene has no EventManager, which is what the last test needs.
  return std::string(R"({"objects": [)") +
         (withBus ? R"({"name": "Bus", "components": [{"type": "EventManager"}]},)" : "") +
         window("question", "IntroTutorialWindow") + window("block", "OkTutorialWindow") +
         window("hold", "ButtonTutorialWindow") + window("do", "GameEventTutorialWindow") +
         R"({"name": "Player", "components": [{"type": "PlayerEventHandler"}]},
            {"name": "Rock", "components": [{"type": "InteractableObject"}]},
            {"name": "Tree", "components": [{"type": "InteractableObject"}]},
            {"name": "Tutorial", "components": [{"type": "TutorialManager", "fields": {"m_Blocks": )" +
         blocks + "}}]}]}";
}

// Question; walking (2 walked metres, then Run held over 0.5 s); mining at the rock or the tree;
// the last word.
const char* const BLOCKS = R"([
  {"m_Key": "TutorialQuestionKey", "m_Window": {"ref": "question"}},
  {"m_Key": "TutorialMoveKey", "m_Window": {"ref": "block"}, "m_Events": [
     {"m_EventKey": "TutorialMoveTaskKey", "m_GameEvent": "PlayerMoved", "m_Count": 2, "m_EventWindow": {"ref": "do"}},
     {"m_EventKey": "TutorialRunTaskKey", "m_Button": "Run", "m_EventDuration": 0.5, "m_EventWindow": {"ref": "hold"}}]},
  {"m_Key": "TutorialMineKey", "m_Window": {"ref": "block"}, "m_Objects": ["Rock", "Tree"], "m_Events": [
     {"m_EventKey": "TutorialMineTaskKey", "m_GameEvent": "ObjectMined", "m_EventWindow": {"ref": "do"}}]},
  {"m_Key": "TutorialDoneKey", "m_Window": {"ref": "block"}}])";

class TutorialManagerTest : public testing::MetaScreenFixture {
 protected:
  // Returns null when the manager has already removed itself during the first frame, as it does
  // when the tutorial flag is cleared.
  TutorialManager* Build(const std::string& blocks = BLOCKS, bool withBus = true) {
    world->Scenes().BuildFromText(TutorialScene(blocks, withBus), "tutorial test");
    world.Step();
    return world->FindObjectOfType<TutorialManager>();
  }
  // Finds a window by object name, hidden or not. Null when no object has the name or the object
  // lacks a T.
  template <class T>
  T* Window(const std::string& name) {
    GameObject* go = nullptr;
    for (GameObject* candidate : world->Objects())
      if (candidate->Name() == name) go = candidate;
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Every window's label sits on a child called "Text", so the parent's name tells them apart. A
  // window that isn't found gives "(none)", which makes a comparison fail with a readable value.
  std::string Text(const std::string& window) {
    for (GameObject* candidate : world->Objects())
      if (candidate->Name() == "Text" && candidate->GetTransform().Parent() &&
          candidate->GetTransform().Parent()->Object().Name() == window)
        return candidate->GetComponent<Label>()->Text();
    return "(none)";
  }
  // Fire reports something that happened in the game, such as a walked metre, and Trigger sends a
  // named message through the EventManager, such as TutorialEvent_Show_2. Tasks with an
  // m_GameEvent are advanced through Fire.
  void Fire(std::string_view name) { FireGameEvent(world.GetWorld(), name); }
  void Trigger(const std::string& name) { EventManager::TriggerEvent(world.GetWorld(), name); }
  // Accepts the tutorial and acknowledges block 1's window.
  void StartWalking() {
    // The order matters: accepting the question is what brings up block 1's window, and its Ok is
    // what starts the block's tasks.
    Window<IntroTutorialWindow>("question")->OnClick(true);
    Window<OkTutorialWindow>("block")->Ok();
  }
};

TEST_F(TutorialManagerTest, DecliningEndsTheTutorialAndStoresIt) {
  // The tutorial flag is stored data, so this first makes sure the test starts as a new player
  // would.
  ASSERT_TRUE(RpgData::ShowTutorial()) << "a new player has it to come";
  ASSERT_NE(Build(), nullptr);
  auto* question = Window<IntroTutorialWindow>("question");
  ASSERT_TRUE(question->IsOpen());
  EXPECT_EQ(Text("question"), "Welcome to the island! Do you want a short tutorial?");
  EXPECT_FALSE(Window<OkTutorialWindow>("block")->IsOpen()) << "windows hide themselves";
  question->OnClick(false);
  // One more frame, after which the manager is no longer found in the world.
  world.Step();
  EXPECT_FALSE(RpgData::ShowTutorial());
  EXPECT_EQ(world->FindObjectOfType<TutorialManager>(), nullptr) << "the manager is gone";
  // Declining reports the skip as well as the question's own step, block 0.
  EXPECT_EQ(Reported("TutorialSkip"), 1);
  EXPECT_EQ(Reported("Tutorial0"), 1);
}

TEST_F(TutorialManagerTest, TheQuestionWaitsForTheStartDelay) {
  std::string scene = TutorialScene(BLOCKS);
  // A replace of length 0 is an insertion: the delay goes in front of m_Blocks, which occurs once
  // in the scene text.
  scene.replace(scene.find("\"m_Blocks\""), 0, "\"m_StartDelay\": 3, ");
  world->Scenes().BuildFromText(scene, "tutorial test");
  // 2.9 s falls short of the delay of 3 and the further 0.2 s makes 3.1, so the two checks lie on
  // either side of it.
  Seconds(2.9);
  EXPECT_FALSE(Window<IntroTutorialWindow>("question")->IsOpen());
  Seconds(0.2);
  EXPECT_TRUE(Window<IntroTutorialWindow>("question")->IsOpen());
}

TEST_F(TutorialManagerTest, WithTheFlagClearedTheTutorialRemovesItself) {
  // Has to come before Build, since the manager looks at the flag while the scene starts.
  RpgData::SetShowTutorial(false);
  EXPECT_EQ(Build(), nullptr);
  EXPECT_FALSE(Window<IntroTutorialWindow>("question")->IsOpen());
}

TEST_F(TutorialManagerTest, EachBlockCompletesOnItsEventsAndTheLastOkStoresTheEnd) {
  // Walks through all four blocks: the question, two tasks done one after the other, one task tied
  // to marked objects, and the closing word.
  TutorialManager* tutorial = Build();
  StartWalking();
  EXPECT_EQ(tutorial->Step(), 1);
  auto* doWindow = Window<GameEventTutorialWindow>("do");
  ASSERT_TRUE(doWindow->IsOpen()) << "a block that marks nothing opens its task at once";
  EXPECT_EQ(Text("do"), "Walk a few steps (W A S D)");
  // The task has an m_Count of 2, so the first event leaves the index at 0 and the second moves it
  // to 1, which closes this window and opens the next task's.
  Fire(game_events::PLAYER_MOVED);
  EXPECT_EQ(tutorial->CurrentEventIndex(), 0) << "two walked metres are asked for";
  Fire(game_events::PLAYER_MOVED);
  EXPECT_EQ(tutorial->CurrentEventIndex(), 1);
  EXPECT_FALSE(doWindow->IsOpen());
  auto* hold = Window<ButtonTutorialWindow>("hold");
  ASSERT_TRUE(hold->IsOpen()) << "the next task follows";

  // Held exactly 0.5 s is not enough; the frame that takes it above completes the task.
  InputSystem::Of(world.GetWorld()).RunScript(ScriptedInput().Hold(0, "Run"));
  world.Step(1, 0.125f);  // the hold takes effect
  // Whether the first frame already counts towards the hold is left open; the next line makes up
  // the difference.
  const float before = hold->PressDuration();
  // 0.5 s is 4 frames of 0.125 s. If the first frame counted, before is 0.125 and 3 frames remain;
  // if not, 4 do. Both numbers are exact in binary, so the sum lands on 0.5 without rounding and
  // the limit itself can be tested.
  world.Step(4 - static_cast<int>(before / 0.125f), 0.125f);
  EXPECT_FLOAT_EQ(hold->PressDuration(), 0.5f);
  EXPECT_EQ(tutorial->Step(), 1);
  // The fifth frame brings the hold to 0.625 s, above the limit.
  world.Step(1, 0.125f);
  EXPECT_EQ(tutorial->Step(), 2) << "block 1 done, block 2's window opens";
  // The name ends in the block and then the task: 10 is block 1's first task, 11 its second. The
  // closing block has no tasks and reports plain TutorialOk3 further down.
  EXPECT_EQ(Reported("TutorialOk10"), 1);
  EXPECT_EQ(Reported("TutorialOk11"), 1);
  InputSystem::Of(world.GetWorld()).RunScript(ScriptedInput().Release(0, "Run"));

  // Block 2 marks the rock and the tree; its task shows while one of them is looked at.
  Window<OkTutorialWindow>("block")->Ok();
  GameObject* rock = world->Find("Rock");
  // The manager put this component on the objects named in m_Objects; its id ties the rock to
  // block 2.
  ASSERT_NE(rock->GetComponent<TutorialObject>(), nullptr);
  EXPECT_EQ(rock->GetComponent<TutorialObject>()->BlockId(), 2);
  EXPECT_FALSE(doWindow->IsOpen()) << "nothing looked at yet";
  Fire(game_events::OBJECT_MINED);
  EXPECT_EQ(tutorial->Step(), 2) << "a blow before the task is shown counts for nothing";
  Trigger("TutorialEvent_Show_2");
  EXPECT_TRUE(doWindow->IsOpen());
  Trigger("TutorialEvent_Hide_2");
  EXPECT_FALSE(doWindow->IsOpen());
  // Show and hide notices are counted rather than taken as on and off: two shows and one hide
  // leave one object looked at, so the task stays open. With a plain flag the late hide would
  // close it.
  Trigger("TutorialEvent_Show_2");
  Trigger("TutorialEvent_Show_2");  // the rock, then the tree
  Trigger("TutorialEvent_Hide_2");  // the rock's notice may come after the tree's
  EXPECT_TRUE(doWindow->IsOpen()) << "one marked object still looked at";
  // This task has no m_Count, so one event is enough.
  Fire(game_events::OBJECT_MINED);
  EXPECT_EQ(tutorial->Step(), 3);
  // Reaching the last block is not the end; the flag stays set until its window is acknowledged.
  EXPECT_TRUE(RpgData::ShowTutorial()) << "the last window is still up";
  Window<OkTutorialWindow>("block")->Ok();
  EXPECT_TRUE(tutorial->Finished());
  EXPECT_FALSE(RpgData::ShowTutorial());
  EXPECT_EQ(Reported("TutorialOk3"), 1);
}

// The player's crosshair on a marked object shows the task; on another marked one it stays; on
// nothing it goes, and back on the rock the same task shows again.
TEST_F(TutorialManagerTest, TheTaskShowsWhileThePlayerLooksAtAMarkedObject) {
  TutorialManager* tutorial = Build(R"([{"m_Key": "TutorialQuestionKey", "m_Window": {"ref": "question"}},
            {"m_Key": "TutorialMineKey", "m_Window": {"ref": "block"}, "m_Objects": ["Rock", "Tree"], "m_Events": [
              {"m_EventKey": "TutorialMineTaskKey", "m_GameEvent": "ObjectMined", "m_Count": 2, "m_EventWindow": {"ref": "do"}}]},
            {"m_Key": "TutorialDoneKey", "m_Window": {"ref": "block"}}])");
  StartWalking();
  PlayerEventHandler* player = world->FindObjectOfType<PlayerEventHandler>();
  // Sets what the player's crosshair rests on, as the raycast would; a null name means it rests on
  // nothing.
  auto look = [&](const char* name) {
    InteractableObject* target = name ? world->Find(name)->GetComponent<InteractableObject>() : nullptr;
    player->RaycastData.Set(target ? std::make_shared<const RaycastData>(*target, RaycastHit{}) : nullptr);
  };
  auto* task = Window<GameEventTutorialWindow>("do");
  EXPECT_FALSE(task->IsOpen());
  look("Rock");
  EXPECT_TRUE(task->IsOpen());
  // The first of two blows. It leaves the task unfinished, so hiding and showing the window must
  // bring back index 0 and not the next task.
  Fire(game_events::OBJECT_MINED);
  look("Tree");
  EXPECT_TRUE(task->IsOpen()) << "from one marked object to the other";
  look(nullptr);
  EXPECT_FALSE(task->IsOpen());
  look("Rock");
  ASSERT_TRUE(task->IsOpen());
  EXPECT_EQ(tutorial->CurrentEventIndex(), 0) << "the same task";
  Fire(game_events::OBJECT_MINED);
  Fire(game_events::OBJECT_MINED);
  // Step 2 is the closing block here, as this list has a single block with tasks.
  EXPECT_EQ(tutorial->Step(), 2) << "two blows after it was shown again complete it";
}

TEST_F(TutorialManagerTest, ReleasingTheButtonForOneFrameStartsTheHoldAgain) {
  Build(R"([{"m_Key": "TutorialQuestionKey", "m_Window": {"ref": "question"}},
            {"m_Key": "TutorialMoveKey", "m_Window": {"ref": "block"}, "m_Events": [
              {"m_EventKey": "TutorialRunTaskKey", "m_Button": "Run", "m_EventDuration": 0.5, "m_EventWindow": {"ref": "hold"}}]},
            {"m_Key": "TutorialDoneKey", "m_Window": {"ref": "block"}}])");
  StartWalking();
  auto* hold = Window<ButtonTutorialWindow>("hold");
  ASSERT_TRUE(hold->IsOpen());
  InputSystem& input = InputSystem::Of(world.GetWorld());
  input.RunScript(ScriptedInput().Hold(0, "Run"));
  // About 0.4 s of holding: well past 0.25 s even if the first frame does not count, yet short of
  // the 0.5 s that would complete the task.
  world.Step(4, 0.1f);
  EXPECT_GT(hold->PressDuration(), 0.25f);
  input.RunScript(ScriptedInput().Release(0, "Run"));
  world.Step(1, 0.1f);
  EXPECT_FLOAT_EQ(hold->PressDuration(), 0.f) << "let go for a frame";
  input.RunScript(ScriptedInput().Hold(0, "Run"));
  // Both holds together come to about 0.8 s. Had the first one been kept, the task would be
  // complete and its window closed.
  world.Step(4, 0.1f);
  EXPECT_TRUE(hold->IsOpen()) << "0.4 s held since";
}

TEST_F(TutorialManagerTest, UnknownEventsAndEventsOfOtherTasksAreIgnored) {
  TutorialManager* tutorial = Build();
  StartWalking();
  // The messages miss for different reasons: two name nothing in this tutorial, Show_7 a block
  // that does not exist, ObjectMined is what block 2 waits for, and Next_Event_11 belongs to block
  // 1's second task while its first is current.
  for (const char* name : {"Nonsense", "TutorialEvent_Next_Event_99", "TutorialEvent_Show_7", "ObjectMined",
                           "TutorialEvent_Next_Event_11"})
    Trigger(name);
  // A game event that no task in these blocks asks for.
  Fire("BuildingPlaced");
  EXPECT_EQ(tutorial->Step(), 1);
  EXPECT_EQ(tutorial->CurrentEventIndex(), 0);
  EXPECT_TRUE(Window<GameEventTutorialWindow>("do")->IsOpen());
}

TEST_F(TutorialManagerTest, BadBlocksAreReportedOnceAndPassedOver) {
  // Created before Build so that it catches what is logged while the scene starts.
  testing::LogCapture log;
  TutorialManager* tutorial = Build(R"([
    {"m_Key": "TutorialQuestionKey", "m_Window": {"ref": "question"}},
    {"m_Key": "TutorialMoveKey", "m_Window": {"ref": "block"}},
    {"m_Key": "TutorialMineKey"},
    {"m_Key": "TutorialCraftKey", "m_Window": {"ref": "block"}, "m_Events": [{"m_EventKey": "NoSuchTaskKey",
       "m_GameEvent": "ItemCrafted", "m_EventWindow": {"ref": "do"}}]},
    {"m_Key": "TutorialDoneKey", "m_Window": {"ref": "block"}}])");
  ASSERT_NE(tutorial, nullptr);
  // The number in the message is the place in the written list, counted from 0, and not the place
  // among the blocks that are kept.
  EXPECT_EQ(log.CountContaining("Tutorial block #1 (TutorialMoveKey) has no tasks"), 1u);
  EXPECT_EQ(log.CountContaining("Tutorial block #2 has no window"), 1u);
  // Five blocks are written and two dropped, leaving the question, the crafting block and the last
  // word. The crafting block therefore follows directly on the question.
  ASSERT_EQ(tutorial->Blocks().size(), 3u);
  StartWalking();
  EXPECT_EQ(Text("block"), "Stone, wood and fibre make tools. Crafting takes what a recipe needs from your bag.");
  // The missing text is reported, but the task still works: the event below completes it.
  EXPECT_EQ(Text("do"), "NoSuchTaskKey") << "a task text without a term shows its key";
  EXPECT_EQ(log.CountContaining("\"NoSuchTaskKey\" has no text"), 1u);
  Fire(game_events::ITEM_CRAFTED);
  // Both remaining blocks share this window, so this Ok acknowledges the last word and ends the
  // tutorial.
  Window<OkTutorialWindow>("block")->Ok();
  EXPECT_FALSE(RpgData::ShowTutorial());
}

TEST_F(TutorialManagerTest, TooFewBlocksOrNoEventManagerAreReportedOnce) {
  {
    // The inner scope ends this capture before the second one starts, so each half counts its own
    // messages.
    testing::LogCapture log;
    Build(R"([{"m_Key": "TutorialQuestionKey", "m_Window": {"ref": "question"}}])");
    EXPECT_TRUE(log.Contains(Console::Level::Error, "The tutorial needs its question and at least one block"));
    EXPECT_FALSE(Window<IntroTutorialWindow>("question")->IsOpen());
    EXPECT_TRUE(RpgData::ShowTutorial()) << "nothing is stored for a tutorial that never ran";
  }
  // Clears the first scene, whose windows bear the same names, so that the lookups below find the
  // new ones.
  world->DestroySceneObjects();
  world.Step();
  testing::LogCapture log;
  Build(BLOCKS, /*withBus=*/false);
  // Accepting and declining both need the missing EventManager, yet the error appears once for the
  // two clicks. The refusal doesn't get through either, so the flag stays set.
  Window<IntroTutorialWindow>("question")->OnClick(true);
  Window<IntroTutorialWindow>("question")->OnClick(false);
  EXPECT_EQ(log.CountContaining("There needs to be one active EventManager in the scene"), 1u);
  EXPECT_TRUE(RpgData::ShowTutorial());
}

}  // namespace
}  // namespace drovanel
