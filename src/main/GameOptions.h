#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace drovanel {

// What the command line asked of a game run.
struct GameOptions {
  bool headless = false;
  bool autoplay = false;          // the scripted walk of the demo, with a line a second
  bool fast = false;              // headless: fixed steps as fast as possible even without a limit
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;  // stop after this much game time
  std::string dataDir;            // empty: the default data folder
  std::string contentDir;         // empty: found next to the executable
  uint64_t seed = 1;
  std::string configServer;  // overrides "apiServer" when set
  std::string logLevel = "info";
  std::string screenshot;   // set: draw the frames, write this PNG of the last one, quit
  std::string inputScript;  // a JSON timeline of named input, played once the player exists
  std::string inputType;    // "standalone" or "mobile"; empty: as the input bindings say
  std::string showAd;       // an ad occasion ("DailyReward"): its ad is asked for once it can show
  double memoryReport = 0;  // above 0: print the process's memory every so many seconds
  // Set: the run is recorded to this file.
  std::string record;
  // Set: this recording is played back, headless unless `watch`.
  std::string replay;
  bool watch = false;
  // Print a digest of the game's state when the run ends.
  bool stateDigest = false;
};

}  // namespace drovanel
