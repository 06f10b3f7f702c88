/*
 * Tests how SaveSettings is parsed from JSON text and how the game loads it from saves.json.
 * FromText is checked alone with a table of texts, then Current is checked with real files in a
 * temporary content folder. In both, unusable input gives the complete defaults and an error.
 */
#include "storage/SaveSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/AppServices.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempContent.h"

namespace drovanel {
namespace {

SaveSettings With(double autosave, double gap, double backupMinutes, int32_t kept, int32_t days) {
  SaveSettings s;
  s.autosaveSeconds = autosave;
  s.minimumSecondsBetweenCommits = gap;
  s.backupMinutes = backupMinutes;
  s.backupsKept = kept;
  s.backupDays = days;
  return s;
}

TEST(SaveSettings, ATextGivesItsMembersAndAnUnsoundOneTheDefaults) {
  const struct {
    const char* text;
    SaveSettings expected;
    const char* error;  // fragment, or "" for none
  } cases[] = {
      {R"({"autosaveSeconds": 60, "minimumSecondsBetweenCommits": 2, "backupMinutes": 30, "backupsKept": 3,
           "backupDays": 2})",
       With(60, 2, 30, 3, 2), ""},
      {R"({"autosaveSeconds": 45.5})", With(45.5, 1, 10, 5, 7), ""},
      {"{}", SaveSettings{}, ""},
      {R"({"autosaveSeconds": "often"})", SaveSettings{}, "autosaveSeconds"},
      {R"({"backupsKept": 2.5})", SaveSettings{}, "backupsKept"},
      {R"({"autosaveSeconds": 0})", SaveSettings{}, "autosaveSeconds is 0"},
      {R"({"minimumSecondsBetweenCommits": -1, "backupDays": 1000})", SaveSettings{}, "backupDays"},
      {"[120]", SaveSettings{}, "expected an object"},
      {"autosave every 2 minutes", SaveSettings{}, "not JSON"},
  };
  // One bad member discards the whole text, while a missing member just keeps its default: 45.5
  // alone gives 45.5, 1, 10, 5 and 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(SaveSettings::FromText(c.text, &error), c.expected);
    // Looks at the first character, so an empty fragment means that no error may be reported.
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
  }
}

TEST(SaveSettings, TheGameReadsTheContentFileOnceAndFallsBackWithOneError) {
  const struct {
    const char* file;  // null: no file
    double autosave;
    size_t errors;
  } cases[] = {{R"({"autosaveSeconds": 30})", 30, 0}, {R"({"autosaveSeconds": -5})", 120, 1}, {nullptr, 120, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // Current keeps what it loaded, so each case needs a restart to read its own file.
    AppServices::Restart();
    testing::TempContent content("");
    if (c.file) files::WriteTextAtomic(content.Path() + "/saves.json", c.file);
    testing::LogCapture log;
    EXPECT_EQ(SaveSettings::Current().autosaveSeconds, c.autosave);
    // The second call must use the kept settings. Reading a bad file again would log a second
    // error and break the count below.
    EXPECT_EQ(SaveSettings::Current().autosaveSeconds, c.autosave);
    EXPECT_EQ(log.Count(Console::Level::Error), c.errors);
  }
  // Keeps the last case's settings from reaching later tests.
  AppServices::Restart();
}

}  // namespace
}  // namespace drovanel
