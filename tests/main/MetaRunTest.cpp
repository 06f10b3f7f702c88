// The meta-game as the executable plays it: the first start's sign-in, and the daily reward
// claimed through the calendar's own button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>
#include <string>

#include "main/GameProcess.h"
#include "platform/json/Json.h"
#include "platform/net/LocalHttpServer.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

class MetaRunTest : public ::testing::Test {
 protected:
  std::string Game(const std::string& contentDir, const std::string& extra) {
    return "--headless --content-dir '" + contentDir + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  // Whether the store says the device signed in (a flag is kept as the number 1).
  bool Verified() {
    const RunResult get = Drovanel(Prefs("get auth_verified"));
    return get.exitCode == 0 && get.output.find_first_not_of(" \n") != std::string::npos &&
           get.output.substr(get.output.find_first_not_of(" \n"), 1) == "1";
  }
  testing::TempDir data;
};

// A first start whose account service cannot be used still reaches the island, and the device is
// left to sign in at a later start.
TEST_F(MetaRunTest, AFirstStartWithoutTheAccountServiceGoesOnOffline) {
  testing::TempDir content;
  std::filesystem::copy(DROVANEL_GAME_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  std::ofstream(content.Path() + "/AuthSettings.json")
      << R"({"localService": {"answerSeconds": 0, "dependencyStatus": "UnavailableOther"}})";
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);

  const RunResult run = Drovanel(Game(content.Path(), "--seconds 20"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("[AuthContext]: Could not resolve all Firebase dependencies: UnavailableOther")) << run.output;
  EXPECT_TRUE(run.Has("[AuthContext]: Playing offline")) << run.output;
  EXPECT_FALSE(run.Has("Auth ok")) << run.output;
  EXPECT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  EXPECT_FALSE(Verified()) << "the next start signs in";
}

// With the game's server as the account service, a first start is refused at sign-in (no account
// yet), makes the account and goes on; the password travels to the server and into no log line.
TEST_F(MetaRunTest, AFirstStartMakesItsAccountAtTheGamesServer) {
  testing::LocalHttpServer server;
  std::mutex mutex;
  std::vector<std::string> asked, passwords;
  for (const char* path : {"/api/auth/signin", "/api/auth/signup"})
    server.Routes().Post(path, [&, path](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      asked.emplace_back(path);
      if (const std::optional<json::Json> body = json::Parse(req.body))
        if (const json::Json* password = json::Find(*body, "password"); password && password->is_string())
          passwords.push_back(password->get<std::string>());
      const bool signUp = std::string(path) == "/api/auth/signup";
      res.status = signUp ? 200 : 401;
      res.set_content(signUp ? R"({"ok": true})" : R"({"ok": false, "error": "no such user"})", "application/json");
    });
  ASSERT_TRUE(server.Start());
  testing::TempDir content;
  std::filesystem::copy(DROVANEL_GAME_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
  std::ofstream(content.Path() + "/AuthSettings.json") << R"({"provider": "http"})";
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);

  const std::string game = "--headless --content-dir '" + content.Path() + "' --config-server " + server.Url("") +
                           " --seconds 4 --data-dir ";
  const RunResult run = Drovanel(game + "'" + data.Path() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("[AuthContext]: Auth ok")) << run.output;
  EXPECT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  EXPECT_TRUE(Verified());
  // Another fresh data folder on the same machine: the same account name, another password.
  testing::TempDir other;
  ASSERT_EQ(Drovanel(game + "'" + other.Path() + "'").exitCode, 0);

  std::lock_guard lock(mutex);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"/api/auth/signin", "/api/auth/signup", "/api/auth/signin", "/api/auth/signup"}));
  ASSERT_EQ(passwords.size(), 4u);
  EXPECT_EQ(passwords[0].size(), 64u);
  EXPECT_EQ(passwords[0], passwords[1]) << "the sign-up uses the password the sign-in tried";
  EXPECT_NE(passwords[2], passwords[0]) << "each data folder has a secret of its own";
  EXPECT_FALSE(run.Has(passwords[0])) << "the password is never logged";
  // Nor kept anywhere in the data folder (the store, the analytics outbox, the saves).
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(passwords[0]), std::string::npos) << entry.path();
  }
}

// On a fresh data folder the autoplay declines the tutorial, the calendar opens once its video has
// loaded in the game's time, and the claim is clicked on the calendar; the next start offers nothing.
TEST_F(MetaRunTest, TheAutoplayClaimsTheDailyRewardThroughTheCalendarOncePerDay) {
  const RunResult first = Drovanel(Game(DROVANEL_GAME_CONTENT_DIR, "--autoplay --seed 1 --seconds 16"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(first.Has("autoplay: meta over: declined the tutorial; claimed day 1 of 7 with the calendar's button"))
      << first.output;
  EXPECT_TRUE(first.Has("Saved (daily reward claimed)")) << first.output;

  const RunResult second = Drovanel(Game(DROVANEL_GAME_CONTENT_DIR, "--autoplay --seed 1 --seconds 16"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_FALSE(second.Has("claimed day")) << second.output;
  EXPECT_TRUE(second.Has("autoplay: meta over: the calendar stayed shut")) << second.output;
}

}  // namespace
}  // namespace drovanel
