/*
 * Checks the game's settings from the table that describes them to the values kept in the store. A
 * test puts a fresh backend in place, may store raw values, and then asks GameSettings, which
 * judges what it finds and falls back to defaults. Changes made through the setters are followed
 * to the store, to the listeners and to the player record in RpgData, which shares two of the
 * values. One test goes through a real file to cover a restart.
 */
#include "storage/GameSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/AppServices.h"
#include "platform/store/KeyValueStore.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// A fresh app on an in-memory store; `stored` puts values in the store before the settings load.
class GameSettingsTest : public ::testing::Test {
 protected:
  GameSettingsTest() { Restart(PrefsStorage::InMemory()); }
  // Services are restarted before the backend is taken away, the same order as in Restart, so the
  // next test does not meet settings that were read from this one's store.
  ~GameSettingsTest() override {
    AppServices::Restart();
    LocalStorage::SetBackend(nullptr);
  }
  // Both steps are needed for a new run: without the restart of the services, the settings already
  // read from the old backend would stay in force.
  static void Restart(std::unique_ptr<IStorage> backend) {
    AppServices::Restart();
    LocalStorage::SetBackend(std::move(backend));
  }
  static GameSettings& Settings() { return GameSettings::Get(); }
};

// Walks the whole table, so a setting added later is covered without a change here, provided its
// kind has a case in the switch.
TEST_F(GameSettingsTest, EverySettingStartsAtItsDefaultWithinItsRangeUnderItsOwnKey) {
  testing::LogCapture log;
  std::vector<std::string> keys;
  for (const SettingInfo& info : GameSettings::Infos()) {
    // Compares addresses, not contents: Info must return this very row, which fails as soon as the
    // table and the enumeration differ in order.
    EXPECT_EQ(&GameSettings::Info(info.id), &info) << info.name << " is listed in the order of the enumeration";
    EXPECT_EQ(GameSettings::Find(info.name), &info);
    EXPECT_EQ(GameSettings::Find(info.key), &info);
    // With 0 as the start position, rfind can match only at the beginning of the key, so this is a
    // test for the prefix.
    EXPECT_EQ(info.key.rfind("ostrik_", 0), 0u) << info.key;
    for (const std::string& other : keys) EXPECT_NE(other, info.key);
    keys.push_back(info.key);
    switch (info.kind) {
      case SettingKind::Toggle:
        EXPECT_EQ(Settings().Toggle(info.id), info.defaultToggle) << info.name;
        break;
      case SettingKind::Number:
        EXPECT_EQ(Settings().Number(info.id), info.defaultNumber) << info.name;
        EXPECT_LE(info.minNumber, info.defaultNumber) << info.name;
        EXPECT_GE(info.maxNumber, info.defaultNumber) << info.name;
        break;
      case SettingKind::Choice:
      case SettingKind::Text:
        EXPECT_EQ(Settings().Text(info.id), info.defaultText) << info.name;
        break;
    }
    // A look that creates nothing: defaults are not written.
    EXPECT_FALSE(LocalStorage::HasKey(info.key)) << info.key;
  }
  // The loop compares the settings with their own table; these fixed values also catch a default
  // that was changed in the table.
  EXPECT_EQ(Settings().Number(Setting::LookSensitivity), 0.5f);
  EXPECT_EQ(Settings().Number(Setting::FieldOfView), 60.f);
  EXPECT_TRUE(Settings().Toggle(Setting::AimAssist));
  EXPECT_EQ(Settings().Text(Setting::Language), "English");
  EXPECT_TRUE(Settings().Problems().empty());
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
}

struct StoredCase {
  const char* name;
  const char* key;
  // Gets the row's own key, so the key is written once per row and the lambda cannot store under
  // another one.
  std::function<void(const std::string& key)> store;
  const char* expected;  // the value in force, as Show prints it
  bool reported;
};

// The fixture is built anew for each row, so a row meets an empty store and no value left by the
// row before.
class StoredValues : public GameSettingsTest, public ::testing::WithParamInterface<StoredCase> {};

// At namespace scope, so the lambdas of the table can use it without a capture. NaN needs rows of
// its own because it compares false with both ends of a range.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// What a start makes of each kind of stored value: sound ones are used, the rest reported once
// (naming the key) and replaced by the default.
const StoredCase STORED_CASES[] = {
    {"SoundNumber", "ostrik_field_of_view", [](const std::string& k) { LocalStorage::SetFloat(k, 90); }, "90", false},
    {"NumberAtTheTopOfItsRange", "ostrik_view_distance", [](const std::string& k) { LocalStorage::SetFloat(k, 1000); },
     "1000", false},
    {"NumberAboveItsRange", "ostrik_field_of_view", [](const std::string& k) { LocalStorage::SetFloat(k, 500); }, "60",
     true},
    {"NumberBelowItsRange", "ostrik_master_volume", [](const std::string& k) { LocalStorage::SetFloat(k, -0.5f); }, "1",
     true},
    {"NotANumber", "ostrik_music_volume", [](const std::string& k) { LocalStorage::SetFloat(k, NaN); }, "1", true},
    {"InfiniteNumber", "ostrik_touch_size",
     [](const std::string& k) { LocalStorage::SetFloat(k, std::numeric_limits<float>::infinity()); }, "1", true},
    {"TextForANumber", "ostrik_field_of_view", [](const std::string& k) { LocalStorage::SetString(k, "wide"); }, "60",
     true},
    {"IntForAFloat", "ostrik_view_distance", [](const std::string& k) { LocalStorage::SetInt(k, 300); }, "600", true},
    {"SoundBool", "ostrik_invert_look", [](const std::string& k) { LocalStorage::SetBool(k, true); }, "true", false},
    {"IntThatIsNoBool", "ostrik_invert_look", [](const std::string& k) { LocalStorage::SetInt(k, 7); }, "false", true},
    {"TextForABool", "ostrik_aim_assist", [](const std::string& k) { LocalStorage::SetString(k, "no"); }, "true", true},
    {"SoundChoice", "ostrik_shadows", [](const std::string& k) { LocalStorage::SetString(k, "low"); }, "low", false},
    {"UnofferedChoice", "ostrik_shadows", [](const std::string& k) { LocalStorage::SetString(k, "ultra"); }, "high",
     true},
    {"NumberForAChoice", "ostrik_window_mode", [](const std::string& k) { LocalStorage::SetFloat(k, 1); }, "windowed",
     true},
    {"EmptyLanguage", "ostrik_language", [](const std::string& k) { LocalStorage::SetString(k, ""); }, "English", true},
    {"AnyLanguageName", "ostrik_language", [](const std::string& k) { LocalStorage::SetString(k, "Deutsch"); },
     "Deutsch", false},
    {"SensitivityNaN", "ostrik_player_controls_sens", [](const std::string& k) { LocalStorage::SetFloat(k, NaN); },
     "0.5", true},
};

// The stored value must be in place before the first call of Settings(), since it is judged when
// the settings load. The check against the player record expects 0.5, the default, so a row with a
// sound sensitivity would need another number there.
TEST_P(StoredValues, AreUsedOrReportedOnceAndReplacedByTheDefault) {
  const StoredCase& c = GetParam();
  c.store(c.key);
  // Starts after the value is stored and before the settings load, so the count holds the errors
  // of the load.
  testing::LogCapture log;
  const SettingInfo* info = GameSettings::Find(c.key);
  ASSERT_NE(info, nullptr);
  // Show gives one text form for all kinds of setting, which lets numbers, switches and choices
  // share one column of expected values.
  EXPECT_EQ(Settings().Show(info->id), c.expected);
  EXPECT_EQ(Settings().Problems().size(), c.reported ? 1u : 0u);
  EXPECT_EQ(log.Count(Console::Level::Error), c.reported ? 1u : 0u);
  if (c.reported) EXPECT_TRUE(log.Contains(Console::Level::Error, c.key));
  // The player record reads the sensitivity itself and must not go on with a refused value.
  if (info->id == Setting::LookSensitivity) EXPECT_EQ(RpgData::ControlsSensitivity().Get(), 0.5f);
  // Asking again reports nothing more.
  EXPECT_EQ(Settings().Show(info->id), c.expected);
  // Still one error after the second look: a refused value is replaced for good and not judged
  // again at each read.
  EXPECT_EQ(log.Count(Console::Level::Error), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Store, StoredValues, ::testing::ValuesIn(STORED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, ValuesAreKeptWithinTheirRangesAndBadOnesRefused) {
  testing::LogCapture log;
  // A setter moves a number to the nearest end of the range, so 500 becomes 110. The same 500
  // found in the store at the start is refused instead and gives the default of 60.
  EXPECT_TRUE(Settings().SetNumber(Setting::FieldOfView, 500));
  EXPECT_EQ(Settings().Number(Setting::FieldOfView), 110.f);
  EXPECT_TRUE(Settings().SetNumber(Setting::MasterVolume, -3));
  EXPECT_EQ(Settings().Number(Setting::MasterVolume), 0.f);
  // NaN has no nearest end, so it is refused and the 0 set just before stays.
  EXPECT_FALSE(Settings().SetNumber(Setting::MasterVolume, NaN));
  EXPECT_EQ(Settings().Number(Setting::MasterVolume), 0.f);
  // A choice that is not offered changes nothing; "high" is the default still in force.
  EXPECT_FALSE(Settings().SetText(Setting::Shadows, "ultra"));
  EXPECT_EQ(Settings().Text(Setting::Shadows), "high");
  EXPECT_FALSE(Settings().SetText(Setting::Language, ""));
  EXPECT_FALSE(Settings().SetToggle(Setting::FieldOfView, true)) << "a number is not switched";
  EXPECT_FALSE(Settings().SetFromText(Setting::InvertLook, "maybe"));
  EXPECT_FALSE(Settings().SetFromText(Setting::ViewDistance, "far"));
  // Number parsers commonly accept "nan" as a number, so this text needs a refusal apart from that
  // of "far".
  EXPECT_FALSE(Settings().SetFromText(Setting::ViewDistance, "nan"));
  EXPECT_TRUE(Settings().SetFromText(Setting::ViewDistance, "250"));
  EXPECT_EQ(Settings().Number(Setting::ViewDistance), 250.f);
  EXPECT_TRUE(Settings().SetFromText(Setting::InvertLook, "true"));
  EXPECT_TRUE(Settings().Toggle(Setting::InvertLook));
  // A lower bound: seven calls above are refused, and the test asks for at least four reports.
  EXPECT_GE(log.Count(Console::Level::Error), 4u);
}

TEST_F(GameSettingsTest, AListenerHearsEachChangeOnceAfterItWasStored) {
  std::vector<Setting> heard;
  std::vector<float> storedWhenHeard;
  const GameSettings::ListenerId id = Settings().AddListener([&](Setting setting) {
    heard.push_back(setting);
    // Reads the store from inside the callback. The fallback of -1 would show up here if listeners
    // were told before the value was written.
    storedWhenHeard.push_back(LocalStorage::GetFloat("ostrik_field_of_view", -1));
  });
  Settings().SetNumber(Setting::FieldOfView, 90);
  Settings().SetNumber(Setting::FieldOfView, 90);  // no change, nobody told
  Settings().SetFromText(Setting::Shadows, "off");
  // Two entries for three calls: the repeated 90 is silent, and a change made from text is
  // announced like one made with a typed setter.
  EXPECT_EQ(heard, (std::vector<Setting>{Setting::FieldOfView, Setting::Shadows}));
  EXPECT_EQ(storedWhenHeard.front(), 90.f);
  EXPECT_TRUE(Settings().RemoveListener(id));
  // An id works once; removing it again finds nothing and says so.
  EXPECT_FALSE(Settings().RemoveListener(id));
  Settings().SetNumber(Setting::FieldOfView, 80);
  EXPECT_EQ(heard.size(), 2u);
}

// The look sensitivity and aim assist are the player record's values, which the look and the
// aim read: a setting reaches them at once, and a value of theirs is the setting's at the start.
TEST_F(GameSettingsTest, SensitivityAndAimAssistAreThePlayerRecordsOwn) {
  Settings().SetNumber(Setting::LookSensitivity, 1.25f);
  Settings().SetToggle(Setting::AimAssist, false);
  EXPECT_EQ(RpgData::ControlsSensitivity().Get(), 1.25f);
  EXPECT_FALSE(RpgData::UseAimAssist().Get());
  EXPECT_EQ(LocalStorage::GetFloat("ostrik_player_controls_sens"), 1.25f);
  // The switch is stored as an int, 0 for off. The fallback of -1 tells a stored "off" from a key
  // that is missing.
  EXPECT_EQ(LocalStorage::GetInt("ostrik_aim_assist", -1), 0);
}

TEST_F(GameSettingsTest, ResettingBringsTheDefaultsBackAndTellsTheListeners) {
  Settings().SetNumber(Setting::MasterVolume, 0.2f);
  Settings().SetText(Setting::WindowMode, "fullscreen");
  std::vector<Setting> heard;
  // Added after the two changes, so the list holds only what the reset itself announces.
  Settings().AddListener([&](Setting setting) { heard.push_back(setting); });
  Settings().ResetToDefaults();
  EXPECT_EQ(Settings().Number(Setting::MasterVolume), 1.f);
  EXPECT_EQ(Settings().Text(Setting::WindowMode), "windowed");
  // Settings that already stood at their defaults are not announced, so listeners hear two changes
  // and not the whole table.
  EXPECT_EQ(heard, (std::vector<Setting>{Setting::MasterVolume, Setting::WindowMode}));
  // A reset removes the key and does not write the default as a value, which leaves the store as
  // it is for a setting never touched.
  EXPECT_FALSE(LocalStorage::HasKey("ostrik_master_volume"));
}

// Written through one store, read by a new run over the same file.
TEST_F(GameSettingsTest, SettingsSurviveARestart) {
  testing::TempDir dir;
  const std::string path = dir.File("prefs.db");
  Restart(std::make_unique<PrefsStorage>(KeyValueStore::Open(path)));
  Settings().SetNumber(Setting::FieldOfView, 95);
  Settings().SetNumber(Setting::LookSensitivity, 1.5f);
  Settings().SetText(Setting::Shadows, "low");
  Settings().SetText(Setting::Resolution, "1920x1080");
  Settings().SetToggle(Setting::InvertLook, true);
  // JSON kept as plain text: its quotes and brackets must come back unchanged.
  Settings().SetText(Setting::InputRemaps, R"({"Jump":["J"]})");
  ASSERT_TRUE(LocalStorage::Save());

  // The argument is built before Restart runs, so the file is opened again while the first store
  // is still the backend. The values must therefore have been saved by then.
  Restart(std::make_unique<PrefsStorage>(KeyValueStore::Open(path)));
  // The field of view, sensitivity, shadows and inverted look were set away from their defaults,
  // so a file that was not read cannot pass for one that was.
  EXPECT_EQ(Settings().Number(Setting::FieldOfView), 95.f);
  EXPECT_EQ(Settings().Number(Setting::LookSensitivity), 1.5f);
  EXPECT_EQ(RpgData::ControlsSensitivity().Get(), 1.5f);
  EXPECT_EQ(Settings().Text(Setting::Shadows), "low");
  EXPECT_EQ(Settings().Text(Setting::Resolution), "1920x1080");
  EXPECT_TRUE(Settings().Toggle(Setting::InvertLook));
  EXPECT_EQ(Settings().Text(Setting::InputRemaps), R"({"Jump":["J"]})");
  EXPECT_TRUE(Settings().Problems().empty());
}

TEST(GameSettingsResolution, SizesAreReadFromTheirText) {
  EXPECT_EQ(GameSettings::ResolutionSize("1920x1080"), (std::pair<int32_t, int32_t>{1920, 1080}));
  // One bad half spoils the whole size: "0x720" has a sound height and still gives {0, 0}, and
  // "1920x1080x" fails for what follows the height.
  for (const char* bad : {"", "x", "1920x", "x1080", "0x720", "19a0x1080", "1920x1080x", "-1x5"})
    EXPECT_EQ(GameSettings::ResolutionSize(bad), (std::pair<int32_t, int32_t>{0, 0})) << bad;
  // Each size offered to the player must be readable by the same parser, or choosing it would give
  // no size.
  for (const std::string& choice : GameSettings::Info(Setting::Resolution).choices)
    EXPECT_GT(GameSettings::ResolutionSize(choice).first, 0) << choice;
}

}  // namespace
}  // namespace drovanel
