/*
 * Fills one row with an input's icon, name and "held/needed" count, and keeps the count text and
 * the shortage flag for callers even when the labels are empty references.
 */
#include "screens/RequiredItemSlot.h"

#include "items/CraftingTexts.h"
#include "items/ItemData.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {

DROVANEL_COMPONENT(RequiredItemSlot);
void RequiredItemSlot::Register(ComponentRegistry& registry) {
  registry.Register<RequiredItemSlot>("RequiredItemSlot")
      .Field("_icon", &RequiredItemSlot::_icon)
      .Field("_name", &RequiredItemSlot::_name)
      .Field("_count", &RequiredItemSlot::_count);
}

void RequiredItemSlot::Set(const ItemData& item, int32_t amount, int32_t held) {
  // Holding exactly the needed amount is enough: 3 of 3 is white, 2 of 3 is short and red.
  _short = held < amount;
  _countText = std::to_string(held) + "/" + std::to_string(amount);
  if (Image* icon = _icon.Get()) icon->SetSprite(item.Icon());
  if (Label* name = _name.Get()) name->SetText(CraftingItemName(item));
  if (Label* count = _count.Get()) {
    count->SetText(_countText);
    count->SetColor(_short ? Color{1, 0.45f, 0.4f, 1} : Color{1, 1, 1, 0.92f});
  }
}

}  // namespace drovanel
