/*
 * Lists, changes or resets the player's settings by pointing LocalStorage at the store of a data
 * folder and then working through GameSettings. The words of the command are checked before the
 * folder is looked at, so a mistyped command touches nothing. Listing opens the store read-only
 * and takes no lock; set and reset check the folder, take the instance lock and open the store for
 * writing, in that order. Both ways install the backend before GameSettings is asked for a value.
 */
#include "main/SettingsCommand.h"

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "game/DataFolder.h"
#include "main/GameStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "platform/system/InstanceLock.h"
#include "storage/GameSettings.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"

namespace drovanel {

namespace {

int SettingsUsage() {
  std::cerr << "usage: drovanel settings [--data-dir DIR] [list] | set NAME VALUE | reset\n";
  return 2;
}

// Limits of 0 and 10 give "0..10", and choices a, b, c give "a|b|c". A choice with an empty list
// has nothing to join and is described as a language; text settings leave the switch for the last
// return.
std::string Range(const SettingInfo& info) {
  std::ostringstream out;
  switch (info.kind) {
    case SettingKind::Toggle:
      return "true|false";
    case SettingKind::Number:
      out << info.minNumber << ".." << info.maxNumber;
      return out.str();
    case SettingKind::Choice:
      if (info.choices.empty()) return "a language";
      for (size_t i = 0; i < info.choices.size(); ++i) out << (i ? "|" : "") << info.choices[i];
      return out.str();
    case SettingKind::Text:
      break;
  }
  return "keys as JSON";
}

// However the command ends, the store is closed (its writer finished) while the lock is held.
struct SettingsStoreCloser {
  ~SettingsStoreCloser() { LocalStorage::SetBackend(nullptr); }
};

}  // namespace

std::string SettingsListing() {
  const GameSettings& settings = GameSettings::Get();
  std::ostringstream out;
  for (const SettingInfo& info : GameSettings::Infos())
    out << info.name << " = " << settings.Show(info.id) << "  (" << info.key << ", " << Range(info) << ")\n";
  return out.str();
}

int RunSettingsCommand(const std::string& dataDir, const std::vector<std::string>& args) {
  const std::string verb = args.empty() ? "list" : args[0];
  const bool list = verb == "list" && args.size() <= 1;
  // The counts include the verb, so "set NAME VALUE" is three words and "list" followed by another
  // word is refused.
  if (!list && !(verb == "set" && args.size() == 3) && !(verb == "reset" && args.size() == 1)) return SettingsUsage();
  // Past the next check, info is non-null whenever the verb is set; the later uses of it rely on
  // that.
  const SettingInfo* info = verb == "set" ? GameSettings::Find(args[1]) : nullptr;
  if (verb == "set" && !info) {
    std::cerr << "There is no setting \"" << args[1] << "\" (drovanel settings lists them)\n";
    return 2;
  }
  const std::string folder = dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : dataDir;
  SettingsStoreCloser closeStore;
  std::unique_ptr<InstanceLock> lock;
  if (list) {
    // Looking changes nothing in the folder: no store yet shows the defaults.
    if (files::Exists(StorePath(folder))) {
      StoreOpenOptions options;
      options.readOnly = true;
      std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(StorePath(folder), options);
      // A store that didn't open counts as Unavailable, so it ends in the same message as one in a
      // bad state.
      const StoreCondition condition = store ? store->Condition() : StoreCondition::Unavailable;
      // A store the game holds can still be read.
      if (condition != StoreCondition::ReadOnly && condition != StoreCondition::Locked) {
        std::cerr << "The store " << StorePath(folder) << " can't be read: it is " << ConditionName(condition)
                  << ". Nothing was changed.\n";
        return 1;
      }
      LocalStorage::SetBackend(std::make_unique<PrefsStorage>(std::move(store)));
    }
  } else {
    if (std::optional<std::string> problem = DataFolderProblem(folder)) {
      std::cerr << "The folder " << folder << " " << *problem << "\n";
      return 1;
    }
    AppInfo::SetPersistentDataPath(folder);
    // The running game would write its own settings over these.
    std::string why;
    lock = InstanceLock::Acquire(folder, &why);
    if (!lock) {
      std::cerr << "Nothing was changed: " << why << ". Quit the game first.\n";
      return 1;
    }
    std::string refusal;
    std::unique_ptr<KeyValueStore> store = OpenGameStore(folder, &refusal);
    if (!store) {
      std::cerr << refusal << "\n";
      return 1;
    }
    LocalStorage::SetBackend(std::make_unique<PrefsStorage>(std::move(store)));
  }
  GameSettings& settings = GameSettings::Get();
  if (verb == "set") {
    // A refused value returns here, before Save is called.
    if (!settings.SetFromText(info->id, args[2])) {
      std::cerr << "\"" << args[2] << "\" is not a value of " << info->name << " (" << Range(*info) << ")\n";
      return 2;
    }
  } else if (verb == "reset") {
    settings.ResetToDefaults();
  }
  // A listing skips the save: it changed nothing, and its store is read-only or absent.
  if (!list && !LocalStorage::Save()) {
    std::cerr << "The settings could not be written (" << LocalStorage::LastSaveError() << ")\n";
    return 1;
  }
  // Show gives the value now in force, which can differ from the words typed when the value was
  // brought into its range.
  if (verb == "set")
    std::cout << info->name << " = " << settings.Show(info->id) << "\n";
  else
    std::cout << SettingsListing();
  return 0;
}

}  // namespace drovanel
