#include "screens/ItemNameTooltip.h"

#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "items/CraftingTexts.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {

DROVANEL_COMPONENT(ItemNameTooltip);
void ItemNameTooltip::Register(ComponentRegistry& registry) {
  registry.Register<ItemNameTooltip>("ItemNameTooltip")
      .Field("m_Panel", &ItemNameTooltip::m_Panel)
      .Field("m_Label", &ItemNameTooltip::m_Label)
      .Field("m_Offset", &ItemNameTooltip::m_Offset);
}

void ItemNameTooltip::Start() {
  // Drawn over every screen: the slots it names lie on several windows (the inventory, the
  // character screen), so the tooltip moves from the window that brings it to the top of the
  // root canvas.
  if (Canvas* canvas = Object().GetComponentInParent<Canvas>())
    if (Canvas* root = canvas->RootCanvas(); root && &root->Object() != &Object())
      GetTransform().SetParent(&root->GetTransform(), false);
  // The panel sits beside the pointer and must never catch it itself, or it would hide the slot
  // it names and flicker.
  if (GameObject* panel = m_Panel.Get())
    for (Graphic* graphic : panel->GetComponentsInChildren<Graphic>(true)) graphic->SetRaycastTarget(false);
  Hide();
}

void ItemNameTooltip::Update() {
  const EventSystem* events = EventSystem::Current();
  const IItemDrag* drag = LocateService<IItemDrag>(true);
  GameObject* under = events ? events->ObjectUnderPointer() : nullptr;
  const Slot* slot = under ? under->GetComponentInParent<Slot>() : nullptr;
  const std::shared_ptr<SavableItem> item = slot ? slot->CurrentItem() : nullptr;
  if (!item || !item->ItemData() || (drag && drag->IsDragging())) {
    Hide();
    return;
  }
  Show(CraftingItemName(*item->ItemData()), events->PointerPosition());
}

void ItemNameTooltip::Show(const std::string& text, const Vector2& pointer) {
  GameObject* panel = m_Panel.Get();
  if (!panel) return;
  if (_shown != text) {
    _shown = text;
    if (Label* label = m_Label.Get()) label->SetText(text);
  }
  if (!panel->ActiveSelf()) {
    panel->SetActive(true);
    GetTransform().SetAsLastSibling();
  }
  if (auto* rect = panel->GetComponent<RectTransform>()) rect->SetPivotScreenPosition(pointer + m_Offset);
}

void ItemNameTooltip::Hide() {
  _shown.clear();
  if (GameObject* panel = m_Panel.Get(); panel && panel->ActiveSelf()) panel->SetActive(false);
}

}  // namespace drovanel
