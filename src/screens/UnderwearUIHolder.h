#pragma once
#include "screens/EquipmentUIHolder.h"

namespace drovanel {

// A clothing group of the preview that covers the character's underwear: a piece whose item has
// "Disable Underwear" hides it while worn.
class UnderwearUIHolder : public EquipmentUIHolder {
 public:
  static void Register(ComponentRegistry& registry);

  void EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece) override;
  void DisableActivePiece() override;

 private:
  Ref<GameObject> m_Underwear;
};

}  // namespace drovanel
