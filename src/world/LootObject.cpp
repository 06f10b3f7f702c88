/*
 * Holds a container's slots and settles on the first frame what fills them: saved records come
 * first, then a reward fill made earlier through Init, and only otherwise the starting items.
 * RestoreData merely parses and parks the records, since turning them into items needs the
 * database that Start looks up. GetStorageData writes the same "storedItems" list that RestoreData
 * reads. Items leave through TakeItem, and CheckLoot retires a container that has been emptied.
 */
#include "world/LootObject.h"

#include "config/GameStateJson.h"
#include "core/IInventoryScreens.h"
#include "core/Services.h"
#include "core/RandomBits.h"
#include "core/log/LogManager.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "items/ItemDtoUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/json/Json.h"
#include "platform/math/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "world/ItemTransfer.h"
#include "world/LootFields.h"

namespace drovanel {

namespace {

ILog& LootObjectLog() {
  static ILog& log = LogManager::GetLogger("LootObject");
  return log;
}

Routine C_DestroyAfter(World& world, Ref<GameObject> target, float seconds) {
  if (seconds > 0) co_await Wait(seconds);
  // The reference is resolved only after the wait, because the object may have been destroyed by
  // something else in the meantime.
  if (GameObject* object = target.Get()) world.Destroy(*object);
}

}  // namespace

void LootObject::InitSlots() {
  // Both Start and Init call this, in either order. Building the holders a second time would throw
  // away rewards that Init had already placed.
  if (_isSlotInited) return;
  _isSlotInited = true;
  // A negative capacity counts as 0, which gives a container without slots.
  const int32_t capacity = m_Capacity > 0 ? m_Capacity : 0;
  _itemHolders.clear();
  for (int32_t i = 0; i < capacity; ++i) {
    auto holder = std::make_shared<ItemHolder>();
    holder->SetSlotId(i);
    _itemHolders.push_back(std::move(holder));
  }
}

bool LootObject::HasAnyItem() const {
  for (const auto& holder : _itemHolders)
    if (holder->HasItem()) return true;
  return false;
}

Vector3 LootObject::HitPivotPoint() const {
  if (const GameObject* pivot = m_Pivot.Get()) return pivot->GetTransform().Position();
  return InteractableObject::HitPivotPoint();
}

const ItemDatabase* LootObject::Database() const {
  const InventoryController* controller = InventoryController::Instance();
  return controller ? controller->Database() : nullptr;
}

void LootObject::Start() {
  InitSlots();
  const ItemDatabase* database = Database();
  if (!database) {
    LootObjectLog().Err("No item database: the container stays empty");
    return;
  }
  // The flag is tested, not the list: a box saved empty has no records but must stay empty instead
  // of rolling its starting items.
  if (_hasRestoredItems)
    Restore(*database);
  else if (!_isLootInitedFromServer)
    Generate(*database);
}

// Turns the parked records into items. Each record tries its own slot, then the first free slot,
// then the player's inventory; the slots must exist before this runs.
void LootObject::Restore(const ItemDatabase& database) {
  for (const ItemDto& record : _restoredItemsDto) {
    const ItemData* data = database.FindItemByName(record.itemName);
    if (!data) {
      LootObjectLog().WarnF("Saved item \"{0}\" is not in the item database; skipped", record.itemName);
      continue;
    }
    auto item = std::make_shared<SavableItem>(*data, record.itemCount);
    // Names and values are parallel lists, so the shorter one ends the loop. Only float properties
    // that the new item already has are restored; other names are passed over.
    for (size_t i = 0; i < record.propertyNames.size() && i < record.propertyValues.size(); ++i) {
      const auto value = item->FindPropertyValue(record.propertyNames[i]);
      if (!value || value->Type() != ItemProperty::Type::Float) continue;
      // The float is copied out, changed and set back as a whole, since changing the copy alone
      // would not reach the item.
      ItemProperty::Float current = value->Float();
      current.SetCurrent(record.propertyValues[i]);
      value->SetValue(ItemProperty::Type::Float, current);
    }
    // A damaged record may name a slot this container does not have, or one already taken.
    ItemHolder* target = nullptr;
    // The range is checked before the cast, because a slot id of -1 would become a huge index as a
    // size_t.
    if (record.slotId >= 0 && record.slotId < static_cast<int32_t>(_itemHolders.size()) &&
        !_itemHolders[static_cast<size_t>(record.slotId)]->HasItem()) {
      target = _itemHolders[static_cast<size_t>(record.slotId)].get();
    } else {
      // With slots 0 and 1 filled and slot 2 free, a record naming slot 1 or slot 99 lands in slot
      // 2 of an eight-slot container.
      for (const auto& holder : _itemHolders)
        if (!holder->HasItem()) {
          target = holder.get();
          break;
        }
      if (!target) {
        // Never lost: what has no room here goes to the player.
        IPlayerInventory* player = LocateService<IPlayerInventory>(true);
        // Read before the transfer, so the log compares the moved units with the size of the
        // original stack.
        const int32_t count = item->CurrentInStack();
        const int32_t moved = player ? GiveItemToPlayer(*player, item) : 0;
        LootObjectLog().WarnF("Saved item \"{0}\" names slot {1} and no slot is free; {2} of {3} went to the player",
                              record.itemName, record.slotId, moved, count);
        continue;
      }
      LootObjectLog().WarnF("Saved item \"{0}\" names slot {1}, not a free slot of this container; put in slot {2}",
                            record.itemName, record.slotId, target->SlotId());
    }
    target->SetItem(std::move(item));
  }
  _restoredItemsDto.clear();
}

void LootObject::Generate(const ItemDatabase& database) {
  Random& random = GameRandom();
  // Ten starting items in an eight-slot container fill slots 0 to 7 at most; entries 8 and 9 are
  // reported here and not rolled.
  if (m_InitialItems.size() > _itemHolders.size())
    LootObjectLog().ErrF(
        "Chest \"{0}\": m_InitialItems asks for {1} starting items and m_Capacity gives {2} slots; the rest "
        "are left out",
        Object().Name(), m_InitialItems.size(), _itemHolders.size());
  // Unknown names are reported in a pass of their own, because TryGenerate only answers null.
  // Random entries are left out since they carry no name to check.
  for (size_t i = 0; i < m_InitialItems.size() && i < _itemHolders.size(); ++i)
    if (!m_InitialItems[i].m_Random && !database.FindItemByName(m_InitialItems[i].m_CustomName))
      LootObjectLog().ErrF("Chest \"{0}\": starting item {1} names the unknown item \"{2}\"; its slot stays empty",
                           Object().Name(), i, m_InitialItems[i].m_CustomName);
  // Entry i belongs to slot i. An entry that yields nothing leaves a gap, and later entries do not
  // move up.
  for (size_t i = 0; i < m_InitialItems.size() && i < _itemHolders.size(); ++i)
    if (auto item = m_InitialItems[i].TryGenerate(database, random)) _itemHolders[i]->SetItem(std::move(item));
}

std::vector<ItemDto> LootObject::GetStoredItems() {
  std::vector<ItemDto> out;
  for (size_t i = 0; i < _itemHolders.size(); ++i) {
    ItemHolder& holder = *_itemHolders[i];
    if (!holder.HasItem()) continue;
    // The holder's id is set to its position before the record is made, so that the record names
    // the slot the item really sits in.
    holder.SetSlotId(static_cast<int32_t>(i));
    out.push_back(ItemDtoUtils::CreateFromItemHolder(holder));
  }
  return out;
}

std::string LootObject::GetStorageData(const BuildablePieceDto& piece) const {
  const auto vector = [](const Vector3& v) { return json::Json{{"X", v.x}, {"Y", v.y}, {"Z", v.z}}; };
  json::OrderedJson record = {{"objName", piece.objName},
                              {"position", vector(piece.position)},
                              {"rotation", vector(piece.rotation)},
                              {"storedItems", json::OrderedJson::array()}};
  for (size_t i = 0; i < _itemHolders.size(); ++i) {
    if (!_itemHolders[i]->HasItem()) continue;
    ItemDto item = ItemDtoUtils::CreateFromItemHolder(*_itemHolders[i]);
    // Here the position is written into the record and the holder is left as it is. Restore later
    // uses this number to put the item back in the same slot.
    item.slotId = static_cast<int32_t>(i);
    // The item's text is parsed again so that it nests as a JSON object; pushing the text itself
    // would store a quoted string.
    record["storedItems"].push_back(json::OrderedJson::parse(ToJsonText(item)));
  }
  return record.dump();
}

void LootObject::RestoreData(std::string_view text) {
  std::vector<ItemDto> items;
  const std::optional<json::Json> record = json::Parse(text);
  const json::Json* stored = record && record->is_object() ? json::Find(*record, "storedItems") : nullptr;
  // An object without "storedItems", or with null there, is an empty box and is not logged. Only
  // text that is no JSON object is reported.
  if (!stored || stored->is_null()) {
    if (!record || !record->is_object())
      LootObjectLog().Err("A storage box record that is no JSON object; the box stays empty");
    // An empty list is still handed over, as this marks the box as restored and keeps Start from
    // rolling starting items into it.
    SetRestoredItems({});
    return;
  }
  if (!stored->is_array()) {
    LootObjectLog().ErrF("A storage box record whose \"storedItems\" is {0}, not a list; the box stays empty",
                         std::string(json::KindName(*stored)));
    SetRestoredItems({});
    return;
  }
  int bad = 0;
  for (const json::Json& entry : *stored) {
    // Each entry has its own try block, so one unreadable record costs only itself. A count of 0
    // or less is treated as unreadable too.
    try {
      ItemDto item;
      FillFromJsonText(item, entry.dump());
      if (item.itemCount > 0)
        items.push_back(std::move(item));
      else
        ++bad;
    } catch (const std::exception&) {
      ++bad;
    }
  }
  if (bad) LootObjectLog().ErrF("A storage box record held {0} unreadable item records; they were skipped", bad);
  SetRestoredItems(std::move(items));
}

// Can run before Start, so it makes the slots itself. Starting items that were already rolled are
// cleared first, and the flag set at the end stops Start from rolling them later.
void LootObject::Init(const std::vector<SimpleItemChanceDto>& rewards) {
  InitSlots();
  for (size_t i = 0; i < m_InitialItems.size() && i < _itemHolders.size(); ++i) _itemHolders[i]->SetItem(nullptr);
  const ItemDatabase* database = Database();
  Random& random = GameRandom();
  for (size_t i = 0; i < rewards.size() && i < _itemHolders.size(); ++i) {
    // A failed roll leaves slot i empty: if entries 0 and 2 win, slot 1 stays free between them.
    if (random.Unit() > rewards[i].chance) continue;
    // Without a database every winning reward ends in the warning below and its slot stays empty.
    const ItemData* data = database ? database->FindItemByName(rewards[i].itemName) : nullptr;
    if (!data) {
      LootObjectLog().WarnF("Reward item \"{0}\" is not in the item database; skipped", rewards[i].itemName);
      continue;
    }
    _itemHolders[i]->SetItem(std::make_shared<SavableItem>(*data, 1));
  }
  _isLootInitedFromServer = true;
}

int32_t LootObject::TakeItem(size_t index, IPlayerInventory& inventory) {
  if (index >= _itemHolders.size()) return 0;
  ItemHolder& holder = *_itemHolders[index];
  // A copy of the shared pointer, not a reference, keeps the item alive while its slot is cleared.
  const std::shared_ptr<SavableItem> item = holder.CurrentItem();
  if (!item) return 0;
  // Take the item out first: it may move into a player slot as it is.
  holder.SetItem(nullptr);
  const int32_t count = item->CurrentInStack();
  const int32_t moved = GiveItemToPlayer(inventory, item);
  // When 4 of 10 units move, the same item object returns to this slot and the answer is 4.
  if (moved < count) holder.SetItem(item);
  return moved;
}

int32_t LootObject::TakeAll(IPlayerInventory& inventory) {
  int32_t moved = 0;
  // A stack that does not fit does not end the loop, because a later one may still find room.
  for (size_t i = 0; i < _itemHolders.size(); ++i) moved += TakeItem(i, inventory);
  return moved;
}

void LootObject::CheckLoot() {
  // Without an object to destroy, an emptied container simply stays. The `_removing` flag keeps
  // repeated calls from starting a second countdown.
  if (_removing || !m_destroyOnEmpty.Get() || HasAnyItem()) return;
  _removing = true;
  // The routine runs on the world's scheduler's owner: the container itself is switched off.
  StartRoutine(C_DestroyAfter(GetWorld(), m_destroyOnEmpty, m_DestroyTimer));
  SetEnabled(false);
}

void LootObject::OnInteract(PlayerEventHandler& /*player*/, FPManager& /*manager*/) {
  // A reference to this container is passed on for the loot window; with no controller, using the
  // container does nothing.
  if (InventoryController* controller = InventoryController::Instance())
    controller->OpenLootContainer.Try(Ref<LootObject>(this));
}

DROVANEL_COMPONENT(LootObject);
// The quoted names are the keys scene data uses, so renaming one cuts off existing scenes.
// `m_InitialItems` is read through the converter in LootFields.h.
void LootObject::Register(ComponentRegistry& registry) {
  auto type = registry.Register<LootObject>("LootObject");
  AddFields(type);
  type.Field("m_Capacity", &LootObject::m_Capacity)
      .Field("m_destroyOnEmpty", &LootObject::m_destroyOnEmpty)
      .Field("m_DestroyTimer", &LootObject::m_DestroyTimer)
      .Field("m_InitialItems", &LootObject::m_InitialItems)
      .Field("_name", &LootObject::_name)
      .Field("m_Pivot", &LootObject::m_Pivot);
}

}  // namespace drovanel
