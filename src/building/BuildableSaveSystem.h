#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/IRestorableItem.h"

namespace drovanel {

class BuildingHolder;

// The lists of a building-holder record, in the order pieces are offered to them when saving and
// restored when loading. A piece whose components keep no state of their own is a plain piece.
enum class BuildingList : int32_t {
  Buildings = 0,
  StorageBoxes,
  OneItemInteractables,
  BurnableItemInteractables,
  ConstructableItemInteractables,
  Anvils,
};
inline constexpr size_t BUILDING_LIST_COUNT = 6;
// "BuildingsHolder", "StorageBoxesHolder", ... "AnvilHolder".
std::string_view BuildingListKey(BuildingList list);

// One saved piece: its common part, and the whole record as the text of one JSON object (what
// its component's RestoreData takes).
struct SavedPiece {
  BuildablePieceDto piece;
  std::string record;
};
// One building-holder record: its lists in BuildingList order.
struct SavedBuilding {
  std::array<std::vector<SavedPiece>, BUILDING_LIST_COUNT> lists;
  size_t PieceCount() const;
};

// Writes everything the player built as one JSON document under "Ostrik_Survival_Buildable" and
// reads it back:
//   {"version": 2, "dataList": [ {"BuildingsHolder": {"dataList": [record...]},
//     "StorageBoxesHolder": ..., "OneItemInteractableHolder": ..., "BurnableItemInteractableHolder":
//     ..., "ConstructableItemInteractableHolder": ..., "AnvilHolder": ...} ...]}
// A record is {"objName", "position": {"X","Y","Z"}, "rotation": {"X","Y","Z"}} plus its
// component's keys. Documents without "version" (the first form, which had no "AnvilHolder") read
// the same way.
//
// Reading never trusts the text: a document that is not JSON is copied aside (under
// "Ostrik_Survival_Buildable_unreadable") and nothing is rebuilt; records of the wrong shape,
// pieces outside the island, more pieces than MAX_PIECES, and stamps ("BackupTime") in the
// future or before 2000 (taken as now) are each reported once, and the rest is rebuilt. The
// stored text itself is left as it was until the next save replaces it.
class BuildableSaveSystem {
 public:
  static constexpr const char* PATH = "Ostrik_Survival_Buildable";
  static constexpr const char* UNREADABLE_COPY = "Ostrik_Survival_Buildable_unreadable";
  static constexpr const char* INITIAL_BUILDINGS = "InitialBuildings";
  static constexpr int32_t VERSION = 2;
  static constexpr size_t MAX_PIECES = 2000;
  // Pieces are kept within this distance of the island's middle (metres, seen from above) and
  // this height range.
  static constexpr float MAX_HORIZONTAL = 1000;
  static constexpr float MIN_HEIGHT = -200;
  static constexpr float MAX_HEIGHT = 1000;
  // 2000-01-01 00:00:00 UTC in 100-nanosecond ticks since 0001-01-01.
  static constexpr int64_t TICKS_2000 = 630822816000000000LL;

  // `pathToSave`: the legacy file under the persistent data folder ("/playerBuilderSave").
  explicit BuildableSaveSystem(std::string pathToSave) : _pathToSave(std::move(pathToSave)) {}

  void SetBuildingHolders(std::vector<BuildingHolder*> holders) { m_buildingHolders = std::move(holders); }

  // The legacy file (read once, then deleted; its text goes to the store first so nothing is lost
  // should the game end before its next save), else the stored document, else the initial
  // buildings shipped with the game. Empty when nothing could be read.
  std::optional<std::vector<SavedBuilding>> TryRestoreState(int64_t nowTicks);
  // Writes every building handed over, in order.
  void SaveState();
  // The document SaveState would write.
  std::string BuildDocument() const;

  // Reads a document's text. `problems` gets one line per kind of fault found (also logged).
  static std::optional<std::vector<SavedBuilding>> ReadDocument(std::string_view text, std::string_view source,
                                                                int64_t nowTicks,
                                                                std::vector<std::string>* problems = nullptr);

 private:
  std::string _pathToSave;
  std::vector<BuildingHolder*> m_buildingHolders;
};

}  // namespace drovanel
