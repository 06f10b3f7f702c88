#include "main/GameApp.h"

#include "main/AdRequest.h"
#include "main/Autoplay.h"
#include "main/GameStore.h"
#include "main/WindowSettings.h"
#include "main/InputScript.h"
#include "main/MemoryReporter.h"
#include "main/Replay.h"
#include "main/ReplayDigest.h"
#include "main/WindowLoop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreUtils.h"
#include "core/RandomBits.h"
#include "game/DataFolder.h"
#include "core/SaveRequests.h"
#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "app/NetworkUtils.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localizer.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/log/Console.h"
#include "platform/net/Address.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/AppInfo.h"
#include "platform/time/FramePacer.h"
#include "platform/system/Files.h"
#include "platform/system/InstanceLock.h"
#include "platform/window/Window.h"
#include "core/RoutineLauncher.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {
constexpr float HEADLESS_FRAME_SECONDS = 1.f / 60.f;
// The device signs in first; the sign-in goes on to the loading scene.
constexpr const char* FIRST_SCENE = "SignIn";

volatile std::sig_atomic_t g_stopRequested = 0;
void OnSignal(int) { g_stopRequested = 1; }

bool LimitReached(const GameOptions& o, const World& world) {
  if (g_stopRequested || world.QuitRequested()) return true;
  if (o.frames && world.GetClock().FrameCount() >= *o.frames) return true;
  // Real (unscaled) seconds: they run on while the game is paused, so a limited run always ends.
  if (o.seconds && world.GetClock().RealtimeAsDouble() + 1e-9 >= *o.seconds) return true;
  return false;
}

// "mobile" in any letter case; anything else (the command line allows only "standalone") is standalone.
InputType InputTypeNamed(const std::string& name) {
  return CoreUtils::AsciiLower(name) == "mobile" ? InputType::Mobile : InputType::Standalone;
}

// With a limit (or --fast) every headless frame is a fixed step taken as fast as the machine
// goes, so a limited run is the same on every machine and a test of minutes takes seconds.
// Without one the game is being played or watched: its time keeps pace with the wall clock.
bool FastForward(const GameOptions& o) { return o.fast || o.frames || o.seconds; }

// Headless frames come as fast as the machine allows: each first waits (a while at most) for
// the answers the game's local services owe it, so a run's frames don't race their threads.
void RunHeadless(const GameOptions& o, World& world) {
  if (FastForward(o)) {
    while (!LimitReached(o, world)) {
      RoutineLauncher::WaitForExpected(RoutineLauncher::ANSWER_WAIT);
      world.Tick(HEADLESS_FRAME_SECONDS);
    }
    return;
  }
  FramePacer pacer(HEADLESS_FRAME_SECONDS);
  while (!LimitReached(o, world)) {
    RoutineLauncher::WaitForExpected(RoutineLauncher::ANSWER_WAIT);
    world.Tick(pacer.NextFrameSeconds());
  }
}

// The options of this run as a command line would give them (the server's credentials and
// query hidden), for the first line of the run's log.
std::string DescribeOptions(const GameOptions& o) {
  std::string text;
  const auto add = [&text](const std::string& option) { text.append(text.empty() ? "" : " ").append(option); };
  const auto quoted = [](const std::string& value) { return "\"" + value + "\""; };
  if (o.headless) add("--headless");
  if (o.fast) add("--fast");
  if (o.autoplay) add("--autoplay");
  if (o.frames) add("--frames " + std::to_string(*o.frames));
  if (o.seconds) add("--seconds " + Console::Format("{0}", std::array<LogArg, 1>{*o.seconds}));
  if (!o.contentDir.empty()) add("--content-dir " + quoted(o.contentDir));
  if (!o.configServer.empty()) add("--config-server " + quoted(address::Redacted(o.configServer)));
  if (CoreUtils::AsciiLower(o.logLevel) != "info") add("--log-level " + o.logLevel);
  if (!o.inputType.empty()) add("--input-type " + o.inputType);
  if (!o.inputScript.empty()) add("--input-script " + quoted(o.inputScript));
  if (!o.showAd.empty()) add("--show-ad " + o.showAd);
  if (!o.screenshot.empty()) add("--screenshot " + quoted(o.screenshot));
  if (!o.record.empty()) add("--record " + quoted(o.record));
  if (!o.replay.empty()) add("--replay " + quoted(o.replay));
  if (o.watch) add("--watch");
  if (o.stateDigest) add("--state-digest");
  return text.empty() ? std::string("none") : text;
}

// Reads the input script and checks every name it uses against the input bindings.
bool LoadCheckedInputScript(const std::string& file, ScriptedInput& script) {
  if (!LoadInputScript(file, script)) return false;
  const std::vector<std::string> unknown = script.UnknownNames(InputBindings::Load(InputBindings::DefaultPath()));
  for (const std::string& problem : unknown)
    Console::Write(Console::Level::Error, "The input script " + file + ": " + problem);
  return unknown.empty();
}

// Reads the recording to replay and checks it may be played here: the same content, the same
// configuration. Null, with the reason logged, when it can't.
std::unique_ptr<ReplayPlayer> LoadReplay(const GameOptions& o, const std::string& dataDir) {
  const auto refuse = [&o](const std::string& why) {
    Console::Write(Console::Level::Error, "The recording " + o.replay + " can't be replayed: " + why);
    return nullptr;
  };
  const std::optional<std::string> text = files::ReadText(o.replay);
  if (!text) return refuse("the file can't be read");
  std::string error;
  std::optional<ReplayRecording> recording = replay::Parse(*text, &error);
  if (!recording) return refuse(error);
  if (replay::ContentDigest(AppInfo::ContentPath()) != recording->header.contentDigest)
    return refuse("it was recorded with other content (" + AppInfo::ContentPath() + " differs)");
  // The configuration server the recording named, unless this run names one (which must be the same).
  const std::string server = o.configServer.empty() ? recording->header.configServer : o.configServer;
  if (replay::ConfigDigest(dataDir, server) != recording->header.configDigest)
    return refuse("it was recorded with another configuration (the cached download in " + dataDir +
                  ", or the configuration server, differs)");
  return std::make_unique<ReplayPlayer>(std::move(*recording));
}

// Plays the recording headless: each frame the window's recorded calls, then the frame.
void RunReplay(World& world, ReplayPlayer& player) {
  const float seconds = player.Recording().header.frameSeconds;
  while (!player.Done(world) && !g_stopRequested && !world.QuitRequested()) {
    RoutineLauncher::WaitForExpected(RoutineLauncher::ANSWER_WAIT);
    player.BeforeFrame(world);
    world.Tick(seconds);
  }
}

}  // namespace

int RunGame(const GameOptions& givenOptions) {
  GameOptions options = givenOptions;
  // A folder the game can't write would lose every save: refuse before anything else happens.
  const std::string dataDir = options.dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : options.dataDir;
  if (std::optional<std::string> problem = DataFolderProblem(dataDir)) {
    Console::Write(Console::Level::Error, DataFolderRefusal(dataDir, *problem));
    return 1;
  }
  AppInfo::SetPersistentDataPath(dataDir);
  if (!options.contentDir.empty()) AppInfo::SetContentPath(options.contentDir);
  // One game per data folder: a second one touches neither the log, nor the cache, nor the store.
  std::string locked;
  const std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(dataDir, &locked);
  if (!lock) {
    const std::string refusal = "The game can't start: " + locked;
    Console::Write(Console::Level::Error, refusal);
    if (!options.headless) Window::ShowError("Drovanel", refusal);
    return 1;
  }
  Console::Open(dataDir + "/drovanel.log");
  // Every run in the log begins with what it was, whatever level it logs at (unless nothing).
  if (CoreUtils::AsciiLower(options.logLevel) != "off") {
    Console::Write(Console::Level::Info, "Drovanel " + AppInfo::Version() + ", seed " + std::to_string(options.seed) +
                                             ", data folder " + AppInfo::PersistentDataPath() +
                                             ", options: " + DescribeOptions(options));
  }
  Console::SetMinimumLevel(options.logLevel);
  // Holding the lock, every temporary file of another process here was left by one that died.
  files::RemoveLeftoverTemporaries(dataDir);
  // So does a recording that can't be replayed; one that can decides how the run starts.
  std::unique_ptr<ReplayPlayer> player;
  if (!options.replay.empty()) {
    player = LoadReplay(options, dataDir);
    if (!player) {
      Console::Close();
      return 1;
    }
    const ReplayHeader& h = player->Recording().header;
    Console::Write(Console::Level::Info, "Replaying " + options.replay + ": seed " + std::to_string(h.seed) + ", " +
                                             std::to_string(player->Recording().endFrame) + " frames" +
                                             (h.autoplay ? ", with the autoplay" : ""));
    options.seed = h.seed;
    if (options.configServer.empty()) options.configServer = h.configServer;
    options.inputType = h.inputType;
    options.autoplay = h.autoplay;
    options.headless = !options.watch;
    options.inputScript.clear();
    options.showAd = h.showAd;
    options.screenshot.clear();
  }
  // A script that can't be played stops the start before a window opens or anything is touched.
  ScriptedInput script;
  if (!options.inputScript.empty() && !LoadCheckedInputScript(options.inputScript, script)) {
    Console::Close();
    return 1;
  }

  std::string refusal;
  // A replay starts from the store it was recorded on, in memory: the saves here stay as they are.
  std::unique_ptr<KeyValueStore> store =
      player ? replay::StoreFromEntries(player->Recording().header.store) : OpenGameStore(dataDir, &refusal);
  if (!store) {
    if (!options.headless) Window::ShowError("Drovanel", refusal);
    Console::Close();
    return 1;
  }
  ReplayHeader recordHeader;
  if (!options.record.empty()) {
    recordHeader.store = replay::StoreEntries(*store);
    recordHeader.contentDigest = replay::ContentDigest(AppInfo::ContentPath());
    recordHeader.configDigest = replay::ConfigDigest(dataDir, options.configServer);
    recordHeader.configServer = options.configServer;
  }
  // The state digests read the store as the game left it; it lives until the backend is closed.
  const KeyValueStore* digestStore = store.get();
  LocalStorage::SetBackend(std::make_unique<PrefsStorage>(std::move(store)));
  // However the run ends, the store's writer finishes and the file is closed while the lock is held.
  struct StoreCloser {
    ~StoreCloser() { LocalStorage::SetBackend(nullptr); }
  } closeStore;
  if (!options.configServer.empty()) NetworkUtils::SetServerOverride(options.configServer);
  RpgData::SetRandomSeed(options.seed);

  // A hang-up or a quit from the terminal ends the run as an interrupt does: saved.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, OnSignal);

  std::unique_ptr<Window> window;
  GameOptions run = options;
  if (!run.screenshot.empty()) {
    // A picture needs a window: without a display, one drawn offscreen.
    run.headless = false;
    if (!run.frames) run.frames = 30;
    if (!Window::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (!run.headless) {
    if (Window::DisplayAvailable()) window = Window::Open("Drovanel", 1280, 720);
    if (!window) std::printf("No display: running headless\n");
  } else {
    std::printf("Running headless\n");
  }
  std::fflush(stdout);
  // The window takes the player's mode and size; a picture keeps the size it was asked at.
  std::unique_ptr<WindowSettings> windowSettings;
  if (window && run.screenshot.empty()) windowSettings = std::make_unique<WindowSettings>(*window);
  // Sound reaches a device only in the window; headless runs stay silent (and observable).
  if (window) {
    if (auto backend = SdlAudioBackend::Open()) AudioSystem::SetBackend(std::move(backend));
  }

  ComponentRegistry registry;
  if (const std::vector<std::string> problems = RegisterGameComponents(registry); !problems.empty()) {
    for (const std::string& problem : problems)
      Console::Write(Console::Level::Error, "The game can't start: " + problem);
    return 1;
  }
  int exitCode = 0;
  // Declared before the world, which holds its hooks.
  ReplayRecorder recorder;
  {
    World world(&registry);
    SeedGameRandom(world, options.seed);
    // A recorded or replayed game sees the same date: the start's, moved on by the game's frames.
    if (player) replay::PinWallClock(world, player->Recording().header.utcStart);
    if (!options.record.empty()) {
      recordHeader.utcStart = world.GetClock().UtcNowSeconds();
      replay::PinWallClock(world, recordHeader.utcStart);
    }
    // The terms are read before the first screen shows a text, so a bad terms file is reported
    // at start-up rather than at the first label that needs it.
    Localizer::Of(world);
    // The world's input reads its bindings when first asked for, so the type set here stays.
    if (!options.inputType.empty()) InputSystem::Of(world).SetType(InputTypeNamed(options.inputType));
    if (player) {
      if (const std::string mismatch = replay::InputMismatch(world, player->Recording().header); !mismatch.empty()) {
        Console::Write(Console::Level::Error, "The recording " + options.replay + " can't be replayed: " + mismatch);
        return 1;
      }
      player->Attach(world, digestStore);
    }
    if (!options.record.empty()) {
      const InputBindings& bindings = InputSystem::Of(world).Bindings();
      for (const auto& axis : bindings.axes) recordHeader.axes.push_back(axis.name);
      for (const auto& button : bindings.buttons) recordHeader.buttons.push_back(button.name);
      recordHeader.seed = options.seed;
      recordHeader.autoplay = options.autoplay;
      recordHeader.showAd = options.showAd;
      recordHeader.inputType = InputSystem::Of(world).Type() == InputType::Mobile ? "mobile" : "standalone";
      recordHeader.frameSeconds = HEADLESS_FRAME_SECONDS;
      if (!recorder.Open(options.record, recordHeader)) return 1;
      recorder.Attach(world, digestStore);
    }
    if (options.autoplay) StartAutoplay(world, /*drive=*/options.inputScript.empty());
    if (!options.inputScript.empty()) StartInputScript(world, std::move(script));
    if (!options.showAd.empty()) StartAdRequest(world, options.showAd);
    if (options.memoryReport > 0) StartMemoryReport(world, static_cast<float>(options.memoryReport));
    if (!world.Scenes().LoadScene(FIRST_SCENE)) {
      Console::Write(Console::Level::Error, std::string("The first scene \"") + FIRST_SCENE + "\" can't be loaded");
      exitCode = 1;
    } else if (window) {
      WindowLoopSettings loop;
      loop.screenshot = run.screenshot;
      loop.stop = [&run, &world] { return LimitReached(run, world); };
      if (!options.record.empty()) {
        loop.fixedFrameSeconds = HEADLESS_FRAME_SECONDS;
        loop.recorder = &recorder;
      }
      if (player) {
        loop.fixedFrameSeconds = player->Recording().header.frameSeconds;
        loop.beforeFrame = [&player, &world] { player->BeforeFrame(world); };
        loop.stop = [&player, &world] { return g_stopRequested || player->Done(world); };
      }
      if (!RunWindowLoop(world, *window, loop)) exitCode = 3;
    } else if (!run.screenshot.empty()) {
      Console::Write(Console::Level::Error, "No window to draw the screenshot " + run.screenshot + " in");
      exitCode = 3;
    } else if (player) {
      RunReplay(world, *player);
    } else {
      // A recording runs fixed frames, as a limited run does.
      if (!options.record.empty()) run.fast = true;
      RunHeadless(run, world);
    }
    // The quit path: a configuration download under way may still land in the cache, everyone
    // saves what they keep, then the store is written.
    AppModel::FinishPendingDownload(std::chrono::seconds(5));
    world.Quit();
    if (player || !options.record.empty() || options.stateDigest) {
      const std::string digest = replay::StateDigest(world, digestStore);
      std::printf("State digest: %s\n", digest.c_str());
      if (!options.record.empty()) recorder.Finish(world.GetClock().FrameCount(), digest);
      if (player && !player->Divergence()) {
        const ReplayRecording& r = player->Recording();
        if (world.GetClock().FrameCount() != r.endFrame || digest != r.endDigest) {
          Console::Write(Console::Level::Error, "The replay ends at frame " +
                                                    std::to_string(world.GetClock().FrameCount()) + " with digest " +
                                                    digest + "; the recording ended at frame " +
                                                    std::to_string(r.endFrame) + " with " + r.endDigest);
          exitCode = 4;
        } else {
          std::printf("The replay reached the recorded state after %lld frames\n", static_cast<long long>(r.endFrame));
        }
      }
      if (player && player->Divergence()) exitCode = 4;
      std::fflush(stdout);
    }
    Console::Write(Console::Level::Info, "Stopped after " + std::to_string(world.GetClock().FrameCount()) +
                                             " frames, " + std::to_string(world.GetClock().Time()) +
                                             " s of game time, in scene \"" + world.Scenes().ActiveSceneName() + "\"");
  }
  if (!LocalStorage::Save()) exitCode = exitCode ? exitCode : 2;
  AudioSystem::SetBackend(nullptr);
  windowSettings.reset();
  window.reset();
  Console::Close();
  return exitCode;
}

}  // namespace drovanel
