// The game's executable: the command line, then the game or one of the tools (prefs, settings,
// backups, give, inventory).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <type_traits>

#include "main/BackupsCommand.h"
#include "main/GameApp.h"
#include "main/InventoryCommand.h"
#include "main/PrefsCommand.h"
#include "main/SettingsCommand.h"

namespace {

// A limit of frames or seconds: a number of zero or more (a whole one for frames). CLI11's own
// range check would print the whole range of the type instead.
template <class T>
CLI::Validator ZeroOrMore() {
  // CLI11 takes an empty string from the check as acceptance and anything else as the message to
  // print. The second argument is the text that stands for the value in the help.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        T value{};
        const char* end = text.data() + text.size();
        // from_chars stops at the first character it can't use, so the whole text was a number
        // only if it stopped at the end. For frames, "12x" stops at the x and "1.5" at the point,
        // and both are refused; a number too large for the type comes back as an error in ec.
        const auto [at, ec] = std::from_chars(text.data(), end, value);
        bool ok = ec == std::errc() && at == end && !text.empty() && value >= 0;
        // from_chars also reads "inf" and "nan" for floating types. A nan already fails the
        // comparison with 0, but infinity passes it and has to be caught here.
        if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
        if (ok) return {};
        return std::string("must be ") + (std::is_floating_point_v<T> ? "a number of " : "a whole number of ") +
               "0 or more, not \"" + text + "\"";
      },
      std::is_floating_point_v<T> ? "SECONDS >= 0" : "N >= 0");
}

}  // namespace

// Declares the options and subcommands, parses once, then runs one tool or the game and returns
// its exit code. CLI11 keeps references to the variables bound here and fills them during the
// parse, so they must stay alive until it is over and mustn't be read before it.
int main(int argc, char** argv) {
  CLI::App app{"Drovanel: survive an island of dinosaurs and hostile tribesmen."};
  app.set_version_flag("--version", std::string(DROVANEL_VERSION_TEXT));
  drovanel::GameOptions options;
  // Minus one means "not given". The validator refuses negative numbers, so no typed value can be
  // mistaken for it, and a typed 0 still counts as a limit.
  int64_t frames = -1;
  double seconds = -1;
  app.add_flag("--headless", options.headless, "Run without a window (also the default when there is no display)");
  app.add_flag("--autoplay", options.autoplay, "A scripted player walks the island and reports once a second");
  app.add_option("--frames", frames, "Stop after N frames, then save and quit")->check(ZeroOrMore<int64_t>());
  app.add_option("--seconds", seconds,
                 "Stop after S seconds (counted while the game is paused too), then save and quit")
      ->check(ZeroOrMore<double>());
  app.add_flag("--fast", options.fast,
               "Headless: advance a fixed 1/60 s a frame as fast as the machine goes (the default with --frames "
               "or --seconds); without it and without a limit the game keeps pace with the wall clock");
  app.add_option("--data-dir", options.dataDir, "Folder of saves, configuration cache and log");
  app.add_option("--content-dir", options.contentDir, "Folder of the built-in content");
  app.add_option("--seed", options.seed, "Seed of the game's random numbers");
  app.add_option("--config-server", options.configServer, "Base address of the configuration service");
  // With ignore_case the check also rewrites the text to the spelling in the list, so "DEBUG" is
  // stored as "debug" and later code needs to know one spelling. The input type below works the
  // same way.
  app.add_option("--log-level", options.logLevel,
                 "debug (adds each call to the advertising and analytics services), info (the default), "
                 "warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}, CLI::ignore_case));
  app.add_option("--input-type", options.inputType,
                 "standalone (keyboard, mouse, gamepad) or mobile (on-screen joysticks and buttons); "
                 "default: as the input bindings say")
      ->check(CLI::IsMember({"standalone", "mobile"}, CLI::ignore_case));
  app.add_option("--input-script", options.inputScript,
                 "Play a JSON timeline of named input ([{\"t\": 2, \"tap\": \"Inventory\"}, ...]) from the "
                 "moment the player appears");
  app.add_option("--show-ad", options.showAd,
                 "Ask for the ad of an occasion (DailyReward, PlayerDie...) as soon as the island can show it");
  app.add_option("--memory-report", options.memoryReport,
                 "Print the process's memory (resident and peak) every SECONDS of the run, for soak runs")
      ->check(ZeroOrMore<double>());
  app.add_option("--record", options.record,
                 "Record the run to FILE (its start, every frame's named input, a digest of the game every 10 "
                 "s); the game then runs in fixed steps of 1/60 s, in the window too");
  // Naming both --record and --replay is a parse error, so the game is never started with the two
  // together.
  app.add_option("--replay", options.replay,
                 "Play the recording FILE back (headless unless --watch) from the store it started with (the "
                 "saves are not touched) and check it reaches the same state; refused when the content or "
                 "configuration differs")
      ->excludes("--record");
  app.add_flag("--watch", options.watch,
               "With --replay: play the recording in the window, at the pace it was played, instead of "
               "headless as fast as the machine goes");
  app.add_flag("--state-digest", options.stateDigest,
               "Print a digest of the game's state when the run ends (recording and replay always do)");
  app.add_option("--screenshot", options.screenshot,
                 "Draw --frames frames (30 unless given), write a PNG of the last one to FILE and quit; "
                 "without a display it draws offscreen");

  // Each subcommand binds its own --data-dir variable, apart from the one in options, so that an
  // empty one shows it wasn't given after the subcommand's name.
  std::string prefsDataDir;
  std::vector<std::string> prefsArgs;
  CLI::App* prefs = app.add_subcommand("prefs",
                                       "Inspect or edit the stored progress: list | get KEY | "
                                       "set KEY TYPE VALUE | delete KEY (TYPE: int, long, float, double, "
                                       "bool, string)");
  bool prefsForce = false;
  prefs->add_option("--data-dir", prefsDataDir, "Folder of saves");
  prefs->add_flag("--force", prefsForce, "set: store the value even when the key holds another type");
  // The words after the subcommand are gathered into one list and its command function makes sense
  // of them. Being required, they make a bare "prefs" a parse error.
  prefs->add_option("args", prefsArgs, "list | get KEY | set KEY TYPE VALUE | delete KEY")->required();

  std::string backupsDataDir;
  std::vector<std::string> backupsArgs;
  CLI::App* backups = app.add_subcommand("backups",
                                         "The copies of the stored progress: list | restore N (N from 1, "
                                         "the newest; the store in use is kept beside them)");
  backups->add_option("--data-dir", backupsDataDir, "Folder of saves");
  backups->add_option("args", backupsArgs, "list | restore N")->required();

  std::string giveDataDir;
  std::string giveItem;
  // Kept as text and handed on unparsed, so RunGiveCommand is the one to judge whether it is a
  // usable count.
  std::string giveCount = "1";
  CLI::App* give = app.add_subcommand("give",
                                      "Put COUNT (default 1) of the item NAME into the saved inventory, as the "
                                      "game would: the pocket, then the bag while a backpack is worn");
  give->add_option("--data-dir", giveDataDir, "Folder of saves");
  give->add_option("NAME", giveItem, "The item's name, as the item database spells it (StoneHatchet)")->required();
  give->add_option("COUNT", giveCount, "How many, a whole number above 0 (default 1)");

  std::string inventoryDataDir;
  CLI::App* inventory = app.add_subcommand("inventory",
                                           "List the saved containers: container, slot, item, count, "
                                           "durability");
  inventory->add_option("--data-dir", inventoryDataDir, "Folder of saves");

  std::string settingsDataDir;
  std::vector<std::string> settingsArgs;
  CLI::App* settings = app.add_subcommand("settings", "The player's settings with their values and ranges: "
                                                      "list | set NAME VALUE | reset");
  settings->add_option("--data-dir", settingsDataDir, "Folder of saves");
  // Not required, unlike the words of prefs and backups: a bare "settings" passes an empty list,
  // which RunSettingsCommand takes as "list".
  settings->add_option("args", settingsArgs, "list | set NAME VALUE | reset");

  // CLI11 also leaves the parse by exception for --help and --version. app.exit prints what
  // belongs to the case and gives the exit code, 0 for those two and non-zero for a bad command
  // line.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  // Copied only when given, so that otherwise the options keep the defaults of GameOptions.
  if (frames >= 0) options.frames = frames;
  if (seconds >= 0) options.seconds = seconds;

  // A subcommand tests true when it was named on the command line. A folder given after its name
  // wins over one given before it: "--data-dir A give --data-dir B StoneHatchet" works in B, and
  // without the second option in A.
  if (*give) return drovanel::RunGiveCommand(giveDataDir.empty() ? options.dataDir : giveDataDir, giveItem, giveCount);
  if (*inventory) return drovanel::RunInventoryCommand(inventoryDataDir.empty() ? options.dataDir : inventoryDataDir);
  if (*backups)
    return drovanel::RunBackupsCommand(backupsDataDir.empty() ? options.dataDir : backupsDataDir, backupsArgs);
  if (*settings)
    return drovanel::RunSettingsCommand(settingsDataDir.empty() ? options.dataDir : settingsDataDir, settingsArgs);
  if (*prefs) {
    return drovanel::RunPrefsCommand(prefsDataDir.empty() ? options.dataDir : prefsDataDir, prefsArgs, prefsForce);
  }
  // No subcommand was named, so this is a run of the game.
  return drovanel::RunGame(options);
}
