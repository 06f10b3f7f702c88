// A campfire across a restart of the real game: the camp's campfire burns a log under raw meat
// for a moment, the game quits and saves it; the next start catches up on the time the game was
// closed, as far as the fuel goes, and the clock turned back pays nothing. And a quit on the very
// frame the saved world is rebuilt writes nothing emptier over it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/NetworkUtils.h"
#include "building/BuildableSaveSystem.h"
#include "building/BuildingPiece.h"
#include "building/PlayerBuilder.h"
#include "main/GameProcess.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "storage/LocalStorage.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

using json::Json;
using testing::Drovanel;
using testing::RunResult;

constexpr int64_t TICKS_PER_SECOND = 10'000'000;
constexpr const char* DOCUMENT = "Ostrik_Survival_Buildable";
constexpr const char* HIGH_WATER = "ostrik_clock_high_water";

// One slot of the saved campfire: what is in it and the seconds left on its top item (the log's
// "Fuel Time", the meat's "Burn Time").
struct SlotState {
  std::string name;  // empty: the slot is empty
  int32_t count = 0;
  float left = 0;
};

class CampfireRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Straight to the island, past the intro; the first run writes the camp of a new game.
    ASSERT_EQ(Prefs("set ostrik_show_intro bool false").exitCode, 0);
    const RunResult first = Drovanel(Game("--seconds 2"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
  }

  std::string Game(const std::string& extra) const {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 --seed 1 " + extra;
  }
  RunResult Prefs(const std::string& args) const {
    return Drovanel("prefs " + args + " --data-dir '" + data.Path() + "'");
  }
  std::string Stored(const std::string& key) const {
    const RunResult got = Prefs("get " + key);
    EXPECT_EQ(got.exitCode, 0) << got.output;
    std::string text = got.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  // The saved document and its campfire's record (the first burning station saved as "Campfire").
  Json Document() const {
    const std::optional<Json> parsed = json::Parse(Stored(DOCUMENT));
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(Json::object());
  }
  static Json* CampfireIn(Json& document) {
    for (Json& group : document["dataList"])
      for (Json& record : group["BurnableItemInteractableHolder"]["dataList"])
        if (record.value("objName", "") == "Campfire") return &record;
    return nullptr;
  }
  void Store(const Json& document) const {
    ASSERT_EQ(Prefs(std::string("set ") + DOCUMENT + " string '" + document.dump() + "'").exitCode, 0);
  }
  // Changes the saved campfire with `edit` and stores the document again.
  template <class Edit>
  void EditCampfire(Edit edit) const {
    Json document = Document();
    Json* fire = CampfireIn(document);
    ASSERT_NE(fire, nullptr) << document.dump();
    edit(*fire);
    Store(document);
  }
  static SlotState Slot(const Json& fire, const char* key) {
    SlotState state;
    const Json item = fire.value(key, Json());
    if (!item.is_object() || item.value("itemCount", 0) <= 0) return state;
    state.name = item.value("itemName", "");
    state.count = item.value("itemCount", 0);
    const Json names = item.value("propertyNames", Json::array());
    const Json values = item.value("propertyValues", Json::array());
    const char* property = std::string_view(key) == "FuelItem" ? "Fuel Time" : "Burn Time";
    for (size_t i = 0; names.is_array() && values.is_array() && i < names.size() && i < values.size(); ++i)
      if (names[i] == property) state.left = values[i].get<float>();
    return state;
  }
  SlotState Saved(const char* key) const {
    Json document = Document();
    const Json* fire = CampfireIn(document);
    EXPECT_NE(fire, nullptr);
    return fire ? Slot(*fire, key) : SlotState{};
  }
  int64_t SavedTime() const {
    Json document = Document();
    const Json* fire = CampfireIn(document);
    return fire ? fire->value("BackupTime", int64_t{0}) : 0;
  }

  // Lays one log with 27 s of fuel left and six raw meat, the top one 9 s from done, on the
  // campfire, then plays a moment: the fire burns in the running game and is saved at the end.
  void BurnForTwoSeconds() {
    EditCampfire([](Json& fire) {
      fire["FuelItem"] = {{"itemName", "Log"},
                          {"itemCount", 1},
                          {"slotId", 0},
                          {"parentContainer", ""},
                          {"propertyNames", {"Fuel Time"}},
                          {"propertyValues", {27.0}}};
      fire["InputItem"] = {
          {"itemName", "RawMeat"},          {"itemCount", 6},         {"slotId", 1}, {"parentContainer", ""},
          {"propertyNames", {"Burn Time"}}, {"propertyValues", {9.0}}};
      fire["LootItem"] = nullptr;
    });
    const RunResult run = Drovanel(Game("--seconds 2"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    fuel = Saved("FuelItem");
    meat = Saved("InputItem");
    ASSERT_EQ(fuel.name, "Log");
    ASSERT_EQ(meat.name, "RawMeat");
    EXPECT_EQ(meat.count, 6);
    // It burned while the game ran, the log and the meat alike.
    EXPECT_LT(fuel.left, 26.95f);
    EXPECT_GT(fuel.left, 19.f);
    EXPECT_NEAR(fuel.left - meat.left, 18.f, 0.05f);
    EXPECT_EQ(Saved("LootItem").name, "");
    stamp = SavedTime();
    ASSERT_GT(stamp, 0);
  }

  testing::TempDir data;
  SlotState fuel;
  SlotState meat;
  int64_t stamp = 0;
};

// Ten minutes away: the meat on top finishes first, the next 10 s later, and the log runs out 8 s
// after that, with the third piece 8 s into its 10 s; the rest stays raw and the fire out.
TEST_F(CampfireRestartTest, TenMinutesClosedCooksWhatTheFuelLastsFor) {
  BurnForTwoSeconds();
  EditCampfire([&](Json& fire) { fire["BackupTime"] = stamp - 600 * TICKS_PER_SECOND; });
  const RunResult run = Drovanel(Game("--seconds 3"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("made 2 while the game was closed"), std::string::npos) << run.output;
  const SlotState cooked = Saved("LootItem");
  EXPECT_EQ(cooked.name, "CookedMeat");
  EXPECT_EQ(cooked.count, 2);
  const SlotState raw = Saved("InputItem");
  EXPECT_EQ(raw.name, "RawMeat");
  EXPECT_EQ(raw.count, 4);
  EXPECT_NEAR(raw.left, 2.f, 0.05f);
  EXPECT_EQ(Saved("FuelItem").name, "") << "the log burned out";

  // Started again at once: the same ten minutes are not paid again.
  const RunResult again = Drovanel(Game("--seconds 3"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("while the game was closed"), std::string::npos) << again.output;
  EXPECT_EQ(Saved("LootItem").count, 2);
  EXPECT_EQ(Saved("InputItem").count, 4);
}

// The device's clock stands ten minutes before the time the campfire was saved (the game last
// ran with the clock ahead): nothing is made and nothing is lost, and the next start, with the
// clock still behind, pays nothing for the time it was turned back either.
TEST_F(CampfireRestartTest, WithTheClockBeforeTheSavedTimeNothingIsMadeNorLost) {
  BurnForTwoSeconds();
  const int64_t ahead = stamp + 600 * TICKS_PER_SECOND;
  EditCampfire([&](Json& fire) { fire["BackupTime"] = ahead; });
  ASSERT_EQ(Prefs(std::string("set ") + HIGH_WATER + " string " + std::to_string(ahead)).exitCode, 0);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    const RunResult run = Drovanel(Game("--seconds 3"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("while the game was closed"), std::string::npos) << run.output;
    EXPECT_EQ(Saved("LootItem").name, "");
    const SlotState raw = Saved("InputItem");
    EXPECT_EQ(raw.name, "RawMeat");
    EXPECT_EQ(raw.count, 6);
    // What burned is the start's own few seconds of play, no more.
    EXPECT_LE(raw.left, meat.left);
    EXPECT_GT(raw.left, meat.left - 3.f);
    const SlotState log = Saved("FuelItem");
    EXPECT_EQ(log.name, "Log");
    EXPECT_EQ(log.count, 1);
    EXPECT_NEAR(log.left - raw.left, 18.f, 0.05f);
    meat = raw;
    // The record is stamped no earlier than the latest time the clock was seen at.
    EXPECT_GE(SavedTime(), ahead);
  }
}

// A foundation and a campfire with two logs in it, in one building near the start.
constexpr const char* SAVED =
    R"({"version":2,"dataList":[{"BuildingsHolder":{"dataList":[{"objName":"Foundation",)"
    R"("position":{"X":12.0,"Y":1.3,"Z":-73.0},"rotation":{"X":0.0,"Y":0.0,"Z":0.0}}]},)"
    R"("BurnableItemInteractableHolder":{"dataList":[{"objName":"Campfire","position":{"X":8.8,"Y":1.5,"Z":-74.5},)"
    R"("rotation":{"X":0.0,"Y":0.0,"Z":0.0},"FuelItem":{"itemName":"Log","itemCount":2,"slotId":0,)"
    R"("parentContainer":"","propertyNames":[],"propertyValues":[]},"InputItem":null,"LootItem":null,)"
    R"("BackupTime":null}]}}]})";

class PlayerBuilderTest : public ::testing::Test {
 protected:
  PlayerBuilderTest() { NetworkUtils::SetServerOverride("http://127.0.0.1:9"); }
  ~PlayerBuilderTest() override { NetworkUtils::SetServerOverride(""); }

  static std::string Stored() { return LocalStorage::GetString(BuildableSaveSystem::PATH); }

  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

// The rebuilt pieces join their building and take their saved contents on their own first frame,
// one frame after the builder's: a quit (or pause) in between keeps the stored document as it was.
TEST_F(PlayerBuilderTest, AQuitOnTheFrameOfTheRestoreKeepsTheStoredWorld) {
  LocalStorage::SetString(BuildableSaveSystem::PATH, SAVED);
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  world.Step();
  const PlayerBuilder* builder = world->FindObjectOfType<PlayerBuilder>();
  ASSERT_NE(builder, nullptr);
  ASSERT_EQ(builder->RestoredPieceCount(), 2u);
  {
    testing::LogCapture log;
    world->SetPaused(true);
    world->SetPaused(false);
    world->Quit();
    EXPECT_TRUE(log.Contains("Not saved"));
  }
  EXPECT_EQ(Stored(), SAVED);

  world.Step();
  world->Quit();
  const std::string saved = Stored();
  EXPECT_NE(saved.find(R"("objName":"Foundation")"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("FuelItem":{"itemName":"Log","itemCount":2)"), std::string::npos) << saved;
}

}  // namespace
}  // namespace drovanel
