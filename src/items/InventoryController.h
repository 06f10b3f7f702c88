#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub/Attempt.h"
#include "core/hub/ListenerList.h"
#include "core/hub/Message.h"
#include "core/hub/Value.h"
#include "items/CraftData.h"
#include "items/IItemDatabaseSource.h"
#include "items/InventoryState.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Anvil;
class ComponentRegistry;
class ICharacterEquipment;
class ItemContainer;
class ItemDatabase;
class ItemHolder;
class LootObject;
class PlayerEventHandler;
class SavableItem;
struct HealthEventData;

// The scene's inventory service (one per game scene): knows every container by name, adds,
// removes and counts items by name or id and collection name, owns the inventory's open state,
// wears down worn clothing when the player is hurt and clears the equipment when the player
// dies. Without an item database it disables itself, and every operation then answers false/0.
class InventoryController : public Component, public IItemDatabaseSource {
 public:
  static void Register(ComponentRegistry& registry);
  // The controller of the running world, or null.
  static InventoryController* Instance();

  // Which inventory screen is open. Changed only through SetState, at most once per 0.5 s.
  Value<InventoryState> State{InventoryState::Closed};
  Attempt<InventoryState> SetState;
  // Requests of the loot screen, the anvil and crafting; their owners install the tryers.
  Attempt<Ref<LootObject>> OpenLootContainer;
  Attempt<Ref<Anvil>> OpenAnvil;
  Attempt<CraftData> CraftItem;
  // A worn-equipment holder changed (sent by the equipment screen).
  Message<ItemHolder> EquipmentChanged;

  bool IsClosed() const { return State.Get() == InventoryState::Closed; }

  // The item database; null before Awake found one (then the controller is disabled).
  const ItemDatabase* Database() const override { return m_ItemDatabase.get(); }
  const std::shared_ptr<const ItemDatabase>& DatabasePtr() const { return m_ItemDatabase; }
  // Gives the controller its database before it wakes (instead of the resource path field).
  void SetDatabase(std::shared_ptr<const ItemDatabase> database) { m_ItemDatabase = std::move(database); }
  // The built-in resource loaded at wake-up when no database was given ("items/ItemDatabase";
  // empty: none, and the controller disables itself).
  void SetDatabasePath(std::string path) { m_ItemDatabasePath = std::move(path); }

  // Every container known, as found below the screens' GUIController when the controller woke.
  const std::vector<Ref<ItemContainer>>& AllCollections() const { return m_AllCollections; }
  // Takes the containers afresh from the GUIController (screens built later).
  void RefreshCollections();
  // The first known container named `collection`, or null.
  ItemContainer* FindCollection(std::string_view collection) const;

  // Adds to the first container named `collection`; false when disabled, the item is unknown
  // or nothing went in. An unknown collection is a warning.
  bool AddItemToCollection(int32_t itemId, int32_t amount, std::string_view collection, int32_t& added);
  bool AddItemToCollection(std::string_view itemName, int32_t amount, std::string_view collection, int32_t& added);
  // Adds the units of `item` (with copies of its property values) to the first container named
  // `collection`. The item is not changed: `added` tells how many of its units went in, and the
  // caller decides what becomes of the rest.
  bool TryAddItem(const SavableItem* item, std::string_view collection, int32_t& added);
  bool TryAddItem(const SavableItem* item, std::string_view collection);
  bool CanAddItem(std::string_view itemName, int32_t amount, std::string_view collection) const;
  // Empties the first slot, over all containers in order, that holds that very item.
  bool TryRemoveItem(const SavableItem& item);
  // Every container named `collection` removes up to `amount` units; `removed` is what the last
  // of them removed.
  void RemoveItemFromCollection(std::string_view itemName, int32_t amount, std::string_view collection,
                                int32_t& removed);
  // Empties every slot of the container of that name (GUIController::GetContainer).
  void RemoveItemsFromCollection(std::string_view collection);
  // Empties the container of that name: building pieces are destroyed, other items dropped.
  void DropItemsFromCollection(std::string_view collection);
  // Drops `item` out of `slot` (empties the slot). Nothing is spawned in the world yet.
  bool Try_DropItem(const std::shared_ptr<SavableItem>& item, ItemHolder& slot);

  // A new one-unit item of that name with its default values; null when unknown.
  std::shared_ptr<SavableItem> GetToolByName(std::string_view name) const;
  // For each name in order: the holders of "Pocket", then of "Bag", then the tool holders of the
  // character screen, in slot order, whose item has that name. The bag counts even without a
  // backpack.
  std::vector<std::shared_ptr<ItemHolder>> GetAvailableTools(const std::vector<std::string>& names) const;
  // The worn-clothing holders of the character screen (empty without one).
  std::vector<std::shared_ptr<ItemHolder>> GetEquipmentHolders() const;
  static std::vector<std::shared_ptr<ItemHolder>> CreateListOfHolders(int32_t size);

  // The tryer of SetState: refused within 0.5 s of game time of the last change.
  bool TryChange_State(const InventoryState& state);

  // Authored: containers emptied when the player dies, in order.
  const std::vector<std::string>& EquipmentList() const { return m_EquipmentList; }
  void SetEquipmentList(std::vector<std::string> names) { m_EquipmentList = std::move(names); }
  // The local player's hub; found in the world when not set.
  void SetPlayer(PlayerEventHandler* player);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  template <class Find>
  bool AddFoundItem(Find find, int32_t amount, std::string_view collection, int32_t& added);
  void ConnectToPlayer();
  void DisconnectFromPlayer();
  void On_HealthChanged(const HealthEventData& data);
  void On_Death();
  ICharacterEquipment* Character() const;
  void AppendHolders(const std::shared_ptr<ItemHolder>& holder, std::string_view name,
                     std::vector<std::shared_ptr<ItemHolder>>& out) const;

  std::shared_ptr<const ItemDatabase> m_ItemDatabase;
  // Built-in resource loaded when no database was given.
  std::string m_ItemDatabasePath = "items/ItemDatabase";
  std::vector<std::string> m_EquipmentList;
  Ref<PlayerEventHandler> m_Player;
  std::vector<Ref<ItemContainer>> m_AllCollections;
  float m_LastTimeToggledInventory = -std::numeric_limits<float>::infinity();
  Ref<PlayerEventHandler> m_ConnectedPlayer;
  ListenerId m_HealthListener = 0;
  ListenerId m_DeathListener = 0;
};

}  // namespace drovanel
