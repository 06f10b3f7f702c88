/*
 * Checks how the address of the configuration request is put together from a server address, a
 * fixed path and the package identifier. The server comes from the game state unless an override
 * is set, and clearing the override brings the configured one back. Slashes at the end of the
 * server address and queries in it must not spoil the result.
 */
#include "app/NetworkUtils.h"

#include <gtest/gtest.h>

#include "app/AppModel.h"
#include "platform/system/AppInfo.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

class NetworkUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppModel::ResetForTests();
    AppInfo::SetPersistentDataPath(_data.Path());
  }
  void TearDown() override {
    // The override is set through a static call, so it is cleared here lest one test's address
    // reach the next.
    NetworkUtils::SetServerOverride("");
    AppModel::ResetForTests();
    AppInfo::SetPersistentDataPath("");
  }
  testing::TempDir _data;
};

TEST_F(NetworkUtilsTest, AddressIsTheConfiguredServerAndThePackageIdentifier) {
  AppModel::GameState().OutGameConfig().apiServer = "https://config.example.org";
  EXPECT_EQ(NetworkUtils::GetConfigUrl(), "https://config.example.org/api/config/" + AppInfo::Identifier());
  EXPECT_EQ(NetworkUtils::BundleId(), AppInfo::Identifier());
}

TEST_F(NetworkUtilsTest, OverrideReplacesTheConfiguredServerUntilCleared) {
  AppModel::GameState().OutGameConfig().apiServer = "https://config.example.org";
  // The slash at the end must not be doubled: the result has a single one before api.
  NetworkUtils::SetServerOverride("http://127.0.0.1:9000/");
  EXPECT_EQ(NetworkUtils::GetConfigUrl(), "http://127.0.0.1:9000/api/config/" + AppInfo::Identifier());
  NetworkUtils::SetServerOverride("");
  EXPECT_EQ(NetworkUtils::GetConfigUrl(), "https://config.example.org/api/config/" + AppInfo::Identifier());
}

// A server address may carry a query (a key of the service): the path goes before it.
TEST_F(NetworkUtilsTest, ThePathGoesBeforeTheServersQuery) {
  AppModel::GameState().OutGameConfig().apiServer = "https://config.example.org/v2/?key=abc";
  EXPECT_EQ(NetworkUtils::GetConfigUrl(), "https://config.example.org/v2/api/config/" + AppInfo::Identifier() + "?key=abc");
  // The slash in t/x belongs to the query and must not be taken for part of the path.
  NetworkUtils::SetServerOverride("http://127.0.0.1:9000?token=t/x");
  EXPECT_EQ(NetworkUtils::GetConfigUrl(), "http://127.0.0.1:9000/api/config/" + AppInfo::Identifier() + "?token=t/x");
}

}  // namespace
}  // namespace drovanel
