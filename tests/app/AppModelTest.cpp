#include "app/AppModel.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "config/FileUtils.h"
#include "config/GameStateJson.h"
#include "app/NetworkUtils.h"
#include "platform/system/AppInfo.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/StoreController.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"
#include "testkit/CaseName.h"

namespace drovanel {
namespace {

using testing::LogCapture;
using testing::TempDir;
using testing::TestWorld;

constexpr const char* DEVICE = "11112222-3333-4444-5555-666677778888";
constexpr const char* OTHER_DEVICE = "99998888-7777-6666-5555-444433332222";
constexpr const char* URL = "http://config.test/api/config/com.drovanel.island";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test starts the app model afresh, with a data folder of its own and a built-in document
// that is the shipped default.
class AppModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppModel::ResetForTests();
    AppInfo::SetPersistentDataPath(_data.Path());
    AppInfo::SetContentPath(_content.Path());
    AppInfo::SetDeviceUniqueIdentifier(DEVICE);
    std::ofstream(_content.File("GameState.json"), std::ios::binary) << AppModel::GenerateJson();
  }
  void TearDown() override {
    AppModel::ResetForTests();
    NetworkUtils::SetServerOverride("");
    AppInfo::SetPersistentDataPath("");
    AppInfo::SetContentPath("");
    AppInfo::SetDeviceUniqueIdentifier("");
  }

  std::string Cache() const { return _data.File("model"); }
  void WriteCache(const std::string& text) { ASSERT_TRUE(FileUtils::EncryptStringToFile(text, Cache())); }
  std::optional<std::string> ReadCache() const { return FileUtils::EncryptedFileToString(Cache()); }
  static GameStateDto BuiltIn() {
    GameStateDto state;
    FillFromJsonText(state, AppModel::GenerateJson());
    return state;
  }

  TempDir _data;
  TempDir _content;
};

TEST_F(AppModelTest, WithoutCacheTheBuiltInDocumentIsUsed) {
  LogCapture capture;
  EXPECT_EQ(AppModel::GameState(), BuiltIn());
  EXPECT_TRUE(capture.Contains(Console::Level::Info, "[AppModel]: LoadGameState"));
  EXPECT_FALSE(capture.Contains("Load from"));
  EXPECT_EQ(capture.Count(Console::Level::Error), 0u);
}

TEST_F(AppModelTest, CacheIsLaidOverTheBuiltInDocument) {
  WriteCache(R"({"inGameConfig":{"pointsPerLevel":2,"magicRespawnPrice":99}})");
  LogCapture capture;
  const GameStateDto& state = AppModel::GameState();
  EXPECT_EQ(state.inGameConfig.magicRespawnPrice, 99);
  EXPECT_EQ(state.inGameConfig.pointsPerLevel, 2);
  // What the cache lacks keeps the built-in value, so the controllers are not built from nothing.
  const GameStateDto builtIn = BuiltIn();
  EXPECT_EQ(state.meleeConfig, builtIn.meleeConfig);
  EXPECT_EQ(state.adConfig, builtIn.adConfig);
  EXPECT_EQ(AppModel::AdController().Config(), builtIn.adConfig);
  EXPECT_EQ(AppModel::AnController().Config(), builtIn.analyticsConfig);
  EXPECT_TRUE(capture.Contains(Console::Level::Info, "[AppModel]: Load from " + Cache()));
}

// How a cache file is spoiled, and whether that is reported (an empty cache is not).
struct BadCache {
  const char* name;
  void (*spoil)(const std::string& path);
  bool reported;
};

void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
void Encrypted(const std::string& path, const std::string& text) { FileUtils::EncryptStringToFile(text, path); }

const BadCache BAD_CACHES[] = {
    {"NotBase64", [](const std::string& p) { WriteRaw(p, "%%% not base64 %%%"); }, true},
    {"TruncatedCipher", [](const std::string& p) { WriteRaw(p, "AAAAAAAAAAAAAAAAAAAAAA=="); }, true},
    {"AnotherDevice",
     [](const std::string& p) {
       AppInfo::SetDeviceUniqueIdentifier(OTHER_DEVICE);
       Encrypted(p, R"({"inGameConfig":{"magicRespawnPrice":1}})");
       AppInfo::SetDeviceUniqueIdentifier(DEVICE);
     },
     true},
    {"BadJson", [](const std::string& p) { Encrypted(p, R"({"inGameConfig":)"); }, true},
    {"Array", [](const std::string& p) { Encrypted(p, "[1,2,3]"); }, true},
    {"WrongType", [](const std::string& p) { Encrypted(p, R"({"playerConfig":{"maxHealth":"full"}})"); }, true},
    {"HalfWrong",
     [](const std::string& p) { Encrypted(p, R"({"inGameConfig":{"magicRespawnPrice":5},"meleeConfig":{"melees":3}})"); },
     true},
    {"Empty", [](const std::string& p) { Encrypted(p, ""); }, false},
};

class AppModelBadCacheTest : public AppModelTest, public ::testing::WithParamInterface<BadCache> {};

TEST_P(AppModelBadCacheTest, FallsBackToTheBuiltInDocument) {
  GetParam().spoil(Cache());
  LogCapture capture;
  EXPECT_EQ(AppModel::GameState(), BuiltIn());
  EXPECT_EQ(capture.Contains(Console::Level::Error, "[AppModel]: Exception: "), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Caches, AppModelBadCacheTest, ::testing::ValuesIn(BAD_CACHES),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing but printable text reaches the log, whatever bytes a cache decrypts to.
bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
}

TEST_F(AppModelTest, ACacheOfRawBytesIsQuotedEscapedInTheLog) {
  Encrypted(Cache(), "\x1b]0;owned\x07\n[info] forged \xff\xfe{");
  LogCapture capture;
  EXPECT_EQ(AppModel::GameState(), BuiltIn());
  ASSERT_EQ(capture.Count(Console::Level::Error), 1u);
  for (const auto& entry : capture.Entries()) EXPECT_TRUE(Printable(entry.text)) << entry.text;
}

TEST_F(AppModelTest, ShortDeviceIdentifierMakesTheCacheUnreadableWithoutCrashing) {
  WriteCache(R"({"inGameConfig":{"magicRespawnPrice":99}})");
  AppInfo::SetDeviceUniqueIdentifier("abc-def");
  LogCapture capture;
  EXPECT_EQ(AppModel::GameState(), BuiltIn());
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "[AppModel]: Exception: "));
  EXPECT_TRUE(capture.Contains("device identifier"));
  // A download is still applied for the run, though it cannot be cached.
  EXPECT_TRUE(AppModel::ApplyDownloadedBody(URL, R"({"inGameConfig":{"magicRespawnPrice":7}})"));
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 7);
}

TEST_F(AppModelTest, MissingBuiltInDocumentIsReportedAndLeavesEmptyRecords) {
  std::remove(_content.File("GameState.json").c_str());
  LogCapture capture;
  EXPECT_EQ(AppModel::GameState(), GameStateDto{});
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "[ResourceManager]: Text asset not found: GameState"));
}

TEST_F(AppModelTest, DownloadedDocumentIsAppliedCachedAndUsedAtTheNextStart) {
  int calls = 0;
  AppModel::SubscribeModelUpdated([&calls] { ++calls; });
  const std::string body = R"({"inGameConfig":{"magicRespawnPrice":77}})";
  LogCapture capture;
  EXPECT_TRUE(AppModel::ApplyDownloadedBody(URL, body));

  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(AppModel::ModelUpdated());
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 77);
  EXPECT_EQ(AppModel::GameState().meleeConfig, BuiltIn().meleeConfig);
  EXPECT_EQ(ReadCache(), body);
  EXPECT_TRUE(capture.Contains(Console::Level::Info, "[AppModel]: Path: " + _data.Path()));

  AppModel::ResetForTests();
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 77);
  EXPECT_TRUE(capture.Contains("[AppModel]: Load from " + Cache()));
}

TEST_F(AppModelTest, EmptyObjectWithWhiteSpaceIsValidAndChangesNothing) {
  EXPECT_TRUE(AppModel::ApplyDownloadedBody(URL, " \n {} \t"));
  EXPECT_EQ(AppModel::GameState(), BuiltIn());
  EXPECT_EQ(ReadCache(), " \n {} \t");
}

class AppModelRejectedBodyTest : public AppModelTest, public ::testing::WithParamInterface<const char*> {};

// A body that does not fill the records leaves the cache and the document in force as they were.
TEST_P(AppModelRejectedBodyTest, KeepsTheCacheAndTheDocumentInForce) {
  WriteCache(R"({"inGameConfig":{"magicRespawnPrice":55}})");
  const std::string cacheBefore = Bytes(Cache());
  ASSERT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 55);
  const GameStateDto before = AppModel::GameState();
  int calls = 0;
  AppModel::SubscribeModelUpdated([&calls] { ++calls; });

  LogCapture capture;
  EXPECT_FALSE(AppModel::ApplyDownloadedBody(URL, GetParam()));
  EXPECT_EQ(Bytes(Cache()), cacheBefore);
  EXPECT_EQ(AppModel::GameState(), before);
  EXPECT_FALSE(AppModel::ModelUpdated());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(capture.Count(Console::Level::Error), 1u);
  EXPECT_TRUE(capture.Contains(Console::Level::Error, "[AppModel]: "));
  EXPECT_TRUE(capture.Contains(URL));
}

INSTANTIATE_TEST_SUITE_P(Bodies, AppModelRejectedBodyTest,
                         ::testing::Values("", "   ", "<html>busy</html>", "{\"inGameConfig\":", "[]",
                                           R"([{"inGameConfig":{"magicRespawnPrice":1}}])",
                                           R"({"playerConfig":{"maxHealth":"high"}})",
                                           R"({"inGameConfig":{"pointsPerLevel":3.9}})",
                                           R"({"inGameConfig":{"magicRespawnPrice":1},"packsConfig":{"packs":{}}})"),
                         [](const auto& info) { return testing::NumberedCaseName(info.index, info.param); });

// A body that is not a document is quoted in the error, escaped and cut.
TEST_F(AppModelTest, ARejectedBodyIsQuotedEscapedAndCut) {
  const std::string body = "\x1b[2J\n[info] forged" + std::string(10000, 'A');
  LogCapture capture;
  EXPECT_FALSE(AppModel::ApplyDownloadedBody(URL, body));
  ASSERT_EQ(capture.Count(Console::Level::Error), 1u);
  const auto error = std::find_if(capture.Entries().begin(), capture.Entries().end(),
                                  [](const auto& e) { return e.level == Console::Level::Error; })->text;
  EXPECT_TRUE(Printable(error)) << error;
  EXPECT_NE(error.find("sent no configuration document: \"\\x1b[2J\\n[info] forgedAAA"), std::string::npos) << error;
  EXPECT_NE(error.find("... (" + std::to_string(body.size()) + " bytes)"), std::string::npos) << error;
  EXPECT_LT(error.size(), 400u);
}

// What a downloaded document may do to the address the next start downloads from.
struct ServerChange {
  const char* name;
  const char* server;     // the document's "apiServer"
  bool accepted;
  const char* logged;     // the entry that says what happened
};

class AppModelServerChangeTest : public AppModelTest, public ::testing::WithParamInterface<ServerChange> {};

TEST_P(AppModelServerChangeTest, OnlyAWebAddressMayReplaceTheServerAndTheChangeIsLogged) {
  const ServerChange& c = GetParam();
  const std::string before = AppModel::GameState().OutGameConfig().apiServer;
  const std::string body = std::string(R"({"inGameConfig":{"magicRespawnPrice":12},"outGameConfig":{"apiServer":")") +
                           c.server + R"("}})";
  LogCapture capture;
  ASSERT_TRUE(AppModel::ApplyDownloadedBody(URL, body)) << "the rest of the document applies either way";
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 12);
  const std::string after = c.accepted ? c.server : before;
  EXPECT_EQ(AppModel::GameState().OutGameConfig().apiServer, after);
  EXPECT_TRUE(capture.Contains(c.accepted ? Console::Level::Info : Console::Level::Error, c.logged))
      << (capture.Entries().empty() ? "" : capture.Entries().back().text);
  for (const auto& entry : capture.Entries()) EXPECT_EQ(entry.text.find("secret"), std::string::npos) << entry.text;

  // The next start reads the cached document, and checks its server again.
  AppModel::ResetForTests();
  LogCapture next;
  EXPECT_EQ(AppModel::GameState().OutGameConfig().apiServer, after);
  EXPECT_EQ(next.Count(Console::Level::Error), c.accepted ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, AppModelServerChangeTest,
    ::testing::Values(
        ServerChange{"Https", "https://config.example.org", true,
                     "] names the configuration server https://config.example.org in place of http://127.0.0.1:8080"},
        ServerChange{"HttpWithSecretsHidden", "http://user:secret@config.example.org/?key=secret", true,
                     "names the configuration server http://***@config.example.org/?*** in place of"},
        ServerChange{"File", "file:///etc/passwd", false,
                     "names the configuration server \"file:///etc/passwd\", which is not an http or https address: "
                     "keeping http://127.0.0.1:8080"},
        ServerChange{"Ftp", "ftp://mirror.example.org", false, "\"ftp://mirror.example.org\", which is not an http"},
        ServerChange{"NoScheme", "config.example.org", false, "\"config.example.org\", which is not an http"},
        ServerChange{"Empty", "", false, "\"\", which is not an http"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppModelTest, UnsubscribedListenerIsNotCalled) {
  int kept = 0, dropped = 0;
  AppModel::SubscribeModelUpdated([&kept] { ++kept; });
  const auto id = AppModel::SubscribeModelUpdated([&dropped] { ++dropped; });
  AppModel::UnsubscribeModelUpdated(id);
  ASSERT_TRUE(AppModel::ApplyDownloadedBody(URL, "{}"));
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

TEST_F(AppModelTest, ShopSeesADownloadAtOnceWhileAdsAndAnalyticsKeepTheirStartRecords) {
  const AdConfigDto adsAtStart = AppModel::GameState().adConfig;
  ASSERT_TRUE(AppModel::ApplyDownloadedBody(
      URL, R"({"adConfig":{"enabledAdsTags":[]},"store":{"pauseWatchRewardedVideoSeconds":9}})"));
  EXPECT_EQ(AppModel::AdController().Config(), adsAtStart);
  EXPECT_TRUE(AppModel::GameState().adConfig.enabledAdsTags.empty());
  EXPECT_EQ(&AppModel::Store().GameState(), &AppModel::GameState());
  EXPECT_EQ(AppModel::Store().GameState().store.pauseWatchRewardedVideoSeconds, 9);
}

// ---- the download routine against a server on 127.0.0.1 ----

// Answers the configuration request with a fixed status and body, counting the requests.
class ConfigServer {
 public:
  ConfigServer(int status, std::string body) {
    _server.Get(R"(/api/config/(.*))", [this, status, body](const httplib::Request&, httplib::Response& res) {
      ++_requests;
      res.status = status;
      res.set_content(body, "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Stopping a server that has not begun to listen would leave it listening for good.
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~ConfigServer() {
    _server.stop();
    _thread.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
  int Requests() const { return _requests.load(); }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::atomic<int> _requests{0};
};

// A local port that nothing listens on: bound once by the system's choice, then released.
int UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Steps frames until `done` holds; the answer comes from another thread, so frames are cheap
// and many are allowed.
template <class F>
bool StepUntil(TestWorld& world, F done) {
  for (int i = 0; i < 1'000'000 && !done(); ++i) {
    world.Step();
    std::this_thread::yield();
  }
  return done();
}

class AppModelDownloadTest : public AppModelTest {
 protected:
  // The world brings its own data folder; the tests keep using theirs.
  void StartWorld() {
    _world = std::make_unique<TestWorld>(_content.Path());
    AppInfo::SetPersistentDataPath(_data.Path());
  }
  void TearDown() override {
    _world.reset();
    AppModelTest::TearDown();
  }
  std::unique_ptr<TestWorld> _world;
};

TEST_F(AppModelDownloadTest, InitDownloadsOnceAndAppliesAGoodDocument) {
  const std::string body = R"({"inGameConfig":{"magicRespawnPrice":31}})";
  ConfigServer server(200, body);
  NetworkUtils::SetServerOverride(server.Base());
  StartWorld();
  AppModel::Init();
  EXPECT_TRUE(AppModel::UpdateRoutineStarted());
  ASSERT_TRUE(StepUntil(*_world, [] { return AppModel::ModelUpdated(); }));
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 31);
  EXPECT_EQ(ReadCache(), body);

  // Later scene loads neither download again nor skip their advertisement.
  AppModel::OnLevelFinishedLoading("GameSceneDrovanelIsland");
  _world->Step(5);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(AppModel::AdController().InterstitialRequests(), std::vector<AdTags>{AdTags::SceneLoaded});
}

// A server that fails, and what the attempt logs.
struct FailingServer {
  const char* name;
  int status;
  std::string body;
  bool refused;  // nothing listens on the port
  const char* logged;
};

class AppModelFailedDownloadTest : public AppModelDownloadTest,
                                   public ::testing::WithParamInterface<FailingServer> {};

TEST_P(AppModelFailedDownloadTest, LaterSceneLoadsNeverStartAnotherRequest) {
  const FailingServer& failing = GetParam();
  WriteCache(R"({"inGameConfig":{"magicRespawnPrice":55}})");
  const std::string cacheBefore = Bytes(Cache());
  std::unique_ptr<ConfigServer> server;
  if (failing.refused) {
    NetworkUtils::SetServerOverride("http://127.0.0.1:" + std::to_string(UnusedPort()));
  } else {
    server = std::make_unique<ConfigServer>(failing.status, failing.body);
    NetworkUtils::SetServerOverride(server->Base());
  }
  StartWorld();

  LogCapture capture;
  AppModel::Init();
  const std::string url = NetworkUtils::GetConfigUrl();
  ASSERT_TRUE(StepUntil(*_world, [&] { return capture.Count(Console::Level::Error) > 0; }));
  EXPECT_TRUE(capture.Contains(Console::Level::Error, failing.logged)) << capture.Entries().back().text;
  EXPECT_TRUE(capture.Contains(Console::Level::Error, url));

  for (int i = 0; i < 3; ++i) {
    AppModel::OnLevelFinishedLoading("LoadScene");
    _world->Step(10);
  }
  EXPECT_EQ(capture.Count(Console::Level::Error), 1u);
  if (server) {
    EXPECT_EQ(server->Requests(), 1);
  }
  EXPECT_FALSE(AppModel::ModelUpdated());
  EXPECT_EQ(Bytes(Cache()), cacheBefore);
  EXPECT_EQ(AppModel::GameState().inGameConfig.magicRespawnPrice, 55);
  EXPECT_EQ(AppModel::AdController().InterstitialRequests().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, AppModelFailedDownloadTest,
    ::testing::Values(FailingServer{"Refused", 200, "{}", true, "[AppModel]: Server ["},
                      FailingServer{"Status500", 500, R"({"inGameConfig":{}})", false, "[AppModel]: Server ["},
                      FailingServer{"Array", 200, "[]", false, "[AppModel]: Exception: "},
                      FailingServer{"WrongTypes", 200, R"({"startConfig":{"startItems":[{"itemCount":1.5}]}})", false,
                                    "[AppModel]: Exception: "},
                      FailingServer{"TooLarge", 200, "{" + std::string(5 * 1024 * 1024, ' ') + "}", false,
                                    "[AppModel]: Server ["}),
    [](const auto& info) { return std::string(info.param.name); });

// Who named the server that did not answer, and what the attempt logs: an error only when
// someone named it (the command line, or a document that moved it); the placeholder of the
// built-in document is no server a player has.
struct Unanswered {
  const char* name;
  bool overridden;   // --config-server names it
  bool cacheMovesIt; // the cached document names it
  bool cache;        // a cache is in force
  Console::Level level;
  const char* logged;
};

class AppModelUnansweredTest : public AppModelDownloadTest, public ::testing::WithParamInterface<Unanswered> {};

TEST_P(AppModelUnansweredTest, OnlyANamedServerThatFailsIsAnError) {
  const Unanswered& c = GetParam();
  const std::string closed = "http://127.0.0.1:" + std::to_string(UnusedPort());
  GameStateDto builtIn = BuiltIn();
  builtIn.OutGameConfig().apiServer = closed;
  std::ofstream(_content.File("GameState.json"), std::ios::binary) << ToJsonText(builtIn);
  if (c.cacheMovesIt) {
    WriteCache(R"({"outGameConfig":{"apiServer":")" + closed + R"(/moved"}})");
  } else if (c.cache) {
    WriteCache(R"({"inGameConfig":{"magicRespawnPrice":55}})");
  }
  if (c.overridden) NetworkUtils::SetServerOverride(closed + "/cli");
  StartWorld();

  LogCapture capture;
  AppModel::Init();
  ASSERT_TRUE(StepUntil(*_world, [&] { return capture.CountContaining("/api/config/") > 0; }));
  EXPECT_TRUE(capture.Contains(c.level, c.logged)) << capture.Entries().back().text;
  EXPECT_TRUE(capture.Contains(c.level, (c.level == Console::Level::Error ? "" : "No configuration server answered at ") + closed))
      << capture.Entries().back().text;
  EXPECT_EQ(capture.Count(Console::Level::Error), c.level == Console::Level::Error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, AppModelUnansweredTest,
    ::testing::Values(
        Unanswered{"NobodyNamedIt", false, false, false, Console::Level::Info,
                   "): using the built-in configuration"},
        Unanswered{"NobodyNamedItWithACache", false, false, true, Console::Level::Info,
                   "): using the last downloaded configuration"},
        Unanswered{"TheCommandLineNamedIt", true, false, false, Console::Level::Error, "/cli/api/config/"},
        Unanswered{"ADownloadMovedIt", false, true, true, Console::Level::Error, "/moved/api/config/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Credentials and tokens in the server's address stay out of the log.
TEST_F(AppModelDownloadTest, AFailedAddressIsLoggedWithoutItsSecrets) {
  const std::string port = std::to_string(UnusedPort());
  NetworkUtils::SetServerOverride("http://player:secret@127.0.0.1:" + port + "/?token=secret");
  StartWorld();
  LogCapture capture;
  AppModel::Init();
  ASSERT_TRUE(StepUntil(*_world, [&] { return capture.Count(Console::Level::Error) > 0; }));
  EXPECT_TRUE(capture.Contains(Console::Level::Error,
                               "Server [http://***@127.0.0.1:" + port + "/api/config/com.drovanel.island?***] error"))
      << capture.Entries().back().text;
  for (const auto& entry : capture.Entries()) EXPECT_EQ(entry.text.find("secret"), std::string::npos) << entry.text;
}

}  // namespace
}  // namespace drovanel
