/*
 * Tracks the materials put into a placed blueprint, decides when it is complete, and carries that
 * progress through save and load. RestoreData only parses a saved record into pending lists; Start
 * then builds one holder per required material, moves the pending entries into them and settles
 * completeness. After that a holder's Updated event reruns the same check, and the resulting flag
 * governs both targeting and what GetStorageData writes. RestoreData has to come before Start,
 * since nothing later reads the pending lists.
 */
#include "building/ConstructableItem.h"

#include <algorithm>

#include "core/IInventoryScreens.h"
#include "core/IMessageDisplayer.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "items/InventoryController.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "platform/json/Json.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "world/stations/StationSlots.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(ConstructableItemLog, "ConstructableItem");
}  // namespace

template <>
struct FieldConvert<ConstructableSlotInfo> {
  // Fills a copy and assigns it only at the end, so a failed read leaves `out` untouched. A member
  // absent from the data keeps the value `out` came with, while one with an unexpected name fails
  // the whole slot.
  static bool From(const FieldValue& v, const FieldContext& ctx, ConstructableSlotInfo& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    ConstructableSlotInfo read = out;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      bool ok = false;
      if (v.memberNames[i] == "m_name") ok = FieldConvert<std::string>::From(v.memberValues[i], ctx, read.m_name);
      if (v.memberNames[i] == "m_amount") ok = FieldConvert<int32_t>::From(v.memberValues[i], ctx, read.m_amount);
      if (!ok) return false;
    }
    // A slot asking for 0 would still need an item to count as filled, yet OnInteract would list
    // nothing missing.
    if (read.m_amount <= 0) return false;
    out = read;
    return true;
  }
};

bool ConstructableItem::CanBeOverlapped() const { return InteractableObject::CanBeOverlapped() && !_isConstructed; }

void ConstructableItem::Start() {
  InteractableObject::Start();
  // Returns before any holder exists, so ItemHolders() stays empty. On_HolderUpdated must not run
  // on this path: it treats an empty list as incomplete.
  if (_hasRestoreData && _restoredComplete) {
    _isConstructed = true;
    return;
  }
  _itemHolders.clear();
  for (size_t i = 0; i < m_requiredItems.size(); ++i) {
    auto holder = std::make_shared<ItemHolder>();
    // The slot id equals the index in m_requiredItems and is what "positions" stores, so
    // reordering the requirements shifts the meaning of older records.
    holder->SetSlotId(static_cast<int32_t>(i));
    // Holders are shared and may outlive this component, hence the Ref instead of a bare `this`.
    holder->Updated.AddListener([self = Ref<ConstructableItem>(this)](const ItemHolder&) {
      if (ConstructableItem* item = self.Get()) item->On_HolderUpdated();
    });
    _itemHolders.push_back(std::move(holder));
  }
  if (!_hasRestoreData) return;
  const InventoryController* inventory = InventoryController::Instance();
  const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
  int misplaced = 0, unknown = 0, toPlayer = 0;
  for (size_t k = 0; k < _restoredItems.size(); ++k) {
    const SimpleItemDto& entry = _restoredItems[k];
    const ItemData* data = database ? database->FindItemByName(entry.itemName) : nullptr;
    if (!data) {
      ++unknown;
      continue;
    }
    const int32_t slot = k < _restoredPositions.size() ? _restoredPositions[k] : -1;
    const auto fits = [&](int32_t i) {
      return i >= 0 && i < static_cast<int32_t>(_itemHolders.size()) &&
             !_itemHolders[static_cast<size_t>(i)]->HasItem() &&
             m_requiredItems[static_cast<size_t>(i)].m_name == entry.itemName;
    };
    // The saved slot wins if it fits; otherwise the first free slot of that material is taken.
    // With slots {wood, stone}, wood saved at slot 1 fails on the name and lands in slot 0, still
    // counted as misplaced.
    int32_t target = fits(slot) ? slot : -1;
    if (target < 0) {
      ++misplaced;
      for (int32_t i = 0; i < static_cast<int32_t>(_itemHolders.size()) && target < 0; ++i)
        if (fits(i)) target = i;
    }
    auto item = std::make_shared<SavableItem>(*data, entry.itemCount);
    if (target >= 0) {
      _itemHolders[static_cast<size_t>(target)]->SetItem(std::move(item));
      continue;
    }
    // Never lost: what has no slot here goes to the player, or lies at their feet.
    ++toPlayer;
    StationSlots::GiveOrDrop(item, Object());
  }
  if (unknown) ConstructableItemLog().ErrF("{0} saved materials are not in the item database; skipped", unknown);
  if (misplaced)
    ConstructableItemLog().WarnF("{0} saved materials named a slot that is not theirs; {1} of them went to the player",
                                 misplaced, toPlayer);
  _restoredItems.clear();
  _restoredPositions.clear();
  On_HolderUpdated();
}

void ConstructableItem::On_HolderUpdated() {
  // Recomputed from scratch each time, so taking material out makes a complete blueprint
  // incomplete again. A blueprint without holders never becomes complete here.
  bool complete = !_itemHolders.empty();
  for (size_t i = 0; i < _itemHolders.size() && complete; ++i) {
    const std::shared_ptr<SavableItem>& item = _itemHolders[i]->CurrentItem();
    complete = item && item->CurrentInStack() >= m_requiredItems[i].m_amount;
  }
  _isConstructed = complete;
}

void ConstructableItem::OnInteract(PlayerEventHandler& /*player*/, FPManager& /*manager*/) {
  std::string needs;
  for (size_t i = 0; i < m_requiredItems.size() && i < _itemHolders.size(); ++i) {
    const std::shared_ptr<SavableItem>& item = _itemHolders[i]->CurrentItem();
    // With 5 required and 2 present, 3 are listed; a full slot gives 0 or less and is left out. A
    // blueprint restored as complete has no holders, so the loop ends at once and no message
    // appears.
    const int32_t missing = m_requiredItems[i].m_amount - (item ? item->CurrentInStack() : 0);
    if (missing > 0) needs += Localize(m_requiredItems[i].m_name + "NameKey") + " x " + std::to_string(missing) + ", ";
  }
  if (IMessageDisplayer* messages = LocateService<IMessageDisplayer>(true); messages && !needs.empty())
    messages->ShowMessage(Localize("NotRequiredMaterialsKey") + needs);
}

std::string ConstructableItem::GetStorageData(const BuildablePieceDto& piece) const {
  const auto vector = [](const Vector3& v) { return json::OrderedJson{{"X", v.x}, {"Y", v.y}, {"Z", v.z}}; };
  json::OrderedJson record = {{"objName", piece.objName},
                              {"position", vector(piece.position)},
                              {"rotation", vector(piece.rotation)},
                              {"items", nullptr},
                              {"positions", nullptr}};
  // Null and an empty array differ: RestoreData reads null "items" as complete and an empty array
  // as nothing put in yet.
  if (!_isConstructed) {
    record["items"] = json::OrderedJson::array();
    record["positions"] = json::OrderedJson::array();
    for (const auto& holder : _itemHolders) {
      // Empty slots are skipped, so an entry's index is not its slot: with slots 0 and 2 filled,
      // "positions" is [0, 2].
      if (!holder->HasItem()) continue;
      record["items"].push_back(
          {{"itemName", holder->CurrentItem()->Name()}, {"itemCount", holder->CurrentItem()->CurrentInStack()}});
      record["positions"].push_back(holder->SlotId());
    }
  }
  return record.dump();
}

void ConstructableItem::RestoreData(std::string_view text) {
  // Set before parsing, so Start also takes its restore path for an unreadable record, with no
  // entries to place.
  _hasRestoreData = true;
  _restoredItems.clear();
  _restoredPositions.clear();
  const std::optional<json::Json> record = json::Parse(text);
  const json::Json* items = record && record->is_object() ? json::Find(*record, "items") : nullptr;
  const json::Json* positions = record && record->is_object() ? json::Find(*record, "positions") : nullptr;
  if (!record || !record->is_object()) {
    ConstructableItemLog().Err("A blueprint record that is no JSON object; the blueprint starts empty");
    return;
  }
  _restoredComplete = items && items->is_null();
  if (!items || !items->is_array()) return;
  int bad = 0;
  for (size_t k = 0; k < items->size(); ++k) {
    const json::Json& entry = (*items)[k];
    const json::Json* name = entry.is_object() ? json::Find(entry, "itemName") : nullptr;
    const json::Json* count = entry.is_object() ? json::Find(entry, "itemCount") : nullptr;
    // The range is checked in 64 bits before the cast to int32_t, so a huge count cannot wrap:
    // 100000 is accepted, 100001 is skipped.
    if (!name || !name->is_string() || !count || !count->is_number_integer() || count->get<int64_t>() <= 0 ||
        count->get<int64_t>() > 100000) {
      ++bad;
      continue;
    }
    _restoredItems.emplace_back(name->get<std::string>(), static_cast<int32_t>(count->get<int64_t>()));
    // Indexed by k, the place in the saved array, because skipped entries make _restoredItems
    // shorter. If entry 0 is bad, entry 1 still reads positions[1], and both values go to index 0
    // of their lists.
    const json::Json* at = positions && positions->is_array() && k < positions->size() ? &(*positions)[k] : nullptr;
    // -1 makes Start search for a slot by material. The bound of 1000 only keeps the cast in
    // range; Start checks against the real number of slots.
    _restoredPositions.push_back(at && at->is_number_integer() && at->get<int64_t>() >= 0 && at->get<int64_t>() < 1000
                                     ? static_cast<int32_t>(at->get<int64_t>())
                                     : -1);
  }
  if (bad) ConstructableItemLog().ErrF("A blueprint record held {0} unreadable materials; they were skipped", bad);
}

DROVANEL_COMPONENT(ConstructableItem);
void ConstructableItem::Register(ComponentRegistry& registry) {
  auto type = registry.Register<ConstructableItem>("ConstructableItem");
  AddFields(type);
  type.Field("m_sprite", &ConstructableItem::m_sprite).Field("m_requiredItems", &ConstructableItem::m_requiredItems);
}

}  // namespace drovanel
