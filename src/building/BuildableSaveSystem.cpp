/*
 * Writes the placed pieces as one JSON document and reads it back. BuildDocument walks the holders
 * and sorts each piece into one of the lists of LIST_KEYS; SaveState puts the text into
 * LocalStorage. TryRestoreState picks the source, first the older file, then the store, then the
 * initial buildings, and has ReadDocument turn it into SavedBuilding values. Reading skips unsound
 * records one by one and gathers the faults, so one bad piece does not cost the rest. Writer and
 * reader share the key names and must change together.
 */
#include "building/BuildableSaveSystem.h"

#include <cmath>
#include <map>

#include "building/BuildingHolder.h"
#include "building/BuildingPiece.h"
#include "config/FileUtils.h"
#include "core/log/ClassLogger.h"
#include "platform/json/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Resources.h"
#include "storage/LocalStorage.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(BuildableSaveSystemLog, "BuildableSaveSystem");

using json::Json;

// Indexed by BuildingList, so the order must follow that enum. The strings are also the keys in
// saved documents: after renaming one, pieces saved under the old key would be skipped as an
// unknown list.
constexpr std::string_view LIST_KEYS[BUILDING_LIST_COUNT] = {
    "BuildingsHolder",
    "StorageBoxesHolder",
    "OneItemInteractableHolder",
    "BurnableItemInteractableHolder",
    "ConstructableItemInteractableHolder",
    "AnvilHolder",
};

// Faults of one document, each kind reported once with how often it occurred and its first case.
class Problems {
 public:
  void Add(const std::string& kind, const std::string& example) {
    // An existing kind keeps its first example, as try_emplace changes nothing then. The count
    // starts at 0 and is raised below for new and known kinds alike.
    auto [it, fresh] = _kinds.try_emplace(kind, 0, example);
    if (fresh) _order.push_back(kind);
    ++it->second.first;
  }
  // A kind added three times gives one line ending in "(3 times, first at ...)". Nothing is logged
  // until this is called.
  void Flush(std::string_view source, std::vector<std::string>* out) const {
    for (const std::string& kind : _order) {
      const auto& [count, example] = _kinds.at(kind);
      std::string line = std::string(source) + ": " + kind + " (" + std::to_string(count) +
                         (count == 1 ? " time" : " times") + ", first at " + example + ")";
      BuildableSaveSystemLog().Err(line);
      if (out) out->push_back(std::move(line));
    }
  }

 private:
  std::map<std::string, std::pair<int, std::string>> _kinds;
  // The map sorts by text; this keeps the order in which the kinds first turned up.
  std::vector<std::string> _order;
};

// ReadVector expects these same capital keys.
void AppendVector(std::string& out, const Vector3& v) {
  out += "{\"X\":";
  json::AppendNumber(out, static_cast<double>(v.x));
  out += ",\"Y\":";
  json::AppendNumber(out, static_cast<double>(v.y));
  out += ",\"Z\":";
  json::AppendNumber(out, static_cast<double>(v.z));
  out += '}';
}

// The part each record has, whichever list it goes to: name, position and rotation.
std::string CommonRecord(const BuildablePieceDto& piece) {
  std::string out = "{\"objName\":";
  json::AppendString(out, piece.objName);
  out += ",\"position\":";
  AppendVector(out, piece.position);
  out += ",\"rotation\":";
  AppendVector(out, piece.rotation);
  out += '}';
  return out;
}

// A component's own record, when it is one JSON object's text; otherwise the common part alone.
bool LooksLikeObject(std::string_view text) { return text.size() >= 2 && text.front() == '{' && text.back() == '}'; }

// All or nothing: one missing, non-numeric or oversized part makes the whole vector null, so no
// half-read place is used.
std::optional<Vector3> ReadVector(const Json& record, std::string_view key) {
  const Json* v = json::Find(record, key);
  if (!v || !v->is_object()) return std::nullopt;
  Vector3 out(0);
  float* parts[3] = {&out.x, &out.y, &out.z};
  const char* names[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    const Json* part = json::Find(*v, names[i]);
    if (!part || !part->is_number()) return std::nullopt;
    const double value = part->get<double>();
    // Tested as a double, before narrowing to float. The limit also applies to rotations, which
    // have no other range check.
    if (!std::isfinite(value) || std::fabs(value) > 1e7) return std::nullopt;
    *parts[i] = static_cast<float>(value);
  }
  return out;
}

// The bounds themselves still count as inside. Only the horizontal limits are symmetric around
// zero; height has its own lowest and highest value.
bool InsideWorld(const Vector3& p) {
  return std::fabs(p.x) <= BuildableSaveSystem::MAX_HORIZONTAL &&
         std::fabs(p.z) <= BuildableSaveSystem::MAX_HORIZONTAL && p.y >= BuildableSaveSystem::MIN_HEIGHT &&
         p.y <= BuildableSaveSystem::MAX_HEIGHT;
}

}  // namespace

// The value indexes the table unchecked, so it must be below BUILDING_LIST_COUNT.
std::string_view BuildingListKey(BuildingList list) { return LIST_KEYS[static_cast<size_t>(list)]; }

size_t SavedBuilding::PieceCount() const {
  size_t n = 0;
  for (const auto& list : lists) n += list.size();
  return n;
}

// The text is put together by hand, so each comma between buildings, lists and records is tracked
// here. A null holder is passed over, but a holder without pieces still yields a building with
// empty lists.
std::string BuildableSaveSystem::BuildDocument() const {
  std::string out = "{\"version\":";
  json::AppendNumber(out, static_cast<int64_t>(VERSION));
  out += ",\"dataList\":[";
  // Shared by all holders to reuse their buffers, which is why they are reset at the start of each
  // one.
  std::array<std::string, BUILDING_LIST_COUNT> lists;
  std::array<bool, BUILDING_LIST_COUNT> empty{};
  bool firstBuilding = true;
  for (BuildingHolder* holder : m_buildingHolders) {
    if (!holder) continue;
    for (size_t i = 0; i < BUILDING_LIST_COUNT; ++i) {
      lists[i].clear();
      empty[i] = true;
    }
    for (BuildingPiece* piece : holder->Pieces()) {
      BuildablePieceDto common;
      common.objName = piece->m_PieceName;
      common.position = piece->GetTransform().Position();
      common.rotation = piece->GetTransform().EulerAngles();
      size_t list = static_cast<size_t>(BuildingList::Buildings);
      // Empty means that no component has claimed the piece yet; it then falls to the plain
      // Buildings list.
      std::string record;
      // Offered in list order: the first list whose component the piece carries takes it.
      const std::vector<IRestorableItem*> restorables = piece->Object().GetComponents<IRestorableItem>();
      // List 0 is not offered to components. The break below leaves only the inner loop; the outer
      // one ends because the record is no longer empty, which the fallback to CommonRecord ensures
      // even when a component returns empty text.
      for (size_t k = 1; k < BUILDING_LIST_COUNT && record.empty(); ++k)
        for (IRestorableItem* restorable : restorables)
          if (restorable->HolderKey() == LIST_KEYS[k]) {
            record = restorable->GetStorageData(common);
            if (!LooksLikeObject(record)) {
              BuildableSaveSystemLog().ErrF("{0}: the record of \"{1}\" is no JSON object; saved without its contents",
                                            std::string(LIST_KEYS[k]), common.objName);
              record = CommonRecord(common);
            }
            list = k;
            break;
          }
      if (record.empty()) record = CommonRecord(common);
      // The comma goes before each record but the first, so two pieces give {...},{...} with none
      // trailing.
      if (!empty[list]) lists[list] += ',';
      empty[list] = false;
      lists[list] += record;
    }
    if (!firstBuilding) out += ',';
    firstBuilding = false;
    out += '{';
    // Each key is written even when its list is empty, as "AnvilHolder":{"dataList":[]}.
    for (size_t i = 0; i < BUILDING_LIST_COUNT; ++i) {
      if (i) out += ',';
      out += '"';
      out += LIST_KEYS[i];
      out += "\":{\"dataList\":[";
      out += lists[i];
      out += "]}";
    }
    out += '}';
  }
  out += "]}";
  return out;
}

// Replaces the whole stored document, so a piece that no holder lists at this moment is gone from
// the save.
void BuildableSaveSystem::SaveState() { LocalStorage::SetString(PATH, BuildDocument()); }

// Null means that the document as a whole could not be used. A usable one whose records were all
// skipped gives a value with empty lists instead, and TryRestoreState relies on that difference.
std::optional<std::vector<SavedBuilding>> BuildableSaveSystem::ReadDocument(std::string_view text,
                                                                            std::string_view source, int64_t nowTicks,
                                                                            std::vector<std::string>* problems) {
  std::string error;
  const std::optional<Json> document = json::Parse(text, &error);
  const Json* buildings = document && document->is_object() ? json::Find(*document, "dataList") : nullptr;
  if (!buildings || !buildings->is_array()) {
    std::string line = std::string(source) + ": not a saved-buildings document (" +
                       (document ? std::string("no \"dataList\" list") : error) + "); nothing is rebuilt";
    BuildableSaveSystemLog().Err(line);
    if (problems) problems->push_back(std::move(line));
    return std::nullopt;
  }
  Problems found;
  // A missing version is accepted in silence. A newer or non-integer one is only reported, and
  // reading goes on.
  if (const Json* version = json::Find(*document, "version");
      version && (!version->is_number_integer() || version->get<int64_t>() > VERSION))
    found.Add("a version this game does not know; read as far as it fits", "version");
  std::vector<SavedBuilding> out;
  size_t total = 0;
  for (size_t b = 0; b < buildings->size(); ++b) {
    const Json& building = (*buildings)[b];
    const std::string at = json::Join("dataList", b);
    if (!building.is_object()) {
      found.Add("a building record that is no object; skipped", at);
      continue;
    }
    for (const auto& [key, value] : building.items()) {
      bool known = false;
      for (std::string_view listKey : LIST_KEYS) known |= key == listKey;
      if (!known) found.Add("an unknown list; skipped", json::Join(at, key));
    }
    SavedBuilding saved;
    for (size_t l = 0; l < BUILDING_LIST_COUNT; ++l) {
      const Json* holder = json::Find(building, LIST_KEYS[l]);
      // A list that is absent or null counts as empty and is no fault; the same holds for a null
      // "dataList" inside it.
      if (!holder || holder->is_null()) continue;
      const Json* records = holder->is_object() ? json::Find(*holder, "dataList") : nullptr;
      const std::string listAt = json::Join(at, LIST_KEYS[l]);
      if (!records || !(records->is_array() || records->is_null())) {
        found.Add("a list without a \"dataList\" list; skipped", listAt);
        continue;
      }
      if (records->is_null()) continue;
      for (size_t r = 0; r < records->size(); ++r) {
        const std::string recordAt = json::Join(json::Join(listAt, "dataList"), r);
        // A copy, because the time stamp may be replaced below while the parsed document is const.
        Json record = (*records)[r];
        if (!record.is_object()) {
          found.Add("a piece record that is no object; skipped", recordAt);
          continue;
        }
        const Json* name = json::Find(record, "objName");
        if (!name || !name->is_string() || name->get<std::string>().empty()) {
          found.Add("a piece without a name (\"objName\"); skipped", recordAt);
          continue;
        }
        SavedPiece piece;
        piece.piece.objName = name->get<std::string>();
        const std::optional<Vector3> position = ReadVector(record, "position");
        if (!position) {
          found.Add("a piece without a sound \"position\" {X, Y, Z}; skipped", recordAt);
          continue;
        }
        if (!InsideWorld(*position)) {
          found.Add("a piece far outside the island; skipped", recordAt);
          continue;
        }
        piece.piece.position = *position;
        // The position decides whether a piece is kept; a bad rotation only leaves the default in
        // place.
        if (const std::optional<Vector3> rotation = ReadVector(record, "rotation")) {
          piece.piece.rotation = *rotation;
        } else {
          found.Add("a piece without a sound \"rotation\"; set upright", recordAt);
        }
        if (Json* stamp = record.contains("BackupTime") ? &record["BackupTime"] : nullptr; stamp && !stamp->is_null()) {
          const bool integer = stamp->is_number_integer();
          const int64_t ticks = integer ? stamp->get<int64_t>() : 0;
          // A stamp equal to nowTicks is kept, while nowTicks + 1 is replaced by nowTicks. The
          // change is made in the record copy, so it reaches the text dumped below. A record
          // without a stamp, or with a null one, stays as it is.
          if (!integer || ticks < TICKS_2000 || ticks > nowTicks) {
            found.Add("a \"BackupTime\" in the future, before 2000 or not a number; taken as now", recordAt);
            *stamp = nowTicks;
          }
        }
        // Counts over all buildings together, and only pieces that passed the checks above. The
        // loop goes on after the limit, so the report tells how many were skipped.
        if (total >= MAX_PIECES) {
          found.Add("more pieces than the " + std::to_string(MAX_PIECES) + " a world keeps; the rest skipped",
                    recordAt);
          continue;
        }
        ++total;
        // Keeps the full record as text, with the fields the piece's component wrote beyond the
        // common part. Plain pieces have nothing more to restore and leave it empty.
        if (l != static_cast<size_t>(BuildingList::Buildings)) piece.record = record.dump();
        saved.lists[l].push_back(std::move(piece));
      }
    }
    // A building without a single sound piece is still added; only records that are no object are
    // missing from the result.
    out.push_back(std::move(saved));
  }
  found.Flush(source, problems);
  return out;
}

// Tries the sources in order and returns the result of the first that applies.
std::optional<std::vector<SavedBuilding>> BuildableSaveSystem::TryRestoreState(int64_t nowTicks) {
  // The first form lived in a file of its own; it moves to the store once.
  if (!_pathToSave.empty() && FileUtils::FileExists(_pathToSave, true)) {
    const std::string file = FileUtils::BasePath(true) + _pathToSave;
    const std::optional<std::string> text = FileUtils::FileToString(file);
    std::optional<std::vector<SavedBuilding>> result = text ? ReadDocument(*text, file, nowTicks) : std::nullopt;
    // Text already in the store is not overwritten by the file's. Saving comes before the file is
    // removed, so that the moved text is stored first.
    if (text && result && LocalStorage::GetString(PATH).empty()) {
      LocalStorage::SetString(PATH, *text);
      LocalStorage::Save();
    } else if (text && !result) {
      // The text is kept under its own key before the file goes; the search then continues with
      // the store.
      LocalStorage::SetString(UNREADABLE_COPY, *text);
      LocalStorage::Save();
    }
    if (!FileUtils::RemoveFile(_pathToSave, true)) BuildableSaveSystemLog().ErrF("{0}: could not be removed", file);
    if (result) return result;
  }
  const std::string stored = LocalStorage::GetString(PATH);
  // A world saved with no buildings still has text, with an empty "dataList", so it stays empty
  // and does not get the initial buildings again.
  if (!stored.empty()) {
    std::optional<std::vector<SavedBuilding>> result = ReadDocument(stored, PATH, nowTicks);
    if (!result) {
      // Kept aside: the next save replaces the stored text.
      LocalStorage::SetString(UNREADABLE_COPY, stored);
      BuildableSaveSystemLog().ErrF("The unreadable buildings were copied to \"{0}\"", std::string(UNREADABLE_COPY));
    }
    // An unreadable save returns null here and does not fall through to the initial buildings.
    return result;
  }
  // Reached only when the store holds no text, as in a new game.
  const std::optional<std::string> initial = Resources::LoadText(INITIAL_BUILDINGS);
  if (!initial) {
    BuildableSaveSystemLog().ErrF("The initial buildings \"{0}\" are missing; the world starts without buildings",
                                  std::string(INITIAL_BUILDINGS));
    return std::nullopt;
  }
  return ReadDocument(*initial, INITIAL_BUILDINGS, nowTicks);
}

}  // namespace drovanel
