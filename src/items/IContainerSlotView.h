#pragma once
#include <memory>
#include <vector>

namespace drovanel {

class ItemContainer;
class ItemHolder;

// The screen side of a container: the slot widgets that show its holders. A component on the
// container's object that implements this is used by ItemContainer::Setup; a container without
// one still works headless (its holders are linked to it, nothing is drawn).
class IContainerSlotView {
 public:
  virtual ~IContainerSlotView() = default;
  // Whether slots can be built at all (a slot template is assigned); when not, the view logs
  // why and the container stays not set up.
  virtual bool CanBuildSlots(const ItemContainer& container) const = 0;
  // Shows `holders` one per slot, in order: activates, creates or deactivates slot widgets,
  // links each slot with its holder, and relays slot notifications into the container's
  // Slot_* messages when the container's slots are interactable.
  virtual void ShowHolders(ItemContainer& container, const std::vector<std::shared_ptr<ItemHolder>>& holders) = 0;
};

}  // namespace drovanel
