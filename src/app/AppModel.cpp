#include "app/AppModel.h"

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/AppServices.h"
#include "config/ConfigUtils.h"
#include "config/DefaultGameState.h"
#include "config/FileUtils.h"
#include "config/GameStateJson.h"
#include "app/NetworkUtils.h"
#include "config/ResourceManager.h"
#include "core/log/ClassLogger.h"
#include "core/RandomBits.h"
#include "core/RoutineLauncher.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/math/Math.h"
#include "platform/log/LogText.h"
#include "platform/net/Address.h"
#include "platform/net/HttpGet.h"
#include "platform/system/AppInfo.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/StoreController.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(AppModelLog, "AppModel", Color{1, 1, 1, 1});

struct State {
  ILog& log = AppModelLog();
  std::unique_ptr<::drovanel::ResourceManager> resourceManager;
  GameStateDto gameState;
  std::unique_ptr<StoreController> store;
  std::unique_ptr<::drovanel::AdController> adController;
  std::unique_ptr<AnalyticsController> anController;
  bool modelUpdated = false;
  // Engaged once the download routine was started; cleared when a download was applied.
  std::optional<RoutineHandle> updateModelRoutine;
  std::map<AppModel::ListenerId, std::function<void()>> listeners;
  AppModel::ListenerId nextListenerId = 1;
  // The download under way, until its answer was handled.
  std::shared_ptr<HttpGet> pendingRequest;
  std::string pendingUrl;
  // The world whose scene loads are followed (OnLevelFinishedLoading).
  World* followedWorld = nullptr;
  // The built-in document's server: one nobody named, so a failure to reach it is no error.
  std::string builtInServer;
  bool cacheInForce = false;
};

// Every scene load of the running world retries the download and asks for an interstitial.
void FollowSceneLoads(State& s) {
  World* world = World::Current();
  if (!world || world == s.followedWorld) return;
  s.followedWorld = world;
  world->Scenes().AddSceneLoadedListener([](const std::string& name) { AppModel::OnLevelFinishedLoading(name); });
}

// The state is an app service: a restarted app loads the configuration again.
struct StateHolder {
  std::unique_ptr<State> state;
};
std::unique_ptr<State>& Holder() { return AppServices::Get<StateHolder>().state; }

// Tells this run's analytics events from those of other runs: 64 random bits in hex.
std::string NewRunId() {
  const uint64_t bits = (static_cast<uint64_t>(RandomBits({})) << 32) | RandomBits({});
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

void Initialise(State& s) {
  s.resourceManager = std::make_unique<::drovanel::ResourceManager>();
  s.gameState = GameStateDto{};
  AppModel::LoadGameState();
  s.store = std::make_unique<StoreController>(s.gameState);
  s.adController = std::make_unique<::drovanel::AdController>(s.gameState.adConfig);
  s.anController =
      std::make_unique<AnalyticsController>(s.gameState.analyticsConfig, AppInfo::PersistentDataPath(), NewRunId());
  // A downloaded document may name a provider that the start-up one lacked.
  AppModel::SubscribeModelUpdated([] {
    AppModel::AdController().UpdateAdProvider();
    AppModel::AnController().UpdateAnalyticsProvider();
  });
  FollowSceneLoads(s);
}

// The class initialisation runs on first use. The state is in place before it loads, so the
// loading code may use AppModel itself.
State& S() {
  std::unique_ptr<State>& holder = Holder();
  if (!holder) {
    holder = std::make_unique<State>();
    Initialise(*holder);
  }
  return *holder;
}

// A server was named when the command line gave one or the document in force moved it away
// from the built-in one (a download did); the built-in address is a placeholder a new player has
// no server at.
bool ServerNamed(const State& s) {
  return !NetworkUtils::ServerOverride().empty() || s.gameState.OutGameConfig().apiServer != s.builtInServer;
}

// A download that got no answer: an error when someone named the server, otherwise the game
// simply has none and says once what it uses instead.
void ReportNoAnswer(const State& s, const std::string& url, const std::string& reason) {
  if (ServerNamed(s)) {
    s.log.ErrF("Server [{0}] error: {1}", address::Redacted(url), reason);
    return;
  }
  s.log.InfoF("No configuration server answered at {0} ({1}): using the {2} configuration", address::Redacted(url),
              reason, s.cacheInForce ? "last downloaded" : "built-in");
}

// `document` may name another configuration server than `previous` only with an http or https
// address; any other is logged and replaced by `previous`. An accepted change is logged (a
// download's is used from the next start on, since one download is tried per run).
void CheckServer(const State& s, GameStateDto& document, const std::string& previous, const std::string& source) {
  std::string& server = document.OutGameConfig().apiServer;
  if (server == previous) return;
  if (!address::IsWeb(server)) {
    s.log.ErrF("{0} names the configuration server \"{1}\", which is not an http or https address: keeping {2}", source,
               logtext::Quote(address::Redacted(server)), address::Redacted(previous));
    server = previous;
    return;
  }
  s.log.InfoF("{0} names the configuration server {1} in place of {2}", source, address::Redacted(server),
              address::Redacted(previous));
}

void RaiseModelUpdated(State& s) {
  // A listener may subscribe or unsubscribe while being called.
  std::vector<std::function<void()>> listeners;
  listeners.reserve(s.listeners.size());
  for (const auto& [id, listener] : s.listeners) listeners.push_back(listener);
  for (const auto& listener : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      s.log.ErrF("Exception: {0}", e.what());
    }
  }
}

}  // namespace

void AppModel::Init() {
  FollowSceneLoads(S());
  TryUpdateModel();
}

GameStateDto& AppModel::GameState() { return S().gameState; }
ResourceManager& AppModel::ResourceManager() { return *S().resourceManager; }
StoreController& AppModel::Store() { return *S().store; }
AdController& AppModel::AdController() { return *S().adController; }
AnalyticsController& AppModel::AnController() { return *S().anController; }

bool AppModel::ModelUpdated() { return S().modelUpdated; }
bool AppModel::UpdateRoutineStarted() { return S().updateModelRoutine.has_value(); }

std::string AppModel::CachePath() { return AppInfo::PersistentDataPath() + "/model"; }

void AppModel::LoadGameState() {
  State& s = S();
  s.log.Info("LoadGameState");
  const std::string cachePath = CachePath();

  // The built-in document is the base; the cache only replaces what it holds.
  GameStateDto builtIn;
  std::string error;
  if (!ConfigUtils::FillFromBuiltIn(builtIn, *s.resourceManager, &error)) {
    s.log.ErrF("Exception: {0}", error);
  }
  s.builtInServer = builtIn.OutGameConfig().apiServer;
  s.cacheInForce = false;

  if (FileUtils::FileExists(cachePath)) {
    const std::optional<std::string> text = FileUtils::EncryptedFileToString(cachePath, &error);
    if (!text) {
      s.log.ErrF("Exception: {0}", logtext::Quote(error));
    } else if (!text->empty()) {
      s.log.InfoF("Load from {0}", cachePath);
      GameStateDto layered = builtIn;
      if (TryFillFromJsonText(layered, *text, &error)) {
        CheckServer(s, layered, s.builtInServer, "The cached configuration");
        s.gameState = std::move(layered);
        s.cacheInForce = true;
        return;
      }
      s.log.ErrF("Exception: {0}", cachePath + ": " + logtext::Quote(error));
    }
  }
  // No cross-promotion in this build, so there is no run-time term source to rebuild.
  s.gameState = std::move(builtIn);
}

void AppModel::TryUpdateModel() {
  State& s = S();
  if (s.modelUpdated || s.updateModelRoutine) return;
  // Recorded before starting, so that the routine can never be started twice.
  s.updateModelRoutine = RoutineHandle{};
  const RoutineHandle handle = RoutineLauncher::Start(UpdateModel());
  if (s.updateModelRoutine && !s.modelUpdated) s.updateModelRoutine = handle;
}

void AppModel::OnLevelFinishedLoading(const std::string& /*sceneName*/) {
  TryUpdateModel();
  AdController().ShowInterstitial(AdTags::SceneLoaded);
}

AppModel::ListenerId AppModel::SubscribeModelUpdated(std::function<void()> listener) {
  State& s = S();
  const ListenerId id = s.nextListenerId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void AppModel::UnsubscribeModelUpdated(ListenerId id) { S().listeners.erase(id); }

std::string AppModel::GenerateJson() { return ToJsonText(BuildDefaultGameState(DEFAULT_GAMESTATE_SEED)); }

Routine AppModel::UpdateModel() {
  const std::string url = NetworkUtils::GetConfigUrl();
  const std::shared_ptr<HttpGet> request = HttpGet::Start(url);
  S().pendingRequest = request;
  S().pendingUrl = url;
  co_await WaitFor(request);
  if (S().pendingRequest != request) co_return;  // handled on the quit path already
  S().pendingRequest.reset();
  HandleDownloadResponse(url, request->Response());
}

void AppModel::FinishPendingDownload(std::chrono::milliseconds limit) {
  State& s = S();
  std::shared_ptr<HttpGet> request = std::move(s.pendingRequest);
  s.pendingRequest.reset();
  if (!request) return;
  if (!request->WaitFor(limit)) {
    ReportNoAnswer(s, s.pendingUrl, "no answer before the game quit");
    return;
  }
  HandleDownloadResponse(s.pendingUrl, request->Response());
}

void AppModel::HandleDownloadResponse(const std::string& url, const HttpResponse& response) {
  State& s = S();
  if (!response.Ok()) {
    // Nothing is reset: the recorded routine keeps this run from asking again.
    const std::string error =
        logtext::Quote(!response.error.empty() ? response.error : "HTTP status " + std::to_string(response.status));
    if (response.networkError) {
      ReportNoAnswer(s, url, error);
    } else {
      s.log.ErrF("Server [{0}] error: {1}", address::Redacted(url), error);
    }
    return;
  }
  ApplyDownloadedBody(url, response.body);
}

bool AppModel::ApplyDownloadedBody(const std::string& url, const std::string& body) {
  State& s = S();
  if (body.empty() || !FileUtils::IsValidJson(body)) {
    s.log.ErrF("Server [{0}] sent no configuration document: \"{1}\"", address::Redacted(url), logtext::Quote(body));
    return false;
  }

  // The body must fill the records before it may replace the cache or the document in force.
  GameStateDto fresh;
  std::string error;
  if (!ConfigUtils::FillFromBuiltIn(fresh, *s.resourceManager, &error)) {
    s.log.ErrF("Exception: {0}", error);
  }
  if (!TryFillFromJsonText(fresh, body, &error)) {
    s.log.ErrF("Exception: {0}", address::Redacted(url) + ": " + logtext::Quote(error));
    return false;
  }
  CheckServer(s, fresh, s.gameState.OutGameConfig().apiServer, "Server [" + address::Redacted(url) + "]");

  s.log.InfoF("Path: {0}", AppInfo::PersistentDataPath());
  if (!FileUtils::EncryptStringToFile(body, CachePath(), &error)) {
    // The document still applies for this run; the next start uses the previous cache.
    s.log.ErrF("Exception: {0}", error);
  }
  s.gameState = std::move(fresh);
  s.modelUpdated = true;
  s.updateModelRoutine.reset();
  RaiseModelUpdated(s);
  return true;
}

void AppModel::ResetForTests() { Holder().reset(); }

void AppModel::ReplaceAdControllerForTests(std::unique_ptr<::drovanel::AdController> controller) {
  S().adController = std::move(controller);
}

}  // namespace drovanel
