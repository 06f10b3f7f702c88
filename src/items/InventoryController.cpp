/*
 * Routes adds, removals and queries of items to containers found by name, so callers need only
 * item and collection names. At wake-up the controller registers itself as a service, obtains the
 * item database, takes the container list from the GUIController and subscribes to the player's
 * health and death. Those events come back in as wear on worn clothing and as emptied equipment
 * containers. Most operations search the cached m_AllCollections, while RemoveItemsFromCollection
 * and DropItemsFromCollection ask the GUIController directly, so containers built after waking
 * reach the former only through RefreshCollections.
 */
#include "items/InventoryController.h"

#include <utility>

#include "core/ContainerNames.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "entities/HealthEventData.h"
#include "entities/PlayerEventHandler.h"
#include "items/GUIController.h"
#include "items/GameController.h"
#include "core/IInventoryScreens.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(InventoryControllerLog, "InventoryController");

// Seconds of game time that must pass between two changes of the inventory state.
constexpr float STATE_CHANGE_INTERVAL = 0.5f;

}  // namespace

DROVANEL_COMPONENT(InventoryController);
void InventoryController::Register(ComponentRegistry& registry) {
  // The field named "m_ItemDatabase" fills the path member, not the database pointer; the pointer
  // is resolved from that path in Awake.
  registry.Register<InventoryController>("InventoryController")
      .Field("m_ItemDatabase", &InventoryController::m_ItemDatabasePath)
      .Field("m_EquipmentList", &InventoryController::m_EquipmentList)
      .Field("m_Player", &InventoryController::m_Player);
}

InventoryController* InventoryController::Instance() { return LocateService<InventoryController>(true); }

// Only stores the reference; ConnectToPlayer reads it at wake-up, and again at Start if no player
// was connected by then.
void InventoryController::SetPlayer(PlayerEventHandler* player) { m_Player = player; }

void InventoryController::Awake() {
  ProvideService<InventoryController>(*this);
  // A database given through SetDatabase wins; the path is tried only when there is none.
  if (!m_ItemDatabase && !m_ItemDatabasePath.empty())
    m_ItemDatabase = ItemDatabaseLoader::LoadResource(m_ItemDatabasePath);
  // Methods that dereference m_ItemDatabase test Enabled() first, so a controller without a
  // database has to stay disabled.
  if (!m_ItemDatabase) {
    InventoryControllerLog().Err("No ItemDatabase specified, the inventory will be disabled!");
    SetEnabled(false);
    return;
  }
  SetState.SetTryer(this, &InventoryController::TryChange_State);
  RefreshCollections();
  ConnectToPlayer();
}

void InventoryController::Start() {
  // The player may have been built after this controller woke.
  if (!m_ConnectedPlayer) ConnectToPlayer();
}

// Undoes what Awake set up: the player's lists and SetState were given a plain pointer to this
// controller, which must not remain there once it is gone.
void InventoryController::OnDestroy() {
  DisconnectFromPlayer();
  SetState.SetTryer(nullptr);
  GetWorld().Services().Withdraw<InventoryController>(this);
}

// The list is cleared first, so without a GUIController it ends up empty instead of keeping old
// containers.
void InventoryController::RefreshCollections() {
  m_AllCollections.clear();
  if (GUIController* gui = GUIController::Find()) m_AllCollections = gui->Containers();
}

// A player that was set is preferred to one found in the world. When none is found, or it is the
// one already connected, nothing changes; subscribing twice to the same player would wear clothing
// by two points per blow.
void InventoryController::ConnectToPlayer() {
  PlayerEventHandler* player = m_Player.Get();
  if (!player) {
    World* world = World::Current();
    player = world ? world->FindObjectOfType<PlayerEventHandler>() : nullptr;
  }
  if (!player || player == m_ConnectedPlayer.Get()) return;
  // The old listeners go first, because the new ids overwrite the only record of the old ones.
  DisconnectFromPlayer();
  m_Player = player;
  m_ConnectedPlayer = player;
  m_HealthListener = player->ChangeHealth.AddListener(this, &InventoryController::On_HealthChanged);
  m_DeathListener = player->Death.AddListener(this, &InventoryController::On_Death);
}

// When the connected player no longer exists there is nothing to unsubscribe from, but the
// reference and both ids are still reset so that a later connection starts afresh.
void InventoryController::DisconnectFromPlayer() {
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) {
    player->ChangeHealth.RemoveListener(m_HealthListener);
    player->Death.RemoveListener(m_DeathListener);
  }
  m_ConnectedPlayer.Reset();
  m_HealthListener = m_DeathListener = 0;
}

ItemContainer* InventoryController::FindCollection(std::string_view collection) const {
  for (const Ref<ItemContainer>& ref : m_AllCollections)
    if (ItemContainer* container = ref.Get(); container && container->Name() == collection) return container;
  return nullptr;
}

// Adds to the first container named `collection` the item `find` looks up in the database.
template <class Find>
bool InventoryController::AddFoundItem(Find find, int32_t amount, std::string_view collection, int32_t& added) {
  // Set before the first early return, so the caller reads 0 after every refusal.
  added = 0;
  if (!Enabled()) return false;
  ItemContainer* container = FindCollection(collection);
  if (!container) {
    InventoryControllerLog().WarnF("No collection with the name '{0}' was found! No item added.", collection);
    return false;
  }
  // The item is looked up only once the container is known. An unknown item gives false without a
  // log line, unlike an unknown collection.
  const ItemData* itemData = find(*m_ItemDatabase);
  return itemData && container->TryAddItem(*itemData, amount, added);
}

bool InventoryController::AddItemToCollection(int32_t itemId, int32_t amount, std::string_view collection,
                                              int32_t& added) {
  return AddFoundItem([itemId](const ItemDatabase& db) { return db.FindItemById(itemId); }, amount, collection, added);
}

bool InventoryController::AddItemToCollection(std::string_view itemName, int32_t amount, std::string_view collection,
                                              int32_t& added) {
  // The lambda holds only a view of the name; AddFoundItem runs it before returning, while the
  // caller's text still exists.
  return AddFoundItem([itemName](const ItemDatabase& db) { return db.FindItemByName(itemName); }, amount, collection,
                      added);
}

// The database lookup only checks that the item's name is known; the container is given the item
// itself, not the database entry. A missing collection is refused here without a warning.
bool InventoryController::TryAddItem(const SavableItem* item, std::string_view collection, int32_t& added) {
  added = 0;
  if (!Enabled() || !item || !m_ItemDatabase->FindItemByName(item->Name())) return false;
  ItemContainer* container = FindCollection(collection);
  return container && container->TryAddItem(*item, added);
}

bool InventoryController::TryAddItem(const SavableItem* item, std::string_view collection) {
  int32_t added = 0;
  return TryAddItem(item, collection, added);
}

bool InventoryController::CanAddItem(std::string_view itemName, int32_t amount, std::string_view collection) const {
  if (!Enabled()) return false;
  const ItemData* itemData = m_ItemDatabase->FindItemByName(itemName);
  // The container is looked up only for a known item, so a non-null container also proves that
  // itemData can be dereferenced below.
  const ItemContainer* container = itemData ? FindCollection(collection) : nullptr;
  return container && container->CanAddItem(*itemData, amount);
}

bool InventoryController::TryRemoveItem(const SavableItem& item) {
  if (!Enabled()) return false;
  for (const Ref<ItemContainer>& ref : m_AllCollections)
    if (ItemContainer* container = ref.Get(); container && container->TryRemoveItem(item)) return true;
  return false;
}

// The search does not stop at the first match and `amount` is not lowered between containers: with
// an amount of 3 and two containers of that name, up to 6 units can go.
void InventoryController::RemoveItemFromCollection(std::string_view itemName, int32_t amount,
                                                   std::string_view collection, int32_t& removed) {
  removed = 0;
  for (const Ref<ItemContainer>& ref : m_AllCollections)
    if (ItemContainer* container = ref.Get(); container && container->Name() == collection)
      container->RemoveItems(itemName, amount, removed);
}

// An unknown name or a missing GUIController does nothing and is not logged.
void InventoryController::RemoveItemsFromCollection(std::string_view collection) {
  GUIController* gui = GUIController::Find();
  ItemContainer* container = gui ? gui->GetContainer(collection) : nullptr;
  if (!container) return;
  for (const auto& holder : container->ItemHolders()) holder->SetItem(nullptr);
}

void InventoryController::DropItemsFromCollection(std::string_view collection) {
  GUIController* gui = GUIController::Find();
  ItemContainer* container = gui ? gui->GetContainer(collection) : nullptr;
  if (!container) return;
  for (const auto& holder : container->ItemHolders()) {
    // This shared pointer keeps the item alive while its slot is being emptied.
    const std::shared_ptr<SavableItem> item = holder->CurrentItem();
    if (!item) continue;
    // An item without ItemData counts as not buildable and goes through Try_DropItem.
    if (item->ItemData() && item->ItemData()->IsBuildable())
      holder->SetItem(nullptr);
    else
      Try_DropItem(item, *holder);
  }
}

// Does not compare `item` with what `slot` holds, so the caller must pass a matching pair. False
// means only that there was no item.
bool InventoryController::Try_DropItem(const std::shared_ptr<SavableItem>& item, ItemHolder& slot) {
  if (!item) return false;
  slot.SetItem(nullptr);
  return true;
}

// Looks the name up in the GameController's database, not in m_ItemDatabase, so the answer does
// not depend on this controller being enabled. The new item is not put in any container.
std::shared_ptr<SavableItem> InventoryController::GetToolByName(std::string_view name) const {
  GameController* game = GameController::Instance();
  const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
  const ItemData* itemData = database ? database->FindItemByName(name) : nullptr;
  return itemData ? std::make_shared<SavableItem>(*itemData, 1) : nullptr;
}

ICharacterEquipment* InventoryController::Character() const { return LocateService<ICharacterEquipment>(true); }

void InventoryController::AppendHolders(const std::shared_ptr<ItemHolder>& holder, std::string_view name,
                                        std::vector<std::shared_ptr<ItemHolder>>& out) const {
  if (holder && holder->HasItem() && holder->CurrentItem()->Name() == name) out.push_back(holder);
}

std::vector<std::shared_ptr<ItemHolder>> InventoryController::GetAvailableTools(
    const std::vector<std::string>& names) const {
  std::vector<std::shared_ptr<ItemHolder>> out;
  const ItemContainer* pocket = FindCollection(ContainerNames::POCKET);
  const ItemContainer* bag = FindCollection(ContainerNames::BAG);
  const ICharacterEquipment* character = Character();
  // Names form the outer loop, so their order outranks the place: for "Axe", "Pick" every axe from
  // all three places comes before the first pick. A name listed twice yields its holders twice.
  for (const std::string& name : names) {
    if (pocket)
      for (const auto& holder : pocket->ItemHolders()) AppendHolders(holder, name, out);
    if (bag)
      for (const auto& holder : bag->ItemHolders()) AppendHolders(holder, name, out);
    if (character)
      for (const auto& holder : character->ToolsHolders()) AppendHolders(holder, name, out);
  }
  return out;
}

std::vector<std::shared_ptr<ItemHolder>> InventoryController::GetEquipmentHolders() const {
  const ICharacterEquipment* character = Character();
  return character ? character->ClothHolders() : std::vector<std::shared_ptr<ItemHolder>>{};
}

std::vector<std::shared_ptr<ItemHolder>> InventoryController::CreateListOfHolders(int32_t size) {
  std::vector<std::shared_ptr<ItemHolder>> holders;
  // Tested before the cast, since -1 as a size_t would ask reserve for an impossible amount of
  // memory.
  if (size <= 0) return holders;
  holders.reserve(static_cast<size_t>(size));
  for (int32_t i = 0; i < size; ++i) holders.push_back(std::make_shared<ItemHolder>());
  return holders;
}

bool InventoryController::TryChange_State(const InventoryState& state) {
  const float now = GetWorld().GetClock().Time();
  // The start value of minus infinity lets the first change through at any time. After a change at
  // 10.0 s, a request at 10.5 s is still refused and one at 10.6 s passes. A refused request does
  // not restart the interval.
  if (!(now - m_LastTimeToggledInventory > STATE_CHANGE_INTERVAL)) return false;
  m_LastTimeToggledInventory = now;
  State.Set(state);
  if (IInventorySelection* screen = LocateService<IInventorySelection>(true)) screen->ClearSelection();
  return true;
}

void InventoryController::On_HealthChanged(const HealthEventData& data) {
  if (!(data.Delta < 0)) return;
  // One point of wear per blow, whatever its strength; a piece worn to nothing falls apart.
  for (const auto& holder : GetEquipmentHolders()) {
    const std::shared_ptr<SavableItem> item = holder ? holder->CurrentItem() : nullptr;
    const std::shared_ptr<ItemProperty::Value> durability = item ? item->GetPropertyValue("Durability") : nullptr;
    if (!durability) continue;
    // The record is a copy, so the lowered value takes effect only through SetValue below.
    ItemProperty::Float record = durability->Float();
    record.SetCurrent(record.Current() - 1);
    durability->SetValue(ItemProperty::Type::Float, record);
    // A current value of 1 drops to 0 and empties the slot, while 2 drops to 1 and the piece
    // stays. The identity check spares a different item that may have come into the holder while
    // the value was being set.
    if (durability->Float().Current() <= 0 && holder->CurrentItem() == item) holder->SetItem(nullptr);
  }
}

void InventoryController::On_Death() {
  InventoryControllerLog().Info("Player is dead");
  // This request is subject to the same interval as any other; the equipment is emptied whether or
  // not it is accepted.
  if (!IsClosed()) SetState.Try(InventoryState::Closed);
  for (const std::string& name : m_EquipmentList) RemoveItemsFromCollection(name);
}

}  // namespace drovanel
