#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class ComponentRegistry;
class InventoryController;
class ItemContainer;
class ItemData;
class ItemHolder;
class Label;
class ProgressInteractableObject;
class StationWindow;
class UIWindow;

// What every station's window shares: it opens beside the inventory on one station, shows the
// station's slots (holder i in slot i of `_container`), its title and a status line, and the
// shared progress, timer and skip (`_station`). Closing the inventory closes it.
//
// Items go in and out the way a drag between the inventory and a slot would: PutFromPlayer takes
// units of a named item from the player's pocket (or bag) into a slot the item is accepted by,
// and TakeToPlayer moves a slot's stack back.
class StationSlotsUIController : public Component {
 public:
  bool IsOpen() const;
  ProgressInteractableObject* Current() const { return _current.Get(); }
  const std::string& Status() const { return _statusText; }

  // Moves up to `amount` of `itemName` from the player into slot `slot`; answers the units moved
  // (none when the slot does not accept the item or holds another).
  int32_t PutFromPlayer(size_t slot, std::string_view itemName, int32_t amount);
  // Moves slot `slot`'s stack to the player as far as it fits; answers the units moved.
  int32_t TakeToPlayer(size_t slot);
  void Close();

 protected:
  template <class T>
  static void AddFields(T& type) {
    type.template Field<Ref<UIWindow>>("_window", &StationSlotsUIController::_window)
        .template Field<Ref<ItemContainer>>("_container", &StationSlotsUIController::_container)
        .template Field<Ref<Label>>("_title", &StationSlotsUIController::_title)
        .template Field<Ref<Label>>("_status", &StationSlotsUIController::_status)
        .template Field<Ref<StationWindow>>("_station", &StationSlotsUIController::_station);
  }
  void Start() override;
  void OnDestroy() override;

  // Shows `station` with these slots under this title (a localisation key).
  bool OpenOn(ProgressInteractableObject& station, std::vector<std::shared_ptr<ItemHolder>> holders,
              const std::string& titleKey);
  void SetStatus(std::string text);
  // Whether slot `slot` of the shown station takes `item`.
  virtual bool Accepts(size_t slot, const ItemData& item) const = 0;
  // The station-specific part of the view, after any slot change.
  virtual void Refresh() {}
  virtual void OnClosed() {}

  Ref<UIWindow> _window;
  Ref<ItemContainer> _container;
  Ref<Label> _title;
  Ref<Label> _status;
  Ref<StationWindow> _station;

 private:
  void ForgetHolders();
  void On_InventoryState();

  Ref<ProgressInteractableObject> _current;
  Ref<InventoryController> _controller;
  std::vector<std::shared_ptr<ItemHolder>> _holders;
  std::vector<std::pair<std::weak_ptr<ItemHolder>, ListenerId>> _holderListeners;
  ListenerId _stateListener = 0;
  std::string _statusText;
};

}  // namespace drovanel
