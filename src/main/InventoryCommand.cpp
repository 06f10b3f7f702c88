/*
 * Implements two command line actions on the saved inventory: giving items and listing what is
 * stored. Giving rebuilds the pocket and bag in a private world, restores the saved texts into
 * them, lets the inventory service place the new units, then turns both containers back into text
 * and saves. That path needs its order: lock, store, storage backend, restore, add, save. Listing
 * skips the world and the lock, opens the store read-only and prints the JSON records directly.
 * Results go to standard output, refusals and unreadable data to standard error.
 */
#include "main/InventoryCommand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/RecordJson.h"
#include "core/CoreUtils.h"
#include "core/IInventoryScreens.h"
#include "game/DataFolder.h"
#include "game/GameComponents.h"
#include "items/GUIController.h"
#include "items/InventoryController.h"
#include "items/InventoryStorage.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "main/GameStore.h"
#include "platform/json/Json.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneProblem.h"
#include "platform/scene/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "platform/system/InstanceLock.h"
#include "storage/LocalStorage.h"
#include "storage/PrefsStorage.h"
#include "storage/RpgData.h"

namespace drovanel {
namespace {

// The screen that owns the pocket and the bag, as the game scene places it.
constexpr const char* INVENTORY_SCREEN_TEMPLATE = "InventoryScreen";
constexpr size_t MOST_SUGGESTIONS = 3;

// Counts the insertions, deletions and replacements needed to turn one text into the other,
// keeping a single row of the table. Before pass i, row[j] holds the distance between the first
// i-1 letters of a and the first j letters of b. For "ab" and "b" the row goes from 0,1 to 1,1 to
// 2,1, so the answer is 1.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is the next column's diagonal, so it must be saved before the line below
      // overwrites it.
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// Item names close to `wanted`, closest first: the same letters in another case, names that
// contain it (or are contained in it), and names a few typing slips away.
std::vector<std::string> CloseNames(const ItemDatabase& database, const std::string& wanted) {
  const std::string lowered = CoreUtils::AsciiLower(wanted);
  std::vector<std::pair<size_t, std::string>> scored;
  for (const ItemCategory& category : database.Categories())
    for (const ItemData& item : category.Items()) {
      const std::string name = CoreUtils::AsciiLower(item.Name());
      size_t score = EditDistance(lowered, name);
      const bool contains =
          !lowered.empty() && (name.find(lowered) != std::string::npos || lowered.find(name) != std::string::npos);
      // Containment caps the score at 1, so "axe" still suggests "Stone Axe" although the plain
      // distance is 6. A name that differs only in case already scores 0 and stays ahead.
      if (contains) score = std::min<size_t>(score, 1);
      // The tolerance grows with the length of the typed name but never drops below 2: 3 letters
      // allow 2 slips, 12 letters allow 4.
      if (score <= std::max<size_t>(2, lowered.size() / 3)) scored.emplace_back(score, item.Name());
    }
  // A stable sort keeps names with equal scores in database order, so the same typo gives the same
  // suggestions.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (size_t i = 0; i < scored.size() && i < MOST_SUGGESTIONS; ++i) names.push_back(scored[i].second);
  return names;
}

std::optional<int32_t> PositiveCount(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number in range: "12x" stops before the end, "3000000000" overflows
  // 32 bits, and "0" and "-5" fall below 1. A leading space or plus sign is refused too, as
  // from_chars accepts neither.
  if (ec != std::errc() || at != end || text.empty() || value < 1) return std::nullopt;
  return value;
}

// The inventory as the game scene has it, in a world of its own that never runs a frame: the
// inventory screen's "Pocket" and "Bag" under the screens' GUIController, the inventory service
// with the game's item database, and the inventory storage that restores and writes the texts.
class SavedInventory {
 public:
  // Builds the objects first and looks up the inventory service last. Failures are collected
  // rather than thrown, so the caller must check Problems() before using anything else.
  explicit SavedInventory(std::shared_ptr<const ItemDatabase> database) : _world(&_registry) {
    _problems = RegisterGameComponents(_registry);
    // Returning here leaves _storage and _inventory null.
    if (!_problems.empty()) return;
    _world.BeginBuild();
    GameObject& controllers = _world.CreateObject("GameControllers");
    _controller = &controllers.AddComponent<InventoryController>();
    _controller->SetDatabase(std::move(database));
    _storage = &controllers.AddComponent<InventoryStorage>();
    const std::string scene = std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectTransform"}, {"type": "GUIController"}], "children": [{"template": ")") +
                              INVENTORY_SCREEN_TEMPLATE + R"(", "name": "InventoryScreen"}]}]})";
    std::vector<SceneProblem> problems;
    _world.Scenes().BuildFromText(scene, "the inventory of the command line", nullptr, &problems);
    _world.EndBuild(_world.Objects());
    for (const SceneProblem& problem : problems) _problems.push_back(problem.ToString());
    // Comes after the scene is built, since the pocket and bag belong to the screen created by
    // that scene text.
    _controller->RefreshCollections();
    _inventory = _world.Services().Find<IPlayerInventory>();
    if (!_inventory || !_inventory->PocketContainer() || !_inventory->BagContainer())
      _problems.push_back("the inventory screen has no pocket and bag");
  }

  // Why the inventory can't be worked on (empty: it can).
  const std::vector<std::string>& Problems() const { return _problems; }
  // Valid only while Problems() is empty; otherwise the pointer may be null.
  IPlayerInventory& Inventory() { return *_inventory; }

  // Restores one saved text; false (with the reason) unless every record went back whole.
  bool Restore(const char* key, std::string& why) {
    const InventoryStorage::LoadReport report = _storage->LoadAndPopulate(LocalStorage::GetString(key), key);
    // A readable text with even one skipped record counts as a failure, because Keep would write
    // the container back without that record.
    if (report.Readable && report.Skipped == 0) return true;
    why = report.Problems.empty() ? "unreadable" : report.Problems.front();
    if (report.Problems.size() > 1) why += " and " + std::to_string(report.Problems.size() - 1) + " more problem(s)";
    return false;
  }

  // Replaces both saved texts with the containers' present contents. This sets the values only;
  // RunGiveCommand then calls LocalStorage::Save and checks whether the write worked.
  void Keep() {
    LocalStorage::SetString(InventoryStorage::POCKET_KEY, Text(_inventory->PocketContainer()));
    LocalStorage::SetString(InventoryStorage::BAG_KEY, Text(_inventory->BagContainer()));
  }

 private:
  static std::string Text(const ItemContainer* container) {
    return InventoryStorage::ToText(InventoryStorage::GetItemDtos(container->ItemHolders()));
  }

  // The world is given a pointer to this registry, so the registry is declared first: members are
  // built in this order and destroyed in reverse.
  ComponentRegistry _registry;
  World _world;
  std::vector<std::string> _problems;
  InventoryController* _controller = nullptr;
  InventoryStorage* _storage = nullptr;
  IPlayerInventory* _inventory = nullptr;
};

// However the command ends, the store is closed (its writer finished) while the lock is held.
struct StoreCloser {
  ~StoreCloser() { LocalStorage::SetBackend(nullptr); }
};

// Prints the suggestions on one line and returns the exit code for the caller to pass on. The
// first name is introduced by "did you mean", later ones by a comma.
int UnknownItem(const ItemDatabase& database, const std::string& name) {
  std::cerr << "There is no item \"" << name << "\"";
  const std::vector<std::string> close = CloseNames(database, name);
  for (size_t i = 0; i < close.size(); ++i) std::cerr << (i ? ", " : "; did you mean ") << close[i];
  std::cerr << (close.empty() ? "" : "?") << " (item names are as the item database spells them)\n";
  return 1;
}

// Explains why units were left over. Without a backpack the bag takes nothing, so only the pocket
// is called full.
std::string Where(int32_t units, bool backpack) {
  if (units == 0) return "";
  return backpack ? " (the pocket and the bag are full)"
                  : " (the pocket is full; the bag takes items only while a backpack is worn)";
}

}  // namespace

// Checks the arguments, the folder and the item name before it takes the lock or opens the store,
// so a mistyped command leaves the saved game alone. Each later step returns early on failure, and
// the saved texts are replaced only after at least one unit has found room.
int RunGiveCommand(const std::string& dataDir, const std::string& itemName, const std::string& countText) {
  const std::optional<int32_t> count = PositiveCount(countText);
  if (!count) {
    std::cerr << "COUNT must be a whole number above 0, not \"" << countText << "\"\n";
    return 2;
  }
  const std::string folder = dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : dataDir;
  if (std::optional<std::string> problem = DataFolderProblem(folder)) {
    std::cerr << "The folder " << folder << " " << *problem << "\n";
    return 1;
  }
  AppInfo::SetPersistentDataPath(folder);
  const std::shared_ptr<const ItemDatabase> database = ItemDatabaseLoader::BuiltIn();
  const ItemData* item = database->FindItemByName(itemName);
  if (!item) return UnknownItem(*database, itemName);

  // The running game would write its own inventory over this one at its next save.
  std::string why;
  // Taken before OpenGameStore, because opening may move a damaged store aside and restore a
  // backup, which must not happen under a running game.
  const std::unique_ptr<InstanceLock> lock = InstanceLock::Acquire(folder, &why);
  if (!lock) {
    std::cerr << "Nothing was given: " << why << ". Quit the game first.\n";
    return 1;
  }
  std::string refusal;
  std::unique_ptr<KeyValueStore> store = OpenGameStore(folder, &refusal);
  if (!store) {
    std::cerr << refusal << "\n";
    return 1;
  }
  // Ownership of the store passes to the backend here, and the local pointer is null afterwards.
  // SavedInventory reads and writes through LocalStorage, so this has to come before it is used.
  LocalStorage::SetBackend(std::make_unique<PrefsStorage>(std::move(store)));
  // Locals are destroyed in reverse order: the inventory world goes first, then this closes the
  // store, and the lock is released last.
  StoreCloser closeStore;

  SavedInventory saved(database);
  if (!saved.Problems().empty()) {
    std::cerr << "Nothing was given: the game's inventory can't be built (" << saved.Problems().front() << ")\n";
    return 1;
  }
  // Both texts must restore whole before anything is added, even if the new units would fit in the
  // pocket alone, since Keep rewrites both keys.
  for (const char* key : {InventoryStorage::POCKET_KEY, InventoryStorage::BAG_KEY}) {
    if (!saved.Restore(key, why)) {
      std::cerr << "Nothing was given: the saved inventory \"" << key << "\" can't be restored whole (" << why
                << "); writing it back would lose what the game can't read.\n";
      return 1;
    }
  }
  int32_t added = 0;
  saved.Inventory().AddItem(item->Name(), *count, added);
  const bool backpack = RpgData::IsWearingBackPack().Get();
  // Leaving before Keep means the stored texts stay as they were.
  if (added == 0) {
    std::cerr << "Nothing was given: no room for " << item->Name() << Where(*count, backpack) << "\n";
    return 1;
  }
  saved.Keep();
  if (!LocalStorage::Save()) {
    std::cerr << "Nothing was given: the inventory could not be written (" << LocalStorage::LastSaveError() << ")\n";
    return 1;
  }
  std::cout << "Gave " << added << " " << item->Name();
  // A partial gift is already saved at this point. With 10 asked and 7 placed, it reports that 3
  // did not fit and returns 3, which here is the exit code and not the number left over.
  if (added < *count) {
    std::cout << "; " << (*count - added) << " did not fit" << Where(*count - added, backpack) << "\n";
    return 3;
  }
  std::cout << "\n";
  return 0;
}

// Prints a tab-separated table from the stored texts without building containers or consulting the
// item database, so records appear as they were saved.
int RunInventoryCommand(const std::string& dataDir) {
  const std::string folder = dataDir.empty() ? AppInfo::ChosenPersistentDataPath() : dataDir;
  const std::string path = StorePath(folder);
  // Looking must not leave an empty store (or its folder) behind.
  if (!files::Exists(path)) {
    std::cerr << "There is no store in " << folder << " (no " << STORE_FILE << "): nothing has been saved there\n";
    return 1;
  }
  StoreOpenOptions options;
  options.readOnly = true;
  PrefsStorage prefs(KeyValueStore::Open(path, options));
  // A store opened read-only may report itself as not persistent; the ReadOnly condition is
  // therefore accepted, and other non-persistent conditions are treated as unreadable.
  if (!prefs.Store().IsPersistent() && prefs.Store().Condition() != StoreCondition::ReadOnly) {
    std::cerr << "The store " << path << " can't be read: it is " << ConditionName(prefs.Store().Condition()) << " ("
              << prefs.Store().ConditionReason() << ")\n";
    return 1;
  }
  std::cout << "container\tslot\titem\tcount\tdurability\n";
  for (const char* key : {InventoryStorage::POCKET_KEY, InventoryStorage::BAG_KEY, InventoryStorage::CLOTH_KEY,
                          InventoryStorage::TOOLS_KEY}) {
    const std::optional<StoredValue> value = prefs.Store().Get(key);
    // A container with no saved value is passed over without a message.
    if (!value) continue;
    const std::string* text = std::get_if<std::string>(&*value);
    std::string error;
    // A value that isn't a string never reaches the parser. The three cases stay distinguishable,
    // so the message below can say whether the type, the JSON or its outer shape was wrong.
    const std::optional<json::Json> document = text ? json::Parse(*text, &error) : std::nullopt;
    if (!document || !document->is_array()) {
      std::cerr << "The saved inventory \"" << key << "\" can't be read ("
                << (!text      ? "not a text"
                    : document ? "not a list"
                               : "not JSON: " + error)
                << ")\n";
      // One unreadable container doesn't stop the listing: the rest are still printed and the exit
      // code stays 0.
      continue;
    }
    for (size_t i = 0; i < document->size(); ++i) {
      ItemDto record;
      try {
        // The key and index are joined into the record's position, which lets an error point at
        // the entry concerned. The catch then skips that record alone.
        config_json::Fill(record, (*document)[i], json::Join(key, i));
      } catch (const json::JsonError& e) {
        std::cerr << "A saved item can't be read: " << e.what() << "\n";
        continue;
      }
      // A negative result is shown as "-" in the last column; zero is still printed as a number.
      const float durability = record.GetPropertyValueByName("Durability");
      std::cout << record.parentContainer << "\t" << record.slotId << "\t" << record.itemName << "\t"
                << record.itemCount << "\t"
                << (durability < 0 ? std::string("-") : Console::Format("{0}", std::array<LogArg, 1>{durability}))
                << "\n";
    }
  }
  return 0;
}

}  // namespace drovanel
