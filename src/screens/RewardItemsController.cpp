/*
 * Hands each shown reward to the next PackSlot in turn, with _counter as the position, until Close
 * hides the slots and starts over at the first.
 */
#include "screens/RewardItemsController.h"

#include "config/ItemRecords.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "screens/PackSlot.h"

namespace drovanel {

DROVANEL_COMPONENT(RewardItemsController);
void RewardItemsController::Register(ComponentRegistry& registry) {
  registry.Register<RewardItemsController>("RewardItemsController");
}

const std::vector<Ref<PackSlot>>& RewardItemsController::Slots() {
  if (!_gathered) {
    // Set before the search, so a strip with no slots is not searched again on each call.
    _gathered = true;
    for (PackSlot* slot : Object().GetComponentsInChildren<PackSlot>(true)) _slots.emplace_back(slot);
  }
  return _slots;
}

void RewardItemsController::Show(const SimpleItemDto* item) {
  if (!item) return;
  const std::vector<Ref<PackSlot>>& slots = Slots();
  if (slots.empty()) return;
  // The counter runs on past the slot count and the remainder picks the slot: with 3 slots the
  // fourth reward, at counter 3, takes slot 0 again.
  if (PackSlot* slot = slots[static_cast<size_t>(_counter) % slots.size()].Get()) {
    slot->Object().SetActive(true);
    slot->Init(*item);
  }
  ++_counter;
}

void RewardItemsController::Close() {
  _counter = 0;
  for (const Ref<PackSlot>& ref : Slots())
    if (PackSlot* slot = ref.Get()) slot->Object().SetActive(false);
}

}  // namespace drovanel
