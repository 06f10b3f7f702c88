#pragma once
#include <memory>
#include <string>

namespace drovanel {

class KeyValueStore;

// Where the game keeps its store in the data folder, and its copies.
constexpr const char* STORE_FILE = "prefs.db";
constexpr const char* BACKUP_FOLDER = "backups";

std::string StorePath(const std::string& dataDir);
std::string BackupFolder(const std::string& dataDir);

// Opens the game's store in `dataDir` for a run: a damaged store is moved aside and the newest
// sound backup restored (or a new game started), and the player is told what happened
// (SaveNotices: the log now, the HUD once there is one); so is a store that can be read but not
// written. Backups are switched on as the content's "saves" settings say. Null when the game must
// not start on this store (locked, forbidden, unavailable): then nothing was moved, and what the
// player must be told is logged and put in `refusal`.
std::unique_ptr<KeyValueStore> OpenGameStore(const std::string& dataDir, std::string* refusal);

}  // namespace drovanel
