// The executable end to end: start-up flow, the prefs tool, a bad cache, a configuration server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::Lines;
using testing::RunResult;

// A run that is stopped from outside: started with `args`, sent SIGTERM once a line of its output
// contains `marker`. Answers the whole output and the wall-clock seconds from start to exit.
struct StoppedRun {
  std::string output;
  double wallSeconds = 0;
  bool sawMarker = false;
  int exitCode = -1;
};

StoppedRun RunUntil(const std::vector<std::string>& args, const std::string& marker) {
  StoppedRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    std::vector<char*> argv{const_cast<char*>(DROVANEL_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(DROVANEL_EXE, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::array<char, 4096> buf{};
  ssize_t n;
  while ((n = ::read(out[0], buf.data(), buf.size())) > 0) {
    run.output.append(buf.data(), static_cast<size_t>(n));
    if (!run.sawMarker && run.output.find(marker) != std::string::npos) {
      run.sawMarker = true;
      ::kill(pid, SIGTERM);
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The game time of the "Stopped after N frames, T s of game time" line; negative when missing.
double StoppedGameSeconds(const std::string& output) {
  std::smatch m;
  static const std::regex stopped(R"(Stopped after \d+ frames, ([0-9.]+) s of game time)");
  return std::regex_search(output, m, stopped) ? std::stod(m[1]) : -1;
}

// Whether something listens on 127.0.0.1:`port`.
bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

class GameRunTest : public ::testing::Test {
 protected:
  // A run of the game on the test's data folder; by default against a closed port, so no real
  // service is ever asked.
  std::string Game(const std::string& extra, const std::string& server = "http://127.0.0.1:9") {
    return "--headless --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server " + server + " " + extra;
  }
  // The same as a list of arguments, for runs stopped from outside.
  std::vector<std::string> GameArgs(const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--content-dir",   DROVANEL_GAME_CONTENT_DIR, "--data-dir",
                                  data.Path(),  "--config-server", "http://127.0.0.1:9"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string Prefs(const std::string& extra) { return "prefs --data-dir '" + data.Path() + "' " + extra; }
  testing::TempDir data;
};

TEST_F(GameRunTest, FirstStartLoadsTheConfigurationThenTheIntro) {
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("[AppModel]: LoadGameState")) << run.output;
  EXPECT_FALSE(run.Has("Load from")) << "no cache yet";
  EXPECT_TRUE(run.Has("Activated scene \"LoadScene\""));
  EXPECT_TRUE(run.Has("Activated scene \"Intro\"")) << run.output;
  EXPECT_TRUE(run.Has("Server [http://127.0.0.1:9/api/config/")) << "the one download failed and said so";
  EXPECT_TRUE(std::filesystem::exists(data.File("prefs.db")));
  EXPECT_TRUE(std::filesystem::exists(data.File("drovanel.log")));
}

TEST_F(GameRunTest, WithTheIntroFlagClearedTheGameSceneLoads) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  EXPECT_FALSE(run.Has("Activated scene \"Intro\""));
}

TEST_F(GameRunTest, TheFirstGameHandsOutTheStartItemsAndTheNextRestoresThemWithoutMore) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult first = Drovanel(Game("--frames 300"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(first.Has("[StartConfigController]: Init first time items")) << first.output;
  const RunResult pocket = Drovanel(Prefs("get pocket_inventory"));
  const RunResult tools = Drovanel(Prefs("get tools_inventory"));
  ASSERT_EQ(pocket.exitCode, 0) << "the quit saved the pocket";
  for (const char* record : {R"("itemName":"Cleaver","itemCount":1,"slotId":0,"parentContainer":"Pocket")",
                             R"("itemName":"RawMeat","itemCount":5,"slotId":1,"parentContainer":"Pocket")",
                             R"("itemName":"WaterBottle","itemCount":3,"slotId":2,"parentContainer":"Pocket")"})
    EXPECT_TRUE(pocket.Has(record)) << pocket.output;
  EXPECT_FALSE(pocket.Has("StoneHatchet")) << pocket.output;
  EXPECT_TRUE(tools.Has(R"("itemName":"StoneHatchet","itemCount":1,"slotId":0,"parentContainer":"Main Tool")"))
      << tools.output;

  RunResult second = Drovanel(Game("--frames 300"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_FALSE(second.Has("Init first time items")) << second.output;
  EXPECT_FALSE(second.Has("[InventoryStorage]")) << "the saved texts read back cleanly: " << second.output;
  EXPECT_EQ(Drovanel(Prefs("get pocket_inventory")).output, pocket.output);
  EXPECT_EQ(Drovanel(Prefs("get tools_inventory")).output, tools.output);
}

TEST_F(GameRunTest, AGarbageCacheIsReportedAndTheGameStillStarts) {
  std::ofstream(data.File("model")) << "this is not base64 at all!";
  RunResult run = Drovanel(Game("--frames 120"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("[AppModel]: Exception:")) << run.output;
  EXPECT_TRUE(run.Has("Activated scene \"Intro\""));
}

TEST_F(GameRunTest, ADocumentFromTheConfigurationServerIsCachedAndUsedAtTheNextStart) {
  httplib::Server server;
  std::string asked;
  server.Get(R"(/api/config/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    asked = req.matches[1];
    res.set_content(R"({"inGameConfig": {"magicRespawnPrice": 77}})", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  // A stop() before the accept loop started would be lost: wait until the server runs.
  for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  RunResult first = Drovanel(Game("--frames 10", "http://127.0.0.1:" + std::to_string(port)));
  server.stop();
  serving.join();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(asked, "com.drovanel.island");
  EXPECT_TRUE(first.Has("[AppModel]: Path: " + data.Path())) << first.output;
  ASSERT_TRUE(std::filesystem::exists(data.File("model")));
  RunResult second = Drovanel(Game("--frames 10"));
  EXPECT_TRUE(second.Has("[AppModel]: Load from " + data.File("model"))) << second.output;
  EXPECT_FALSE(second.Has("Exception")) << second.output;
}

TEST_F(GameRunTest, SecondsOfGameTimeStopTheRun) {
  RunResult run = Drovanel(Game("--seconds 2.5"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Has("Stopped after 150 frames")) << run.output;
}

// The soak run reads these lines: one at the start and one per interval, resident and peak in MB.
TEST_F(GameRunTest, TheMemoryReportPrintsASampleEachInterval) {
  RunResult run = Drovanel(Game("--seconds 3 --memory-report 1"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<double> times, resident;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    double t = 0, rss = 0, peak = 0;
    if (std::sscanf(line.c_str(), "memory: t=%lfs rss=%lf MB peak=%lf MB", &t, &rss, &peak) != 3) continue;
    times.push_back(t);
    resident.push_back(rss);
    EXPECT_GE(peak, rss) << line;
  }
  EXPECT_EQ(times, (std::vector<double>{0, 1, 2})) << run.output;
  for (double rss : resident) EXPECT_GT(rss, 1.0);
}

// Two minutes in the game scene: the player record shows thirst and hunger fallen at the
// configured 0.128 and 0.151 points per second. The record is written in steps of more than 0.5,
// so a stored value is up to 0.5 above the live one; the loading scene takes a few seconds.
TEST_F(GameRunTest, ThirstAndHungerFallAtTheConfiguredRatesInThePlayerRecord) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_show_intro bool false")).exitCode, 0);
  RunResult run = Drovanel(Game("--seconds 120"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.Has("Activated scene \"GameSceneDrovanelIsland\"")) << run.output;
  RunResult thirst = Drovanel(Prefs("get ostrik_player_thirst"));
  RunResult hunger = Drovanel(Prefs("get ostrik_player_hunger"));
  ASSERT_EQ(thirst.exitCode, 0) << thirst.output;
  ASSERT_EQ(hunger.exitCode, 0) << hunger.output;
  const double thirstDrop = 100 - std::stod(thirst.output);
  const double hungerDrop = 100 - std::stod(hunger.output);
  // The seconds in the game scene each value speaks for: (drop, drop + 0.5] / rate.
  const double thirstFrom = thirstDrop / 0.128, thirstTo = (thirstDrop + 0.5) / 0.128;
  const double hungerFrom = hungerDrop / 0.151, hungerTo = (hungerDrop + 0.5) / 0.151;
  EXPECT_GT(thirstTo, 110) << "thirst fell " << thirstDrop;
  EXPECT_LE(thirstFrom, 120) << "thirst fell " << thirstDrop;
  EXPECT_GT(hungerTo, 110) << "hunger fell " << hungerDrop;
  EXPECT_LE(hungerFrom, 120) << "hunger fell " << hungerDrop;
  EXPECT_LT(std::max(thirstFrom, hungerFrom), std::min(thirstTo, hungerTo))
      << "both fell for the same time: thirst " << thirstDrop << ", hunger " << hungerDrop;
}

// An input script that can't be played stops the start with a message naming the file. (One that
// can is played by the pictures of the open inventory.)
TEST_F(GameRunTest, AnInputScriptThatCantBePlayedStopsTheStart) {
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* says;
  } bad[] = {{"missing.json", nullptr, "can't be read"},
             {"garbage.json", "{not json", "has no step to play"},
             {"empty.json", "[]", "has no step to play"}};
  for (const auto& c : bad) {
    const std::string file = data.File(c.name);
    if (c.text) std::ofstream(file) << c.text;
    const RunResult run = Drovanel(Game("--frames 5 --input-script '" + file + "'"));
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    EXPECT_TRUE(run.Has("The input script " + file + " " + c.says)) << run.output;
  }
}

// A folder the game can't keep its saves in stops the start with one line, before anything is
// written anywhere.
TEST_F(GameRunTest, AnUnusableDataFolderRefusesTheStartInOneLine) {
  std::ofstream(data.File("a-file")) << "not a folder";
  const struct {
    const char* folder;
    const char* reason;
  } cases[] = {{"a-file", "is a file, not a folder"},
               {"a-file/saves", "can't be created (Not a directory)"},
               {"/proc/self", "can't be written ("}};
  for (const auto& c : cases) {
    const std::string folder = c.folder[0] == '/' ? std::string(c.folder) : data.File(c.folder);
    const RunResult run = Drovanel("--headless --frames 5 --data-dir '" + folder + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(lines[0].rfind("[error] The data folder " + folder + " " + c.reason, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("--data-dir"), std::string::npos) << "says what to do instead";
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1) << "nothing was written";
}

TEST_F(GameRunTest, ALimitMustBeZeroOrMore) {
  const struct {
    const char* args;
    const char* says;
  } cases[] = {{"--frames -1", "--frames: must be a whole number of 0 or more, not \"-1\""},
               {"--frames -9223372036854775808", "--frames: must be a whole number of 0 or more"},
               {"--frames many", "--frames: must be a whole number of 0 or more, not \"many\""},
               {"--frames 2.5", "--frames: must be a whole number of 0 or more, not \"2.5\""},
               {"--seconds -0.5", "--seconds: must be a number of 0 or more, not \"-0.5\""},
               {"--seconds nan", "--seconds: must be a number of 0 or more, not \"nan\""},
               {"--seconds inf", "--seconds: must be a number of 0 or more, not \"inf\""}};
  for (const auto& c : cases) {
    const RunResult run = Drovanel(Game(c.args));
    EXPECT_NE(run.exitCode, 0) << c.args;
    EXPECT_TRUE(run.Has(c.says)) << run.output;
    EXPECT_LT(run.output.size(), 200u) << "no range of the type's limits: " << run.output;
    EXPECT_FALSE(std::filesystem::exists(data.File("prefs.db"))) << c.args;
  }
}

// Time without a limit is the player's: it follows the wall clock. With a limit, or --fast, the
// run goes as fast as the machine allows. Both runs report a line a second of game time and are
// stopped from outside once one of them appears.
TEST_F(GameRunTest, WithoutALimitHeadlessTimeFollowsTheWallClock) {
  const StoppedRun paced = RunUntil(GameArgs({"--autoplay"}), "t=  2.0s");
  ASSERT_TRUE(paced.sawMarker) << paced.output;
  EXPECT_EQ(paced.exitCode, 0) << paced.output;
  const double pacedGame = StoppedGameSeconds(paced.output);
  ASSERT_GE(pacedGame, 2.0) << paced.output;
  // No more game time than real time passed (the first frame is counted before any has).
  EXPECT_LE(pacedGame, paced.wallSeconds + 0.05) << paced.output;

  const StoppedRun fast = RunUntil(GameArgs({"--autoplay", "--fast"}), "t= 30.0s");
  ASSERT_TRUE(fast.sawMarker) << fast.output;
  EXPECT_EQ(fast.exitCode, 0) << fast.output;
  EXPECT_GT(StoppedGameSeconds(fast.output), fast.wallSeconds) << fast.output;
}

// A new player has no configuration server: the start says so in one information line and logs
// no error; calls to the advertising service are detail for developers.
TEST_F(GameRunTest, WithNoServerNamedTheStartLogsNoError) {
  if (Listening(8080)) GTEST_SKIP() << "something listens where the built-in document looks for a server";
  const RunResult run = Drovanel("--headless --frames 120 --content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) +
                                 "' --data-dir '" + data.Path() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(run.Has("[error]")) << run.output;
  EXPECT_FALSE(run.Has("[warning]")) << run.output;
  EXPECT_TRUE(run.Has("[info] [AppModel]: No configuration server answered at http://127.0.0.1:8080/api/config/"))
      << run.output;
  EXPECT_TRUE(run.Has("): using the built-in configuration")) << run.output;
  EXPECT_FALSE(run.Has("ShowInterstitial")) << run.output;

  const RunResult debug = Drovanel(Game("--frames 120 --log-level debug"));
  EXPECT_TRUE(debug.Has("[debug] [AdController]: ShowInterstitial SceneLoaded")) << debug.output;
}

// The log file tells the runs apart: each starts with what it is (version, seed, folder and
// options, the server's secrets hidden), and every line carries the date.
TEST_F(GameRunTest, EachRunsLogStartsWithItsVersionSeedFolderAndOptions) {
  ASSERT_EQ(Drovanel(Game("--frames 5 --seed 7")).exitCode, 0);
  const RunResult second = Drovanel(Game("--frames 6 --seed 8", "'http://player:secret@127.0.0.1:9/?token=secret'"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  std::ifstream in(data.File("drovanel.log"));
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = Lines(text.str());
  ASSERT_FALSE(lines.empty());
  const std::regex dated(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[\w+\] .*)");
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], dated)) << lines[i];
    if (lines[i].find("] [info] Drovanel ") != std::string::npos) starts.push_back(i);
    EXPECT_EQ(lines[i].find("secret"), std::string::npos) << lines[i];
  }
  ASSERT_EQ(starts.size(), 2u) << text.str();
  EXPECT_EQ(starts[0], 0u);
  EXPECT_NE(lines[starts[1] - 1].find("Stopped after 5 frames"), std::string::npos) << "the first run ended there";
  const std::string folder = ", data folder " + data.Path() + ", options: --headless --frames ";
  EXPECT_NE(lines[0].find("Drovanel 0.1.0, seed 7" + folder + "5 --content-dir"), std::string::npos) << lines[0];
  EXPECT_NE(lines[starts[1]].find("Drovanel 0.1.0, seed 8" + folder + "6 --content-dir"), std::string::npos)
      << lines[starts[1]];
  EXPECT_NE(lines[starts[1]].find("--config-server \"http://***@127.0.0.1:9/?***\""), std::string::npos)
      << lines[starts[1]];

  // A run that logs only errors still says what it was.
  ASSERT_EQ(Drovanel(Game("--frames 3 --log-level error")).exitCode, 0);
  std::ifstream again(data.File("drovanel.log"));
  std::stringstream all;
  all << again.rdbuf();
  const std::vector<std::string> after = Lines(all.str());
  ASSERT_GT(after.size(), lines.size());
  EXPECT_NE(after[lines.size()].find("[info] Drovanel 0.1.0, seed 1, data folder "), std::string::npos)
      << after[lines.size()];
  EXPECT_NE(after[lines.size()].find("--log-level error"), std::string::npos) << after[lines.size()];
}

// A script naming inputs that don't exist would play nothing: the start stops and says which step
// names what, and which names there are.
TEST_F(GameRunTest, AnInputScriptNamingUnknownInputsStopsTheStart) {
  const std::string file = data.File("misspelt.json");
  std::ofstream(file)
      << R"([{"t": 1, "tap": "Inventory"}, {"t": 2, "tap": "Jumpp"}, {"t": 3, "axis": "Vertikal", "value": 1}])";
  const RunResult run = Drovanel(Game("--frames 5 --input-script '" + file + "'"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(run.Has("[error] The input script " + file +
                      R"(: step 1 (t 2 s) presses "Jumpp", which is not a button (the buttons: )"))
      << run.output;
  EXPECT_TRUE(run.Has(", Jump, ")) << run.output;
  EXPECT_TRUE(run.Has(R"(: step 2 (t 3 s) sets the axis "Vertikal", which is not an axis (the axes: Horizontal, )"))
      << run.output;
  EXPECT_FALSE(run.Has("step 0")) << "Inventory exists";
  EXPECT_FALSE(std::filesystem::exists(data.File("prefs.db"))) << "the store was not touched";
}

// Looking into a folder where nothing was saved must not leave a store (or the folder) behind.
TEST_F(GameRunTest, PrefsWhereNoStoreIsSaysSoAndCreatesNothing) {
  const std::string folder = data.File("never-played");
  for (const char* verb : {"list", "get ostrik_show_intro", "delete ostrik_show_intro"}) {
    const RunResult run = Drovanel("prefs --data-dir '" + folder + "' " + verb);
    EXPECT_EQ(run.exitCode, 1) << verb;
    EXPECT_TRUE(run.Has("There is no store in " + folder)) << verb << ": " << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder)) << verb;
  }
}

// The game reads a key back as the type it wrote: another type in its place reads as missing and
// is reset, so the tool changes a key's type only when told to.
TEST_F(GameRunTest, PrefsSetOfAnotherTypeIsRefusedUnlessForced) {
  ASSERT_EQ(Drovanel(Prefs("set ostrik_player_level int 4")).exitCode, 0);
  const RunResult refused = Drovanel(Prefs("set ostrik_player_level string four"));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(refused.Has(R"(The key "ostrik_player_level" holds an int (4), not a string)")) << refused.output;
  EXPECT_TRUE(refused.Has("--force")) << refused.output;
  EXPECT_EQ(Drovanel(Prefs("get ostrik_player_level")).output, "4\n");

  const struct {
    const char* set;
    const char* printed;
  } allowed[] = {{"set ostrik_player_level int 5", "5\n"},
                 {"set ostrik_player_level bool true", "1\n"},  // a bool is kept as an int
                 {"set --force ostrik_player_level string four", "four\n"}};
  for (const auto& c : allowed) {
    EXPECT_EQ(Drovanel(Prefs(c.set)).exitCode, 0) << c.set;
    EXPECT_EQ(Drovanel(Prefs("get ostrik_player_level")).output, c.printed) << c.set;
  }
  EXPECT_TRUE(Drovanel(Prefs("list")).Has("ostrik_player_level\tstring\tfour"));
}

TEST_F(GameRunTest, PrefsToolSetsGetsListsAndDeletes) {
  struct Case {
    const char* type;
    const char* value;
    const char* printed;
  };
  const Case cases[] = {
      {"int", "-42", "-42"},   {"long", "9007199254740993", "9007199254740993"},  // beyond a double's exact range
      {"float", "0.5", "0.5"}, {"double", "1e300", "1e+300"},
      {"bool", "true", "1"},   {"string", "player 7", "player 7"},
  };
  for (const Case& c : cases) {
    std::string key = std::string("k_") + c.type;
    ASSERT_EQ(Drovanel(Prefs("set " + key + " " + c.type + " '" + c.value + "'")).exitCode, 0) << c.type;
    RunResult get = Drovanel(Prefs("get " + key));
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, std::string(c.printed) + "\n") << c.type;
  }
  RunResult list = Drovanel(Prefs("list"));
  EXPECT_TRUE(list.Has("k_int\tint\t-42")) << list.output;
  EXPECT_EQ(Drovanel(Prefs("delete k_int")).exitCode, 0);
  EXPECT_EQ(Drovanel(Prefs("get k_int")).exitCode, 1);
  EXPECT_EQ(Drovanel(Prefs("set k_int int 3.9")).exitCode, 2) << "a fraction is not an int";
  EXPECT_EQ(Drovanel(Prefs("set k_int colour red")).exitCode, 2);
}

}  // namespace
}  // namespace drovanel
