#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ItemRecords.h"

namespace drovanel {

// A point or a set of Euler angles (degrees) in a saved record.
struct Vector3Dto {
  float X = 0;
  float Y = 0;
  float Z = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    v("X", r.X);
    v("Y", r.Y);
    v("Z", r.Z);
  }
  bool operator==(const Vector3Dto&) const = default;
};

// The keys every saved building piece has: which buildable it is and where it stands.
struct StationPieceDto {
  std::string objName;
  Vector3Dto position;
  Vector3Dto rotation;

  template <class R, class V>
  static void Members(R& r, V& v) {
    v("objName", r.objName);
    v("position", r.position);
    v("rotation", r.rotation);
  }
  bool operator==(const StationPieceDto&) const = default;
};

// A burning station (campfire, furnace): its three slots and when it was saved. "BackupTime" is
// UTC in 100-nanosecond ticks since 0001-01-01; the slot records keep the "Fuel Time" and
// "Burn Time" left on their top item.
struct SmeltingStationDto : StationPieceDto {
  std::optional<ItemDto> FuelItem;
  std::optional<ItemDto> InputItem;
  std::optional<SimpleItemDto> LootItem;
  int64_t BackupTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    StationPieceDto::Members(r, v);
    v("FuelItem", r.FuelItem);
    v("InputItem", r.InputItem);
    v("LootItem", r.LootItem);
    v("BackupTime", r.BackupTime);
  }
  bool operator==(const SmeltingStationDto&) const = default;
};

// A single-item workstation (drying rack, tanning rack, rain collector): input, output, the
// seconds done in the current batch and when it was saved.
struct OneItemDto : StationPieceDto {
  std::optional<ItemDto> InputItem;
  std::optional<ItemDto> OutputItem;
  float elapsedTime = 0;
  int64_t BackupTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    StationPieceDto::Members(r, v);
    v("InputItem", r.InputItem);
    v("OutputItem", r.OutputItem);
    v("elapsedTime", r.elapsedTime);
    v("BackupTime", r.BackupTime);
  }
  bool operator==(const OneItemDto&) const = default;
};

// An anvil: the worn item on it, the mended one, the seconds of repair done and when it was saved.
struct AnvilDto : StationPieceDto {
  std::optional<FloatPropertyItemDto> ItemToRepair;
  std::optional<FloatPropertyItemDto> ItemRepaired;
  float elapsedTime = 0;
  int64_t BackupTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    StationPieceDto::Members(r, v);
    v("ItemToRepair", r.ItemToRepair);
    v("ItemRepaired", r.ItemRepaired);
    v("elapsedTime", r.elapsedTime);
    v("BackupTime", r.BackupTime);
  }
  bool operator==(const AnvilDto&) const = default;
};

// The records as the text of one JSON object, and back. Reading takes each key on its own: a
// key of the wrong type is listed in `problems` (naming the key and what was expected) and left
// at its default, so the rest of the record still comes back. Text that is not a JSON object
// answers false with the problem listed and the record untouched.
std::string StationRecordText(const SmeltingStationDto& record);
std::string StationRecordText(const OneItemDto& record);
std::string StationRecordText(const AnvilDto& record);
bool ReadStationRecord(std::string_view text, SmeltingStationDto& record, std::vector<std::string>& problems);
bool ReadStationRecord(std::string_view text, OneItemDto& record, std::vector<std::string>& problems);
bool ReadStationRecord(std::string_view text, AnvilDto& record, std::vector<std::string>& problems);

}  // namespace drovanel
