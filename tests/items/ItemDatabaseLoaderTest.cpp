/*
 * Feeds JSON to ItemDatabaseLoader and checks both what survives and which errors are returned or
 * logged. A table of single mistakes comes first, then individual cases for whole documents and
 * for resources found through the content path, and last the game's own content. The resource
 * tests change the process-wide content path and must put it back. The ShippedContent tests share
 * one parsed result, so they must only read it.
 */
#include "items/ItemDatabaseLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "config/GameStateDto.h"
#include "config/GameStateJson.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// One sound item beside the item under test, so that every case also shows the rest loading.
std::string Document(const std::string& itemUnderTest) {
  // The item is pasted between two fixed commas, so it must be exactly one JSON value. It always
  // lands at index 1, which is why the nameless value 42 is reported as "#1 of category Things".
  return R"({"categories": [{"name": "Things", "items": [
    {"name": "Stone", "stackSize": 10},
    )" + itemUnderTest + R"(,
    {"name": "Stick", "properties": [{"name": "Fuel Time", "type": "Float", "value": 5}]}]}]})";
}

struct BadInput;
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os);
struct BadInput {
  // Also the source of the test's name, so it must stay unique after every character other than a
  // letter or digit has become an underscore.
  const char* what;
  std::string item;      // JSON of the item under test
  std::string expected;  // the one error (its start names file, item and key)
  // What remains of the item under test: whether it is kept, and with how many properties.
  bool kept = true;
  // Compared only when an item called "Tested" is found, so rows with kept set to false can leave
  // it at 0.
  size_t properties = 0;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class LoaderBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(LoaderBadInput, ReportsOneErrorNamingFileItemAndKeyAndLoadsTheRest) {
  const BadInput& c = GetParam();
  // Has to exist before the load, because the errors are logged while the loader runs.
  testing::LogCapture log;
  const auto result = ItemDatabaseLoader::LoadFromText(Document(c.item), "items/Bad.json");
  // Stops here on a wrong count, since Errors[0] is read next. If the list is neither empty nor of
  // size 1 it has at least two entries, so Errors[1] exists and shows the first surplus error.
  ASSERT_EQ(result.Errors.size(), 1u) << (result.Errors.empty() ? "no error" : result.Errors[1]);
  // rfind with position 0 can match only at the start, so this is a prefix test; the loader may
  // append what it did, such as "; the property is left out".
  EXPECT_EQ(result.Errors[0].rfind(c.expected, 0), 0u) << result.Errors[0];
  EXPECT_TRUE(log.Contains(Console::Level::Error, c.expected));

  const ItemDatabase& db = *result.Database;
  ASSERT_NE(db.FindItemByName("Stone"), nullptr);
  ASSERT_NE(db.FindItemByName("Stick"), nullptr);
  EXPECT_EQ(db.FindItemByName("Stick")->PropertyValues().size(), 1u);
  const ItemData* tested = db.FindItemByName("Tested");
  // In the rows with kept set to false no item called "Tested" can exist: one reuses the name
  // Stone and the other is a bare number.
  EXPECT_EQ(tested != nullptr, c.kept);
  if (tested) EXPECT_EQ(tested->PropertyValues().size(), c.properties);
  // Ids stay contiguous whatever was left out.
  for (int32_t id = 0; id < db.GetItemCount(); ++id) EXPECT_EQ(db.FindItemById(id)->Id(), id);
}

// The file name has to match the one passed to LoadFromText in the test above, or every row fails
// on its prefix.
const std::string F = "items/Bad.json: item ";

// Each row may cause one error only. In the "weight" row, "stacksize" is therefore no second
// mistake, as keys match in any case. In the wrong-kind row Durability is dropped and Defense
// stays, which leaves 1 property. Expected texts containing a closing parenthesis followed by a
// quote, as in (Durability)", need the R"~( )~" form, because that pair would end a plain raw
// string.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderBadInput,
    ::testing::Values(
        BadInput{"duplicate name", R"({"name": "Stone", "stackSize": 3})",
                 F + R"("Stone", key "name": duplicate item name)", false},
        BadInput{"recipe names an unknown item",
                 R"({"name": "Tested", "isCraftable": true, "recipe": {"requiredItems": [{"name": "Stoone", "amount": 2}]}})",
                 F + R"("Tested", key "recipe.requiredItems[0].name": unknown item "Stoone")", true},
        BadInput{"property of the wrong kind for its name",
                 R"({"name": "Tested", "properties": [{"name": "Durability", "type": "Int", "value": 3},
                    {"name": "Defense", "type": "Int", "value": 2}]})",
                 F + R"~("Tested", key "properties[0] (Durability)": expected a Float property, got Int)~", true, 1},
        BadInput{"value of the wrong JSON type",
                 R"({"name": "Tested", "properties": [{"name": "Durability", "type": "Float", "value": "full"}]})",
                 F + R"("Tested", key "properties[0] (Durability).value": expected number, got string)", true, 0},
        BadInput{"integer written as a fraction",
                 R"({"name": "Tested", "stackSize": 2.5})", F + R"("Tested", key "stackSize": expected integer)", true},
        BadInput{"unknown key on an item", R"({"name": "Tested", "stacksize": 4, "weight": 3})",
                 F + R"("Tested", key "weight": unknown key)", true},
        BadInput{"unknown key for the property's kind",
                 R"({"name": "Tested", "properties": [{"name": "Hunger Change", "type": "RandomInt", "min": 1, "max": 3, "value": 2}]})",
                 F + R"("Tested", key "properties[0] (Hunger Change).value": unknown key for a RandomInt property)", true, 0},
        BadInput{"unknown property kind",
                 R"({"name": "Tested", "properties": [{"name": "Colour", "type": "Vector", "value": 1}]})",
                 F + R"("Tested", key "properties[0] (Colour).type": expected one of)", true, 0},
        BadInput{"stack size below one", R"({"name": "Tested", "stackSize": 0})",
                 F + R"("Tested", key "stackSize": expected at least 1, got 0)", true},
        BadInput{"consume result names an unknown item",
                 R"({"name": "Tested", "properties": [{"name": "ConsumeResult", "type": "String", "value": "Nothing"}]})",
                 F + R"~("Tested", key "properties[0] (ConsumeResult)": unknown item "Nothing")~", true, 0},
        BadInput{"description beyond the properties",
                 R"({"name": "Tested", "descriptions": ["{0} and {1}"], "properties": [{"name": "Defense", "type": "Int", "value": 2}]})",
                 F + R"("Tested", key "descriptions[0]": refers to property {1} but the item has 1)", true, 1},
        BadInput{"craftable without a recipe", R"({"name": "Tested", "isCraftable": true})",
                 F + R"("Tested", key "recipe": a craftable item needs a recipe)", true},
        BadInput{"item that is not an object", R"(42)", F + R"("#1 of category Things": expected object, got integer)",
                 false}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
      // GoogleTest accepts only letters, digits and underscores here: "stack size below one"
      // becomes "stack_size_below_one".
      std::string name = info.param.what;
      // isalnum is undefined for negative values, which a plain char can hold, hence the cast to
      // unsigned char.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Stone alone would be a valid ingredient, yet one unknown name discards the whole recipe. The
// craftable flag falls with it, and this brings no second error about a missing recipe.
TEST(ItemDatabaseLoader, ARecipeWithABadEntryIsLeftOutAndTheItemIsNoLongerCraftable) {
  const auto result = ItemDatabaseLoader::LoadFromText(
      Document(R"({"name": "Tested", "isCraftable": true,
                  "recipe": {"requiredItems": [{"name": "Stone", "amount": 1}, {"name": "Ghost", "amount": 1}]}})"),
      "x.json");
  ASSERT_EQ(result.Errors.size(), 1u);
  EXPECT_EQ(result.Errors[0],
            R"(x.json: item "Tested", key "recipe.requiredItems[1].name": unknown item "Ghost"; the recipe is left out)");
  const ItemData* tested = result.Database->FindItemByName("Tested");
  ASSERT_NE(tested, nullptr);
  EXPECT_EQ(tested->Recipe(), nullptr);
  EXPECT_FALSE(tested->IsCraftable());
  EXPECT_TRUE(result.Database->GetAllCraftableItemNames().empty());
}

// In this document only Ingot, listed last, names Forge as a workstation, yet the properties of
// Ore and Sand before it are still checked against that role. Errors follow item order, and unlike
// in the table they are compared in full.
TEST(ItemDatabaseLoader, WorkstationPropertiesMustBeTextNamingAnItem) {
  const auto result = ItemDatabaseLoader::LoadFromText(R"({"categories": [{"name": "All", "items": [
      {"name": "Ore", "properties": [{"name": "Forge", "type": "Float", "value": 3}]},
      {"name": "Sand", "properties": [{"name": "Forge", "type": "String", "value": "Glas"}]},
      {"name": "Ingot", "isMadable": true,
       "madableRecipe": {"workstation": "Forge", "requiredItems": [{"name": "Ore", "amount": 1}]}}]}]})",
                                                       "w.json");
  ASSERT_EQ(result.Errors.size(), 2u);
  EXPECT_EQ(result.Errors[0], R"~(w.json: item "Ore", key "properties[0] (Forge)": expected a String property, got Float; the property is left out)~");
  EXPECT_EQ(result.Errors[1], R"~(w.json: item "Sand", key "properties[0] (Forge)": unknown item "Glas"; the property is left out)~");
}

// Only keys ignore case; names are values and keep theirs. Axe gives no icons, so both paths
// become "icons/" + category + "/" + name. Saw shows that an explicit toolIcon is kept.
TEST(ItemDatabaseLoader, KeysMatchWithoutRegardToCaseAndIconsDefaultFromCategoryAndName) {
  const auto result = ItemDatabaseLoader::LoadFromText(
      R"({"Categories": [{"Name": "Tools", "Items": [{"NAME": "Axe", "StackSize": 3}, {"name": "Saw", "icon": "art/saw", "toolIcon": "art/saw_hand"}]}]})",
      "c.json");
  // The streamed part is evaluated only on failure, when the list is not empty, so front() is
  // valid there.
  EXPECT_TRUE(result.Errors.empty()) << result.Errors.front();
  const ItemData* axe = result.Database->FindItemByName("Axe");
  ASSERT_NE(axe, nullptr);
  EXPECT_EQ(axe->StackSize(), 3);
  EXPECT_EQ(axe->Icon(), "icons/Tools/Axe");
  EXPECT_EQ(axe->ToolIcon(), "icons/Tools/Axe");
  EXPECT_EQ(result.Database->FindItemByName("Saw")->ToolIcon(), "art/saw_hand");
}

// Covers empty and cut-off text, roots that are not objects, "categories" of the wrong type, and a
// well-formed object without that key. The database pointer is non-null each time, so callers can
// use it without a check.
TEST(ItemDatabaseLoader, TextThatIsNotADatabaseGivesAnEmptyOneAndOneError) {
  for (const char* text : {"", "{", "[1, 2]", "\"text\"", "{\"categories\": 3}", "{\"items\": []}"}) {
    const auto result = ItemDatabaseLoader::LoadFromText(text, "broken.json");
    ASSERT_NE(result.Database, nullptr);
    EXPECT_EQ(result.Database->GetItemCount(), 0) << text;
    ASSERT_FALSE(result.Errors.empty()) << text;
    EXPECT_EQ(result.Errors[0].rfind("broken.json: ", 0), 0u) << result.Errors[0];
  }
}

TEST(ItemDatabaseLoader, AMissingResourceGivesAnEmptyDatabaseAndAnError) {
  testing::TempDir content;
  const std::string previous = AppInfo::ContentPath();
  AppInfo::SetContentPath(content.Path());
  testing::LogCapture log;
  const auto db = ItemDatabaseLoader::LoadResource("items/ItemDatabase");
  // Restored before the first assertion: a failing ASSERT returns at once and would leave later
  // tests pointing at a deleted folder.
  AppInfo::SetContentPath(previous);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetItemCount(), 0);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "The item database \"items/ItemDatabase\" was not found"));
}

TEST(ItemDatabaseLoader, AResourceIsLoadedOnceAndShared) {
  testing::TempDir content;
  // Written before the content path changes, so an early return here leaves nothing to restore.
  // The resource is then requested as "db", without the extension.
  ASSERT_TRUE(files::WriteTextAtomic(content.Path() + "/db.json", R"({"categories": [{"name": "A", "items": [{"name": "One"}]}]})"));
  const std::string previous = AppInfo::ContentPath();
  AppInfo::SetContentPath(content.Path());
  const auto first = ItemDatabaseLoader::LoadResource("db");
  const auto second = ItemDatabaseLoader::LoadResource("db");
  AppInfo::SetContentPath(previous);
  // Compares pointers, so both calls must return the very same object; equal content would not be
  // enough.
  EXPECT_EQ(first, second);
  EXPECT_NE(first->FindItemByName("One"), nullptr);
}

// The game's own content.
class ShippedContent : public ::testing::Test {
 protected:
  // ASSERT macros work only in functions returning void, so a missing file is recorded with EXPECT
  // and the empty text goes on to the caller.
  static std::string Read(const std::string& file) {
    std::optional<std::string> text = files::ReadText(std::string(DROVANEL_GAME_CONTENT_DIR) + "/" + file);
    EXPECT_TRUE(text.has_value()) << file;
    return text.value_or("");
  }
  // Parsed on the first call and kept until the process ends, so item pointers stay valid across
  // tests. A file that cannot be read is reported only in the test that happens to call this
  // first.
  static ItemDatabaseLoader::Result& Loaded() {
    static ItemDatabaseLoader::Result result =
        ItemDatabaseLoader::LoadFromText(Read("items/ItemDatabase.json"), "items/ItemDatabase.json");
    return result;
  }
};

TEST_F(ShippedContent, LoadsWithoutASingleError) {
  // One failure per error, so a single run lists every mistake in the content.
  for (const std::string& error : Loaded().Errors) ADD_FAILURE() << error;
  EXPECT_GT(Loaded().Database->GetItemCount(), 50);
}

TEST_F(ShippedContent, DefinesEveryItemTheDefaultConfigurationNames) {
  GameStateDto state;
  std::string error;
  // Without this stop, the loops below would run over a state that was not filled from the file.
  ASSERT_TRUE(TryFillFromJsonText(state, Read("GameState.json"), &error)) << error;
  // These four are required whatever the configuration lists; the loops add the rest, and the set
  // merges names used in several places.
  std::set<std::string> names = {"BareHands", "BuildingPlan", "Backpack", "Coin"};
  for (const auto& m : state.MeleesConfig().melees) names.insert(m.name);
  for (const auto& s : state.SpearsConfig().spears) names.insert(s.name);
  for (const auto& h : state.HitscansConfig().hitscans) names.insert(h.name);
  for (const auto& a : state.AnimalsConfig().animals)
    for (const auto& r : a.reward) names.insert(r.itemName);
  for (const auto& m : state.MineableConfig().mineables)
    for (const auto& r : m.reward) names.insert(r.itemName);
  for (const auto& s : state.StartConfigDto().startItems) names.insert(s.itemName);
  for (const auto& p : state.PackConfig().packs)
    for (const auto* list : {&p.commonItems, &p.rareItems, &p.veryRareItems, &p.extremelyRareItems})
      for (const auto& i : *list) names.insert(i.itemName);
  // Guards against configuration lists that come out empty: only the four fixed names would be
  // left, and the check below would pass almost unseen.
  EXPECT_GT(names.size(), 40u);
  for (const std::string& name : names) EXPECT_NE(Loaded().Database->FindItemByName(name), nullptr) << name;
}

TEST_F(ShippedContent, PropertiesTheGameReadsHaveTheirKinds) {
  const ItemDatabase& db = *Loaded().Database;
  const ItemData* water = db.FindItemByName("WaterBottle");
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->HasProperty("Can Consume"));
  EXPECT_EQ(water->FindPropertyValue("Thirst Change")->Type(), ItemProperty::Type::RandomInt);
  // Drinking gives the bottle back; together with the stations that turn EmptyBottle into
  // WaterBottle, this closes the water cycle tested next.
  EXPECT_EQ(water->FindPropertyValue("ConsumeResult")->String(), "EmptyBottle");
  EXPECT_EQ(db.FindItemByName("StoneHatchet")->FindPropertyValue("Durability")->Type(), ItemProperty::Type::Float);
  EXPECT_EQ(db.FindItemByName("LeatherHelmet")->FindPropertyValue("Defense")->Type(), ItemProperty::Type::Int);
  for (const char* placeable : {"Campfire", "Furnace", "Anvil", "StorageBox", "SleepingBag", "Torch", "Lamp"}) {
    ASSERT_NE(db.FindItemByName(placeable), nullptr) << placeable;
    EXPECT_TRUE(db.FindItemByName(placeable)->HasProperty("Is Placeable")) << placeable;
  }
  EXPECT_TRUE(db.FindItemByName("BuildingPlan")->HasProperty("Allows Building"));
}

TEST_F(ShippedContent, StationsTurnInputsIntoOutputsAndWaterIsRenewable) {
  const ItemDatabase& db = *Loaded().Database;
  // True only if a single entry links this input to this output at the station; finding the two in
  // separate entries does not count.
  const auto has = [&](const char* station, const char* input, const char* output) {
    for (const RecipeItem& r : db.GetInputElements(station))
      if (r.inputName == input && r.outputName == output) return true;
    return false;
  };
  EXPECT_TRUE(has("Campfire", "RawMeat", "CookedMeat"));
  EXPECT_TRUE(has("Furnace", "MetalOre", "IronIngot"));
  EXPECT_TRUE(has("Campfire", "EmptyBottle", "WaterBottle"));
  EXPECT_TRUE(has("RainCollector", "EmptyBottle", "WaterBottle"));
  // Every burning-station input burns for a while.
  for (const char* station : {"Campfire", "Furnace"})
    for (const RecipeItem& r : db.GetInputElements(station))
      EXPECT_TRUE(db.FindItemByName(r.inputName)->HasProperty("Burn Time")) << r.inputName;
}

// From bare hands to iron tools: everything craftable can be made from what the world yields
// (mined, looted, or made at a station that is itself craftable by then), level by level.
TEST_F(ShippedContent, RecipesFormAProgressionFromBareHandsToIronTools) {
  const ItemDatabase& db = *Loaded().Database;
  // The starting stock. Names are only ever added to this set, and amounts are ignored: having an
  // item once means having enough of it.
  std::set<std::string> have = {"Stone", "Log", "PlantFiber", "Seeds", "Berry", "RawMeat", "Rope", "Bone",
                                "AnimalRawhide", "EmptyBottle", "MetalOre", "SulfurOre"};
  std::set<std::string> stations;
  for (int32_t level = 1; level <= 8; ++level) {
    // Repeats until a full pass adds nothing, since an item found late can be an ingredient of one
    // visited earlier. It must end, because the set only grows and the items are finite.
    for (bool changed = true; changed;) {
      changed = false;
      for (const ItemData* item : db.GetAllCraftableItemsByLevel()) {
        // Every item in this list has an unlock level, since those without one are left out of it,
        // so the value can be read directly.
        if (item->FindPropertyValue("Unlock Level")->Int().Current() > level || have.count(item->Name())) continue;
        bool possible = true;
        for (const RequiredItem& r : item->Recipe()->RequiredItems()) possible = possible && have.count(r.Name());
        if (!possible) continue;
        have.insert(item->Name());
        changed = true;
      }
      for (const auto& category : db.Categories())
        for (const ItemData& item : category.Items()) {
          // Madable items have no level test of their own; they are held back only by their
          // ingredients and by the station, which must be in the set already.
          if (!item.IsMadable() || have.count(item.Name())) continue;
          for (const std::string& station : {"Campfire", "Furnace", "DryingRack", "TanningRack", "RainCollector"}) {
            const Recipe* recipe = ItemDatabase::MadableRecipeForWorkstation(item, station);
            // The lookup falls back to the item's default recipe when no entry matches, so asking
            // for Campfire can return a Furnace recipe. Comparing the workstation name keeps an
            // item from being made at the wrong station.
            if (!recipe || recipe->Workstation() != station || !have.count(station)) continue;
            bool possible = true;
            for (const RequiredItem& r : recipe->RequiredItems()) possible = possible && have.count(r.Name());
            if (possible && have.insert(item.Name()).second) changed = true;
          }
        }
    }
    // Checked once level 1 has settled. CookedMeat needs the inner repetition: Campfire must enter
    // the set before the raw meat can be cooked on it.
    if (level == 1) {
      EXPECT_TRUE(have.count("StoneHatchet"));
      EXPECT_TRUE(have.count("Campfire"));
      EXPECT_TRUE(have.count("CookedMeat"));
    }
  }
  for (const char* goal : {"IronHatchet", "IronPickaxe", "Anvil", "Backpack", "LeatherChestplate", "WaterBottle"})
    EXPECT_TRUE(have.count(goal)) << goal;
  // Also catches craftables the loops cannot craft: one with no unlock level, or with a level
  // above 8, fails here unless it is in the starting stock or made at a station.
  for (const std::string& name : db.GetAllCraftableItemNames()) EXPECT_TRUE(have.count(name)) << name;
}

}  // namespace
}  // namespace drovanel
