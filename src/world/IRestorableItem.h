#pragma once
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace drovanel {

// The part of the saved-buildings document every placed piece shares: which buildable it is (the
// key of the buildable database) and where it stands (world position, Euler angles in degrees).
struct BuildablePieceDto {
  std::string objName;
  Vector3 position{0};
  Vector3 rotation{0};
};

// A component on a placed piece that keeps state of its own in the saved-buildings document (a
// storage box's items, a station's fuel, input, output and timing, a blueprint's materials).
// The document is JSON; each record is one JSON object holding the common keys ("objName",
// "position", "rotation") and the component's own.
class IRestorableItem {
 public:
  virtual ~IRestorableItem() = default;
  // The list of the building-holder record this component's records go in
  // ("StorageBoxesHolder", "OneItemInteractableHolder", "BurnableItemInteractableHolder",
  // "ConstructableItemInteractableHolder", "AnvilHolder").
  virtual std::string_view HolderKey() const = 0;
  // The record as the text of one JSON object: the common part plus the component's own keys.
  virtual std::string GetStorageData(const BuildablePieceDto& piece) const = 0;
  // Hands over a saved record (the text of one JSON object) before the component's first frame,
  // which applies it. A bad record is reported once and ignored key by key; saved items that do
  // not fit their slots go to the player's bag (or lie as a pickup beside the piece), never lost.
  virtual void RestoreData(std::string_view record) = 0;
};

}  // namespace drovanel
