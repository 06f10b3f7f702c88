/*
 * Keeps the contents of the pocket, bag, worn clothing and tool slots in local storage as four
 * JSON arrays, and puts them back when the scene starts. Start runs Load, which passes each text
 * to LoadAndPopulate; there records are read in place, checked against the item database and the
 * containers, and put in their saved slot or wherever there is room. Save does nothing until Load
 * has finished, so slots not yet filled cannot replace the stored inventory. Loading relies on
 * InventoryController already having its database and container list. A bad record is skipped
 * without stopping the others, and the problems of one text are logged together.
 */
#include "items/InventoryStorage.h"

#include "core/Services.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "config/RecordJson.h"
#include "core/log/ClassLogger.h"
#include "items/InventoryController.h"
#include "items/ItemContainer.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "core/IInventoryScreens.h"
#include "items/ItemDtoUtils.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/Slot.h"
#include "platform/json/Json.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {

DROVANEL_LOGGER_AS(InventoryStorageLog, "InventoryStorage", Color{1, 0, 1, 1}, LogLevel::Error);

// Problems listed in the one error of a text; the rest are counted.
constexpr size_t LISTED_PROBLEMS = 8;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A named object, because the readers below hand out pointers and references to it; a temporary
// empty string would be gone by the time they were used.
const std::string NO_TEXT;

// A saved list read where it stands in the parsed text (its elements were checked on reading).
class TextList {
 public:
  // Points into the parsed document and is valid only while that lives; null when the record has
  // no such list, which then counts as size 0.
  const json::Json* items = nullptr;
  size_t Size() const { return items ? items->size() : 0; }
  // A JSON null reads as "".
  const std::string& At(size_t i) const {
    // Needs i < Size(). The reader admitted only strings and nulls, so whatever is not a string
    // here is a null.
    const json::Json& item = (*items)[i];
    return item.is_string() ? item.get_ref<const std::string&>() : NO_TEXT;
  }
};
class NumberList {
 public:
  const json::Json* items = nullptr;
  size_t Size() const { return items ? items->size() : 0; }
  // The elements were already converted or range-checked on reading, so no key is spelled out for
  // an error here.
  float At(size_t i) const { return json::AsFloat((*items)[i], ""); }
};

// One saved record read in place: its texts and lists point into the parsed text, nothing is
// copied. The members and their defaults are those of ItemDto, visited through its member list.
struct SavedItem {
  const std::string* itemName = &NO_TEXT;
  int32_t itemCount = 0;
  // The default lies outside every slot range, so a record without a slot takes the path for
  // misplaced items in LoadAndPopulate.
  int32_t slotId = -1;
  const std::string* parentContainer = &NO_TEXT;
  TextList propertyNames;
  NumberList propertyValues;
};

// Reads each member of a saved record present in `object`, by the rules (and with the very
// errors) of the records' reader: members absent keep their default, keys match exactly and then
// without regard to letter case, a wrong type throws json::JsonError naming the key. A path is
// only spelled out for an error.
struct InPlaceReader {
  // Only a reference: the reader must not outlive the element it was built from.
  const json::Json& object;

  // The type of the visited member selects the overload. This one repoints the text instead of
  // copying it.
  void operator()(std::string_view key, const std::string*& out) const {
    const json::Json* value = json::Find(object, key);
    if (!value) return;
    if (value->is_string())
      out = &value->get_ref<const std::string&>();
    else if (value->is_null())
      out = &NO_TEXT;
    else
      (void)json::AsString(*value, key);  // throws: not a text
  }
  void operator()(std::string_view key, int32_t& out) const {
    if (const json::Json* value = json::Find(object, key)) out = json::AsInt32(*value, key);
  }
  void operator()(std::string_view key, TextList& out) const {
    const json::Json* list = List(key);
    if (!list) return;
    // Every element is checked before the list is accepted, so At never meets a wrong type later,
    // when part of the item might already be restored.
    for (size_t i = 0; i < list->size(); ++i) {
      const json::Json& item = (*list)[i];
      if (!item.is_string() && !item.is_null()) (void)json::AsString(item, json::Join(key, i));
    }
    out.items = list;
  }
  void operator()(std::string_view key, NumberList& out) const {
    const json::Json* list = List(key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json::Json& item = (*list)[i];
      // Floating-point numbers in range pass without a path being built. Everything else goes to
      // AsFloat: 1e39, for instance, exceeds the largest float, about 3.4e38.
      if (!item.is_number_float() || std::fabs(item.get<double>()) > std::numeric_limits<float>::max())
        (void)json::AsFloat(item, json::Join(key, i));  // throws unless an integer
    }
    out.items = list;
  }

 private:
  const json::Json* List(std::string_view key) const {
    // An absent key gives null and the member keeps its default, but a JSON null is a present
    // value that is not an array and throws, unlike a null text.
    const json::Json* value = json::Find(object, key);
    if (value && !value->is_array())
      throw json::JsonError(std::string(key) + ": expected array, got " + std::string(json::KindName(*value)));
    return value;
  }
};

// Silent when there are no problems. An unreadable text is reported by its first problem alone;
// otherwise problems are joined into one line, so that 10 of them appear as the first 8 and "and 2
// more". Problems can be listed with 0 skipped, since some only note an adjustment to a restored
// record.
void Report(std::string_view key, const InventoryStorage::LoadReport& report) {
  if (report.Problems.empty()) return;
  if (!report.Readable) {
    InventoryStorageLog().ErrF("The saved inventory \"{0}\" can't be read ({1}); nothing of it was restored", key,
                               report.Problems.front());
    return;
  }
  std::string list;
  for (size_t i = 0; i < report.Problems.size() && i < LISTED_PROBLEMS; ++i)
    list += (i ? "; " : "") + report.Problems[i];
  if (report.Problems.size() > LISTED_PROBLEMS)
    list += "; and " + std::to_string(report.Problems.size() - LISTED_PROBLEMS) + " more";
  InventoryStorageLog().ErrF("The saved inventory \"{0}\" is not sound: {1} record(s) restored, {2} skipped ({3})", key,
                             report.Restored, report.Skipped, list);
}

}  // namespace

DROVANEL_COMPONENT(InventoryStorage);
void InventoryStorage::Register(ComponentRegistry& registry) {
  registry.Register<InventoryStorage>("InventoryStorage");
}

InventoryStorage* InventoryStorage::I() { return FindService<InventoryStorage>(); }

void InventoryStorage::Awake() {
  // The first storage keeps the service. A later one returns before _isInstance is set, so its
  // Start would not load the same texts into the slots a second time.
  if (InventoryStorage* existing = FindService<InventoryStorage>(); existing && existing != this) {
    InventoryStorageLog().Err("A second inventory storage was created; it removes itself");
    Destroy();
    return;
  }
  ProvideService<InventoryStorage>(*this);
  _isInstance = true;
}

void InventoryStorage::Start() {
  // Not done in Awake, because the database and containers it needs are themselves gathered in
  // InventoryController's Awake.
  if (_isInstance) Load();
}

void InventoryStorage::OnDestroy() {
  // The check matters for a duplicate being destroyed: it must not withdraw the storage that is
  // still in service.
  if (FindService<InventoryStorage>() == this) GetWorld().Services().Withdraw<InventoryStorage>(this);
  _isInstance = false;
}

// Empty slots leave no record. That loses no positions, because loading goes by each record's slot
// id and not by its place in the array.
std::vector<ItemDto> InventoryStorage::GetItemDtos(const std::vector<std::shared_ptr<ItemHolder>>& holders) {
  std::vector<ItemDto> records;
  for (const auto& holder : holders)
    if (holder && holder->HasItem()) records.push_back(ItemDtoUtils::CreateFromItemHolder(*holder));
  return records;
}

std::string InventoryStorage::ToText(const std::vector<ItemDto>& records) {
  // About what a record with a name, a container and one property takes.
  constexpr size_t BYTES_PER_RECORD = 160;
  std::string text;
  // Two bytes for the brackets plus the estimate, so 3 records reserve 482. It only spares
  // reallocations; longer records still fit because the string grows.
  text.reserve(2 + records.size() * BYTES_PER_RECORD);
  text += '[';
  for (size_t i = 0; i < records.size(); ++i) {
    if (i) text += ',';
    config_json::AppendJson(text, records[i]);
  }
  text += ']';
  return text;
}

void InventoryStorage::EndDrags() {
  IItemDrag* drag = FindService<IItemDrag>();
  if (!drag || !drag->IsDragging()) return;
  // Letting go of every pointer ends the drag the ordinary way (over nothing: the item goes
  // back); a drag that no pointer holds is put back directly.
  if (EventSystem* events = EventSystem::Current()) events->CancelAllPointers();
  // Also reached when CancelAllPointers has already ended the drag, so CancelDrag must tolerate
  // having none in progress.
  drag->CancelDrag();
}

void InventoryStorage::Save() {
  if (!_loaded) return;
  // Only slots are read below, so a dragged item has to be back in one first or it could be left
  // out of the saved text.
  EndDrags();
  const IPlayerInventory* inventory = FindService<IPlayerInventory>();
  const ItemContainer* pocket = inventory ? inventory->PocketContainer() : nullptr;
  const ItemContainer* bag = inventory ? inventory->BagContainer() : nullptr;
  const ICharacterEquipment* character = FindService<ICharacterEquipment>();
  // Each part is written on its own: a missing one leaves its stored text as it was, while an
  // empty container is written as "[]" and so replaces the earlier contents.
  if (pocket) LocalStorage::SetString(POCKET_KEY, ToText(GetItemDtos(pocket->ItemHolders())));
  if (bag) LocalStorage::SetString(BAG_KEY, ToText(GetItemDtos(bag->ItemHolders())));
  if (character) {
    LocalStorage::SetString(CLOTH_KEY, ToText(GetItemDtos(character->ClothHolders())));
    LocalStorage::SetString(TOOLS_KEY, ToText(GetItemDtos(character->ToolsHolders())));
  }
  if (!pocket || !bag || !character)
    InventoryStorageLog().Err("The inventory screens are missing from the scene; what they keep was not saved");
}

void InventoryStorage::Load() {
  // The key serves only to fetch the text and name it in reports; each record's own
  // parentContainer decides where its item goes.
  for (const char* key : {POCKET_KEY, BAG_KEY, CLOTH_KEY, TOOLS_KEY})
    LoadAndPopulate(LocalStorage::GetString(key), key);
  // Set after all four texts have been handled, which is what allows Save to write.
  _loaded = true;
  StartRoutine(C_EquipMainTool());
}

Routine InventoryStorage::C_EquipMainTool() {
  co_await EndOfFrame();
  co_await EndOfFrame();
  // Looked up after both waits, since a pointer taken before them could be stale by now. The first
  // tool holder's item is passed on even if that holder is empty.
  if (ICharacterEquipment* character = FindService<ICharacterEquipment>())
    if (!character->ToolsHolders().empty() && character->ToolsHolders().front())
      character->UpdateMainTool(character->ToolsHolders().front()->CurrentItem(), true);
}

// Once the array is readable and a database exists, each element ends up counted exactly once, as
// restored or as skipped. Empty text and an empty array return the untouched report and log
// nothing.
InventoryStorage::LoadReport InventoryStorage::LoadAndPopulate(const std::string& text, std::string_view key) {
  LoadReport report;
  if (text.empty()) return report;
  std::string error;
  // Has to stay alive through the whole loop, because the records' texts and lists point into it.
  const std::optional<json::Json> document = json::Parse(text, &error);
  if (!document || !document->is_array()) {
    report.Readable = false;
    report.Problems.push_back(document ? "expected a JSON array, got " + std::string(json::KindName(*document))
                                       : "not JSON: " + error);
    Report(key, report);
    return report;
  }
  if (document->empty()) return report;
  InventoryController* controller = InventoryController::Instance();
  const ItemDatabase* database = controller ? controller->Database() : nullptr;
  if (!database) {
    // The text itself parsed, but marking it unreadable makes Report say that nothing was
    // restored; all its elements count as skipped.
    report.Readable = false;
    report.Skipped = static_cast<int32_t>(document->size());
    report.Problems.push_back("no item database to restore it with");
    Report(key, report);
    return report;
  }
  for (size_t i = 0; i < document->size(); ++i) {
    // The "[i] " before a problem is only spelled out when there is one.
    auto where = [i] { return "[" + std::to_string(i) + "] "; };
    // Only counts and notes the problem; the caller must still leave the iteration with its own
    // continue.
    auto skip = [&](const std::string& why) {
      ++report.Skipped;
      report.Problems.push_back(where() + why);
    };
    const json::Json& element = (*document)[i];
    if (!element.is_object()) {
      skip("expected an object, got " + std::string(json::KindName(element)));
      continue;
    }
    SavedItem record;
    try {
      const InPlaceReader reader{element};
      // Calls the reader for the record's members; the first wrong type throws and costs this
      // record only.
      ItemDto::Members(record, reader);
    } catch (const json::JsonError& e) {
      skip(e.what());
      continue;
    }
    const ItemData* data = database->FindItemByName(*record.itemName);
    if (!data) {
      skip("unknown item " + Quoted(*record.itemName));
      continue;
    }
    ItemContainer* container = controller->FindCollection(*record.parentContainer);
    if (!container) {
      skip("unknown container " + Quoted(*record.parentContainer));
      continue;
    }
    auto item = std::make_shared<SavableItem>(*data, record.itemCount);
    // Tested before either way of placing the item, so the direct SetItem below cannot put it in a
    // container whose requirements it fails.
    if (!Slot::Allows(*item, container->RequiredCategories(), container->RequiredProperties())) {
      skip(Quoted(*record.itemName) + " does not belong in " + Quoted(*record.parentContainer));
      continue;
    }
    // A changed count is noted but does not reject the record. The max keeps the range in the
    // message sensible: a stack size of 0 reads as 1..1.
    if (item->CurrentInStack() != record.itemCount)
      report.Problems.push_back(where() + "count " + std::to_string(record.itemCount) + " of " +
                                Quoted(*record.itemName) + " kept within 1.." +
                                std::to_string(std::max(1, data->StackSize())));
    if (record.propertyNames.Size() != record.propertyValues.Size())
      report.Problems.push_back(where() + std::to_string(record.propertyNames.Size()) + " property names but " +
                                std::to_string(record.propertyValues.Size()) + " values");
    // Names and values pair up by position, and the surplus is ignored: 3 names with 2 values
    // restore the first two properties.
    const size_t properties = std::min(record.propertyNames.Size(), record.propertyValues.Size());
    for (size_t p = 0; p < properties; ++p)
      ItemDatabase::RestorePropertyValue(item.get(), record.propertyNames.At(p), record.propertyValues.At(p));

    const auto& holders = container->ItemHolders();
    // In a container of 10 slots, ids 0 to 9 pass. A valid slot that is already taken is not
    // reported as a problem; its item just goes on to TryAddItem.
    const bool slotInRange = record.slotId >= 0 && static_cast<size_t>(record.slotId) < holders.size();
    if (slotInRange && !holders[static_cast<size_t>(record.slotId)]->HasItem()) {
      holders[static_cast<size_t>(record.slotId)]->SetItem(item);
      ++report.Restored;
      continue;
    }
    if (!slotInRange)
      report.Problems.push_back(where() + "slot " + std::to_string(record.slotId) + " is not a slot of " +
                                Quoted(*record.parentContainer));
    int32_t added = 0;
    container->TryAddItem(*item, added);
    // The units that went in decide, not the return value. If 15 of 20 fit, the record counts as
    // restored and the problem list says that 5 found no room.
    if (added <= 0) {
      skip("no room in " + Quoted(*record.parentContainer) + " for " + Quoted(*record.itemName));
      continue;
    }
    if (added < item->CurrentInStack())
      report.Problems.push_back(where() + std::to_string(item->CurrentInStack() - added) + " of " +
                                Quoted(*record.itemName) + " found no room");
    ++report.Restored;
  }
  Report(key, report);
  return report;
}

}  // namespace drovanel
