// Trees, rocks and plants: tools, loot per swing, depletion, regrowth and bad content.
#include "world/MineableObject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/AppModel.h"
#include "config/MineableConfigDto.h"
#include "entities/EntityEventHandler.h"
#include "entities/GenericVitals.h"
#include "firstperson/FirstPersonScene.h"
#include "platform/localization/Localization.h"
#include "platform/log/Console.h"
#include "platform/physics/BoxCollider.h"
#include "testkit/LogCapture.h"

namespace drovanel::testing {
namespace {

// An inventory that takes up to `room` units in all and remembers what it took.
class CountingInventory : public Component, public IPlayerInventory {
 public:
  ItemContainer* PocketContainer() const override { return pocket; }
  ItemContainer* BagContainer() const override { return bag; }
  void AddItem(std::string_view name, int32_t amount, int32_t& added) override {
    added = std::min(amount, room);
    room -= added;
    // The entry is created even when nothing fits. An empty map or a count of 0 for a name
    // therefore shows that AddItem was not called for it, which a stored 0 would not.
    taken[std::string(name)] += added;
  }
  int32_t room = 1000;
  ItemContainer* pocket = nullptr;
  ItemContainer* bag = nullptr;
  std::map<std::string, int32_t> taken;
};

MineableDto Entry(float health, std::vector<SimpleItemChanceDto> reward) {
  MineableDto dto;
  dto.name = "TestTree";
  dto.health = health;
  // With no resistance the whole damage comes off: 30 health and a hit of 10 leave 20.
  dto.resistance = 0;
  dto.reward = std::move(reward);
  return dto;
}

// Loot goes to the counting inventory, while the pocket and bag containers of the base scene
// remain the place where tools are found and space is checked. Experience is summed in xp_.
struct MiningScene : FirstPersonScene {
  MiningScene() {
    GameObject& go = world.Create("Inventory service");
    counting = &go.AddComponent<CountingInventory>();
    counting->pocket = pocket;  // where the space check looks
    counting->bag = bag;
    ProvideService<IPlayerInventory>(*counting);
    // Returning true accepts the gain; without a tryer there would be nothing to add it to xp_.
    player->IncreaseXp.SetTryer([this](const int32_t& xp) {
      xp_ += xp;
      return true;
    });
  }
  // A resource at (0, 0, 2) set up from `dto` (nothing from the configuration by name).
  MineableObject& Place(const MineableDto& dto, const std::string& name = "Tree") {
    GameObject& go = world.Create(name);
    go.GetTransform().SetPosition({0, 0, 2});
    go.AddComponent<BoxCollider>().SetSize(Vector3(1));
    // The handler holds the health that Health reads back, so a resource without it cannot be used
    // with that helper.
    go.AddComponent<EntityEventHandler>();
    go.AddComponent<GenericVitals>();
    MineableObject& m = go.AddComponent<MineableObject>();
    m.m_objectName = name;
    m.SetInteractionType(InteractionType::HATCHET);
    // The source yields 0 on each draw, which makes rolls repeatable: a chance of 1 wins and a
    // chance of 0 still loses.
    m.SetRandomSource([] { return 0u; });
    // The entry is handed over before the first frame, so the step below already runs with its
    // health and loot.
    m.Init(dto);
    world.Step();
    return m;
  }
  float Health(MineableObject& m) { return m.GetComponent<EntityEventHandler>()->Health.Current(); }
  std::string Gathered(const std::string& item, int32_t count, const MineableObject& m) {
    (void)m;
    // The expected line is built from the same localized names and formatter, so rewording a text
    // does not break the tests.
    const LogArg args[] = {std::string("FFEB04"), GetName(item), count};
    return Console::Format(GetName("Gathered"), args);
  }
  // Matches the object's own name, not the name it is placed by: the form placed from "TestStump"
  // is found as "Stump".
  size_t Count(const std::string& name) {
    size_t n = 0;
    for (const GameObject* go : world->Objects()) n += go->Name() == name ? 1 : 0;
    return n;
  }
  CountingInventory* counting = nullptr;
  int32_t xp_ = 0;
};

TEST(MineableObjectTest, ASwingWithTheRightToolTakesHealthAndGivesTheLootWithTheGatheredLine) {
  MiningScene s;
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}, {"Berry", 1, 0.f}}));
  // One matching purpose among several is enough for the tool to work.
  tree.OnToolHit({ToolPurpose::BreakRocks, ToolPurpose::CutWood}, 10, 1);
  EXPECT_FLOAT_EQ(s.Health(tree), 20);
  EXPECT_EQ(s.counting->taken["Wood"], 1);
  EXPECT_EQ(s.counting->taken.count("Berry"), 0u) << "a chance of 0 never wins";
  ASSERT_EQ(s.messages->pushed.size(), 1u);
  EXPECT_EQ(s.messages->pushed[0], s.Gathered("Wood", 1, tree));
  EXPECT_EQ(s.xp_, 5);
}

// The amount factor of the tool: ceiling of count x efficiency.
TEST(MineableObjectTest, TheToolsEfficiencyScalesTheAmountRoundingUp) {
  // The entry gives 2 Wood: 2 x 0.5 = 1, 2 x 0.6 = 1.2 rounds up to 2, 2 x 1 = 2, and 2 x 0 = 0.
  const struct {
    float efficiency;
    int32_t expected;
  } cases[] = {{0.5f, 1}, {0.6f, 2}, {1.f, 2}, {0.f, 0}};
  for (const auto& c : cases) {
    // A new scene for each case starts the inventory, messages and experience from zero.
    MiningScene s;
    MineableObject& tree = s.Place(Entry(100, {{"Wood", 2, 1.f}}));
    tree.OnToolHit({ToolPurpose::CutWood}, 1, c.efficiency);
    EXPECT_EQ(s.counting->taken["Wood"], c.expected) << c.efficiency;
    EXPECT_EQ(s.messages->pushed.size(), c.expected > 0 ? 1u : 0u) << c.efficiency;
    EXPECT_EQ(s.xp_, 5) << "a winning roll is worth experience even when nothing is added";
  }
}

TEST(MineableObjectTest, AFullInventoryGetsNothingAndNoGatheredLine) {
  MiningScene s;
  // AddItem then reports min(1, 0) = 0 added, and the gathered line depends on that number rather
  // than on the winning roll.
  s.counting->room = 0;
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}}));
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  EXPECT_EQ(s.counting->taken["Wood"], 0);
  EXPECT_TRUE(s.messages->pushed.empty());
}

TEST(MineableObjectTest, AToolOfAnotherPurposeDoesNoDamageAndYieldsNothing) {
  MiningScene s;
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}}));
  tree.OnToolHit({ToolPurpose::BreakRocks}, 10, 1);
  // A tool with no purpose at all is turned away like one with the wrong purpose.
  tree.OnToolHit({}, 10, 1);
  EXPECT_FLOAT_EQ(s.Health(tree), 30);
  EXPECT_TRUE(s.counting->taken.empty());
  EXPECT_EQ(s.xp_, 0);
}

TEST(MineableObjectTest, InteractingWithoutAToolSaysWhichIsNeededAndSetsNothing) {
  MiningScene s;
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}}));
  tree.OnInteract(*s.player, *s.manager);
  ASSERT_EQ(s.messages->shown.size(), 1u);
  const LogArg args[] = {GetName("HATCHET")};
  EXPECT_EQ(s.messages->shown[0], Console::Format(Localize("RequireToolKey"), args));
  // Both values stay empty, so a refused interaction does not leave the player mining.
  EXPECT_EQ(s.player->MineableTool.Get(), nullptr);
  EXPECT_FALSE(s.player->MineableObject.Get());
}

TEST(MineableObjectTest, InteractingPutsTheBestToolInHandAndNamesItselfTheMinedObject) {
  MiningScene s;
  // The weaker axe comes first, so taking the first usable tool instead of the best one would
  // fail.
  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  s.bag->ItemHolders()[1]->SetItem(s.Item("IronAxe"));
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}}));
  tree.OnInteract(*s.player, *s.manager);
  EXPECT_TRUE(s.messages->shown.empty());
  // The value is the holder itself, compared by pointer, and not the item inside it.
  EXPECT_EQ(s.player->MineableTool.Get(), s.bag->ItemHolders()[1]);
  EXPECT_EQ(s.player->MineableObject.Get().Get(), &tree);
  EXPECT_TRUE(s.player->EquippedItemChanged.Get());
  ASSERT_EQ(s.character->mainToolCalls.size(), 1u);
  EXPECT_EQ(s.character->mainToolCalls[0], "IronAxe");
}

TEST(MineableObjectTest, TheBestToolAlreadyInHandChangesNothingInHand) {
  MiningScene s;
  s.bag->ItemHolders()[0]->SetItem(s.Item("WoodAxe"));
  // Puts the only axe in hand beforehand. The interaction must then leave the hand alone, with no
  // main tool call and no change flag, yet still record the tree as the mined object.
  s.player->ChangeEquippedItem.Try(s.bag->ItemHolders()[0]->CurrentItem(), true);
  MineableObject& tree = s.Place(Entry(30, {{"Wood", 1, 1.f}}));
  tree.OnInteract(*s.player, *s.manager);
  EXPECT_TRUE(s.character->mainToolCalls.empty());
  EXPECT_FALSE(s.player->EquippedItemChanged.Get());
  EXPECT_EQ(s.player->MineableObject.Get().Get(), &tree);
}

TEST(MineableObjectTest, TheLastHealthPlacesTheDestroyedFormOnceAndTheObjectCannotBeTargeted) {
  MiningScene s;
  MineableObject& tree = s.Place(Entry(20, {{"Wood", 1, 1.f}}));
  // Can be set after the first frame because it is used only when the health runs out.
  tree.m_DestroyedObject = "TestStump";
  tree.m_DestroyedObjectOffset = {0, 1, 0};
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  EXPECT_FALSE(tree.IsMinedOut());
  EXPECT_TRUE(tree.CanBeOverlapped());
  // 20 - 10 leaves 10, and the hit of 15 stops at 0 instead of going to -5.
  tree.OnToolHit({ToolPurpose::CutWood}, 15, 1);  // more than is left
  EXPECT_FLOAT_EQ(s.Health(tree), 0);
  ASSERT_TRUE(tree.IsMinedOut());
  GameObject* stump = tree.DestroyedForm();
  ASSERT_NE(stump, nullptr);
  // The offset is added to the tree's position: (0, 0, 2) + (0, 1, 0) = (0, 1, 2).
  EXPECT_EQ(stump->GetTransform().Position(), Vector3(0, 1, 2));
  EXPECT_FALSE(tree.CanBeOverlapped());
  EXPECT_FALSE(tree.GetComponent<BoxCollider>()->Enabled());

  // Further swings (a tool already in the air) neither place another form nor give loot.
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  s.world.Step();
  EXPECT_EQ(tree.DestroyedForm(), stump);
  EXPECT_EQ(s.Count("Stump"), 1u);
  // One Wood for each of the two swings before depletion and none for the two after it.
  EXPECT_EQ(s.counting->taken["Wood"], 2);
}

TEST(MineableObjectTest, AMinedOutResourceComesBackAtFullHealthAfterItsRegrowthTime) {
  MiningScene s;
  MineableObject& tree = s.Place(Entry(10, {{"Wood", 1, 1.f}}));
  tree.m_DestroyedObject = "TestStump";
  tree.m_RegrowSeconds = 2;
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  ASSERT_TRUE(tree.IsMinedOut());
  // Just short of the 2 seconds; the next wait brings the total to 2.1.
  s.Wait(1.9f);
  EXPECT_TRUE(tree.IsMinedOut());
  s.Wait(0.2f);
  EXPECT_FALSE(tree.IsMinedOut());
  EXPECT_FLOAT_EQ(s.Health(tree), 10);
  EXPECT_TRUE(tree.CanBeOverlapped());
  EXPECT_TRUE(tree.GetComponent<BoxCollider>()->Enabled());
  // The stump is looked for one frame after the regrowth, which gives its removal time to take
  // effect.
  s.world.Step();
  EXPECT_EQ(tree.DestroyedForm(), nullptr);
  EXPECT_EQ(s.Count("Stump"), 0u);
  // And it can be mined out again.
  tree.OnToolHit({ToolPurpose::CutWood}, 10, 1);
  EXPECT_TRUE(tree.IsMinedOut());
}

TEST(MineableObjectTest, APlantIsPickedByHandInOneGo) {
  MiningScene s;
  MineableDto dto = Entry(0, {{"Berry", 2, 1.f}});
  // The bush gets neither an EntityEventHandler nor GenericVitals, so picking it must work without
  // any health to take.
  GameObject& go = s.world.Create("Bush");
  go.AddComponent<BoxCollider>();
  MineableObject& bush = go.AddComponent<MineableObject>();
  bush.m_NeedsTool = false;
  bush.SetRandomSource([] { return 0u; });
  bush.Init(dto);
  s.world.Step();
  // For a plant a null tool means that none is needed, so the interaction below shows no hint.
  EXPECT_EQ(bush.GetToolToMine(*s.manager), nullptr);
  bush.OnInteract(*s.player, *s.manager);
  EXPECT_EQ(s.counting->taken["Berry"], 2);
  EXPECT_TRUE(s.messages->shown.empty());
  EXPECT_TRUE(bush.IsMinedOut());
  // The first pick mined the bush out, so a second one adds nothing to the 2 berries.
  bush.OnInteract(*s.player, *s.manager);
  EXPECT_EQ(s.counting->taken["Berry"], 2);
}

// Each bad line is reported once however many resources share the entry; the good lines load.
TEST(MineableObjectTest, BadLootLinesAreReportedOnceAndSkipped) {
  // Capturing starts before the resources' first frame, when the bad lines are reported.
  LogCapture log;
  MiningScene s;
  MineableConfigDto& config = AppModel::GameState().MineableConfig();
  // The configuration is reached through AppModel by reference, so the entry added here would stay
  // in it. The copy is put back after the first frame, by which time both trees have loaded their
  // loot.
  const MineableConfigDto saved = config;
  MineableDto dto = Entry(30, {{"Wood", 1, 1.f}, {"Unobtainium", 1, 1.f}, {"Berry", 1, 1.5f}, {"Stone", 1, -0.1f}});
  // Must equal the m_ConfigName given to the trees below, which is how they find the entry.
  dto.name = "BadTree";
  config.mineables.push_back(dto);
  std::vector<MineableObject*> trees;
  for (int i = 0; i < 2; ++i) {
    GameObject& go = s.world.Create("Bad tree");
    go.AddComponent<EntityEventHandler>();
    go.AddComponent<GenericVitals>();
    MineableObject& m = go.AddComponent<MineableObject>();
    m.m_ConfigName = "BadTree";
    // A bad line of the scene's own, next to the bad ones from the configuration. With all of them
    // skipped, Wood is the only loot left.
    m.m_Loot = {{"Stone", 3, 2, 1.f}};  // min above max
    // A negative time is replaced by the default, as checked below.
    m.m_RegrowSeconds = -1;
    trees.push_back(&m);
  }
  s.world.Step();
  config = saved;
  for (MineableObject* m : trees) {
    ASSERT_EQ(m->Loot().size(), 1u);
    EXPECT_EQ(m->Loot()[0].itemName, "Wood");
    EXPECT_FLOAT_EQ(m->m_RegrowSeconds, MineableObject::DEFAULT_REGROW_SECONDS);
    // The health comes from the entry, so its bad loot lines do not keep the rest of it from
    // loading.
    EXPECT_FLOAT_EQ(s.Health(*m), 30);
  }
  // Two trees share these five problems, so reporting per tree would give a count of 2.
  for (const char* fragment :
       {"Unobtainium", "\"Berry\" is outside", "\"Stone\" is outside", "minimum above", "regrowth time"})
    EXPECT_EQ(log.CountContaining(fragment), 1u) << fragment;
}

TEST(MineableObjectTest, AnUnknownConfigurationNameKeepsTheScenesLootAndSaysSo) {
  LogCapture log;
  MiningScene s;
  GameObject& go = s.world.Create("Odd rock");
  MineableObject& m = go.AddComponent<MineableObject>();
  m.m_ConfigName = "NoSuchRock";
  // With no entry to load, this line has to remain the resource's only loot.
  m.m_Loot = {{"Stone", 1, 2, 0.5f}};
  s.world.Step();
  ASSERT_EQ(m.Loot().size(), 1u);
  EXPECT_EQ(log.CountContaining("NoSuchRock"), 1u);
}

}  // namespace
}  // namespace drovanel::testing
