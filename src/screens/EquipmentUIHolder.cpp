/*
 * Shows, for one group of character-preview pieces, the piece whose item name matches the item in
 * a given holder. TryConfigureEquipmentPreview is the entry point: it filters by category, then
 * walks the collected pieces and switches each one on or off. The active piece remembers the
 * holder it was shown for, so a later call with that holder, now without a fitting item, can hide
 * it.
 */
#include "screens/EquipmentUIHolder.h"

#include <algorithm>

#include "platform/scene/ComponentCatalog.h"
#include "screens/EquipmentUIPreviewElement.h"
#include "items/ItemData.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

DROVANEL_COMPONENT(EquipmentUIHolder);
void EquipmentUIHolder::Register(ComponentRegistry& registry) {
  auto type = registry.Register<EquipmentUIHolder>("EquipmentUIHolder");
  AddHolderFields(type);
}

std::vector<EquipmentUIPreviewElement*> EquipmentUIHolder::Pieces() {
  // The hierarchy is searched once, on the first call; pieces added below the group later are not
  // picked up. Pieces destroyed since then are skipped when the result is built.
  if (!_collected) {
    _collected = true;
    for (EquipmentUIPreviewElement* piece : Object().GetComponentsInChildren<EquipmentUIPreviewElement>(true))
      _equipmentPreview.emplace_back(piece);
  }
  std::vector<EquipmentUIPreviewElement*> out;
  for (const auto& ref : _equipmentPreview)
    if (EquipmentUIPreviewElement* piece = ref.Get()) out.push_back(piece);
  return out;
}

EquipmentUIPreviewElement* EquipmentUIHolder::ActivePiece() const { return _categoryActivePiece.Get(); }

bool EquipmentUIHolder::AllowsItem(std::string_view category) const {
  return m_requiredCategories.empty() ||
         std::find(m_requiredCategories.begin(), m_requiredCategories.end(), category) != m_requiredCategories.end();
}

bool EquipmentUIHolder::TryConfigureEquipmentPreview(const ItemHolder& holder) {
  const SavableItem* item = holder.CurrentItem().get();
  if (item && item->ItemData() && AllowsItem(item->ItemData()->Category())) {
    for (EquipmentUIPreviewElement* piece : Pieces()) {
      // If no piece carries the item's name, all are hidden and the answer is still true, because
      // the category belongs to this group.
      if (piece->ItemName() == item->Name())
        EnableActivePiece(holder, *piece);
      else
        piece->Object().SetActive(false);
    }
    return true;
  }
  EquipmentUIPreviewElement* active = _categoryActivePiece.Get();
  // Another holder's empty slot must not hide this piece, so the holder's address has to match the
  // one stored when the piece was shown.
  if (active && active->CorrespondingHolder() == &holder) {
    DisableActivePiece();
    return true;
  }
  return false;
}

void EquipmentUIHolder::EnableActivePiece(const ItemHolder& holder, EquipmentUIPreviewElement& piece) {
  piece.Object().SetActive(true);
  piece.SetCorrespondingHolder(&holder);
  _categoryActivePiece = &piece;
}

void EquipmentUIHolder::DisableActivePiece() {
  if (EquipmentUIPreviewElement* active = _categoryActivePiece.Get()) {
    active->Object().SetActive(false);
    active->SetCorrespondingHolder(nullptr);
  }
  _categoryActivePiece.Reset();
}

}  // namespace drovanel
