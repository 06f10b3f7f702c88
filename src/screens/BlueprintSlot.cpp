/*
 * Fills one blueprint entry from an item and the player record, and passes presses on as messages
 * that carry the slot itself. The state is computed once in Init, so a change of level or a
 * learned recipe shows after the next Init.
 */
#include "screens/BlueprintSlot.h"

#include "items/CraftingTexts.h"
#include "items/ItemData.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_COMPONENT(BlueprintSlot);
void BlueprintSlot::Register(ComponentRegistry& registry) {
  registry.Register<BlueprintSlot>("BlueprintSlot")
      .Field("_image", &BlueprintSlot::_image)
      .Field("_nameText", &BlueprintSlot::_nameText)
      .Field("_higlight", &BlueprintSlot::_higlight)
      .Field("_learnSign", &BlueprintSlot::_learnSign)
      .Field("_lockedBg", &BlueprintSlot::_lockedBg);
}

// Keeps a plain pointer to the item, which must outlive its use through Item().
void BlueprintSlot::Show(const ItemData& item) {
  _itemData = &item;
  if (Image* image = _image.Get()) image->SetSprite(item.Icon());
  if (Label* name = _nameText.Get()) name->SetText(CraftingItemName(item));
}

// An item without "Unlock Level" is neither locked nor learnable. With an unlock level of 5, a
// level 4 player sees it locked; at level 5 it is learnable unless already learned.
void BlueprintSlot::Init(const ItemData& item) {
  Show(item);
  _locked = false;
  _learnable = false;
  if (const ItemProperty::Value* unlock = item.FindPropertyValue("Unlock Level")) {
    _locked = RpgData::PlayerLevel().Get() < unlock->Int().Current();
    _learnable = !_locked && !RpgData::IsLearned(item.Name());
  }
  if (GameObject* locked = _lockedBg.Get()) locked->SetActive(_locked);
  if (GameObject* sign = _learnSign.Get()) sign->SetActive(_learnable);
}

void BlueprintSlot::Higlight(bool on) {
  _highlighted = on;
  if (GameObject* highlight = _higlight.Get()) highlight->SetActive(on);
}

void BlueprintSlot::OnPointerDown(PointerEventData& eventData) {
  PointerDown.Send({&eventData, Ref<BlueprintSlot>(this)});
}
void BlueprintSlot::OnPointerUp(PointerEventData& eventData) { PointerUp.Send({&eventData, Ref<BlueprintSlot>(this)}); }

}  // namespace drovanel
