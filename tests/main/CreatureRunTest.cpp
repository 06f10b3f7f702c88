// The island's creatures in the real game. Each run plays a copy of the game's content, changed
// for the case: the scene puts the player on the slope below the western hills, where a raptor
// pack lives; where a kill is wanted in a few seconds the configuration makes the raptor a frail
// one; for a whole day in a minute the day is made short. What happened is read where a player or the lead would see
// it: the stored record, the saved inventory and the game's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>
#include <sstream>
#include <string>

#include "main/GameProcess.h"
#include "platform/system/Files.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

// Where the new game's player stands in the shipped scene, and a spot 14 m south of the raptors'
// home in the western hills, on the ground.
constexpr const char* SHIPPED_START = "\"position\": [0.0, 1.37, -77.86]";
constexpr const char* BELOW_THE_RAPTORS = "\"position\": [-22.0, 11.6, -4.0]";
constexpr const char* RAPTOR_RECORD = "{\"name\":\"Velociraptor\",\"maxHealth\":240,";
constexpr const char* FRAIL_RAPTOR = "{\"name\":\"Velociraptor\",\"maxHealth\":30,";

// Replaces the one occurrence of `from` in the file; false when it is not there exactly once.
bool ReplaceOnce(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = files::ReadText(path).value_or("");
  const size_t at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
  text.replace(at, from.size(), to);
  return files::WriteTextAtomic(path, text);
}

class CreatureRunTest : public ::testing::Test {
 protected:
  // The calendar and the tutorial's question would hold the input of the first seconds.
  void SetUp() override { ASSERT_TRUE(testing::SkipTheOpeningScreens(data.Path())); }
  // A copy of the game's content to change.
  void CopyContent() {
    std::filesystem::copy(DROVANEL_GAME_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  }
  // Replaces the one occurrence of `from` in a file of the copy.
  void Patch(const std::string& file, const std::string& from, const std::string& to) {
    ASSERT_TRUE(ReplaceOnce(content.File(file), from, to)) << file << " no longer holds " << from << " once";
  }
  // The game's content, with the player starting below the raptors (and a frail raptor when asked).
  void PrepareIsland(bool frailRaptor) {
    CopyContent();
    Patch("scenes/GameSceneDrovanelIsland.json", SHIPPED_START, BELOW_THE_RAPTORS);
    if (frailRaptor) Patch("GameState.json", RAPTOR_RECORD, FRAIL_RAPTOR);
  }
  RunResult Game(const std::string& extra) {
    return Drovanel("--headless --seed 1 --log-level info --content-dir '" + content.Path() + "' --data-dir '" +
                    data.Path() + "' --config-server http://127.0.0.1:9 " + extra + " 2>&1");
  }
  RunResult Prefs(const std::string& args) { return Drovanel("prefs --data-dir '" + data.Path() + "' " + args); }
  float StoredFloat(const std::string& key) {
    const RunResult value = Prefs("get " + key);
    EXPECT_EQ(value.exitCode, 0) << key << ": " << value.output;
    return value.exitCode == 0 ? std::stof(value.output) : -1.f;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  testing::TempDir data;
  testing::TempDir content;
};

// Standing still below the hills, the raptor that sees the player runs down and bites: the
// stored health falls by its bites (14 each, less the defence), with punches thrown at it as it
// comes. (A kill and the looting of the body: the autoplay encounter below.)
TEST_F(CreatureRunTest, ARaptorChasesAndBitesAndTheHealthFallsInTheRecord) {
  PrepareIsland(/*frailRaptor=*/true);
  // A player who has played before and carries nothing throws punches: the view tips a little
  // down, then Attack is pressed every 0.4 s from 2.5 s on.
  const RunResult played = Prefs("set ostrik_is_first_time_in_game int 0");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  std::string steps = R"({"t": 1.5, "axis": "Mouse Y", "value": -0.1}, {"t": 1.8, "axis": "Mouse Y"})";
  for (int blow = 0; blow < 14; ++blow)
    steps += ", {\"t\": " + std::to_string(2.5 + 0.4 * blow) + ", \"tap\": \"Attack\", \"duration\": 0.05}";
  const std::string script = data.File("strike.json");
  std::ofstream(script) << "[" << steps << "]";

  const RunResult run = Game("--seconds 10 --input-script '" + script + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const int bites = Count(run.output, "[AISettings]: Velociraptor bit Player for 14");
  EXPECT_GE(bites, 1) << run.output;
  const float health = StoredFloat("ostrik_player_health");
  EXPECT_LT(health, 100.f - 10.f * static_cast<float>(bites) + 1.f) << "each bite costs more than 10 health";
  EXPECT_GT(health, 0.f) << "the player is still standing";
}

// A whole day of a minute: the clock logs nightfall and daybreak, and the raptor pack of the
// eastern hills, which lives only by night, stays hidden until dark, comes out at nightfall, has
// grown by morning and hides again when the day begins.
TEST_F(CreatureRunTest, InAWholeDayTheNightPackComesOutAtNightfallAndHidesAtDaybreak) {
  CopyContent();
  Patch("templates/DayNightCycle.json", "\"m_DayDuration\": 900,", "\"m_DayDuration\": 60,");
  const std::string script = data.File("still.json");
  std::ofstream(script) << R"([{"t": 0.5, "axis": "Mouse X", "value": 0}])";
  // From 10:00 the sun sets at 20:30, 26 s in, and rises at 8:30, 56 s in.
  const RunResult run = Game("--autoplay --seconds 60 --input-script '" + script + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string pack = R"re(\[AIGroup\]: Group "Raptors \(eastern hills, at night\)" )re";
  // The lines in this order (others between them), each matched on its own: one pattern over the
  // whole output recurses once a character and overflows the stack on a long run.
  const std::vector<std::regex> lines = {
      std::regex(R"re(\[TimeOfDay\]: The day starts at 10:00, by day; a day lasts 60 s)re"),
      std::regex(pack + "hides by day: 0 creatures"),
      std::regex(R"re(\[TimeOfDay\]: Night begins at 20:)re"),
      std::regex(pack + R"re(comes out at night: \d+ creatures?)re"),
      std::regex(R"re(\[TimeOfDay\]: Day begins at 0[89]:)re"),
      std::regex(pack + R"re(hides by day: [1-9]\d* creatures?)re")};
  size_t next = 0;
  std::istringstream output(run.output);
  for (std::string line; next < lines.size() && std::getline(output, line);)
    if (std::regex_search(line, lines[next])) ++next;
  EXPECT_EQ(next, lines.size()) << "line " << next << " of the day's story is missing\n" << run.output;
}

// The autoplay answers a hunter whatever chapter plays. Against a frail raptor it fights, walks
// to the body and takes all on the loot screen: the raptor's meat is in the saved pocket. Against
// the real one, with nothing better than a stone hatchet, it runs.
struct Encounter {
  const char* name;
  bool frailRaptor;
  const char* summary;  // the survive line, as a pattern
  const char* carried;  // a line the saved inventory lists afterwards, or null
};
const Encounter ENCOUNTERS[] = {
    {"FrailRaptorIsKilledAndLooted", true,
     R"(autoplay: survive: met 1 creature \(1 Velociraptor\), killed 1, fled from \d+, looted 1 body \(\d+ items?\))",
     "RawMeat"},
    {"StrongRaptorIsFledFrom", false,
     R"(autoplay: survive: met [1-9]\d* creatures? \(\d+ Velociraptor\), killed 0, fled from [1-9])", nullptr},
};

class AutoplayEncounterTest : public CreatureRunTest, public ::testing::WithParamInterface<Encounter> {};

TEST_P(AutoplayEncounterTest, TheAutoplayFightsOrFlees) {
  const Encounter& e = GetParam();
  PrepareIsland(e.frailRaptor);
  const RunResult run = Game("--autoplay --seconds 25");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::regex_search(run.output, std::regex(e.summary))) << run.output;
  if (e.carried) {
    const RunResult inventory = Drovanel("inventory --data-dir '" + data.Path() + "'");
    EXPECT_TRUE(std::regex_search(inventory.output, std::regex(std::string("Pocket\t\\d+\t") + e.carried)))
        << inventory.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Raptors, AutoplayEncounterTest, ::testing::ValuesIn(ENCOUNTERS),
                         [](const ::testing::TestParamInfo<Encounter>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovanel
