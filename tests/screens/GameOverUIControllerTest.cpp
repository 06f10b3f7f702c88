/*
 * Takes the player through death and back and checks the game-over screen's texts, cursor
 * handling, price and buttons. A test stores a balance if it needs one, calls Build, then Kill,
 * and chooses a way back with OnRespawnAction or a button. True is the free return to the start,
 * which loses the carried stones; false is the paid respawn on the spot, which keeps them. A saved
 * balance has to be in LocalStorage before Build, while later changes go through RpgData.
 */
#include <gtest/gtest.h>

#include "screens/GameOverScene.h"
#include "platform/input/InputSystem.h"
#include "screens/GameOverUIController.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// The default configuration prices a respawn on the spot at 25 coins.
class GameOverUIControllerTest : public testing::GameOverScene {};

TEST_F(GameOverUIControllerTest, OpensOnDeathShowingThePrice) {
  Build();
  EXPECT_EQ(price->Text(), "25");
  EXPECT_FALSE(gameOver->IsOpen());
  Kill();
  EXPECT_TRUE(gameOver->IsOpen());
}

TEST_F(GameOverUIControllerTest, ShowsItsTextsInWords) {
  Build();
  const struct {
    const Label* label;
    const char* text;
  } cases[] = {{title, "You died"}, {atStartLabel, "Respawn at the start"}, {hereLabel, "Respawn here"}};
  for (const auto& c : cases) EXPECT_EQ(c.label->Text(), c.text);
  // The texts are checked again after the death, since opening the screen must not turn them back
  // into keys.
  Kill();
  for (const auto& c : cases) EXPECT_EQ(c.label->Text(), c.text);
}

TEST_F(GameOverUIControllerTest, FreesTheCursorForItsButtonsAndLocksItAgainAtTheRespawn) {
  Build();
  InputSystem& input = InputSystem::Of(world.GetWorld());
  input.SetCursorLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
  Kill();
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.CursorVisible());
  // Locked again by something else while the screen is open (the inventory closing at the death).
  input.SetCursorLockState(CursorLockMode::Locked);
  // A single frame has to be enough for the open screen to take the cursor back.
  world.Step();
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.CursorVisible());
  gameOver->OnRespawnAction(true);
  EXPECT_FALSE(gameOver->IsOpen());
  EXPECT_EQ(input.CursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input.CursorVisible());
}

TEST_F(GameOverUIControllerTest, APaidRespawnWithExactlyThePriceLeavesNoCoinsAndKeepsEverything) {
  LocalStorage::SetInt("ostrik_player_coins", 25);
  Build();
  FillCollections(2);
  Kill();
  gameOver->OnRespawnAction(false);
  EXPECT_EQ(RpgData::Coins().Get(), 0);
  EXPECT_FALSE(death->IsDead());
  EXPECT_FALSE(gameOver->IsOpen());
  EXPECT_EQ(StonesLeft(), 20);
  // This is the spot of the death; the free way back leads to (10, 2, -4) instead.
  EXPECT_EQ(player->GetTransform().Position(), Vector3(1, 0, 1));
}

// Too few coins: no free respawn. The shop is asked for, the player stays dead, and the
// screen's buttons still work.
TEST_F(GameOverUIControllerTest, TooFewCoinsAsksForTheShopAndKeepsTheScreenUsable) {
  LocalStorage::SetInt("ostrik_player_coins", 24);
  Build();
  FillCollections(2);
  Kill();
  gameOver->OnRespawnAction(false);
  EXPECT_TRUE(death->IsDead());
  EXPECT_TRUE(gameOver->IsOpen());
  EXPECT_EQ(RpgData::Coins().Get(), 24);
  EXPECT_EQ(gameOver->ShopRequests(), (std::vector<ShopCategory>{ShopCategory::Money}));
  // A refused payment must not leave the respawn marked as running, or the second attempt below
  // would be ignored.
  EXPECT_FALSE(gameOver->IsRespawning());

  RpgData::Coins().Set(40);  // bought in the shop
  gameOver->OnRespawnAction(false);
  EXPECT_FALSE(death->IsDead());
  // 40 coins minus the price of 25.
  EXPECT_EQ(RpgData::Coins().Get(), 15);
  EXPECT_EQ(StonesLeft(), 20);
}

TEST_F(GameOverUIControllerTest, TooFewCoinsStillLeaveTheFreeWayBack) {
  Build();
  FillCollections(2);
  Kill();
  gameOver->OnRespawnAction(false);
  ASSERT_TRUE(death->IsDead());
  gameOver->OnRespawnAction(true);
  EXPECT_FALSE(death->IsDead());
  EXPECT_FALSE(gameOver->IsOpen());
  EXPECT_EQ(StonesLeft(), 0) << "the free way back loses what was carried";
  EXPECT_EQ(player->GetTransform().Position(), Vector3(10, 2, -4));
}

TEST_F(GameOverUIControllerTest, TheButtonsCountOnceUntilTheScreenOpensAgain) {
  LocalStorage::SetInt("ostrik_player_coins", 100);
  Build();
  int respawns = 0;
  // Counts the respawns that really happen, not the button presses.
  player->Respawn.AddListener([&](bool) { ++respawns; });
  Kill();
  gameOver->OnRespawnAction(false);
  gameOver->OnRespawnAction(false);
  gameOver->OnRespawnAction(true);
  // Only the first of the three choices counts, so 25 of the 100 coins are paid once and the free
  // choice after it does nothing.
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(RpgData::Coins().Get(), 75);
  // A new death opens the screen again and makes its buttons count once more.
  Kill();
  gameOver->OnRespawnAction(true);
  EXPECT_EQ(respawns, 2);
}

TEST_F(GameOverUIControllerTest, TheScreensButtonsChooseTheWayBack) {
  LocalStorage::SetInt("ostrik_player_coins", 30);
  Build();
  FillCollections(1);
  Kill();
  hereButton->OnClick().Invoke();
  EXPECT_EQ(RpgData::Coins().Get(), 5);
  EXPECT_EQ(StonesLeft(), 10);
  Kill();
  atStartButton->OnClick().Invoke();
  // The 5 coins left after paying 25 of 30 stay untouched, because this button is the free way
  // back.
  EXPECT_EQ(RpgData::Coins().Get(), 5);
  EXPECT_EQ(StonesLeft(), 0);
}

TEST_F(GameOverUIControllerTest, ANegativeBalanceCountsAsNoCoins) {
  // Has to exist before Build, where the negative balance is read and reported.
  testing::LogCapture log;
  LocalStorage::SetInt("ostrik_player_coins", -40);
  Build();
  EXPECT_EQ(RpgData::Coins().Get(), 0);
  EXPECT_EQ(log.CountContaining("ostrik_player_coins = -40 is negative"), 1u);
  Kill();
  gameOver->OnRespawnAction(false);
  EXPECT_TRUE(death->IsDead());
  EXPECT_EQ(RpgData::Coins().Get(), 0);
}

}  // namespace
}  // namespace drovanel
