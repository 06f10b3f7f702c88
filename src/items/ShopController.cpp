/*
 * Keeps the player's inbox of items and packs in a list, mirrors it as text in LocalStorage and
 * announces changes through OnAddedToInbox and OnTakeFromInbox. The one registered instance runs
 * Init at the end of a frame after Start, filling the inbox from a bundled text on the first run
 * and from storage later. Additions and removals change the list, call Save to store its text, and
 * then request a save or commit at once. Entries are found by ids drawn from a stored counter.
 * Storage also holds a count of new items per shop category.
 */
#include "items/ShopController.h"

#include <limits>

#include "app/AppModel.h"
#include "config/GameStateDto.h"
#include "config/ResourceManager.h"
#include "core/IInventoryScreens.h"
#include "core/SaveRequests.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "items/GameController.h"
#include "items/IPackOpener.h"
#include "items/ItemDatabase.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "services/AnalyticsController.h"
#include "storage/LocalStorage.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(ShopControllerLog, "ShopController");

// The names end up in storage keys through NewItemsKey, so changing one loses the counter stored
// under the old name.
std::string_view CategoryName(ShopCategory category) {
  switch (category) {
    case ShopCategory::Best:
      return "Best";
    case ShopCategory::Building:
      return "Building";
    case ShopCategory::Food:
      return "Food";
    case ShopCategory::Equipment:
      return "Equipment";
    case ShopCategory::Experience:
      return "Experience";
    case ShopCategory::Weapon:
      return "Weapon";
    case ShopCategory::Cloth:
      return "Cloth";
    case ShopCategory::Money:
      return "Money";
    case ShopCategory::Inbox:
      return "Inbox";
  }
  return "";
}

}  // namespace

DROVANEL_COMPONENT(ShopController);
void ShopController::Register(ComponentRegistry& registry) { registry.Register<ShopController>("ShopController"); }

void ShopController::Awake() {
  // Only one instance serves: a later one removes itself before it registers. Start and OnDestroy
  // make a similar check, so a duplicate neither loads the inbox nor withdraws the first one's
  // service.
  if (ShopController* other = FindService<ShopController>(); other && other != this) {
    GetWorld().Destroy(*this);
    return;
  }
  ProvideService<ShopController>(*this);
}

void ShopController::Start() {
  if (FindService<ShopController>() == this) StartRoutine(C_Start());
}

void ShopController::OnDestroy() {
  if (FindService<ShopController>() == this) GetWorld().Services().Withdraw<ShopController>(this);
}

Routine ShopController::C_Start() {
  // Every component's first frame, the inbox page's subscription included, comes first.
  co_await EndOfFrame();
  Init();
}

void ShopController::Init() {
  if (_inited) return;
  _inited = true;
  const auto known = [this](std::string_view name) { return IsKnownItem(name); };
  if (!LocalStorage::GetBool(IS_INBOX_INITED, false)) {
    const std::optional<std::string> text = AppModel::ResourceManager().LoadTextAsset(INITIAL_INBOX);
    InboxReading reading = ReadInboxText(text.value_or(""), 0, known);
    for (const std::string& problem : reading.problems) ShopControllerLog().ErrF("{0}: {1}", INITIAL_INBOX, problem);
    // Load sets the id counter to the number of entries, and the check below only raises it. With
    // 3 entries and a next free id of 7, it goes to 3 and then to 7.
    Load(&reading.items, true);
    // The counter must stay above every id handed out, repeated ones renumbered included.
    if (reading.nextFreeId > LocalStorage::GetInt(INBOX_ITEM_ORDER, 0))
      LocalStorage::SetInt(INBOX_ITEM_ORDER, reading.nextFreeId);
    Save();
    LocalStorage::SetBool(IS_INBOX_INITED, true);
    Saves::RequestSave("inbox filled");
    return;
  }
  const std::string text = LocalStorage::GetString(INBOX_INVENTORY, "");
  InboxReading reading = ReadInboxText(text, LocalStorage::GetInt(INBOX_ITEM_ORDER, 0), known);
  for (const std::string& problem : reading.problems) ShopControllerLog().ErrF("The stored inbox: {0}", problem);
  if (reading.unreadable) {
    // Kept aside, so the next save of the inbox does not overwrite what the player had.
    LocalStorage::SetString(INBOX_UNREADABLE, text);
    ShopControllerLog().ErrF("The stored inbox can't be read; it is kept under \"{0}\" and the inbox starts empty",
                             INBOX_UNREADABLE);
  }
  Load(&reading.items, false);
  if (reading.nextFreeId > LocalStorage::GetInt(INBOX_ITEM_ORDER, 0))
    LocalStorage::SetInt(INBOX_ITEM_ORDER, reading.nextFreeId);
  if (!reading.problems.empty()) {
    // Written back as read, so each problem is reported once.
    Save();
    Saves::RequestSave("inbox repaired");
  }
}

void ShopController::Load(const std::vector<InboxItemDto>* items, bool isDefaultLoad) {
  _inboxItems.clear();
  if (!items) return;
  _inboxItems = *items;
  // Walks the caller's list, not _inboxItems, which a listener could change while the loop runs.
  for (const InboxItemDto& entry : *items) OnAddedToInbox.Send(entry);
  // Only the first fill marks all entries as new; a later start keeps the stored counters.
  if (isDefaultLoad) {
    const auto count = static_cast<int32_t>(items->size());
    LocalStorage::SetInt(INBOX_ITEM_ORDER, count);
    SetNewItemsAmount(ShopCategory::Inbox, count);
  }
}

// Updates the LocalStorage value only; requesting or forcing the save is left to the callers. The
// text is built in full first, so a failure overwrites nothing.
void ShopController::Save() {
  std::string text;
  try {
    text = WriteInboxText(_inboxItems);
  } catch (const std::exception& e) {
    // A name that is not UTF-8 can't be written; what was stored before stays.
    ShopControllerLog().ErrF("The inbox can't be written ({0}); the stored one stays", e.what());
    return;
  }
  LocalStorage::SetString(INBOX_INVENTORY, text);
}

void ShopController::Commit(std::string_view reason) { Saves::SaveNow(reason); }

// The counter holds the next id: at 7 it returns 7 and stores 8. A negative stored value counts as
// 0, and at the largest int32 the counter stays put instead of overflowing.
int32_t ShopController::NextId() {
  const int32_t id = std::max(0, LocalStorage::GetInt(INBOX_ITEM_ORDER, 0));
  if (id == std::numeric_limits<int32_t>::max())
    ShopControllerLog().Err("The inbox ids are used up; the last one is given again");
  LocalStorage::SetInt(INBOX_ITEM_ORDER, id == std::numeric_limits<int32_t>::max() ? id : id + 1);
  return id;
}

bool ShopController::AddToInbox(const std::string& itemName, int32_t count, const std::string& gameSku) {
  // Checked before NextId, so a refused item uses up no id.
  if (itemName.empty() || count <= 0 || count > MAX_INBOX_ITEM_COUNT) {
    ShopControllerLog().ErrF("Nothing added to the inbox: \"{0}\" x {1} is not an entry", itemName, count);
    return false;
  }
  const InboxItemDto entry(NextId(), itemName, count, gameSku);
  _inboxItems.push_back(entry);
  Save();
  IncNewItemsAmount(ShopCategory::Inbox);
  Saves::RequestSave("inbox item added");
  // Sent last, so listeners find the entry already listed, and with the local copy, which stays
  // valid if they change the inbox.
  OnAddedToInbox.Send(entry);
  return true;
}

bool ShopController::AddToInbox(const SimpleItemDto* item) {
  return item && AddToInbox(item->itemName, item->itemCount, "");
}

std::optional<size_t> ShopController::IndexOf(int32_t id) const {
  for (size_t i = 0; i < _inboxItems.size(); ++i)
    if (_inboxItems[i].Id == id) return i;
  return std::nullopt;
}

// The pointer leads into _inboxItems and can go stale when entries are added or removed, so use it
// at once or copy the entry.
const InboxItemDto* ShopController::FindEntry(int32_t id) const {
  const std::optional<size_t> index = IndexOf(id);
  return index ? &_inboxItems[*index] : nullptr;
}

const InboxItemDto* ShopController::GetLastItem() const { return _inboxItems.empty() ? nullptr : &_inboxItems.back(); }

const PackConfigDto& ShopController::Packs() const { return AppModel::GameState().PackConfig(); }

// Pack names pass before the database is asked. While no database can be reached any name is
// accepted, so entries aren't reported as unknown merely because there is nothing to compare with.
bool ShopController::IsKnownItem(std::string_view name) const {
  if (Packs().IsPack(name)) return true;
  // Without the game's controller there is nothing to check against.
  GameController* game = GameController::Instance();
  const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
  return !database || database->FindItemByName(name);
}

bool ShopController::Take(const InboxItemDto& dto) {
  // Only the id of `dto` is used; name and count come from the stored entry, which may have
  // changed since the caller copied it.
  const std::optional<size_t> index = IndexOf(dto.Id);
  if (!index) return false;
  AppModel::AnController().TakeFromInbox();
  InboxItemDto candidate = _inboxItems[*index];
  if (Packs().IsPack(candidate.ItemName)) {
    IPackOpener* window = FindService<IPackOpener>();
    const PackDto* pack = Packs().GetPack(candidate.ItemName);
    if (!window || !pack) {
      ShopControllerLog().ErrF("No pack window to open {0}", candidate.ToString());
      return false;
    }
    // The pack stays in the inbox here; OpenPack, given the same id, takes it off.
    return window->OpenPackWindow(*pack, candidate.Id, candidate.GameSku, candidate.ItemCount);
  }
  IPlayerInventory* inventory = FindService<IPlayerInventory>();
  int32_t added = 0;
  if (inventory) {
    inventory->AddItem(candidate.ItemName, candidate.ItemCount, added);
  } else {
    ShopControllerLog().ErrF("No inventory to take {0} into", candidate.ToString());
  }
  InboxItemDto& entry = _inboxItems[*index];
  // Of 10 units with 4 added, the entry stays with 6 and the result is true. With nothing added it
  // stays whole, listeners are still told, and the result is false. A count of 0 in the message
  // means the entry is gone.
  if (added >= entry.ItemCount) {
    entry.ItemCount = 0;
    candidate = entry;
    _inboxItems.erase(_inboxItems.begin() + static_cast<std::ptrdiff_t>(*index));
  } else {
    entry.ItemCount -= std::max(0, added);
    candidate = entry;
  }
  OnTakeFromInbox.Send(candidate);
  Save();
  // The inventory and the inbox reach the disk in one commit: the item is in exactly one of them.
  if (added > 0) Commit("inbox item taken");
  return added > 0;
}

// Trades one unit of a pack for its rewards, each as a new inbox entry. A pack entry with 3 units
// stays with 2; one with a single unit is erased and reported with count 0.
bool ShopController::OpenPack(int32_t entryId, const std::vector<SimpleItemDto>& rewards) {
  const std::optional<size_t> index = IndexOf(entryId);
  if (!index || !Packs().IsPack(_inboxItems[*index].ItemName)) {
    ShopControllerLog().ErrF("No pack in the inbox with id {0} to open", entryId);
    return false;
  }
  InboxItemDto entry = _inboxItems[*index];
  if (entry.ItemCount > 1) {
    --entry.ItemCount;
    _inboxItems[*index] = entry;
  } else {
    entry.ItemCount = 0;
    _inboxItems.erase(_inboxItems.begin() + static_cast<std::ptrdiff_t>(*index));
  }
  std::vector<InboxItemDto> added;
  for (const SimpleItemDto& reward : rewards) {
    // An invalid reward is skipped, but the pack is used up all the same.
    if (reward.itemName.empty() || reward.itemCount <= 0) {
      ShopControllerLog().ErrF("A pack reward \"{0}\" x {1} is not an item; left out", reward.itemName,
                               reward.itemCount);
      continue;
    }
    added.emplace_back(NextId(), reward.itemName, std::min(reward.itemCount, MAX_INBOX_ITEM_COUNT), "");
    _inboxItems.push_back(added.back());
    IncNewItemsAmount(ShopCategory::Inbox);
  }
  // By now the pack is taken off and the rewards are listed, so both changes go into the same
  // stored text.
  Save();
  Commit("pack opened");
  ShopControllerLog().InfoF("Opened {0}: {1} reward(s)", entry.ItemName, static_cast<int32_t>(added.size()));
  // Messages go out after the commit and from local copies, so listeners can change the inbox
  // without disturbing the loop.
  OnTakeFromInbox.Send(entry);
  for (const InboxItemDto& reward : added) OnAddedToInbox.Send(reward);
  return true;
}

std::string ShopController::NewItemsKey(ShopCategory category) {
  return "ostrik_new_items_" + std::string(CategoryName(category));
}

int32_t ShopController::GetNewItemsAmount(ShopCategory category) {
  return LocalStorage::GetInt(NewItemsKey(category), 0);
}

void ShopController::SetNewItemsAmount(ShopCategory category, int32_t amount) {
  LocalStorage::SetInt(NewItemsKey(category), amount);
}

void ShopController::IncNewItemsAmount(ShopCategory category) {
  // Stops at the largest int32 instead of overflowing.
  const int32_t amount = GetNewItemsAmount(category);
  if (amount < std::numeric_limits<int32_t>::max()) SetNewItemsAmount(category, amount + 1);
}

}  // namespace drovanel
