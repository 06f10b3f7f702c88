#include "services/AdController.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

class AdControllerTest : public ::testing::Test {
 protected:
  void TearDown() override { Console::SetMinimumLevel("info"); }
};

// Every scene load asks for an advertisement: the request is kept, and its line is detail for
// developers, not something a player's log shows.
TEST_F(AdControllerTest, EachRequestIsKeptAndLoggedAtDebugLevelOnly) {
  AdController ads(AdConfigDto{});
  {
    testing::LogCapture log;
    ads.ShowInterstitial(AdTags::SceneLoaded);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
  }
  Console::SetMinimumLevel("debug");
  testing::LogCapture log;
  ads.ShowInterstitial(AdTags::SceneLoaded);
  EXPECT_EQ(ads.InterstitialRequests(), (std::vector<AdTags>{AdTags::SceneLoaded, AdTags::SceneLoaded}));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, Console::Level::Debug);
  EXPECT_EQ(log.Entries()[0].text, "[AdController]: ShowInterstitial SceneLoaded");
}

}  // namespace
}  // namespace drovanel
