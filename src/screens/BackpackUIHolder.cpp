/*
 * Mirrors the shown backpack piece into the stored flag RpgData::IsWearingBackPack, after the base
 * class has switched the piece itself.
 */
#include "screens/BackpackUIHolder.h"

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_COMPONENT(BackpackUIHolder);
void BackpackUIHolder::Register(ComponentRegistry& registry) {
  auto type = registry.Register<BackpackUIHolder>("BackpackUIHolder");
  AddHolderFields(type);
}

void BackpackUIHolder::EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece) {
  EquipmentUIHolder::EnableActivePiece(holder, piece);
  RpgData::IsWearingBackPack().Set(true);
}

// The flag is cleared without checking which piece was shown, so a swap of backpacks must end with
// EnableActivePiece.
void BackpackUIHolder::DisableActivePiece() {
  EquipmentUIHolder::DisableActivePiece();
  RpgData::IsWearingBackPack().Set(false);
}

}  // namespace drovanel
