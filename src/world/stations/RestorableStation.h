#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/StationRecords.h"
#include "core/log/LogManager.h"
#include "world/IRestorableItem.h"
#include "world/ProgressInteractableObject.h"
#include "world/stations/StationSlots.h"

namespace drovanel {

class ItemHolder;

// What every station keeps across a restart (the burning station, the single-item workstation,
// the anvil): its own record in the saved-buildings document (`Record`, one of the station
// records), handed over before the station's first frame and applied on it, once; the time the
// game was closed, at most `m_MaxOfflineHours`, for it to catch up on; its slots refilled from a
// record; and a problem of its content reported once.
//
// A save before the first frame writes the record it was handed, unchanged but for where the
// piece stands: a quit at that moment loses nothing and credits no time twice.
template <class Record>
class RestorableStation : public ProgressInteractableObject, public IRestorableItem {
 public:
  float m_MaxOfflineHours = StationSlots::DEFAULT_MAX_OFFLINE_HOURS;

  Record StorageRecord(const BuildablePieceDto& piece) const {
    Record record = _restoreData ? *_restoreData : CurrentRecord();
    StationSlots::FillPiece(record, piece);
    if (!_restoreData) record.BackupTime = StationSlots::NowTicks(GetWorld().GetClock());
    return record;
  }
  void RestoreRecord(Record record) { _restoreData = std::move(record); }

  // IRestorableItem
  std::string GetStorageData(const BuildablePieceDto& piece) const override {
    return StationRecordText(StorageRecord(piece));
  }
  // A key of the wrong type is reported (naming the station and the key) and the rest restored.
  void RestoreData(std::string_view text) override {
    Record record;
    std::vector<std::string> problems;
    const bool read = ReadStationRecord(text, record, problems);
    for (const std::string& problem : problems)
      Log().ErrF("Saved {0} \"{1}\": {2}; restoring the rest", RecordKind(), Object().Name(), problem);
    if (read) _restoreData = std::move(record);
  }

 protected:
  template <class T>
  static void AddFields(T& type) {
    InteractableObject::AddFields(type);
    type.template Field<float>("m_MaxOfflineHours", &RestorableStation::m_MaxOfflineHours);
  }

  // The station's slots and state as they stand (StorageRecord adds the piece and the stamp).
  virtual Record CurrentRecord() const = 0;
  // The kind the log names: "burning station", "workstation", "anvil".
  virtual std::string_view RecordKind() const = 0;

  // The record handed over before the first frame, if any; taken once.
  std::optional<Record> TakeRestoreData() {
    std::optional<Record> out = std::move(_restoreData);
    _restoreData.reset();
    return out;
  }
  // The seconds to credit from a saved stamp to now (never negative, at most the cap).
  double SecondsAway(int64_t stamp) const {
    return StationSlots::ElapsedSince(GetWorld().GetClock(), stamp, m_MaxOfflineHours, Object().Name());
  }
  template <class Item>
  void RestoreSlot(const std::optional<Item>& saved, ItemHolder& holder) {
    StationSlots::Restore(saved ? &*saved : nullptr, holder, Object());
  }
  void ReportOnce(const std::string& why) {
    if (why.empty() || why == _reported) return;
    _reported = why;
    Log().ErrF("\"{0}\" ({1}) cannot work: {2}", Object().Name(), DisplayName(), why);
  }

 private:
  static ILog& Log() {
    static ILog& log = LogManager::GetLogger("Stations");
    return log;
  }

  std::optional<Record> _restoreData;
  std::string _reported;
};

}  // namespace drovanel
