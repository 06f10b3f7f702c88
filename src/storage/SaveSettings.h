#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace drovanel {

// How often the progress goes to the disk and how many copies of it are kept, from the content
// file "saves" (content/saves.json, same member names).
struct SaveSettings {
  double autosaveSeconds = 120;             // seconds of play between two autosaves
  double minimumSecondsBetweenCommits = 1;  // a burst of lasting changes makes one commit
  double backupMinutes = 10;                // a copy of the store at most this often
  int32_t backupsKept = 5;                  // the newest copies kept...
  int32_t backupDays = 7;                   // ...and the newest of each day for this many days

  // What is wrong with these settings, one text per problem; empty when they can be used.
  std::vector<std::string> Problems() const;
  // The settings a JSON text gives (members absent keep their default). On a text that is not
  // sound: the defaults, with what was wrong in `error`.
  static SaveSettings FromText(const std::string& text, std::string* error);
  // The game's settings: the content file, read on first use in the app's run; the defaults
  // (and one logged error) when it is missing or unsound.
  static const SaveSettings& Current();
  bool operator==(const SaveSettings&) const = default;
};

}  // namespace drovanel
