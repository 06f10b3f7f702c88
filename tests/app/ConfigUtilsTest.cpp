/*
 * Checks which source a populated game state is read from and what a bad value in it leads to.
 * Each test writes a built-in GameState.json into a temporary content folder, and the first also
 * puts an encrypted cache beside it. The paths and the model are static state, so the fixture sets
 * them before each test and resets them after it.
 */
#include "config/ConfigUtils.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/AppModel.h"
#include "config/FileUtils.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::TempDir;

class ConfigUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppModel::ResetForTests();
    AppInfo::SetPersistentDataPath(_data.Path());
    AppInfo::SetContentPath(_content.Path());
    AppInfo::SetDeviceUniqueIdentifier("aaaabbbb-cccc-dddd-eeee-ffff00001111");
  }
  void TearDown() override {
    AppModel::ResetForTests();
    AppInfo::SetPersistentDataPath("");
    AppInfo::SetContentPath("");
    AppInfo::SetDeviceUniqueIdentifier("");
  }
  void WriteBuiltIn(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test reads it.
    std::ofstream(_content.File("GameState.json"), std::ios::binary | std::ios::trunc) << text;
  }
  TempDir _data;
  TempDir _content;
};

TEST_F(ConfigUtilsTest, PopulatedDocumentComesFromTheBuiltInDocumentAloneIgnoringTheCache) {
  WriteBuiltIn(R"({"inGameConfig":{"magicRespawnPrice":25}})");
  ASSERT_TRUE(FileUtils::EncryptStringToFile(R"({"inGameConfig":{"magicRespawnPrice":90}})", AppModel::CachePath()));
  // Shows that the cache is readable and in force; without it, the 25 below could simply mean the
  // cache was never found.
  ASSERT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 90);
  EXPECT_EQ(ConfigUtils::GetPopulatedGameState().inGameConfig.magicRespawnPrice, 25);
}

TEST_F(ConfigUtilsTest, UnreadableBuiltInDocumentGivesEmptyRecordsAndAnErrorNamingTheKey) {
  WriteBuiltIn(R"({"inGameConfig":{"magicRespawnPrice":"cheap"}})");
  LogCapture capture;
  EXPECT_EQ(ConfigUtils::GetPopulatedGameState(), GameStateDto{});
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "inGameConfig.magicRespawnPrice"));
}

}  // namespace
}  // namespace drovanel
