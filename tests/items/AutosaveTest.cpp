// The game controller as the running world's autosave: when it commits, and what it tells the HUD.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/SaveRequests.h"
#include "core/Services.h"
#include "items/GameController.h"
#include "storage/CountingStorage.h"
#include "storage/LocalStorage.h"
#include "storage/SaveNotices.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

using testing::CountingStorage;

// Records what the game asks the HUD to show.
class RecordingHud : public Component, public IMessageDisplayer {
 public:
  void PushMessage(const std::string& message, Color, float) override { pushed.push_back(message); }
  void ShowMessage(const std::string&, Color, bool) override {}
  void ShowStatsMessage(int32_t, Color, bool) override {}
  std::vector<std::string> pushed;

 protected:
  // Registers as the message service on waking, so until a test creates this component there is no
  // recorder for the notices to reach.
  void Awake() override { ProvideService<IMessageDisplayer>(*this); }
};

// A world with the game controller on a backend that counts the hand-overs to its writer. The
// test content's "saves" settings are the game's: 120 s of play, one commit a second at most.
class AutosaveTest : public ::testing::Test {
 protected:
  AutosaveTest() {
    auto backend = std::make_unique<CountingStorage>();
    // Keeps a plain pointer before the move below hands ownership to LocalStorage. The tests read
    // its counters through this pointer, so the backend has to stay installed for the whole test.
    storage = backend.get();
    LocalStorage::SetBackend(std::move(backend));
    controller = &world.Create("Game").AddComponent<GameController>();
    world.Step();
  }
  // Game time at 60 frames a second: 0.4 s is 24 frames. Rounding keeps a product that lands just
  // under a whole number from losing a frame.
  void Seconds(double seconds) { world.Step(static_cast<int>(std::lround(seconds * 60))); }

  testing::TestWorld world;
  CountingStorage* storage = nullptr;
  GameController* controller = nullptr;
};

TEST_F(AutosaveTest, CommitsEveryTwoMinutesOfPlayAndNotWhileTimeStandsStill) {
  // Just short of the 120 s interval; the next 2 s carry the play time across it.
  Seconds(119);
  EXPECT_EQ(storage->backgroundSaves, 0);
  Seconds(2);
  EXPECT_EQ(storage->backgroundSaves, 1);
  world->GetClock().SetTimeScale(0);  // the pause screen
  Seconds(300);
  EXPECT_EQ(storage->backgroundSaves, 1);
  world->GetClock().SetTimeScale(1);
  // About 1 s of the second interval had run before the pause and the 300 paused seconds added
  // nothing. So 118 s more ends near 119, and the last 2 s cross 120.
  Seconds(118);
  EXPECT_EQ(storage->backgroundSaves, 1);
  Seconds(2);
  EXPECT_EQ(storage->backgroundSaves, 2);
}

TEST_F(AutosaveTest, LastingChangesCommitSoonButAtMostOnceASecond) {
  for (const char* reason : {"level-up", "craft", "reward"}) Saves::RequestSave(reason);
  world.Step();
  EXPECT_EQ(storage->backgroundSaves, 1) << "three requests in one frame, one commit";
  Seconds(0.5);
  Saves::RequestSave("placed piece");
  // 0.5 + 0.4 = 0.9 s since the last commit, still too early; the 0.2 s below makes it 1.1 s and
  // lets the waiting request through. The 5 s after that show that the request was used up.
  Seconds(0.4);
  EXPECT_EQ(storage->backgroundSaves, 1);
  Seconds(0.2);
  EXPECT_EQ(storage->backgroundSaves, 2) << "the request waited for the second to pass";
  Seconds(5);
  EXPECT_EQ(storage->backgroundSaves, 2);
}

TEST_F(AutosaveTest, APauseOrFocusLossCommitsAtOnce) {
  // No frame is stepped in this test, so the commit has to happen inside the SetPaused and SaveNow
  // calls themselves.
  world->SetPaused(true);
  EXPECT_EQ(storage->backgroundSaves, 1);
  world->SetPaused(false);
  EXPECT_EQ(storage->backgroundSaves, 1) << "coming back commits nothing";
  Saves::SaveNow("focus lost");
  EXPECT_EQ(storage->backgroundSaves, 2);
  EXPECT_EQ(controller->Commits(), 2);
}

// Stands for the drag of the inventory screens.
class FakeDrag : public Component, public IItemDrag {
 public:
  bool IsDragging() const override { return dragging; }
  // Counts the calls, so a test can tell an autosave that waited from one that ended the drag to
  // get its way.
  void CancelDrag() override { ++cancelled; }
  bool dragging = false;
  int cancelled = 0;

 protected:
  void Awake() override { ProvideService<IItemDrag>(*this); }
};

TEST_F(AutosaveTest, AnAutosaveWaitsForADraggedItemToLand) {
  auto& drag = world.Create("Drag").AddComponent<FakeDrag>();
  drag.dragging = true;
  Saves::RequestSave("craft");
  // Long enough for the 120 s timer to fall due as well, so both the request and the timer are
  // held back when the drag ends.
  Seconds(125);
  EXPECT_EQ(storage->backgroundSaves, 0) << "neither the request nor the timer took the drag away";
  EXPECT_EQ(drag.cancelled, 0);
  drag.dragging = false;
  world.Step();
  EXPECT_EQ(storage->backgroundSaves, 1) << "one commit for both";
}

TEST_F(AutosaveTest, WithoutAnAutosaveRequestsAreDropped) {
  // With the controller gone nobody commits, neither for a queued request nor for an immediate
  // save, and both calls must still return normally.
  world->Destroy(controller->Object());
  world.Step();
  Saves::RequestSave("level-up");
  Saves::SaveNow("pause");
  world.Step();
  EXPECT_EQ(storage->backgroundSaves, 0);
}

TEST_F(AutosaveTest, NoticesWaitForTheHudAndAreShownOnce) {
  // Posted while no HUD exists, and a full second of frames passes before one appears. Comparing
  // the whole list afterwards proves that the notice was kept and was not pushed again in later
  // frames.
  SaveNotices::Post("Your saved game was restored from a backup");
  Seconds(1);
  auto& hud = world.Create("HUD").AddComponent<RecordingHud>();
  Seconds(1);
  EXPECT_EQ(hud.pushed, std::vector<std::string>{"Your saved game was restored from a backup"});
}

TEST_F(AutosaveTest, AFailedSaveIsToldOncePerFailure) {
  auto& hud = world.Create("HUD").AddComponent<RecordingHud>();
  // Two failures with a recovery between them. Each lasts 60 frames but is told once, so two
  // messages are expected in all; the recovery is what makes the second failure count as new.
  storage->failure = "disk I/O error";
  Seconds(1);
  storage->failure = "";
  Seconds(1);
  storage->failure = "disk I/O error";
  Seconds(1);
  ASSERT_EQ(hud.pushed.size(), 2u);
  EXPECT_NE(hud.pushed[0].find("could not be saved (disk I/O error)"), std::string::npos) << hud.pushed[0];
}

}  // namespace
}  // namespace drovanel
