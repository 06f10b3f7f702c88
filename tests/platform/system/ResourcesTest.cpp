/*
 * Checks how a resource name becomes a file below the content folder and which names are refused.
 * The fixture builds a small content folder and makes it the current one through AppInfo, which
 * Resources then searches; the earlier folder is put back after each test because the setting is
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../FileBytes.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Resources.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::TempDir;
using testing::WriteBytes;

// A content folder of its own inside a temporary folder, with a file outside it that a climbing
// path would reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _previous = AppInfo::ContentPath();
    _content = _root.File("content");
    std::filesystem::create_directories(_content + "/items");
    WriteBytes(_content + "/GameState.json", "{\"json\": true}");
    WriteBytes(_content + "/Terms.txt", "terms");
    WriteBytes(_content + "/Bare", "bare");
    WriteBytes(_content + "/Both.json", "both json");
    WriteBytes(_content + "/Both.txt", "both txt");
    WriteBytes(_content + "/items/Axe.json", "axe");
    // With its .json ending, this file is what "../secret" would find if climbing were allowed, so
    // a missing refusal shows up as loaded text.
    WriteBytes(_root.File("secret.json"), "outside");
    AppInfo::SetContentPath(_content + "/");  // a trailing slash is dropped
  }
  void TearDown() override { AppInfo::SetContentPath(_previous); }

  TempDir _root;
  std::string _content;
  std::string _previous;
};

TEST_F(ResourcesTest, LooksForJsonThenTextThenTheBareName) {
  // "Both" has two candidates and the .json one wins. "Both.txt" reaches the text file through the
  // last step, the bare name, since there is no Both.txt.json or Both.txt.txt.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"GameState", "{\"json\": true}"},
      {"Terms", "terms"},
      {"Bare", "bare"},
      {"Both", "both json"},
      {"Both.txt", "both txt"},
      {"items/Axe", "axe"},
      {"Missing", std::nullopt},
      {"items", std::nullopt},  // a folder is not a resource
  };
  for (const auto& [path, text] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Resources::LoadText(path), text);
  }
  EXPECT_EQ(Resources::Locate("Terms"), _content + "/Terms.txt");
  EXPECT_EQ(Resources::Locate("items/Axe"), _content + "/items/Axe.json");
  EXPECT_FALSE(Resources::Locate("Missing").has_value());
}

TEST_F(ResourcesTest, PathsThatLeaveTheContentFolderAreRefused) {
  // "items/.." would end in the content folder itself and is refused all the same. Absolute paths,
  // a backslash and an empty name are refused too.
  for (const std::string& path :
       {std::string("../secret"), std::string("items/../../secret"), std::string(".."),
        std::string("items/.."), _root.File("secret"), std::string("/etc/hostname"),
        std::string("items\\Axe"), std::string("")}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText(path).has_value());
    EXPECT_FALSE(Resources::Locate(path).has_value());
    // One error from LoadText and one from Locate: each call reports the refusal itself.
    EXPECT_EQ(log.Count(Console::Level::Error), 2u);
  }
  // A name that merely contains dots is fine.
  WriteBytes(_content + "/..notes.txt", "dots");
  EXPECT_EQ(Resources::LoadText("..notes"), "dots");
}

}  // namespace
}  // namespace drovanel
