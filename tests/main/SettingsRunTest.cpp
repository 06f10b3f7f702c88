// The settings as the executable keeps them: set from the command line in one run, in force
// when the next one starts.
#include <gtest/gtest.h>

#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

// Every command is a run of its own, so a setting passes from one to the next only through the
// data folder. Each test gets a new fixture and with it a fresh folder.
class SettingsRunTest : public ::testing::Test {
 protected:
  // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
  SettingsRunTest() {
    // Straight to the island, where the settings are put into force.
    EXPECT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  }
  std::string Game(const std::string& extra) {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  // Writes a store key directly with a type named by the caller, so it can store what the settings
  // command would refuse.
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  std::string Settings(const std::string& extra) { return "settings --data-dir '" + data.Path() + "' " + extra; }
  testing::TempDir data;
};

// The three values go in by three routes: a setting's name, its store key, and a typed write
// straight to the store. The game has to pick up all of them.
TEST_F(SettingsRunTest, ASettingSetBeforeAStartIsInForceWhenTheGameStarts) {
  const RunResult set = Drovanel(Settings("set master_volume 0.3"));
  ASSERT_EQ(set.exitCode, 0) << set.output;
  EXPECT_TRUE(set.Has("master_volume = 0.3")) << set.output;
  ASSERT_EQ(Drovanel(Settings("set ostrik_shadows off")).exitCode, 0) << "a store key names a setting too";
  ASSERT_EQ(Drovanel(Prefs("set ostrik_field_of_view float 95")).exitCode, 0);

  const RunResult run = Drovanel(Game("--frames 120"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The effects and music volumes were not set, so their 1 is the default and shows that the
  // master volume leaves them alone.
  EXPECT_TRUE(run.Has("Settings in force: master volume 0.3, effects volume 1, music volume 1, shadows off"))
      << run.output;
  EXPECT_TRUE(run.Has("field of view 95")) << run.output;
  EXPECT_FALSE(run.Has("[GameSettings]")) << "nothing stored was refused\n" << run.output;

  // Every setting's key is readable from the command line, and the game kept what was set.
  const RunResult volume = Drovanel(Prefs("get ostrik_master_volume"));
  EXPECT_EQ(volume.exitCode, 0);
  EXPECT_TRUE(volume.Has("0.3")) << volume.output;
  const RunResult listing = Drovanel(Settings("list"));
  ASSERT_EQ(listing.exitCode, 0) << listing.output;
  // Changed settings are listed beside untouched ones. The look_sensitivity line shows that a
  // store key is not always the setting's name with a prefix, so one can't be worked out from the
  // other.
  for (const char* line : {"master_volume = 0.3  (ostrik_master_volume, 0..1)", "shadows = off", "field_of_view = 95",
                           "language = English", "aim_assist = true  (ostrik_aim_assist",
                           "look_sensitivity = 0.5  (ostrik_player_controls_sens", "input_remaps = {}"})
    EXPECT_TRUE(listing.Has(line)) << line << "\n" << listing.output;
}

// The word goes in through prefs as a string, where the setting needs a number. The run must still
// exit with 0, and the stored word must outlive it.
TEST_F(SettingsRunTest, AnUnusableStoredValueIsReportedAndTheGameRunsOnTheDefault) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_view_distance string far")).exitCode, 0);
  const RunResult run = Drovanel(Game("--frames 120"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("The stored setting \"ostrik_view_distance\" is not a number; the default 600 is used"))
      << run.output;
  EXPECT_TRUE(run.Has("view distance 600 m")) << run.output;
  // Nothing was written over it.
  EXPECT_TRUE(Drovanel(Prefs("get ostrik_view_distance")).Has("far"));
}

TEST_F(SettingsRunTest, BadCommandsChangeNothing) {
  struct Case {
    const char* args;
    int exitCode;
    const char* says;
  };
  // In turn: a word for a number, a choice not on the list, an unknown name, and a missing value.
  // Each must exit with 2 and say why.
  for (const Case& c : {Case{"set field_of_view wide", 2, "is not a value of field_of_view (50..110)"},
                        Case{"set shadows ultra", 2, "off|low|high"}, Case{"set zoom 3", 2, "no setting \"zoom\""},
                        Case{"set master_volume", 2, "usage"}}) {
    const RunResult run = Drovanel(Settings(c.args));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_TRUE(run.Has(c.says)) << c.args << "\n" << run.output;
  }
  // Without a subcommand the settings are listed. The folder is fresh and each set was refused, so
  // 60 and high are the defaults.
  const RunResult listing = Drovanel(Settings(""));
  EXPECT_TRUE(listing.Has("field_of_view = 60")) << listing.output;
  EXPECT_TRUE(listing.Has("shadows = high")) << listing.output;
}

}  // namespace
}  // namespace drovanel
