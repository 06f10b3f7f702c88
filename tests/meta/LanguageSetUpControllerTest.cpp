/*
 * Checks the German term file against the English one, the mapping from locale names to languages,
 * and the controller that picks the language when the game starts. The controller tests set the
 * device language through LC_ALL and the player's choice through LocalStorage and RpgData, then
 * start a world and read the result from its Localizer. Both inputs are shared by the whole
 * process, so the fixture resets the store and restores the variable around each test.
 */
#include "meta/LanguageSetUpController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/json/Json.h"
#include "platform/localization/Localizer.h"
#include "platform/localization/SystemLanguage.h"
#include "storage/LocalStorage.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// The real game content, so an edit to a translation can make these tests fail.
const std::string CONTENT = DROVANEL_GAME_CONTENT_DIR;

// A file that can't be read or parsed fails the test but still yields an empty object, so the
// caller runs on and needs its own size check.
json::Json Terms(const std::string& language) {
  std::ifstream in(CONTENT + "/terms/" + language + ".json", std::ios::binary);
  const std::optional<json::Json> document = json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_TRUE(document) << language;
  return document ? (*document)["terms"] : json::Json::object();
}

// A multiset ignores order but keeps repeats: "{1} of {0}" matches "{0} of {1}", while "{0} {0}"
// does not match "{0}". Markup tags count in the same way, opening and closing ones separately.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[0-9]+\}|<[^>]*>)");
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// German has a text for every English key, with the same placeholders and markup, and no key
// English lacks.
TEST(GermanTermsTest, CoverEveryEnglishKeyWithTheSamePlaceholders) {
  const json::Json english = Terms("English");
  const json::Json german = Terms("German");
  ASSERT_GT(english.size(), 200u);
  // Problems are collected and reported at the end, so one run lists them all.
  std::string missing, wrong;
  for (const auto& [key, text] : english.items()) {
    const auto it = german.find(key);
    if (it == german.end() || !it->is_string() || it->get<std::string>().empty()) {
      missing += "\n  " + key;
      continue;
    }
    if (Placeholders(text.get<std::string>()) != Placeholders(it->get<std::string>())) wrong += "\n  " + key;
  }
  // The reverse pass finds keys that only German has, which the loop over the English keys can't
  // see.
  for (const auto& [key, text] : german.items())
    if (!english.contains(key)) missing += "\n  (not English) " + key;
  EXPECT_TRUE(missing.empty()) << "German terms missing or extra:" << missing;
  EXPECT_TRUE(wrong.empty()) << "German terms with other placeholders:" << wrong;
  Localizer localizer;
  testing::LogCapture log;
  std::ifstream in(CONTENT + "/terms/German.json", std::ios::binary);
  EXPECT_TRUE(localizer.AddTerms(std::string(std::istreambuf_iterator<char>(in), {}), "terms/German.json"));
  EXPECT_EQ(localizer.CurrentLanguage(), "German");
}

TEST(SystemLanguageTest, NamesTheLocalesLanguage) {
  EXPECT_EQ(LanguageNameOfLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(LanguageNameOfLocale("en_GB"), "English");
  EXPECT_EQ(LanguageNameOfLocale("fr"), "French");
  EXPECT_EQ(LanguageNameOfLocale("C"), "English");
  EXPECT_EQ(LanguageNameOfLocale(""), "English");
}

class LanguageSetUpControllerTest : public ::testing::Test {
 protected:
  LanguageSetUpControllerTest() {
    LocalStorage::SetBackend(nullptr);
    const char* lang = std::getenv("LC_ALL");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned. The
    // separate flag tells an unset variable from one set to an empty text.
    _savedLcAll = lang ? lang : "";
    _hadLcAll = lang != nullptr;
  }
  ~LanguageSetUpControllerTest() override {
    if (_hadLcAll)
      setenv("LC_ALL", _savedLcAll.c_str(), 1);
    else
      unsetenv("LC_ALL");
    LocalStorage::SetBackend(nullptr);
  }
  void StartGame(testing::TestWorld& world) {
    world.Create("Language").AddComponent<LanguageSetUpController>();
    // The step lets the new component start, so the language is settled when this returns.
    world.Step();
  }

 private:
  std::string _savedLcAll;
  bool _hadLcAll = false;
};

TEST_F(LanguageSetUpControllerTest, TheDeviceLanguageIsTakenOnceAndTheChoiceStays) {
  testing::TestWorld world(CONTENT);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  StartGame(world);
  Localizer& localizer = Localizer::Of(world.GetWorld());
  EXPECT_EQ(localizer.CurrentLanguage(), "German");
  EXPECT_EQ(localizer.Localize("ClaimKey"), "Abholen");
  EXPECT_TRUE(RpgData::IsLanguageSetted());

  EXPECT_EQ(LanguageSetUpController::NextLanguage(), "English");
  EXPECT_EQ(LocalStorage::GetString(LanguageSetUpController::LANGUAGE_KEY, ""), "English");

  // The next start: the player's choice stays, whatever the device says.
  testing::TestWorld next(CONTENT);
  // Flag and choice must be in the store before StartGame. The device now says English, so a
  // German result can only come from the stored choice.
  RpgData::SetIsLanguageSetted(true);
  LocalStorage::SetString(LanguageSetUpController::LANGUAGE_KEY, "German");
  setenv("LC_ALL", "en_US.UTF-8", 1);
  StartGame(next);
  EXPECT_EQ(Localizer::Of(next.GetWorld()).CurrentLanguage(), "German");
}

TEST_F(LanguageSetUpControllerTest, ADeviceLanguageWithoutTermsKeepsTheDefault) {
  testing::TestWorld world(CONTENT);
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  StartGame(world);
  EXPECT_EQ(Localizer::Of(world.GetWorld()).CurrentLanguage(), "English");
  // The flag is set even though the device language could not be used.
  EXPECT_TRUE(RpgData::IsLanguageSetted());
}

TEST_F(LanguageSetUpControllerTest, AStoredLanguageWithoutTermsIsReportedAndTheDefaultKept) {
  testing::TestWorld world(CONTENT);
  // With the flag set the stored name is used, so this test does not depend on the machine's
  // LC_ALL.
  RpgData::SetIsLanguageSetted(true);
  LocalStorage::SetString(LanguageSetUpController::LANGUAGE_KEY, "Klingon");
  testing::LogCapture log;
  StartGame(world);
  EXPECT_EQ(Localizer::Of(world.GetWorld()).CurrentLanguage(), "English");
  EXPECT_EQ(log.CountContaining("Klingon"), 1u);
}

}  // namespace
}  // namespace drovanel
