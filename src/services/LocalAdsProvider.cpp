#include "services/LocalAdsProvider.h"

#include <cmath>
#include <mutex>
#include <string>
#include <utility>

#include "config/AdConfigDto.h"
#include "core/IAdScreen.h"
#include "core/RoutineLauncher.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "platform/system/DelayedTaskThread.h"
#include "services/RetryBackoff.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER("LocalAdsProvider");

constexpr std::string_view IDENTIFIER_NAME = "LocalAdsProviderId";

enum class AdKind { Rewarded, Interstitial };

std::string_view KindName(AdKind kind) { return kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial"; }

// A setting in seconds that must be positive and finite; anything else is reported and replaced.
float CheckSeconds(const char* key, float value, float fallback) {
  if (std::isfinite(value) && value > 0) return value;
  Logger().ErrF("adConfig.localProvider.{0} = {1} is not a positive number of seconds; {2} is used", key, value,
                fallback);
  return fallback;
}

LocalAdsDto CheckedSettings(const AdConfigDto& config) {
  const LocalAdsDto defaults;
  LocalAdsDto s = config.localProvider.value_or(defaults);
  // A load may answer at once (0), never in negative time.
  if (!std::isfinite(s.loadSeconds) || s.loadSeconds < 0)
    s.loadSeconds = CheckSeconds("loadSeconds", s.loadSeconds, defaults.loadSeconds);
  s.interstitialSeconds = CheckSeconds("interstitialSeconds", s.interstitialSeconds, defaults.interstitialSeconds);
  s.rewardedSeconds = CheckSeconds("rewardedSeconds", s.rewardedSeconds, defaults.rewardedSeconds);
  s.retrySeconds = CheckSeconds("retrySeconds", s.retrySeconds, defaults.retrySeconds);
  s.maxRetrySeconds = CheckSeconds("maxRetrySeconds", s.maxRetrySeconds, defaults.maxRetrySeconds);
  if (s.maxFailedLoads < 1) {
    Logger().ErrF("adConfig.localProvider.maxFailedLoads = {0} must be at least 1; {1} is used", s.maxFailedLoads,
                  defaults.maxFailedLoads);
    s.maxFailedLoads = defaults.maxFailedLoads;
  }
  return s;
}

}  // namespace

struct LocalAdsProvider::Shared {
  enum class State { Idle, Loading, Loaded, Showing };
  struct Slot {
    State state = State::Idle;
    int32_t loadsStarted = 0;
    int32_t failuresInRow = 0;
  };

  mutable std::mutex mutex;
  LocalAdsDto settings;
  NetworkThread network;
  std::string rewardedUnitId;
  std::string interstitialUnitId;
  Slot rewarded;
  Slot interstitial;
  bool rewardEarned = false;
  Success onSuccess;
  Failure onFail;
  // Guards the network's end: a provider that is gone takes no more work onto its thread,
  // though frame-loop tasks that it queued may still run.
  std::recursive_mutex networkMutex;  // a network that answers at once posts from within a post
  bool networkOpen = true;

  // Runs `task` on the network's thread after `delay`; dropped once the provider is gone.
  void Post(double delay, std::function<void()> task) {
    std::lock_guard lock(networkMutex);
    if (networkOpen) network(delay, std::move(task));
  }

  Slot& SlotOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded : interstitial; }
};

namespace {

using Shared = LocalAdsProvider::Shared;
using NetworkThread = LocalAdsProvider::NetworkThread;
using Success = IAdProvider::Success;
using Failure = IAdProvider::Failure;

// The ad units of this provider's first entry in the Android list (the list used everywhere).
void ReadIdentifiers(const AdConfigDto& config, Shared& shared) {
  const AdProviderDto* entry = nullptr;
  if (config.providersManager)
    for (const AdProviderDto& provider : config.providersManager->adProvidersAndroid)
      if (provider.name == LocalAdsProvider::NAME) {
        entry = &provider;
        break;
      }
  if (!entry) {
    Logger().InfoF("adConfig lists no {0} entry; the ad units have no identifiers", LocalAdsProvider::NAME);
    return;
  }
  for (const AdIdentifierDto& id : entry->identifiers) {
    if (id.name == IDENTIFIER_NAME) {
      shared.rewardedUnitId = id.rewardedUnitId;
      shared.interstitialUnitId = id.interstitialUnitId;
    } else {
      Logger().Err("WRONG ID NAME: " + id.name);
    }
  }
}

void Load(const std::shared_ptr<Shared>& shared, AdKind kind);

// Network thread: the answer to load number `number`.
void OnLoadAnswered(const std::shared_ptr<Shared>& shared, AdKind kind, int32_t number) {
  std::unique_lock lock(shared->mutex);
  Shared::Slot& slot = shared->SlotOf(kind);
  if (number > shared->settings.failedLoads) {
    slot.state = Shared::State::Loaded;
    slot.failuresInRow = 0;
    lock.unlock();
    Logger().InfoF("{0} Loaded", KindName(kind));
    return;
  }
  ++slot.failuresInRow;
  const int32_t failures = slot.failuresInRow;
  Logger().InfoF("{0} Load Failed", KindName(kind));
  if (failures >= shared->settings.maxFailedLoads) {
    // Trying on would only drain the battery; the next occasion starts again.
    slot.state = Shared::State::Idle;
    lock.unlock();
    Logger().ErrF("{0}: {1} loads failed in a row; loading waits for the next occasion", KindName(kind), failures);
    return;
  }
  const double delay = RetryDelaySeconds(failures, shared->settings.retrySeconds, shared->settings.maxRetrySeconds);
  lock.unlock();
  Logger().InfoF("{0}: next load in {1} s", KindName(kind), delay);
  shared->Post(delay, [shared, kind] { Load(shared, kind); });
}

void Load(const std::shared_ptr<Shared>& shared, AdKind kind) {
  std::unique_lock lock(shared->mutex);
  Shared::Slot& slot = shared->SlotOf(kind);
  slot.state = Shared::State::Loading;
  const int32_t number = ++slot.loadsStarted;
  const double delay = shared->settings.loadSeconds;
  lock.unlock();
  Logger().InfoF("{0} Start Load", KindName(kind));
  shared->Post(delay, [shared, kind, number] { OnLoadAnswered(shared, kind, number); });
}

// Network thread: the rewarded video's countdown ended.
void OnRewardEarned(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  shared->rewardEarned = true;
  Success onSuccess = shared->onSuccess;
  lock.unlock();
  Logger().Info("Rewarded video Reward added");
  if (onSuccess) RoutineLauncher::EnqueueToMainThread(std::move(onSuccess));
}

// Network thread: the rewarded video left the screen.
void OnRewardedClosed(const std::shared_ptr<Shared>& shared) {
  std::unique_lock lock(shared->mutex);
  Failure onFail = shared->rewardEarned ? Failure() : shared->onFail;
  shared->onSuccess = nullptr;
  shared->onFail = nullptr;
  lock.unlock();
  if (onFail) RoutineLauncher::EnqueueToMainThread([onFail] { onFail("_Close"); });
  Logger().Info("Rewarded video Closed");
  Load(shared, AdKind::Rewarded);
}

// Frame loop: once `delay` unscaled seconds of the game passed, `task` goes to the provider's
// thread (unless the provider is gone by then) as an answer the frame loop expects.
Routine AfterGameSeconds(std::weak_ptr<Shared> weak, DelayedTaskThread* thread, double delay,
                         std::function<void()> task) {
  if (delay > 0) co_await WaitRealtime(static_cast<float>(delay));
  const std::shared_ptr<Shared> shared = weak.lock();
  if (!shared) co_return;
  std::lock_guard lock(shared->networkMutex);
  if (!shared->networkOpen) co_return;
  RoutineLauncher::ExpectFromOtherThread();
  thread->Post(0, [task = std::move(task)] {
    task();
    RoutineLauncher::AnswerFromOtherThread([] {});
  });
}

}  // namespace

LocalAdsProvider::LocalAdsProvider(const AdConfigDto& config, NetworkThread network, ScreenSource screen)
    : _shared(std::make_shared<Shared>()), _screen(std::move(screen)) {
  _shared->settings = CheckedSettings(config);
  ReadIdentifiers(config, *_shared);
  if (!network) {
    // The network's delays count in the game's unscaled seconds, and each answer is one the frame
    // loop waits for: an ad is loaded at the same moment of the game however fast its frames run,
    // so a run (and a recorded one played back) goes the same way on any machine.
    _ownThread = std::make_unique<DelayedTaskThread>();
    network = [weak = std::weak_ptr<Shared>(_shared), thread = _ownThread.get()](double delay,
                                                                                 std::function<void()> task) {
      RoutineLauncher::EnqueueToMainThread(AfterGameSeconds(weak, thread, delay, std::move(task)));
    };
  }
  _shared->network = std::move(network);
  if (!_screen) _screen = [] { return FindService<IAdScreen>(); };
}

LocalAdsProvider::~LocalAdsProvider() {
  {
    std::lock_guard lock(_shared->networkMutex);
    _shared->networkOpen = false;
  }
  _ownThread.reset();
}

void LocalAdsProvider::Init() {
  Logger().Info("Initializing Ads Started");
  const std::shared_ptr<Shared> shared = _shared;
  shared->Post(0, [shared] {
    Logger().Info("Initializing Ads Finished");
    // As a network's client does: the first loads are asked for from the frame loop.
    RoutineLauncher::EnqueueToMainThread([shared] {
      Load(shared, AdKind::Rewarded);
      Load(shared, AdKind::Interstitial);
    });
  });
}

void LocalAdsProvider::ShowInterstitial(const std::string& tag) {
  std::unique_lock lock(_shared->mutex);
  if (_shared->interstitial.state != Shared::State::Loaded) {
    lock.unlock();
    Logger().InfoF("Interstitial {0}: none loaded", tag);
    return;
  }
  IAdScreen* screen = _screen();
  if (!screen || screen->IsShowingAd()) {
    lock.unlock();
    Logger().InfoF("Interstitial {0}: {1}", tag, screen ? "another ad is on the screen" : "no ad screen in the scene");
    return;
  }
  _shared->interstitial.state = Shared::State::Showing;
  const float seconds = _shared->settings.interstitialSeconds;
  lock.unlock();
  const std::shared_ptr<Shared> shared = _shared;
  IAdScreen::Callbacks callbacks;
  callbacks.onClosed = [shared](IAdScreen::Outcome) {
    shared->Post(0, [shared] {
      Logger().Info("Interstitial Closed");
      Load(shared, AdKind::Interstitial);
    });
  };
  screen->ShowAd({IAdScreen::Kind::Interstitial, tag, seconds}, std::move(callbacks));
}

void LocalAdsProvider::ShowRewardedVideo(const std::string& tag, Success onSuccess, Failure onFail) {
  std::unique_lock lock(_shared->mutex);
  const bool loaded = _shared->rewarded.state == Shared::State::Loaded;
  const bool idle = _shared->rewarded.state == Shared::State::Idle;
  lock.unlock();
  Logger().InfoF("Rewarded video Show : {0}", loaded ? "True" : "False");
  if (!loaded) {
    if (onFail) onFail("_NotLoaded");
    // Loading gave up after its failures: this occasion starts it again.
    if (idle) {
      {
        std::lock_guard restart(_shared->mutex);
        _shared->rewarded.failuresInRow = 0;
      }
      Load(_shared, AdKind::Rewarded);
    }
    return;
  }
  IAdScreen* screen = _screen();
  if (!screen || screen->IsShowingAd()) {
    Logger().InfoF("Rewarded video {0}: {1}", tag,
                   screen ? "another ad is on the screen" : "no ad screen in the scene");
    if (onFail) onFail(screen ? "_Busy" : "_NoScreen");
    return;
  }
  lock.lock();
  _shared->rewardEarned = false;
  _shared->onSuccess = std::move(onSuccess);
  _shared->onFail = std::move(onFail);
  _shared->rewarded.state = Shared::State::Showing;
  const float seconds = _shared->settings.rewardedSeconds;
  lock.unlock();
  const std::shared_ptr<Shared> shared = _shared;
  // The screen answers on the frame loop; the network's notifications come from its thread.
  IAdScreen::Callbacks callbacks;
  callbacks.onCountdownEnd = [shared] { shared->Post(0, [shared] { OnRewardEarned(shared); }); };
  callbacks.onClosed = [shared](IAdScreen::Outcome) { shared->Post(0, [shared] { OnRewardedClosed(shared); }); };
  screen->ShowAd({IAdScreen::Kind::Rewarded, tag, seconds}, std::move(callbacks));
}

bool LocalAdsProvider::IsRewardedVideoLoaded() const {
  std::lock_guard lock(_shared->mutex);
  return _shared->rewarded.state == Shared::State::Loaded;
}

bool LocalAdsProvider::IsInterstitialLoaded() const {
  std::lock_guard lock(_shared->mutex);
  return _shared->interstitial.state == Shared::State::Loaded;
}

int32_t LocalAdsProvider::RewardedLoadsStarted() const {
  std::lock_guard lock(_shared->mutex);
  return _shared->rewarded.loadsStarted;
}

}  // namespace drovanel
