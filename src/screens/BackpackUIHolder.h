#pragma once
#include "screens/EquipmentUIHolder.h"

namespace drovanel {

// The backpacks of the character preview. Wearing one is what switches the bag on: showing its
// piece sets the stored backpack flag, hiding it clears the flag.
class BackpackUIHolder : public EquipmentUIHolder {
 public:
  static void Register(ComponentRegistry& registry);

  void EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece) override;
  void DisableActivePiece() override;
};

}  // namespace drovanel
