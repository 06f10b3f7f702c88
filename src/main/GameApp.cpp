#include "main/GameApp.h"

#include "main/Autoplay.h"
#include "main/InputScript.h"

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

#include "core/RandomBits.h"
#include "game/DataFolder.h"
#include "game/GameComponents.h"
#include "app/AppModel.h"
#include "app/NetworkUtils.h"
#include "platform/graphics/Screen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/log/Console.h"
#include "platform/net/Address.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/AppInfo.h"
#include "platform/time/FramePacer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {
constexpr float HEADLESS_FRAME_SECONDS = 1.f / 60.f;
constexpr const char* FIRST_SCENE = "LoadScene";

volatile std::sig_atomic_t g_stopRequested = 0;
void OnSignal(int) { g_stopRequested = 1; }

bool LimitReached(const GameOptions& o, const World& world) {
  if (g_stopRequested || world.QuitRequested()) return true;
  if (o.frames && world.GetClock().FrameCount() >= *o.frames) return true;
  if (o.seconds && world.GetClock().TimeAsDouble() + 1e-9 >= *o.seconds) return true;
  return false;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "mobile" in any letter case; anything else (the command line allows only "standalone") is standalone.
InputType InputTypeNamed(const std::string& name) {
  return Lower(name) == "mobile" ? InputType::Mobile : InputType::Standalone;
}

// With a limit (or --fast) every headless frame is a fixed step taken as fast as the machine
// goes, so a limited run is the same on every machine and a test of minutes takes seconds.
// Without one the game is being played or watched: its time keeps pace with the wall clock.
bool FastForward(const GameOptions& o) { return o.fast || o.frames || o.seconds; }

void RunHeadless(const GameOptions& o, World& world) {
  if (FastForward(o)) {
    while (!LimitReached(o, world)) world.Tick(HEADLESS_FRAME_SECONDS);
    return;
  }
  FramePacer pacer(HEADLESS_FRAME_SECONDS);
  while (!LimitReached(o, world)) world.Tick(pacer.NextFrameSeconds());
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
  if (Lower(o.logLevel) != "info") add("--log-level " + o.logLevel);
  if (!o.inputType.empty()) add("--input-type " + o.inputType);
  if (!o.inputScript.empty()) add("--input-script " + quoted(o.inputScript));
  if (!o.screenshot.empty()) add("--screenshot " + quoted(o.screenshot));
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

// Answers false when a screenshot was asked for and could not be written.
bool RunWindowed(const GameOptions& o, World& world, Window& window) {
  const Color sky{0.42f, 0.62f, 0.82f, 1.f};
  const bool screenshot = !o.screenshot.empty();
  std::unique_ptr<Renderer> renderer = Renderer::Create(window);
  if (screenshot) window.SetSwapInterval(0);
  bool saved = !screenshot;
  WindowInput input(window);
  window.FrameSeconds();
  while (!LimitReached(o, world)) {
    Window::Events events = window.PollEvents();
    input.ApplyCursor();
    if (events.quit) break;
    if (events.minimized) world.SetPaused(true);
    if (events.restored && world.IsPaused()) world.SetPaused(false);
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    // A picture is the same on every run: its frames take a fixed time.
    const float seconds = window.FrameSeconds();
    world.Tick(screenshot ? HEADLESS_FRAME_SECONDS : seconds);
    if (renderer) {
      renderer->RenderFrame(world);
    } else {
      window.Clear(sky);
    }
    if (screenshot && LimitReached(o, world)) saved = renderer && renderer->SaveScreenshot(o.screenshot);
    window.Present();
  }
  return saved;
}
}  // namespace

int RunGame(const GameOptions& options) {
  // A folder the game can't write would lose every save: refuse before anything else happens.
  const std::string dataDir = options.dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : options.dataDir;
  if (std::optional<std::string> problem = DataFolderProblem(dataDir)) {
    Console::Write(Console::Level::Error, DataFolderRefusal(dataDir, *problem));
    return 1;
  }
  AppInfo::SetPersistentDataPath(dataDir);
  if (!options.contentDir.empty()) AppInfo::SetContentPath(options.contentDir);
  Console::Open(AppInfo::PersistentDataPath() + "/drovanel.log");
  // Every run in the log begins with what it was, whatever level it logs at (unless nothing).
  if (Lower(options.logLevel) != "off") {
    Console::Write(Console::Level::Info, "Drovanel " + AppInfo::Version() + ", seed " + std::to_string(options.seed) +
                                             ", data folder " + AppInfo::PersistentDataPath() +
                                             ", options: " + DescribeOptions(options));
  }
  Console::SetMinimumLevel(options.logLevel);
  // A script that can't be played stops the start before a window opens or anything is touched.
  ScriptedInput script;
  if (!options.inputScript.empty() && !LoadCheckedInputScript(options.inputScript, script)) {
    Console::Close();
    return 1;
  }

  LocalStorage::SetBackend(std::make_unique<PrefsStorage>(KeyValueStore::Open(AppInfo::PersistentDataPath() + "/prefs.db")));
  if (!options.configServer.empty()) NetworkUtils::SetServerOverride(options.configServer);
  RpgData::SetRandomSeed(options.seed);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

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
  {
    World world(&registry);
    SeedGameRandom(world, options.seed);
    // The world's input reads its bindings when first asked for, so the type set here stays.
    if (!options.inputType.empty()) InputSystem::Of(world).SetType(InputTypeNamed(options.inputType));
    if (options.autoplay) StartAutoplay(world, /*drive=*/options.inputScript.empty());
    if (!options.inputScript.empty()) StartInputScript(world, std::move(script));
    if (!world.Scenes().LoadScene(FIRST_SCENE)) {
      Console::Write(Console::Level::Error, std::string("The first scene \"") + FIRST_SCENE + "\" can't be loaded");
      exitCode = 1;
    } else if (window) {
      if (!RunWindowed(run, world, *window)) exitCode = 3;
    } else if (!run.screenshot.empty()) {
      Console::Write(Console::Level::Error, "No window to draw the screenshot " + run.screenshot + " in");
      exitCode = 3;
    } else {
      RunHeadless(run, world);
    }
    // The quit path: a configuration download under way may still land in the cache, everyone
    // saves what they keep, then the store is written.
    AppModel::FinishPendingDownload(std::chrono::seconds(5));
    world.Quit();
    Console::Write(Console::Level::Info, "Stopped after " + std::to_string(world.GetClock().FrameCount()) +
                                             " frames, " + std::to_string(world.GetClock().Time()) +
                                             " s of game time, in scene \"" + world.Scenes().ActiveSceneName() + "\"");
  }
  if (!LocalStorage::Save()) exitCode = exitCode ? exitCode : 2;
  AudioSystem::SetBackend(nullptr);
  window.reset();
  Console::Close();
  return exitCode;
}

}  // namespace drovanel
