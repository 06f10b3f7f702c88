/*
 * Loads text resources by name and checks the result both as plain text and as a shared string,
 * with and without the cache. Every test works on a temporary directory that the fixture makes the
 * content path before the body runs and unsets afterwards. Failed loads are judged twice: by the
 * empty result and by the error that reaches the console log.
 */
#include "config/ResourceManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::TempDir;

class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path has to be in place before a test body loads anything. Loads name the resource
    // without its extension, so "Terms" finds Terms.txt.
    AppInfo::SetContentPath(_content.Path());
    Write("Terms.txt", "hello");
  }
  void TearDown() override { AppInfo::SetContentPath(""); }
  void Write(const std::string& name, const std::string& text) {
    // Truncating lets a second call replace the text, and the temporary stream closes at the end
    // of the statement, so a following load sees the whole file.
    std::ofstream(_content.File(name), std::ios::binary | std::ios::trunc) << text;
  }
  TempDir _content;
};

TEST_F(ResourceManagerTest, TextAssetIsTheResourceText) {
  ResourceManager resources;
  EXPECT_EQ(resources.LoadTextAsset("Terms"), "hello");
}

TEST_F(ResourceManagerTest, MissingTextAssetLogsAndGivesNothing) {
  ResourceManager resources;
  LogCapture capture;
  EXPECT_EQ(resources.LoadTextAsset("Nope"), std::nullopt);
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].text, "[ResourceManager]: Text asset not found: Nope");
  EXPECT_EQ(capture.Entries()[0].level, Console::Level::Error);
}

TEST_F(ResourceManagerTest, CachedLoadKeepsTheFirstTextAndUncachedLoadRereads) {
  ResourceManager resources;
  auto first = resources.Load<std::string>("Terms", true);
  ASSERT_NE(first, nullptr);
  Write("Terms.txt", "changed");
  // The file now says "changed", yet the cached load must give back the very same object. Only the
  // load with false goes to the file again.
  auto cached = resources.Load<std::string>("Terms", true);
  EXPECT_EQ(cached, first);
  EXPECT_EQ(*cached, "hello");
  auto fresh = resources.Load<std::string>("Terms", false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(*fresh, "changed");
}

TEST_F(ResourceManagerTest, MissingResourceLogsAndGivesNull) {
  ResourceManager resources;
  LogCapture capture;
  EXPECT_EQ(resources.Load<std::string>("Missing", true), nullptr);
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "[ResourceManager]: Failed to load resousrce Missing"));
}

}  // namespace
}  // namespace drovanel
