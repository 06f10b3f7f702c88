/*
 * Checks that belongings survive the way from item holders to saved texts and back, and that
 * damaged texts cost as little as possible. Most tests build an inventory scene with given saved
 * texts, whose constructor already runs the first frame and so restores them, then compare
 * container contents and count logged errors. Saving happens on quitting, on pausing, on a direct
 * Save or with a requested commit. LocalStorage links one scene to the next, so the order of
 * saving, deleting keys and building scenes matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/SaveRequests.h"
#include "items/InventoryStorage.h"
#include "items/ItemDatabase.h"
#include "platform/math/Random.h"
#include "screens/InventoryUIScene.h"
#include "storage/CountingStorage.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// Several containers can share a key: the helmet is saved under the cloth key and the axe under
// the tools key, and each record names its own container.
const char* const KEYS[] = {"pocket_inventory", "bag_inventory", "cloth_inventory", "tools_inventory"};

// Takes a snapshot with an entry for each key, so two snapshots can be compared as a whole.
std::map<std::string, std::string> SavedTexts() {
  std::map<std::string, std::string> texts;
  for (const char* key : KEYS) texts[key] = LocalStorage::GetString(key);
  return texts;
}

// Changes only the current value and carries the default over. The holder must contain an item
// that has this property, since neither is checked.
void SetFloat(ItemHolder& holder, const char* property, float value) {
  const auto v = holder.CurrentItem()->GetPropertyValue(property);
  v->SetValue(ItemProperty::Type::Float, ItemProperty::Float(value, v->Float().Default()));
}

TEST(InventoryStorageTest, ASaveLoadedIntoAFreshSceneSavesTheSameTexts) {
  std::map<std::string, std::string> first;
  std::map<std::string, std::string> contents;
  {
    // This scene is gone before the next one is built, so nothing but the saved texts can carry
    // the items over.
    testing::InventoryUIScene scene;
    scene.Put("Bag Tool", 0, "Backpack");
    scene.Put("Pocket", 0, "Stone", 3);
    scene.Put("Pocket", 3, "Torch", 2);
    SetFloat(scene.Holder("Pocket", 3), "Burn Time", 12.5f);
    SetFloat(scene.Holder("Pocket", 3), "Durability", 0.1f);
    scene.Put("Pocket", 1, "Stone", 3);  // a second partial stack of the same item stays apart
    scene.Put("Bag", 2, "Log", 7);
    scene.Put("Head Equipment", 0, "Helmet");
    SetFloat(scene.Holder("Head Equipment", 0), "Durability", 1.5f);
    scene.Put("Main Tool", 0, "Axe");
    SetFloat(scene.Holder("Main Tool", 0), "Durability", 4);
    scene.Put("Pocket Tool", 0, "Knife");
    scene.world->Quit();
    // Texts and contents are copied here because the scene they come from ends with this block.
    first = SavedTexts();
    for (const char* c : {"Pocket", "Bag", "Head Equipment", "Main Tool", "Bag Tool", "Pocket Tool"})
      contents[c] = scene.Content(c);
  }
  // Records come in slot order although slot 3 was filled before slot 1. The float 0.1 has to be
  // written as 0.1, not with the digits of its binary value, and the untouched "Fuel Time" is
  // saved with the rest.
  EXPECT_EQ(
      first["pocket_inventory"],
      R"([{"itemName":"Stone","itemCount":3,"slotId":0,"parentContainer":"Pocket","propertyNames":[],"propertyValues":[]},)"
      R"({"itemName":"Stone","itemCount":3,"slotId":1,"parentContainer":"Pocket","propertyNames":[],"propertyValues":[]},)"
      R"({"itemName":"Torch","itemCount":2,"slotId":3,"parentContainer":"Pocket",)"
      R"("propertyNames":["Durability","Burn Time","Fuel Time"],"propertyValues":[0.1,12.5,20.0]}])");
  EXPECT_EQ(first["cloth_inventory"],
            R"([{"itemName":"Helmet","itemCount":1,"slotId":0,"parentContainer":"Head Equipment",)"
            R"("propertyNames":["Durability"],"propertyValues":[1.5]}])");

  // Begins only now, so that the error count covers the loading and not the first scene.
  testing::LogCapture log;
  testing::InventoryUIScene::Options options;
  options.saved.assign(first.begin(), first.end());
  testing::InventoryUIScene fresh(options);
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  for (const auto& [container, content] : contents) EXPECT_EQ(fresh.Content(container), content) << container;
  EXPECT_TRUE(RpgData::IsWearingBackPack().Get()) << "the restored backpack is worn again";
  EXPECT_FLOAT_EQ(fresh.Holder("Pocket", 3).CurrentItem()->GetPropertyValue("Burn Time")->Float().Current(), 12.5f);
  // With the keys gone, the comparison below can only see what this Save writes, not the texts
  // that were loaded.
  for (const char* key : KEYS) LocalStorage::DeleteKey(key);
  fresh.storage->Save();
  EXPECT_EQ(SavedTexts(), first);
}

// A saved pocket text that is not sound, beside sound texts for the other keys: what is sound
// loads, the rest is skipped or corrected with exactly one error for the pocket text.
struct BadTextCase {
  // Doubles as the test's name suffix, so it has to be unique and made of letters and digits.
  const char* name;
  const char* pocketText;
  // Slots are separated by bars; "-" is an empty slot, and a count of 1 is left out.
  const char* pocket;     // the pocket afterwards
  const char* error;      // a fragment of the one error, or null when the text is sound
  float durability = -1;  // the durability of the item in the first pocket slot (< 0: not looked at)
};

// Count and slot are turned into text as they are written, so a case can use 2.5 or 99999999999
// without C++ giving them a type. The item has to be a string literal. The record carries no
// property lists, which the loader accepts.
#define REC(item, count, slot) \
  R"({"itemName":")" item R"(","itemCount":)" #count R"(,"slotId":)" #slot R"(,"parentContainer":"Pocket"})"

// A value of the wrong kind costs its record: a count of 2.5, or one too big for 32 bits, drops
// the item. A whole number out of range is corrected instead, so with a stack of 5 the counts -4
// and 0 become 1 and 1000000 becomes 5. A bad slot moves the item to a free one: slot 99 puts the
// logs in the first slot and slot -7 puts the stone in the second. With two names but one value,
// the matching pair still applies, so the axe keeps durability 3.
const BadTextCase BAD_TEXTS[] = {
    {"Sound", "[" REC("Stone", 2, 1) "]", "- | Stone 2 | - | -", nullptr},
    {"EmptyArray", "[]", "- | - | - | -", nullptr},
    {"NotJson", R"([{"itemName": "Stone", )", "- | - | - | -", "can't be read (not JSON"},
    {"NotAnArray", R"({"itemName":"Stone","itemCount":2})", "- | - | - | -",
     "can't be read (expected a JSON array, got object"},
    {"Null", "null", "- | - | - | -", "expected a JSON array, got null"},
    {"ARecordThatIsNotAnObject", "[5, " REC("Stone", 2, 1) "]", "- | Stone 2 | - | -", "[0]"},
    {"ACountThatIsText",
     R"([{"itemName":"Stone","itemCount":"3","slotId":0,"parentContainer":"Pocket"}, )" REC("Log", 2, 1) "]",
     "- | Log 2 | - | -", "itemCount"},
    {"AFractionalCount", "[" REC("Stone", 2.5, 0) ", " REC("Log", 2, 1) "]", "- | Log 2 | - | -", "itemCount"},
    {"ACountBeyond32Bits", "[" REC("Stone", 99999999999, 0) "]", "- | - | - | -", "itemCount"},
    {"ANegativeCount", "[" REC("Stone", -4, 2) "]", "- | - | Stone | -", "count -4 of \"Stone\" kept within 1..5"},
    {"AZeroCount", "[" REC("Stone", 0, 2) "]", "- | - | Stone | -", "count 0"},
    {"AHugeCount", "[" REC("Stone", 1000000, 0) "]", "Stone 5 | - | - | -", "count 1000000"},
    {"AnUnknownItem", "[" REC("Ghost", 1, 0) ", " REC("Stone", 1, 1) "]", "- | Stone | - | -",
     "unknown item \"Ghost\""},
    {"AnUnknownContainer", R"([{"itemName":"Stone","itemCount":1,"slotId":0,"parentContainer":"Pockets"}])",
     "- | - | - | -", "unknown container \"Pockets\""},
    {"ASlotOutOfRange", "[" REC("Log", 3, 99) ", " REC("Stone", 1, -7) "]", "Log 3 | Stone | - | -", "slot 99"},
    {"AnItemTheContainerDoesNotTake",
     R"([{"itemName":"Stone","itemCount":1,"slotId":0,"parentContainer":"Head Equipment"}, )" REC("Log", 1, 0) "]",
     "Log | - | - | -", "does not belong in \"Head Equipment\""},
    {"PropertyListsOfDifferentLengths",
     R"([{"itemName":"Axe","itemCount":1,"slotId":0,"parentContainer":"Pocket","propertyNames":["Durability","Burn Time"],"propertyValues":[3]}])",
     "Axe | - | - | -", "2 property names but 1 values", 3},
    {"APropertyValueOfTheWrongType",
     R"([{"itemName":"Axe","itemCount":1,"slotId":0,"parentContainer":"Pocket","propertyNames":["Durability"],"propertyValues":["3"]}])",
     "- | - | - | -", "propertyValues"},
    {"NoRoomLeft",
     "[" REC("Axe", 1, 0) ", " REC("Axe", 1, 1) ", " REC("Axe", 1, 2) ", " REC("Axe", 1, 3) ", " REC("Axe", 1, 0) "]",
     "Axe | Axe | Axe | Axe", "no room in \"Pocket\""},
};
#undef REC

class BadSavedTextTest : public ::testing::TestWithParam<BadTextCase> {};

// The bag and tool texts are sound in every case, so a fault in the pocket text must neither stop
// them from loading nor add errors of its own.
TEST_P(BadSavedTextTest, LoadsWhatIsSoundAndReportsTheRestOnce) {
  const BadTextCase& c = GetParam();
  testing::InventoryUIScene::Options options;
  options.saved = {
      {"pocket_inventory", c.pocketText},
      {"bag_inventory", R"([{"itemName":"Log","itemCount":4,"slotId":1,"parentContainer":"Bag"}])"},
      {"tools_inventory",
       R"([{"itemName":"Axe","itemCount":1,"slotId":0,"parentContainer":"Main Tool","propertyNames":["Durability"],"propertyValues":[6]}])"},
  };
  // Created before the scene, whose constructor already loads the texts.
  testing::LogCapture log;
  testing::InventoryUIScene scene(options);
  EXPECT_EQ(scene.Content("Pocket"), c.pocket);
  EXPECT_EQ(scene.Content("Bag"), "- | Log 4 | -") << "the other texts still load";
  // Stops the test on failure, because the next check reads the item in this holder.
  ASSERT_EQ(scene.Content("Main Tool"), "Axe");
  EXPECT_FLOAT_EQ(scene.Holder("Main Tool", 0).CurrentItem()->GetPropertyValue("Durability")->Float().Current(), 6);
  // Errors are counted for each saved text, not for each record: the case with slots 99 and -7 has
  // two bad records and still reports once.
  EXPECT_EQ(log.Count(Console::Level::Error), c.error ? 1u : 0u);
  if (c.error) {
    EXPECT_EQ(log.CountContaining("[InventoryStorage]: The saved inventory \"pocket_inventory\""), 1u);
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.error));
  }
  // The negative default skips this check. A case that sets a durability must leave an item in the
  // first pocket slot, which is read here unchecked.
  if (c.durability >= 0)
    EXPECT_FLOAT_EQ(scene.Holder("Pocket", 0).CurrentItem()->GetPropertyValue("Durability")->Float().Current(),
                    c.durability);
}

INSTANTIATE_TEST_SUITE_P(InventoryStorage, BadSavedTextTest, ::testing::ValuesIn(BAD_TEXTS),
                         [](const ::testing::TestParamInfo<BadTextCase>& info) { return info.param.name; });

TEST(InventoryStorageTest, TheMainToolIsPutInHandAtTheEndOfTheSecondFrame) {
  testing::InventoryUIScene::Options options;
  options.saved = {
      {"tools_inventory", R"([{"itemName":"Axe","itemCount":1,"slotId":0,"parentContainer":"Main Tool"}])"}};
  testing::InventoryUIScene scene(options);  // the first frame has run: the texts are restored
  ASSERT_EQ(scene.Content("Main Tool"), "Axe");
  std::vector<std::pair<std::string, int64_t>> equipped;
  // Set after the first frame, so it records only what is equipped from then on, each time with
  // its frame. The item can be null, which is noted as "nothing".
  scene.player->ChangeEquippedItem.SetTryer([&](const std::shared_ptr<SavableItem>& item, const bool&) {
    equipped.emplace_back(item ? item->Name() : "nothing", scene.world->GetClock().FrameCount());
    return true;
  });
  const int64_t firstFrame = scene.world->GetClock().FrameCount();
  // Runs two frames more than the equipping needs, so a repeated request would show up in the
  // count.
  scene.world.Step(3);
  ASSERT_EQ(equipped.size(), 1u);
  EXPECT_EQ(equipped[0].first, "Axe");
  EXPECT_EQ(equipped[0].second, firstFrame + 1);
  // Putting the tool in hand leaves it in its holder.
  EXPECT_EQ(scene.Holder("Main Tool", 0).CurrentItem()->Name(), "Axe");
}

TEST(InventoryStorageTest, PausingOrQuittingSavesResumingDoesNot) {
  testing::InventoryUIScene scene;
  scene.Put("Pocket", 2, "Log", 3);
  scene.world->SetPaused(false);
  // The key was not there before, so its absence proves that resuming wrote nothing.
  EXPECT_FALSE(LocalStorage::HasKey("pocket_inventory"));
  scene.world->SetPaused(true);
  EXPECT_NE(LocalStorage::GetString("pocket_inventory").find("\"Log\""), std::string::npos);
  // Added after the save on pausing, so only quitting can have written it.
  scene.Put("Bag", 0, "Stone", 1);
  scene.world->Quit();
  EXPECT_NE(LocalStorage::GetString("bag_inventory").find("\"Stone\""), std::string::npos);
}

TEST(InventoryStorageTest, NothingIsOverwrittenBeforeLoadingOrWithoutTheScreens) {
  // A bare world without the inventory screens, so the storage finds no containers to load into or
  // save from.
  testing::TestWorld world;
  // The record leaves out slot and container, so a rewritten text would hardly match it and the
  // comparisons below would notice.
  LocalStorage::SetString("pocket_inventory", R"([{"itemName":"Log","itemCount":1}])");
  auto& storage = world.Create("Storage").AddComponent<InventoryStorage>();
  storage.Save();  // before its first frame: the saved texts are not loaded yet
  EXPECT_EQ(LocalStorage::GetString("pocket_inventory"), R"([{"itemName":"Log","itemCount":1}])");
  testing::LogCapture log;
  world.Step();
  // The storage counts as loaded even though the containers are missing, so the second Save is
  // held back by their absence and not by the loading.
  EXPECT_TRUE(storage.Loaded());
  storage.Save();
  EXPECT_EQ(LocalStorage::GetString("pocket_inventory"), R"([{"itemName":"Log","itemCount":1}])");
  // Saving without the screens must not create keys for empty containers either.
  EXPECT_FALSE(LocalStorage::HasKey("tools_inventory"));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "what they keep was not saved"));
}

// Every container of the screens, in the order the contents are compared.
const char* const CONTAINERS[] = {"Pocket",         "Bag",           "Main Tool",       "Second Tool",
                                  "Bag Tool",       "Pocket Tool",   "Head Equipment",  "Torso Equipment",
                                  "Legs Equipment", "Feet Equipment"};

// What every holder of the screens holds, as the records the game saves.
std::map<std::string, std::vector<ItemDto>> Belongings(const testing::InventoryUIScene& scene) {
  // Compares whole records, so worn-down property values count too, which the content texts do not
  // show.
  std::map<std::string, std::vector<ItemDto>> belongings;
  for (const char* container : CONTAINERS)
    belongings[container] = InventoryStorage::GetItemDtos(scene.Container(container)->ItemHolders());
  return belongings;
}

// Fills the screens at random: each holder stays empty or takes an item its slot takes, with a
// count up to a stack and worn-down property values.
void FillAtRandom(testing::InventoryUIScene& scene, Random& rng) {
  // The same seed gives the same belongings, because the items, containers and holders are gone
  // through in a fixed order and each choice comes from rng.
  std::vector<const ItemData*> items;
  for (const std::string& name : scene.db->GetAllItemNames()) items.push_back(scene.db->FindItemByName(name));
  for (const char* name : CONTAINERS) {
    const ItemContainer* container = scene.Container(name);
    for (const auto& holder : container->ItemHolders()) {
      if (rng.Below(3) == 0) continue;
      std::vector<const ItemData*> fitting;
      // Uses the slot's own rule with a single trial item, so a tool or equipment holder is
      // offered only what it would accept.
      for (const ItemData* item : items)
        if (Slot::Allows(SavableItem(*item, 1), container->RequiredCategories(), container->RequiredProperties()))
          fitting.push_back(item);
      // Without a fitting item there is nothing to draw from, and the index below would be
      // invalid.
      if (fitting.empty()) continue;
      const ItemData& item = *fitting[rng.Below(static_cast<uint32_t>(fitting.size()))];
      // A stack size of 5 gives counts from 1 to 5. The maximum keeps the range at 1 or more for
      // items whose stack size is lower.
      holder->TryAddItem(item, 1 + static_cast<int32_t>(rng.Below(static_cast<uint32_t>(std::max(1, item.StackSize())))));
      for (const auto& value : holder->CurrentItem()->CurrentPropertyValues()) {
        // Only float properties wear down here; the others keep the value the item came with.
        if (value->Type() != ItemProperty::Type::Float) continue;
        const float full = value->Float().Default();
        // The current value becomes a random fraction of the default, which itself stays as it
        // was.
        value->SetValue(ItemProperty::Type::Float, ItemProperty::Float(full * rng.Unit(), full));
      }
    }
  }
}

// Belongings the game made and saved itself always load back exactly, with nothing reported.
TEST(InventoryStorageTest, RandomBelongingsLoadBackExactlyAsTheyWereSaved) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Names the seed in a failure, so the same belongings can be produced again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<ItemDto>> saved;
    {
      testing::InventoryUIScene scene;
      Random rng(seed);
      FillAtRandom(scene, rng);
      // Quitting writes the texts, and the records are then read from the same scene, so both
      // describe the same state.
      scene.world->Quit();
      texts = SavedTexts();
      saved = Belongings(scene);
    }
    // Guards against a test that passes on empty screens; it fails only when pocket, bag and main
    // tool are all empty.
    ASSERT_FALSE(saved["Pocket"].empty() && saved["Bag"].empty() && saved["Main Tool"].empty())
        << "the seed filled nothing to load back";
    testing::LogCapture log;
    testing::InventoryUIScene::Options options;
    options.saved.assign(texts.begin(), texts.end());
    testing::InventoryUIScene fresh(options);
    EXPECT_EQ(log.Count(Console::Level::Error), 0u);
    EXPECT_EQ(Belongings(fresh), saved);
    fresh.storage->Save();
    // Saving the loaded items has to give the same texts again, so values do not drift from one
    // save to the next.
    EXPECT_EQ(SavedTexts(), texts);
  }
}

// A lasting change commits: the belongings go into the store before its changes are handed to
// the writer, so the commit carries them.
TEST(InventoryStorageTest, ALastingChangeCommitsTheBelongingsWithIt) {
  auto backend = std::make_unique<testing::CountingStorage>();
  // LocalStorage takes over the backend below, so this plain pointer is kept to look at the
  // recorded writes afterwards.
  testing::CountingStorage* storage = backend.get();
  testing::InventoryUIScene scene;
  // Exchanged after the scene is built, so the list of writes starts without those of the scene's
  // setup.
  LocalStorage::SetBackend(std::move(backend));
  scene.Put("Pocket", 1, "Log", 4);
  // Only asks for a save; the commit follows during the next frame.
  Saves::RequestSave("craft");
  scene.world.Step();
  const auto& writes = storage->writes;
  const auto pocket = std::find(writes.begin(), writes.end(), std::string("pocket_inventory"));
  const auto handed = std::find(writes.begin(), writes.end(), testing::CountingStorage::BACKGROUND_SAVE);
  ASSERT_NE(handed, writes.end()) << "no commit";
  // Both are positions in the same list of writes. If the pocket was never written, its position
  // is the end of the list, which is not before the commit, so the check fails then too.
  EXPECT_LT(pocket, handed);
  // Looks into the store behind the counter, so the logs have to be in the text itself and not
  // just in the order of writes.
  EXPECT_NE(storage->Inner().GetString("pocket_inventory", "").find("\"Log\""), std::string::npos);
}

}  // namespace
}  // namespace drovanel
