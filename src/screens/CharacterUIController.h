#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ContainerNames.h"
#include "core/hub/ListenerList.h"
#include "core/IInventoryScreens.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class CharacterEquipment;
class ComponentRegistry;
class InventoryController;
class ItemContainer;
class ItemHolder;
class SavableItem;
class UIWindow;

// The character screen: what the player wears (head, torso, legs, feet) and carries (main tool,
// second tool, bag tool, pocket tool), each a one-slot container of its own, and the 3D preview
// of the character. The item in "Main Tool" is the one the player holds; "BareHands" and
// "BuildingPlan" are held without ever lying in that slot. One per game scene, reachable as I().
class CharacterUIController : public Component, public ICharacterEquipment {
 public:
  static void Register(ComponentRegistry& registry);
  // The screen of the running game, or null.
  static CharacterUIController* I();

  CharacterUIController();

  // Head, torso, legs, feet; main tool, second tool, bag tool, pocket tool: always four each,
  // in that order, even when a container is missing from the screen.
  const std::vector<std::shared_ptr<ItemHolder>>& ClothHolders() const override { return _clothHolders; }
  const std::vector<std::shared_ptr<ItemHolder>>& ToolsHolders() const override { return _toolsHolders; }
  const std::shared_ptr<ItemHolder>& MainToolHolder() const { return _toolsHolders[0]; }
  const std::shared_ptr<ItemHolder>& BagToolHolder() const { return _toolsHolders[2]; }

  // The first container below the screen with that name; null, with an error, when missing.
  ItemContainer* GetContainerByName(std::string_view name) const override;
  ItemContainer* Head() const { return GetContainerByName(ContainerNames::HEAD); }
  ItemContainer* Torso() const { return GetContainerByName(ContainerNames::TORSO); }
  ItemContainer* Legs() const { return GetContainerByName(ContainerNames::LEGS); }
  ItemContainer* Feet() const { return GetContainerByName(ContainerNames::FEET); }
  ItemContainer* MainTool() const { return GetContainerByName(ContainerNames::MAIN_TOOL); }
  ItemContainer* SecondTool() const { return GetContainerByName(ContainerNames::SECOND_TOOL); }
  ItemContainer* Bag() const { return GetContainerByName(ContainerNames::BAG_TOOL); }
  ItemContainer* Pocket() const { return GetContainerByName(ContainerNames::POCKET_TOOL); }
  // Every container below the screen (active or not), in hierarchy order.
  const std::vector<Ref<ItemContainer>>& Containers() const { return _containers; }

  // Puts `tool` in the player's hand (the player's ChangeEquippedItem attempt) and answers
  // whether that went through; with `updateUI` the "Main Tool" slot shows it too, except that
  // "BareHands", "BuildingPlan" and no tool leave the slot empty.
  bool UpdateMainTool(const std::shared_ptr<SavableItem>& tool, bool updateUI) override;

  // The item under the pointer when a drag from the inventory began (drag guidance).
  const std::shared_ptr<SavableItem>& SelectedItem() const { return _selectedItem; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Subscription {
    Ref<ItemContainer> container;
    ListenerId pointerDown = 0, beginDrag = 0, endDrag = 0;
  };
  ItemContainer* FindQuietly(std::string_view name) const;
  void HighlightAllowedSlots(bool on);
  void On_InventoryState();

  Ref<CharacterEquipment> _character;
  Ref<UIWindow> _window;
  std::vector<Ref<ItemContainer>> _containers;
  std::vector<std::shared_ptr<ItemHolder>> _clothHolders;
  std::vector<std::shared_ptr<ItemHolder>> _toolsHolders;
  std::shared_ptr<SavableItem> _selectedItem;
  std::vector<Subscription> _subscriptions;
  Ref<InventoryController> _stateSource;
  ListenerId _stateListener = 0;
  bool _isInstance = false;
};

}  // namespace drovanel
