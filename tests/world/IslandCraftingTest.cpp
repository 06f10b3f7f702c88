// What the island gives is enough to craft up from bare hands: starting with nothing but the
// hands, the loot of the plants (picked by hand), the chest and the pickups by the spawn point
// make the first tool, and with each tool the trees and rocks it works give the inputs of the
// next, up to the best tool the hand recipes make. Every input of a hand recipe is an item of
// the database.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "config/ConfigUtils.h"
#include "firstperson/FPTool.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "platform/scene/SceneManager.h"
#include "testkit/TestWorld.h"
#include "world/ItemPickup.h"
#include "world/LootObject.h"
#include "world/ManyItemsPickup.h"
#include "world/MineableObject.h"

namespace drovanel {
namespace {

constexpr const char* TOOL_PURPOSES_TEMPLATE = "FirstPersonView";

struct IslandLoot {
  // Items that come again and again (plants and resources regrow), by the tool purpose they
  // need (none: by hand).
  std::map<std::string, std::set<ToolPurpose>> renewable;  // item -> purposes any of which works
  std::set<std::string> byHand;
  // What lies about once: the chest and the pickups.
  std::map<std::string, int> once;
};

IslandLoot Gather(testing::TestWorld& world) {
  IslandLoot loot;
  const GameStateDto config = ConfigUtils::GetPopulatedGameState();
  std::map<std::string, const MineableDto*> entries;
  for (const MineableDto& m : config.mineableConfig.mineables) entries[m.name] = &m;
  for (const MineableObject* m : world->FindObjectsOfType<MineableObject>()) {
    const auto entry = entries.find(m->m_ConfigName);
    if (entry == entries.end()) continue;
    for (const SimpleItemChanceDto& reward : entry->second->reward) {
      if (!(reward.chance > 0)) continue;
      if (m->m_NeedsTool)
        loot.renewable[reward.itemName].insert(m->m_RequiredToolPurpose);
      else
        loot.byHand.insert(reward.itemName);
    }
  }
  for (const LootObject* chest : world->FindObjectsOfType<LootObject>())
    for (const ItemToGenerate& item : chest->m_InitialItems)
      if (!item.m_Random) loot.once[item.m_CustomName] += item.m_StackSize;
  for (const ItemPickup* pickup : world->FindObjectsOfType<ItemPickup>()) {
    if (const auto* bundle = dynamic_cast<const ManyItemsPickup*>(pickup)) {
      for (const LootItem& line : bundle->m_Loot)
        if (line.m_SpawnChance >= 1) loot.once[line.m_ItemName] += line.m_MinAmount;
    } else if (!pickup->m_DefaultItem.empty()) {
      loot.once[pickup->m_DefaultItem] += pickup->m_DefaultAmount;
    }
  }
  return loot;
}

TEST(IslandCraftingTest, FromBareHandsTheIslandsLootCraftsUpToTheBestHandMadeTool) {
  testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
  ASSERT_NE(world->Scenes().Instantiate("DrovanelIsland"), nullptr);
  ASSERT_NE(world->Scenes().Instantiate("SpawnLoot"), nullptr);
  ASSERT_NE(world->Scenes().Instantiate(TOOL_PURPOSES_TEMPLATE), nullptr);
  world.Step();
  const std::shared_ptr<const ItemDatabase> database = ItemDatabaseLoader::BuiltIn();
  ASSERT_TRUE(database);
  const IslandLoot loot = Gather(world);
  ASSERT_FALSE(loot.byHand.empty());
  ASSERT_FALSE(loot.once.empty());

  std::map<std::string, std::set<ToolPurpose>> purposes;  // tool item -> what it works
  for (const FPTool* tool : world->FindObjectsOfType<FPTool>(true))
    for (ToolPurpose p : {ToolPurpose::CutWood, ToolPurpose::BreakRocks})
      if (tool->CheckPurpose(p)) purposes[tool->ObjectName()].insert(p);

  // The hand recipes: every input is an item of the database.
  std::vector<const ItemData*> handMade;
  for (int32_t id = 0; id < database->GetItemCount(); ++id) {
    const ItemData* item = database->FindItemById(id);
    const Recipe* recipe = item ? item->Recipe() : nullptr;
    if (!recipe || !recipe->Workstation().empty() || !item->IsCraftable()) continue;
    for (const RequiredItem& input : recipe->RequiredItems())
      EXPECT_NE(database->FindItemByName(input.Name()), nullptr) << item->Name() << " needs " << input.Name();
    handMade.push_back(item);
  }

  // Crafting up: an item is at hand when it renews with a tool already made (or by hand), when
  // enough of it lies about once, or when its hand recipe's inputs are at hand.
  std::set<std::string> made{"BareHands"};
  const auto works = [&](const std::set<ToolPurpose>& needed) {
    for (const std::string& tool : made)
      for (ToolPurpose p : needed)
        if (purposes.count(tool) && purposes.at(tool).count(p)) return true;
    return false;
  };
  const auto atHand = [&](const std::string& name, int amount) {
    if (loot.byHand.count(name) || made.count(name)) return true;
    if (const auto r = loot.renewable.find(name); r != loot.renewable.end() && works(r->second)) return true;
    const auto once = loot.once.find(name);
    return once != loot.once.end() && once->second >= amount;
  };
  std::vector<std::string> order;
  for (bool more = true; more;) {
    more = false;
    for (const ItemData* item : handMade) {
      if (made.count(item->Name())) continue;
      bool ok = true;
      for (const RequiredItem& input : item->Recipe()->RequiredItems()) ok = ok && atHand(input.Name(), input.Amount());
      if (!ok) continue;
      made.insert(item->Name());
      order.push_back(item->Name());
      more = true;
    }
  }
  std::string path;
  for (const std::string& name : order) path += name + " ";
  // The first tool comes from what lies about and the plants; with it palms and rocks give the
  // inputs of the pickaxe, the best tool made by hand (the iron tools need a furnace's ingots).
  ASSERT_TRUE(made.count("StoneHatchet")) << path;
  EXPECT_TRUE(made.count("Pickaxe")) << path;
  EXPECT_TRUE(works({ToolPurpose::CutWood}) && works({ToolPurpose::BreakRocks})) << path;
  for (const std::string& tool : {"IronHatchet", "IronPickaxe"}) EXPECT_FALSE(made.count(tool)) << tool << ": " << path;
  // Without the chest and the pickups the hands alone make no tool: the loot by the spawn point
  // is what starts it.
  EXPECT_FALSE(loot.byHand.count("Log")) << "logs would make the start trivial";
}

}  // namespace
}  // namespace drovanel
