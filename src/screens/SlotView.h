#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/ListenerList.h"
#include "items/IContainerSlotView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class Slot;

// The slot widgets of the container on the same object. Slots already below the slots parent
// are used first (in hierarchy order); more are built from the slot template
// (content/templates/NAME.json) under the container's slots parent, or under this object when
// none is set. Surplus slots are switched off and take no part in anything.
class SlotView : public Component, public IContainerSlotView {
 public:
  static void Register(ComponentRegistry& registry);
  ~SlotView() override;

  bool CanBuildSlots(const ItemContainer& container) const override;
  void ShowHolders(ItemContainer& container, const std::vector<std::shared_ptr<ItemHolder>>& holders) override;

  // Every slot widget of the container, shown or not, in slot order.
  std::vector<Slot*> Slots() const;
  const std::string& SlotTemplate() const { return m_SlotTemplate; }
  void SetSlotTemplate(std::string name) { m_SlotTemplate = std::move(name); }

 protected:
  void OnDestroy() override;

 private:
  struct Relay {
    Ref<Slot> slot;
    std::array<ListenerId, 7> ids{};
  };
  void CollectSlots(const ItemContainer& container);
  GameObject* SlotsParent(const ItemContainer& container) const;
  void StopRelaying();
  void StartRelaying(ItemContainer& container, Slot& slot);

  std::string m_SlotTemplate;
  std::vector<Ref<Slot>> m_Slots;
  bool m_Collected = false;
  std::vector<Relay> m_Relays;
};

}  // namespace drovanel
