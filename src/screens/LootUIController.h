#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class InventoryController;
class ItemContainer;
class ItemHolder;
class Label;
class LootObject;
class UIWindow;

// The loot window: opened beside the inventory on a loot container (the inventory service's
// OpenLootContainer request), it shows the container's name as its title and its slots, and
// offers take-all while any slot holds an item. Take-all moves the item objects themselves, so
// durability and other live values are kept; what does not fit stays in the container. Closing
// the inventory closes the window, and closing the window lets the container check whether it
// is empty and should go.
class LootUIController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // The container shown, or null.
  LootObject* Current() const;
  bool IsOpen() const;
  bool TakeAllInteractable() const;

  // The tryer of the inventory service's OpenLootContainer.
  bool TryOpen(const Ref<LootObject>& loot);
  // Moves the stack of slot `index` of the shown container to the player.
  int32_t TakeItem(size_t index);
  int32_t TakeAll();
  void Close();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void ForgetHolders();
  void On_InventoryState();

  Ref<UIWindow> _window;
  Ref<ItemContainer> _container;
  Ref<Label> _title;
  Ref<Button> _takeAllButton;
  Ref<LootObject> _current;
  Ref<InventoryController> _controller;
  ListenerId _stateListener = 0;
  int32_t _takeAllToken = 0;
  ListenerId _tapToken = 0;
  std::vector<std::pair<std::weak_ptr<ItemHolder>, ListenerId>> _holderListeners;
};

}  // namespace drovanel
