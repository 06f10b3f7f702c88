// The game's executable: the command line, then the game or the prefs tool.
#include <CLI/CLI.hpp>

#include <iostream>

#include "main/BackupsCommand.h"
#include "main/GameApp.h"
#include "main/PrefsCommand.h"

int main(int argc, char** argv) {
  CLI::App app{"Drovanel: survive an island of dinosaurs and hostile tribesmen."};
  app.set_version_flag("--version", std::string(DROVANEL_VERSION_TEXT));
  drovanel::GameOptions options;
  int64_t frames = -1;
  double seconds = -1;
  app.add_flag("--headless", options.headless, "Run without a window (also the default when there is no display)");
  app.add_flag("--autoplay", options.autoplay, "A scripted player walks the island and reports once a second");
  app.add_option("--frames", frames, "Stop after N frames, then save and quit")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", seconds, "Stop after S seconds (counted while the game is paused too), then save and quit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", options.dataDir, "Folder of saves, configuration cache and log");
  app.add_option("--content-dir", options.contentDir, "Folder of the built-in content");
  app.add_option("--seed", options.seed, "Seed of the game's random numbers");
  app.add_option("--config-server", options.configServer, "Base address of the configuration service");
  app.add_option("--log-level", options.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}, CLI::ignore_case));
  app.add_option("--input-type", options.inputType,
                 "standalone (keyboard, mouse, gamepad) or mobile (on-screen joysticks and buttons); "
                 "default: as the input bindings say")
      ->check(CLI::IsMember({"standalone", "mobile"}, CLI::ignore_case));
  app.add_option("--input-script", options.inputScript,
                 "Play a JSON timeline of named input ([{\"t\": 2, \"tap\": \"Inventory\"}, ...]) from the "
                 "moment the player appears");
  app.add_option("--screenshot", options.screenshot,
                 "Draw --frames frames (30 unless given), write a PNG of the last one to FILE and quit; "
                 "without a display it draws offscreen");

  std::string prefsDataDir;
  std::vector<std::string> prefsArgs;
  CLI::App* prefs = app.add_subcommand("prefs", "Inspect or edit the stored progress: list | get KEY | "
                                                "set KEY TYPE VALUE | delete KEY (TYPE: int, long, float, double, "
                                                "bool, string)");
  prefs->add_option("--data-dir", prefsDataDir, "Folder of saves");
  prefs->add_option("args", prefsArgs, "list | get KEY | set KEY TYPE VALUE | delete KEY")->required();

  std::string backupsDataDir;
  std::vector<std::string> backupsArgs;
  CLI::App* backups = app.add_subcommand("backups", "The copies of the stored progress: list | restore N (N from 1, "
                                                    "the newest; the store in use is kept beside them)");
  backups->add_option("--data-dir", backupsDataDir, "Folder of saves");
  backups->add_option("args", backupsArgs, "list | restore N")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (frames >= 0) options.frames = frames;
  if (seconds >= 0) options.seconds = seconds;

  if (*backups)
    return drovanel::RunBackupsCommand(backupsDataDir.empty() ? options.dataDir : backupsDataDir, backupsArgs);
  if (*prefs) return drovanel::RunPrefsCommand(prefsDataDir.empty() ? options.dataDir : prefsDataDir, prefsArgs);
  return drovanel::RunGame(options);
}
