/*
 * Follows terms from JSON files to the text a label shows. AddTerms fills one language per file,
 * Localize looks a key up in the current language, and SetLanguage switches and then calls the
 * listeners, which is how a LocalizedLabel keeps its Label current. The earlier tests use a
 * Localizer on its own; the last two go through a World, whose Localizer the free functions
 * Localize and GetName consult. A LogCapture must exist before the call whose messages are
 * counted.
 */
#include "platform/localization/Localizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "testkit/LogCapture.h"
#include "testkit/TempContent.h"

namespace drovanel {
namespace {

using testing::LogCapture;

constexpr const char* ENGLISH = R"({"language": "English", "terms": {
  "SplitKey": "Split", "ToolBrokenKey": "Your {0} broke!", "StoneHatchetNameKey": "Stone Hatchet"}})";
// Has one of the three English keys, which lets tests ask for a key that is missing in just this
// language.
constexpr const char* GERMAN = R"({"language": "Deutsch", "terms": {"SplitKey": "Teilen"}})";

Localizer EnglishAndGerman() {
  Localizer localizer;
  EXPECT_TRUE(localizer.AddTerms(ENGLISH, "terms/English.json"));
  EXPECT_TRUE(localizer.AddTerms(GERMAN, "terms/Deutsch.json"));
  return localizer;
}

TEST(LocalizerTest, AKeyGivesItsTextInTheCurrentLanguage) {
  Localizer localizer = EnglishAndGerman();
  EXPECT_EQ(localizer.CurrentLanguage(), "English");
  EXPECT_EQ(localizer.Localize("SplitKey"), "Split");
  EXPECT_EQ(localizer.Localize("StoneHatchetNameKey"), "Stone Hatchet");
  // In alphabetical order, although English was added first.
  EXPECT_EQ(localizer.Languages(), (std::vector<std::string>{"Deutsch", "English"}));
  ASSERT_TRUE(localizer.SetLanguage("Deutsch"));
  EXPECT_EQ(localizer.Localize("SplitKey"), "Teilen");
}

TEST(LocalizerTest, TheDefaultLanguageWinsOverTheFileReadFirst) {
  Localizer localizer;
  // With no default language loaded yet, the first file's language is current; adding English then
  // takes over without a SetLanguage call.
  localizer.AddTerms(GERMAN, "a.json");
  EXPECT_EQ(localizer.CurrentLanguage(), "Deutsch");
  localizer.AddTerms(ENGLISH, "b.json");
  EXPECT_EQ(localizer.CurrentLanguage(), "English");
}

TEST(LocalizerTest, AMissingKeyShowsTheKeyAndIsLoggedOncePerKey) {
  Localizer localizer = EnglishAndGerman();
  LogCapture log;
  EXPECT_EQ(localizer.Localize("NoSuchKey"), "NoSuchKey");
  EXPECT_EQ(localizer.Localize("NoSuchKey"), "NoSuchKey");
  EXPECT_EQ(localizer.Localize("OtherMissingKey"), "OtherMissingKey");
  EXPECT_EQ(log.CountContaining("\"NoSuchKey\""), 1u);
  EXPECT_EQ(log.CountContaining("\"OtherMissingKey\""), 1u);
  EXPECT_EQ(localizer.Localize(""), "");  // a label with nothing to say yet
  // One entry for each of the two missing keys; the repeat and the empty key added none.
  EXPECT_EQ(log.Entries().size(), 2u);
  // Missing from the other language too: that one is reported for it as well.
  localizer.SetLanguage("Deutsch");
  EXPECT_EQ(localizer.Localize("ToolBrokenKey"), "ToolBrokenKey");
  EXPECT_EQ(log.CountContaining("Deutsch text for \"ToolBrokenKey\""), 1u);
}

TEST(LocalizerTest, WithoutAnyTermsKeysPassThroughUnlogged) {
  Localizer localizer;
  LogCapture log;
  EXPECT_EQ(localizer.Localize("SplitKey"), "SplitKey");
  EXPECT_TRUE(log.Entries().empty());
}

TEST(LocalizerTest, AnUnknownLanguageIsAnErrorAndChangesNothing) {
  Localizer localizer = EnglishAndGerman();
  int told = 0;
  // Registered after the terms are added, so told counts SetLanguage alone.
  localizer.AddLanguageChangedListener([&told] { ++told; });
  LogCapture log;
  EXPECT_FALSE(localizer.SetLanguage("Klingon"));
  EXPECT_FALSE(localizer.SetLanguage("english"));  // names are exact
  EXPECT_EQ(localizer.CurrentLanguage(), "English");
  EXPECT_EQ(localizer.Localize("SplitKey"), "Split");
  EXPECT_EQ(log.Count(Console::Level::Error), 2u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"Klingon\""));
  EXPECT_EQ(told, 0);
}

TEST(LocalizerTest, ListenersAreToldOfEachChangeInOrderUntilRemoved) {
  Localizer localizer = EnglishAndGerman();
  std::vector<std::string> calls;
  const auto first =
      localizer.AddLanguageChangedListener([&] { calls.push_back("first " + localizer.CurrentLanguage()); });
  localizer.AddLanguageChangedListener([&] { calls.push_back("second " + localizer.CurrentLanguage()); });
  localizer.SetLanguage("Deutsch");
  localizer.SetLanguage("Deutsch");  // no change, nobody told
  localizer.RemoveLanguageChangedListener(first);
  localizer.SetLanguage("English");
  EXPECT_EQ(calls, (std::vector<std::string>{"first Deutsch", "second Deutsch", "second English"}));
}

TEST(LocalizerTest, AListenerThatRemovesAnotherDuringTheNotificationIsSafe) {
  Localizer localizer = EnglishAndGerman();
  int secondCalls = 0;
  Localizer::ListenerId second = 0;
  // Captures second by reference: the id is not known until the next line and is read when the
  // listener runs. Being added first, this listener runs first and must keep the other from being
  // called in the same round.
  localizer.AddLanguageChangedListener([&] { localizer.RemoveLanguageChangedListener(second); });
  second = localizer.AddLanguageChangedListener([&] { ++secondCalls; });
  localizer.SetLanguage("Deutsch");
  EXPECT_EQ(secondCalls, 0);
}

// Each bad file gives exactly one error naming it, and whatever sound terms it has are kept.
TEST(LocalizerTest, ABadTermsFileIsOneErrorAndItsSoundTermsAreKept) {
  // The wrong-types file has four bad terms, a number, a null, an empty text and an array, which
  // together make one error. In the last case the language name 7 is unusable, so Svenska is taken
  // from the file name.
  struct Case {
    const char* text;
    const char* fileName;
    std::vector<std::pair<std::string, std::string>> kept;  // key, text (in the file's language)
    const char* language;                                   // the language the kept terms land in
  } cases[] = {
      {"{not json", "terms/Broken.json", {}, ""},
      {R"(["SplitKey", "Split"])", "terms/Array.json", {}, ""},
      {R"({"language": "English", "terms": ["Split"]})", "terms/TermsList.json", {}, ""},
      {R"({"language": "English"})", "terms/NoTerms.json", {}, ""},
      {R"({"language": "English", "terms": {"SplitKey": "Split", "DropKey": 3, "UseKey": null, "BuildKey": "",
          "YesKey": ["Yes"]}})",
       "terms/WrongTypes.json",
       {{"SplitKey", "Split"}},
       "English"},
      {R"({"language": 7, "terms": {"SplitKey": "Dela"}})", "terms/Svenska.json", {{"SplitKey", "Dela"}}, "Svenska"},
  };
  for (const Case& c : cases) {
    Localizer localizer;
    LogCapture log;
    // False means that something was wrong, not that nothing was added: SplitKey may still have
    // been kept.
    EXPECT_FALSE(localizer.AddTerms(c.text, c.fileName)) << c.fileName;
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << c.fileName;
    EXPECT_TRUE(log.Contains(Console::Level::Error, c.fileName)) << c.fileName;
    // A file without a single sound term must not leave an empty language behind.
    if (c.kept.empty()) {
      EXPECT_TRUE(localizer.Languages().empty()) << c.fileName;
      continue;
    }
    // The language of the kept terms is the only one loaded, so it is current.
    EXPECT_EQ(localizer.CurrentLanguage(), c.language) << c.fileName;
    for (const auto& [key, text] : c.kept) EXPECT_EQ(localizer.Localize(key), text) << c.fileName;
    // Find is asked, not Localize, because Localize would answer a missing key with the key
    // itself.
    for (const char* dropped : {"DropKey", "UseKey", "BuildKey", "YesKey"})
      EXPECT_EQ(localizer.Find(dropped), nullptr) << c.fileName << " " << dropped;
  }
}

TEST(LocalizerTest, TheWorldsLocalizerReadsTheTermsOfTheContentFolder) {
  testing::TempContent content("terms");
  // The files are written before the World exists, so its Localizer finds them whenever it reads
  // the folder. Broken.json costs one error and does not stop the other two.
  ASSERT_TRUE(files::WriteTextAtomic(content.Path() + "/terms/English.json", ENGLISH));
  ASSERT_TRUE(files::WriteTextAtomic(content.Path() + "/terms/Deutsch.json", GERMAN));
  ASSERT_TRUE(files::WriteTextAtomic(content.Path() + "/terms/Broken.json", "{"));
  LogCapture log;
  World world;
  EXPECT_EQ(Localize("SplitKey"), "Split");
  // The name comes from the term StoneHatchetNameKey, the given name with NameKey added.
  EXPECT_EQ(GetName("StoneHatchet"), "Stone Hatchet");
  EXPECT_EQ(Localizer::Of(world).Languages(), (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(log.Count(Console::Level::Error), 1u);
  Localizer::Of(world).SetLanguage("Deutsch");
  EXPECT_EQ(Localize("SplitKey"), "Teilen");
}

TEST(LocalizerTest, ALocalizedLabelShowsItsKeysTextAndFollowsTheLanguage) {
  testing::TempContent content("terms");
  World world;
  Localizer& localizer = Localizer::Of(world);
  localizer.AddTerms(ENGLISH, "English.json");
  localizer.AddTerms(GERMAN, "Deutsch.json");
  GameObject& go = world.CreateObject("SplitButtonText");
  Label& label = go.AddComponent<Label>();
  // The label starts with its key as text; SetKey replaces that with Split at once, before a
  // language change.
  label.SetText("SplitKey");
  go.AddComponent<LocalizedLabel>().SetKey("SplitKey");
  EXPECT_EQ(label.Text(), "Split");
  localizer.SetLanguage("Deutsch");
  EXPECT_EQ(label.Text(), "Teilen");
  // Once the label is gone, a change of language reaches nothing of it.
  world.DestroyImmediate(go);
  localizer.SetLanguage("English");
  EXPECT_EQ(Localize("SplitKey"), "Split");
}

}  // namespace
}  // namespace drovanel
