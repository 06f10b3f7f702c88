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

// A station's record: the piece, the station's own slots and state (`Own`, in the order its
// Members lists them), and last "BackupTime", when it was saved: UTC in 100-nanosecond ticks
// since 0001-01-01.
template <class Own>
struct StationRecord : StationPieceDto, Own {
  int64_t BackupTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    StationPieceDto::Members(r, v);
    Own::Members(r, v);
    v("BackupTime", r.BackupTime);
  }
  bool operator==(const StationRecord&) const = default;
};

// A burning station's slots (campfire, furnace); the slot records keep the "Fuel Time" and
// "Burn Time" left on their top item.
struct SmeltingSlots {
  std::optional<ItemDto> FuelItem;
  std::optional<ItemDto> InputItem;
  std::optional<SimpleItemDto> LootItem;

  template <class R, class V>
  static void Members(R& r, V& v) {
    v("FuelItem", r.FuelItem);
    v("InputItem", r.InputItem);
    v("LootItem", r.LootItem);
  }
  bool operator==(const SmeltingSlots&) const = default;
};
struct SmeltingStationDto : StationRecord<SmeltingSlots> {
  bool operator==(const SmeltingStationDto&) const = default;
};

// A single-item workstation (drying rack, tanning rack, rain collector): input, output and the
// seconds done in the current batch.
struct OneItemSlots {
  std::optional<ItemDto> InputItem;
  std::optional<ItemDto> OutputItem;
  float elapsedTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    v("InputItem", r.InputItem);
    v("OutputItem", r.OutputItem);
    v("elapsedTime", r.elapsedTime);
  }
  bool operator==(const OneItemSlots&) const = default;
};
struct OneItemDto : StationRecord<OneItemSlots> {
  bool operator==(const OneItemDto&) const = default;
};

// An anvil: the worn item on it, the mended one and the seconds of repair done.
struct AnvilSlots {
  std::optional<FloatPropertyItemDto> ItemToRepair;
  std::optional<FloatPropertyItemDto> ItemRepaired;
  float elapsedTime = 0;

  template <class R, class V>
  static void Members(R& r, V& v) {
    v("ItemToRepair", r.ItemToRepair);
    v("ItemRepaired", r.ItemRepaired);
    v("elapsedTime", r.elapsedTime);
  }
  bool operator==(const AnvilSlots&) const = default;
};
struct AnvilDto : StationRecord<AnvilSlots> {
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
