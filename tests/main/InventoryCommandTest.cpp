// "drovanel give" and "drovanel inventory" on a data folder of their own, run as the player runs
// them: the items reach the saved inventory the way the game hands them out, and the game reads
// them back.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "main/GameProcess.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/InstanceLock.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

// Googletest builds a new fixture for each test, so every test starts on its own data folder.
// Within a test, one command sees the work of another only through what was saved in that folder.
class InventoryCommandTest : public ::testing::Test {
 protected:
  // The arguments follow the quoted path as they are, so "Stone 3" arrives as an item and a count;
  // a caller that needs quoting adds it.
  RunResult Give(const std::string& args) { return Drovanel("give --data-dir '" + data.Path() + "' " + args); }
  RunResult Inventory() { return Drovanel("inventory --data-dir '" + data.Path() + "'"); }
  RunResult Prefs(const std::string& args) { return Drovanel("prefs --data-dir '" + data.Path() + "' " + args); }
  // Returns void because the ASSERT_ macros leave the function with a plain return.
  void WearBackpack() { ASSERT_EQ(Prefs("set ostrik_isWearingBag bool true").exitCode, 0); }
  // Builds one whole row of the listing, tabs and newline included, so that a row cannot match on
  // part of a number: a durability of 12 does not pass for 120. The default "-" is what the
  // listing shows for items without durability, such as Stone.
  static std::string Line(const std::string& container, int slot, const std::string& item, int count,
                          const std::string& durability = "-") {
    return container + "\t" + std::to_string(slot) + "\t" + item + "\t" + std::to_string(count) + "\t" + durability +
           "\n";
  }

  testing::TempDir data;
};

TEST_F(InventoryCommandTest, GivenItemsAreListedWithTheirDefaultDurability) {
  const RunResult hatchet = Give("StoneHatchet");
  EXPECT_EQ(hatchet.exitCode, 0) << hatchet.output;
  EXPECT_TRUE(hatchet.Has("Gave 1 StoneHatchet")) << hatchet.output;
  EXPECT_EQ(Give("Stone 3").exitCode, 0);
  const RunResult list = Inventory();
  EXPECT_EQ(list.exitCode, 0) << list.output;
  EXPECT_TRUE(list.Has(Line("Pocket", 0, "StoneHatchet", 1, "120"))) << list.output;
  EXPECT_TRUE(list.Has(Line("Pocket", 1, "Stone", 3))) << list.output;
}

TEST_F(InventoryCommandTest, MoreOfAnItemTopsUpItsStack) {
  ASSERT_EQ(Give("Stone 3").exitCode, 0);
  ASSERT_EQ(Give("Berry").exitCode, 0);
  // The Berry in slot 1 lies between the two gifts of Stone, so the second must find the stack in
  // slot 0: 3 + 4 = 7.
  ASSERT_EQ(Give("Stone 4").exitCode, 0);
  const RunResult list = Inventory();
  EXPECT_TRUE(list.Has(Line("Pocket", 0, "Stone", 7))) << list.output;
  EXPECT_TRUE(list.Has(Line("Pocket", 1, "Berry", 1))) << list.output;
  // A row for slot 2 would mean that the 4 stones had started a stack of their own.
  EXPECT_FALSE(list.Has("Pocket\t2\t")) << list.output;
}

TEST_F(InventoryCommandTest, WhatThePocketCannotTakeGoesIntoTheBagWhileABackpackIsWorn) {
  // Hatchets do not stack: twenty fill the twenty pocket slots.
  ASSERT_EQ(Give("StoneHatchet 20").exitCode, 0);
  const RunResult noBackpack = Give("StoneHatchet 2");
  EXPECT_EQ(noBackpack.exitCode, 1) << noBackpack.output;
  EXPECT_TRUE(noBackpack.Has("the bag takes items only while a backpack is worn")) << noBackpack.output;
  EXPECT_FALSE(Inventory().Has("Bag\t"));

  // The flag is saved between two identical gives, so it alone accounts for their different
  // results.
  WearBackpack();
  const RunResult withBackpack = Give("StoneHatchet 2");
  EXPECT_EQ(withBackpack.exitCode, 0) << withBackpack.output;
  const RunResult list = Inventory();
  // Slots count from 0 in each container: 19 is the pocket's last, and the overflow starts again
  // at 0 in the bag.
  EXPECT_TRUE(list.Has(Line("Pocket", 19, "StoneHatchet", 1, "120"))) << list.output;
  EXPECT_TRUE(list.Has(Line("Bag", 0, "StoneHatchet", 1, "120"))) << list.output;
  EXPECT_TRUE(list.Has(Line("Bag", 1, "StoneHatchet", 1, "120"))) << list.output;
}

TEST_F(InventoryCommandTest, AFullInventoryTakesWhatFitsAndSaysWhatDidNot) {
  WearBackpack();
  // 20 go into the pocket and 20 into the bag, which leaves 5 of the 45. Exit code 3 marks a
  // partial gift, 1 one that gave nothing.
  const RunResult give = Give("StoneHatchet 45");
  EXPECT_EQ(give.exitCode, 3) << give.output;
  EXPECT_TRUE(give.Has("Gave 40 StoneHatchet; 5 did not fit (the pocket and the bag are full)")) << give.output;
  const RunResult list = Inventory();
  EXPECT_TRUE(list.Has(Line("Bag", 19, "StoneHatchet", 1, "120"))) << list.output;
  // With no Stone stack to top up, even a single one needs an empty slot.
  const RunResult more = Give("Stone");
  EXPECT_EQ(more.exitCode, 1) << more.output;
  EXPECT_TRUE(more.Has("Nothing was given: no room for Stone")) << more.output;
  EXPECT_EQ(Inventory().output, list.output);
}

TEST_F(InventoryCommandTest, AnUnknownNameIsRefusedWithCloseNames) {
  // Only the case differs: item names must match exactly, while the suggestion looks past case.
  const RunResult give = Give("stonehatchet");
  EXPECT_EQ(give.exitCode, 1);
  EXPECT_TRUE(give.Has("There is no item \"stonehatchet\"; did you mean StoneHatchet")) << give.output;
  EXPECT_TRUE(Give("Hatchet").Has("did you mean StoneHatchet, IronHatchet?"));
  EXPECT_FALSE(std::filesystem::exists(data.File("prefs.db"))) << "a refused give wrote a store";
}

TEST_F(InventoryCommandTest, ACountThatIsNotAWholeNumberAboveZeroIsRefused) {
  ASSERT_EQ(Give("Stone 2").exitCode, 0);
  // The last value is a whole number above 0 but does not fit in 32 bits, so it is refused like
  // the others.
  for (const char* count : {"0", "abc", "2.5", "3x", "99999999999"}) {
    const RunResult give = Give(std::string("Stone '") + count + "'");
    EXPECT_EQ(give.exitCode, 2) << count << ": " << give.output;
    EXPECT_TRUE(give.Has(std::string("COUNT must be a whole number above 0, not \"") + count + "\"")) << give.output;
  }
  // Still the 2 from before the loop; had "3x" been read as 3, the stack would be 5.
  EXPECT_TRUE(Inventory().Has(Line("Pocket", 0, "Stone", 2)));
}

TEST_F(InventoryCommandTest, NothingIsGivenWhileTheGameHoldsTheFolder) {
  ASSERT_EQ(Give("Stone").exitCode, 0);
  std::string why;
  // The test itself holds the folder's lock in place of a running game, until the reset below.
  auto lock = InstanceLock::Acquire(data.Path(), &why);
  ASSERT_NE(lock, nullptr) << why;
  const RunResult give = Give("Stone 5");
  EXPECT_EQ(give.exitCode, 1);
  EXPECT_TRUE(give.Has("Nothing was given: another game is running on the data folder")) << give.output;
  EXPECT_TRUE(give.Has("Quit the game first")) << give.output;
  lock.reset();
  EXPECT_TRUE(Inventory().Has(Line("Pocket", 0, "Stone", 1)));
}

// A saved pocket the game can't restore whole would lose its unreadable records if written back.
TEST_F(InventoryCommandTest, ASavedPocketThatIsNotSoundIsLeftAsItIs) {
  const std::string saved = R"([{"itemName":"Ghost","itemCount":1,"slotId":0,"parentContainer":"Pocket"}])";
  {
    // The inner scope closes this store before the command opens the same file.
    auto store = KeyValueStore::Open(data.File("prefs.db"));
    store->Set("pocket_inventory", saved);
    ASSERT_TRUE(store->Save()) << store->LastSaveError();
  }
  const RunResult give = Give("Stone");
  EXPECT_EQ(give.exitCode, 1);
  EXPECT_TRUE(give.Has("unknown item \"Ghost\"")) << give.output;
  EXPECT_EQ(Prefs("get pocket_inventory").output, saved + "\n");
}

// The game restores the given items when its scene starts and writes them back when it quits.
TEST_F(InventoryCommandTest, TheGameKeepsWhatWasGiven) {
  ASSERT_EQ(Prefs("set ostrik_show_intro bool false").exitCode, 0);
  ASSERT_EQ(Give("Berry 7").exitCode, 0);
  testing::GameProcess game("--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" +
                            data.Path() + "' --config-server http://127.0.0.1:9 --seconds 600");
  // Interrupting the game before this line could end it without the start items, which the last
  // check needs.
  ASSERT_TRUE(game.WaitFor("[StartConfigController]: Init first time items")) << game.Output();
  game.Signal(SIGINT);
  // The game saves as it quits, so the listing must wait for its exit; code 0 shows that the
  // signal led to an orderly quit.
  ASSERT_EQ(game.Wait(), 0) << game.Output();
  const RunResult list = Inventory();
  EXPECT_TRUE(list.Has(Line("Pocket", 0, "Berry", 7))) << list.output;
  EXPECT_TRUE(list.Has("\tStoneHatchet\t")) << "the start items were not handed out beside them: " << list.output;
}

TEST_F(InventoryCommandTest, InventoryOfAFolderWithoutAStoreSaysSoAndCreatesNothing) {
  // A path inside the temporary folder that is never created, since the fixture's own folder
  // already exists.
  const std::string folder = data.File("nothing-here");
  const RunResult list = Drovanel("inventory --data-dir '" + folder + "'");
  EXPECT_EQ(list.exitCode, 1);
  EXPECT_TRUE(list.Has("nothing has been saved there")) << list.output;
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace drovanel
