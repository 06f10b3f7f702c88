/*
 * Exercises the shop's inbox: filling it in a first game, adding and taking entries, opening
 * packs, and reading back damaged stored text. The fixture puts a GameController, an inventory
 * with adjustable room and a recording pack window into a small world's services, and the shop
 * works against those. A test first writes the store, then starts the shop, because the start read
 * happens in the world's first step. From there the tests mostly compare the shop's list in memory
 * with the text in LocalStorage. LocalStorage and AppModel are shared beyond one fixture, so they
 * are reset before and after each test.
 */
#include "items/ShopController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/GameStateDto.h"
#include "core/IInventoryScreens.h"
#include "items/GameController.h"
#include "items/IPackOpener.h"
#include "items/InboxItemDto.h"
#include "items/TestItems.h"
#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Pockets with room for `room` units of anything, recording what went in.
class FakeInventory : public Component, public IPlayerInventory {
 public:
  int32_t room = 1000;
  std::vector<std::pair<std::string, int32_t>> added;
  ItemContainer* PocketContainer() const override { return nullptr; }
  ItemContainer* BagContainer() const override { return nullptr; }
  // Room is used up across calls: with room 4, asking for 10 sets placed to 4 and leaves room 0,
  // and a further call places 0 and records nothing. Callers learn the outcome only through
  // placed.
  void AddItem(std::string_view itemName, int32_t amount, int32_t& placed) override {
    placed = std::min(amount, room);
    room -= placed;
    if (placed > 0) added.emplace_back(std::string(itemName), placed);
  }
};

// A pack window that only remembers what it was asked to show.
class FakePackWindow : public Component, public IPackOpener {
 public:
  std::vector<int32_t> opened;
  // Keeps the entry's id because that is what OpenPack later takes. Returning true lets Take
  // report success although nothing has left the inbox.
  bool OpenPackWindow(const PackDto&, int32_t entryId, const std::string&, int32_t) override {
    opened.push_back(entryId);
    return true;
  }
};

class ShopControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalStorage::SetBackend(nullptr);
    AppModel::ResetForTests();
    // SmallDatabase has no item called Crate, so an inbox entry of that name can only be matched
    // through this pack list. It must be in place before a test takes such an entry.
    PackDto crate;
    crate.Name = "Crate";
    crate.commonItems = {{"Stone", 2}, {"Meat", 1}};
    crate.rareItems = {{"Axe", 1}};
    crate.rareChance = 1.5f;
    AppModel::GameState().PackConfig().packs = {crate};
    GameObject& go = world.Create("Game");
    game = &go.AddComponent<GameController>();
    game->SetItemDatabase(testing::SmallDatabase());
    world->Services().Provide<GameController>(game);
    inventory = &go.AddComponent<FakeInventory>();
    world->Services().ProvideComponent<IPlayerInventory>(inventory, *inventory);
    packWindow = &go.AddComponent<FakePackWindow>();
    world->Services().ProvideComponent<IPackOpener>(packWindow, *packWindow);
  }
  void TearDown() override {
    AppModel::ResetForTests();
    LocalStorage::SetBackend(nullptr);
  }

  // A shop started on the store as it stands; its start read runs at the first frame's end.
  ShopController& StartShop() {
    ShopController& shop = world.Create("Shop").AddComponent<ShopController>();
    world.Step();
    // EXPECT and not ASSERT: gtest's fatal assertions return from the function without a value,
    // which a function returning a reference cannot do.
    EXPECT_TRUE(shop.Inited());
    return shop;
  }

  // Call this before StartShop. The flag makes the start read use this text instead of the
  // built-in inbox, and order is the id the next new entry gets, so it should lie above the ids in
  // the text.
  static void StoreInbox(const std::string& text, int32_t order = 0) {
    LocalStorage::SetBool(ShopController::IS_INBOX_INITED, true);
    LocalStorage::SetString(ShopController::INBOX_INVENTORY, text);
    LocalStorage::SetInt(ShopController::INBOX_ITEM_ORDER, order);
  }
  // Parses the store afresh, so a change made only in memory shows up as a difference. Problems
  // found while reading are dropped here.
  static std::vector<InboxItemDto> Stored() {
    return ReadInboxText(LocalStorage::GetString(ShopController::INBOX_INVENTORY, ""), 0).items;
  }

  testing::TestWorld world;
  // Borrowed pointers to components added to the Game object; SetUp fills them in.
  GameController* game = nullptr;
  FakeInventory* inventory = nullptr;
  FakePackWindow* packWindow = nullptr;
};

TEST_F(ShopControllerTest, TheFirstGameFillsTheInboxFromTheBuiltInOneAndNumbersOnFromThere) {
  // The test content's InitialInbox holds three entries.
  std::vector<InboxItemDto> announced;
  ShopController& shop = world.Create("Shop").AddComponent<ShopController>();
  // The built-in entries are announced during the first step, so the listener has to be attached
  // before it. StartShop would return too late for that.
  shop.OnAddedToInbox.AddListener([&](const InboxItemDto& e) { announced.push_back(e); });
  world.Step();
  ASSERT_EQ(shop.InboxItems().size(), 3u);
  EXPECT_EQ(announced, shop.InboxItems());
  EXPECT_TRUE(LocalStorage::GetBool(ShopController::IS_INBOX_INITED, false));
  EXPECT_EQ(LocalStorage::GetInt(ShopController::INBOX_ITEM_ORDER, -1), 3);
  EXPECT_EQ(ShopController::GetNewItemsAmount(ShopCategory::Inbox), 3);
  EXPECT_EQ(Stored(), shop.InboxItems());
  ASSERT_TRUE(shop.AddToInbox("Stone", 5, ""));
  // The stored counter is the next id, not the last one used: it stood at 3 after the start, so
  // this entry gets 3.
  EXPECT_EQ(shop.GetLastItem()->Id, 3);
  EXPECT_EQ(ShopController::GetNewItemsAmount(ShopCategory::Inbox), 4);
}

TEST_F(ShopControllerTest, AnAddedEntryIsAnnouncedOnceAndTheWholeListStored) {
  StoreInbox(R"([{"Id":4,"itemName":"Meat","itemCount":1,"gameSku":"sku.meat"}])", 5);
  ShopController& shop = StartShop();
  int announced = 0;
  shop.OnAddedToInbox.AddListener([&](const InboxItemDto&) { ++announced; });
  ASSERT_TRUE(shop.AddToInbox("Stone", 5, ""));
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(Stored(), (std::vector<InboxItemDto>{{4, "Meat", 1, "sku.meat"}, {5, "Stone", 5, ""}}));
  // The comparison of parsed entries would still pass if keys were reordered or an empty gameSku
  // left out; the literal text pins the exact saved form.
  EXPECT_EQ(LocalStorage::GetString(ShopController::INBOX_INVENTORY),
            R"([{"Id":4,"itemName":"Meat","itemCount":1,"gameSku":"sku.meat"},)"
            R"({"Id":5,"itemName":"Stone","itemCount":5,"gameSku":""}])");
}

// What Take leaves of an entry of 10 Stone for each amount of room.
TEST_F(ShopControllerTest, TakingPlacesWhatFitsAndKeepsTheRest) {
  // The answer says whether anything was placed, not whether everything was. With room 4, 4 of the
  // 10 go in, 6 stay and the answer is true; with room 0 all 10 stay and it is false. Room 10 is
  // the exact fit.
  const struct {
    int32_t room;
    bool answer;
    int32_t left;  // 0: the entry left the inbox
  } cases[] = {{1000, true, 0}, {10, true, 0}, {4, true, 6}, {0, false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    StoreInbox(R"([{"Id":0,"itemName":"Stone","itemCount":10,"gameSku":""}])", 1);
    // The shop of the previous pass is still the registered one, so it is withdrawn before the
    // next starts.
    world->Services().Withdraw<ShopController>(ShopController::I());
    ShopController& shop = StartShop();
    inventory->room = c.room;
    std::vector<InboxItemDto> changed;
    shop.OnTakeFromInbox.AddListener([&](const InboxItemDto& e) { changed.push_back(e); });
    // Read after the start, so that only commits made by Take are counted.
    const int32_t commits = game->Commits();
    EXPECT_EQ(shop.Take(shop.InboxItems().front()), c.answer);
    // The event fires once in each case, even when nothing fits; an entry taken whole is announced
    // with a count of 0.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].ItemCount, c.left);
    EXPECT_EQ(shop.InboxItems().size(), c.left ? 1u : 0u);
    EXPECT_EQ(Stored(), shop.InboxItems());
    // What went into the pockets and what left the inbox are committed together.
    EXPECT_EQ(game->Commits(), commits + (c.answer ? 1 : 0));
  }
}

TEST_F(ShopControllerTest, TakingAnEntryThatIsGoneChangesNothing) {
  StoreInbox(R"([{"Id":0,"itemName":"Stone","itemCount":3,"gameSku":""}])", 1);
  ShopController& shop = StartShop();
  // A copy, because the first Take removes the entry and a reference into the list would dangle.
  const InboxItemDto entry = shop.InboxItems().front();
  EXPECT_TRUE(shop.Take(entry));
  EXPECT_FALSE(shop.Take(entry));
  EXPECT_EQ(inventory->added, (std::vector<std::pair<std::string, int32_t>>{{"Stone", 3}}));
}

TEST_F(ShopControllerTest, TakingAPackOpensItsWindowAndChangesNothingYet) {
  StoreInbox(R"([{"Id":7,"itemName":"Crate","itemCount":2,"gameSku":""}])", 8);
  ShopController& shop = StartShop();
  EXPECT_TRUE(shop.Take(shop.InboxItems().front()));
  EXPECT_EQ(packWindow->opened, (std::vector<int32_t>{7}));
  EXPECT_EQ(shop.InboxItems().front().ItemCount, 2);
  EXPECT_TRUE(inventory->added.empty());
}

// The used pack and its rewards are one write and one commit, and a pack entry is found by its
// id wherever it stands by then.
TEST_F(ShopControllerTest, OpeningAPackUsesItUpAndAddsTheRewardsInOneCommit) {
  StoreInbox(R"([{"Id":7,"itemName":"Crate","itemCount":2,"gameSku":""},)"
             R"({"Id":8,"itemName":"Stone","itemCount":1,"gameSku":""}])",
             9);
  ShopController& shop = StartShop();
  // An entry before the pack leaves first: an index taken when the window opened would be stale.
  ASSERT_TRUE(shop.Take(shop.InboxItems()[1]));
  // Gets id 9 from the stored counter, so the rewards below become 10 and 11.
  ASSERT_TRUE(shop.AddToInbox("Meat", 1, ""));
  const int32_t commits = game->Commits();
  ASSERT_TRUE(shop.OpenPack(7, {{"Stone", 2}, {"Axe", 1}}));
  EXPECT_EQ(game->Commits(), commits + 1);
  EXPECT_EQ(Stored(), (std::vector<InboxItemDto>{
                          {7, "Crate", 1, ""}, {9, "Meat", 1, ""}, {10, "Stone", 2, ""}, {11, "Axe", 1, ""}}));
  // Uses up the last Crate, so its entry goes. The Meat reward becomes an entry of its own beside
  // Meat 9, which leaves four entries; the refused third opening adds no reward.
  ASSERT_TRUE(shop.OpenPack(7, {{"Meat", 1}}));
  EXPECT_EQ(shop.FindEntry(7), nullptr);
  EXPECT_FALSE(shop.OpenPack(7, {{"Meat", 1}})) << "a used-up pack opens no more";
  EXPECT_EQ(Stored().size(), 4u);
  // A store reloaded now holds the same inbox.
  world->Services().Withdraw<ShopController>(&shop);
  EXPECT_EQ(StartShop().InboxItems(), Stored());
}

TEST_F(ShopControllerTest, EntriesThatAreNotEntriesAreNotAdded) {
  ShopController& shop = StartShop();
  // Nothing was stored beforehand, so the shop starts with the built-in entries and the size is
  // measured, not taken as 0.
  const size_t before = shop.InboxItems().size();
  testing::LogCapture log;
  for (const int32_t count : {0, -3, MAX_INBOX_ITEM_COUNT + 1}) EXPECT_FALSE(shop.AddToInbox("Stone", count, ""));
  EXPECT_FALSE(shop.AddToInbox("", 1, ""));
  EXPECT_FALSE(shop.AddToInbox(nullptr));
  EXPECT_EQ(shop.InboxItems().size(), before);
  // Five calls are refused but four errors are logged: one refusal is silent.
  EXPECT_EQ(log.Count(Console::Level::Error), 4u);
}

// Stored inbox texts that are damaged or hostile: what is read, and that each problem is
// reported once (the repaired list is written back, so the next start reads it quietly).
TEST_F(ShopControllerTest, ADamagedStoredInboxIsReadAsFarAsItCanBeAndReportedOnce) {
  // An unreadable whole text costs two errors, a bad entry one. A bad entry is dropped without
  // losing its neighbours, a huge count is cut to the maximum, and a missing gameSku reads as
  // empty. Of two entries with id 1 the second is renumbered to 5, the counter stored below.
  const struct {
    const char* name;
    const char* text;
    std::vector<InboxItemDto> read;
    size_t errors;
  } cases[] = {
      {"empty", "", {}, 0},
      {"not JSON", "{not json", {}, 2},
      {"not a list", R"({"Id":1})", {}, 2},
      {"unknown item kept",
       R"([{"Id":1,"itemName":"Unobtainium","itemCount":2,"gameSku":""}])",
       {{1, "Unobtainium", 2, ""}},
       1},
      {"count of 0", R"([{"Id":1,"itemName":"Stone","itemCount":0}])", {}, 1},
      {"negative count", R"([{"Id":1,"itemName":"Stone","itemCount":-5}])", {}, 1},
      {"fractional count", R"([{"Id":1,"itemName":"Stone","itemCount":2.5}])", {}, 1},
      {"count as text", R"([{"Id":1,"itemName":"Stone","itemCount":"9"}])", {}, 1},
      {"huge count",
       R"([{"Id":1,"itemName":"Stone","itemCount":99999999999999}])",
       {{1, "Stone", MAX_INBOX_ITEM_COUNT, ""}},
       1},
      {"no name", R"([{"Id":1,"itemCount":3}])", {}, 1},
      {"not an object", R"([3, {"Id":2,"itemName":"Meat","itemCount":1}])", {{2, "Meat", 1, ""}}, 1},
      {"repeated ids",
       R"([{"Id":1,"itemName":"Stone","itemCount":1},{"Id":1,"itemName":"Meat","itemCount":2}])",
       {{1, "Stone", 1, ""}, {5, "Meat", 2, ""}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh store, since the one before left its repaired list and its own
    // entries behind.
    LocalStorage::SetBackend(nullptr);
    StoreInbox(c.text, 5);
    world->Services().Withdraw<ShopController>(ShopController::I());
    testing::LogCapture log;
    ShopController& shop = StartShop();
    EXPECT_EQ(shop.InboxItems(), c.read);
    EXPECT_EQ(log.Count(Console::Level::Error), c.errors);
    // Whatever was read, the stored text that could not be read is still there to recover.
    if (std::string(c.name) == "not JSON") EXPECT_EQ(LocalStorage::GetString(ShopController::INBOX_UNREADABLE), c.text);
    // Ids handed out from now on are new ones.
    ASSERT_TRUE(shop.AddToInbox("Stone", 1, ""));
    for (const InboxItemDto& e : c.read) EXPECT_NE(shop.GetLastItem()->Id, e.Id);
    log.Clear();
    world->Services().Withdraw<ShopController>(&shop);
    ShopController& again = StartShop();
    // An unknown item stays in the list, so every start reports it again; the other problems were
    // repaired in the store by the first start.
    EXPECT_EQ(log.Count(Console::Level::Error), std::string(c.name) == "unknown item kept" ? 1u : 0u);
    // The extra one is the Stone added above, which has to survive the restart too.
    EXPECT_EQ(again.InboxItems().size(), c.read.size() + 1);
  }
}

TEST(InboxItemDtoTest, ItsTextFormNamesTheEntry) {
  EXPECT_EQ(InboxItemDto(3, "Stone", 5, "sku").ToString(), "InboxItemDto Id:3, itemName: Stone, itemCount: 5");
}

TEST(InboxItemDtoTest, TheWrittenTextReadsBackTheSame) {
  // The quote in the second name checks that writing escapes what would otherwise end the JSON
  // string early.
  const std::vector<InboxItemDto> items = {{0, "Stone", 5, ""}, {7, "Quote\"Pack", 1, "com.game.pack"}};
  const InboxReading reading = ReadInboxText(WriteInboxText(items), 0);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.items, items);
  // One above the highest id read, 7, although the counter passed in was 0.
  EXPECT_EQ(reading.nextFreeId, 8);
}

}  // namespace
}  // namespace drovanel
