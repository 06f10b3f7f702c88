/*
 * Shows a container's holders in slot widgets, holder i in slot i, and passes the slots' events on
 * to the container. ShowHolders does the work: it gathers the slots already in the hierarchy,
 * builds what is lacking, switches off the surplus and links the rest. The widgets in `m_Slots`
 * are kept and reused from call to call, while the listeners in `m_Relays` are removed and made
 * anew each time.
 */
#include "screens/SlotView.h"

#include "core/log/ILog.h"
#include "items/ContainerLog.h"
#include "items/ItemContainer.h"
#include "items/ItemHolder.h"
#include "items/Slot.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace drovanel {
DROVANEL_COMPONENT(SlotView);
void SlotView::Register(ComponentRegistry& registry) {
  registry.Register<SlotView>("SlotView").Field("m_SlotTemplate", &SlotView::m_SlotTemplate);
}

// Calling this after OnDestroy has already run is harmless, because StopRelaying leaves `m_Relays`
// empty.
SlotView::~SlotView() { StopRelaying(); }

void SlotView::OnDestroy() { StopRelaying(); }

// Only the template name is checked, so the answer is false even if enough slots already stand
// below the parent.
bool SlotView::CanBuildSlots(const ItemContainer& container) const {
  if (!m_SlotTemplate.empty()) return true;
  ContainerLogger().ErrF(
      "You tried to create slots for this container, but the slot template is null / not assigned in the inspector! "
      "{0}",
      container.Name());
  return false;
}

GameObject* SlotView::SlotsParent(const ItemContainer& container) const {
  if (GameObject* parent = container.SlotsParent().Get()) return parent;
  return &Object();
}

void SlotView::CollectSlots(const ItemContainer& container) {
  // Gathering a second time would add the same slots again, along with those ShowHolders has built
  // under the same parent.
  if (m_Collected) return;
  m_Collected = true;
  for (Slot* slot : SlotsParent(container)->GetComponentsInChildren<Slot>(true)) m_Slots.emplace_back(slot);
}

std::vector<Slot*> SlotView::Slots() const {
  std::vector<Slot*> out;
  for (const Ref<Slot>& ref : m_Slots)
    if (Slot* slot = ref.Get()) out.push_back(slot);
  return out;
}

void SlotView::StopRelaying() {
  // The positions in `ids` must match those filled in StartRelaying, since each id belongs to one
  // particular event. Slots that no longer exist are skipped.
  for (const Relay& relay : m_Relays) {
    Slot* slot = relay.slot.Get();
    if (!slot) continue;
    slot->PointerDown.RemoveListener(relay.ids[0]);
    slot->PointerUp.RemoveListener(relay.ids[1]);
    slot->E_Select.RemoveListener(relay.ids[2]);
    slot->BeginDrag.RemoveListener(relay.ids[3]);
    slot->Drag.RemoveListener(relay.ids[4]);
    slot->EndDrag.RemoveListener(relay.ids[5]);
    slot->Refreshed.RemoveListener(relay.ids[6]);
  }
  m_Relays.clear();
}

void SlotView::StartRelaying(ItemContainer& container, Slot& slot) {
  // The listeners hold a Ref instead of the reference, so an event that arrives after the
  // container is gone is dropped.
  Ref<ItemContainer> to(&container);
  // Makes a listener that forwards to the given channel of the container. It serves the six
  // pointer events; Refreshed carries a slot reference instead and needs its own lambda below.
  auto relay = [to](Message<SlotPointerEvent> ItemContainer::*channel) {
    return [to, channel](const SlotPointerEvent& e) {
      if (ItemContainer* c = to.Get()) (c->*channel).Send(e);
    };
  };
  Relay r;
  r.slot = &slot;
  r.ids[0] = slot.PointerDown.AddListener(relay(&ItemContainer::Slot_PointerDown));
  r.ids[1] = slot.PointerUp.AddListener(relay(&ItemContainer::Slot_PointerUp));
  r.ids[2] = slot.E_Select.AddListener(relay(&ItemContainer::Slot_Select));
  r.ids[3] = slot.BeginDrag.AddListener(relay(&ItemContainer::Slot_BeginDrag));
  r.ids[4] = slot.Drag.AddListener(relay(&ItemContainer::Slot_Drag));
  r.ids[5] = slot.EndDrag.AddListener(relay(&ItemContainer::Slot_EndDrag));
  r.ids[6] = slot.Refreshed.AddListener([to](const Ref<Slot>& s) {
    if (ItemContainer* c = to.Get()) c->Slot_Refreshed.Send(s);
  });
  m_Relays.push_back(r);
}

void SlotView::ShowHolders(ItemContainer& container, const std::vector<std::shared_ptr<ItemHolder>>& holders) {
  CollectSlots(container);
  // Without this, a second call would leave two sets of listeners on a slot and the container
  // would get each event twice.
  StopRelaying();
  // Dead references must go before the slots are counted and numbered, as the loop below
  // dereferences each entry unchecked.
  std::erase_if(m_Slots, [](const Ref<Slot>& ref) { return !ref; });
  GameObject* parent = SlotsParent(container);
  // With 3 slots and 5 holders two more are built; with 5 slots and 3 holders none are, and slots
  // 3 and 4 are switched off below.
  while (m_Slots.size() < holders.size()) {
    GameObject* built = GetWorld().Scenes().Instantiate(m_SlotTemplate, parent);
    Slot* slot = built ? built->GetComponentInChildren<Slot>(true) : nullptr;
    if (!slot) {
      ContainerLogger().ErrF("The slot template {0} of the container {1} has no Slot; {2} holders are not shown", m_SlotTemplate,
                    container.Name(), holders.size() - m_Slots.size());
      if (built) built->Destroy();
      // Trying again would fail the same way and never end the loop. The holders that did get a
      // slot are still shown.
      break;
    }
    built->GetTransform().SetLocalPosition(Vector3(0));
    built->GetTransform().SetLocalScale(Vector3(1));
    slot->SetTemplateName(m_SlotTemplate);
    m_Slots.emplace_back(slot);
  }
  for (size_t i = 0; i < m_Slots.size(); ++i) {
    Slot& slot = *m_Slots[i];
    const bool shown = i < holders.size();
    slot.Object().SetActive(shown);
    if (!shown) {
      // Unlinking keeps a hidden slot from staying tied to a holder of an earlier call.
      slot.LinkWithHolder(nullptr);
      continue;
    }
    slot.SetParentContainer(&container);
    slot.SetId(static_cast<int32_t>(i));
    // The container's restrictions, when it has any, apply to each of its slots.
    if (!container.RequiredCategories().empty()) slot.SetRequiredCategories(container.RequiredCategories());
    // An empty list leaves whatever restrictions the slot already has; it does not clear them.
    if (!container.RequiredProperties().empty()) slot.SetRequiredProperties(container.RequiredProperties());
    slot.LinkWithHolder(holders[i]);
    // Relaying starts after the link, so an event sent while linking does not reach the container.
    if (container.IsSlotsInteractable()) StartRelaying(container, slot);
  }
}

}  // namespace drovanel
