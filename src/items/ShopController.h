#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IShopScreen.h"
#include "core/SceneSingleton.h"
#include "core/hub/Message.h"
#include "items/InboxItemDto.h"

namespace drovanel {

class ComponentRegistry;
struct PackConfigDto;
struct SimpleItemDto;

// The inbox of received items: daily rewards, random gifts, purchases and the contents of opened
// packs wait here until the player takes them into the pocket and bag. One per world.
//
// Stored under "inbox_inventory" (the JSON array of the entries, oldest first), "inboxItemOrder"
// (the next id), "is_inbox_inited" (the first fill from the built-in "InitialInbox" happened) and
// "ostrik_new_items_{category}" (the shop's badge counters). Every change writes the list back
// and asks for a commit at once, so what the player received and what the player took reach the
// disk together with the inventory.
//
// A stored text that can't be read is kept aside under "inbox_inventory_unreadable" before the
// inbox starts empty, so a later save never overwrites it; entries that can't be taken (a count
// of 0 or below, no name) are left out, repeated ids renumbered, all reported once at the start.
//
// Opening a pack is one change: the pack entry loses one pack and the won items arrive in the
// same commit, before the window shows them, so a game quit or killed during the show keeps
// the rewards and has used the pack up, never both or neither.
class ShopController : public SceneSingleton<ShopController> {
 public:
  static constexpr std::string_view TYPE_NAME = "ShopController";
  static constexpr const char* IS_INBOX_INITED = "is_inbox_inited";
  static constexpr const char* INBOX_INVENTORY = "inbox_inventory";
  static constexpr const char* INBOX_ITEM_ORDER = "inboxItemOrder";
  static constexpr const char* INBOX_UNREADABLE = "inbox_inventory_unreadable";
  static constexpr const char* INITIAL_INBOX = "InitialInbox";
  static void Register(ComponentRegistry& registry);

  static ShopController* I() { return ExistingInstance(); }

  const std::vector<InboxItemDto>& InboxItems() const { return _inboxItems; }
  // The added entry; the entry that changed (count 0 once it left the inbox).
  Message<InboxItemDto> OnAddedToInbox;
  Message<InboxItemDto> OnTakeFromInbox;

  // Appends a new entry; false (logged, nothing stored) for an empty name or a count outside
  // 1..MAX_INBOX_ITEM_COUNT.
  bool AddToInbox(const std::string& itemName, int32_t count, const std::string& gameSku);
  // Nothing for null; otherwise its name and count with no product code.
  bool AddToInbox(const SimpleItemDto* item);

  // Takes the entry with `dto.Id`: a pack opens the pack window (true when it opened); any other
  // item goes into the pocket, then the bag, as far as there is room, and the rest stays. True
  // when something was placed. False for an id no longer in the inbox, with nothing changed.
  bool Take(const InboxItemDto& dto);

  // One opening of the pack entry `entryId`: one pack less (the entry leaves at 0) and `rewards`
  // added as new entries, in order, in one write and one commit. False, with nothing changed,
  // when the entry is gone or not a pack of the configuration.
  bool OpenPack(int32_t entryId, const std::vector<SimpleItemDto>& rewards);

  // The newest entry; null when the inbox is empty.
  const InboxItemDto* GetLastItem() const;
  const InboxItemDto* FindEntry(int32_t id) const;

  static int32_t GetNewItemsAmount(ShopCategory category);
  static void SetNewItemsAmount(ShopCategory category, int32_t amount);
  static void IncNewItemsAmount(ShopCategory category);
  // "ostrik_new_items_Inbox" for ShopCategory::Inbox.
  static std::string NewItemsKey(ShopCategory category);

  // Writes the list to the store (committed by the next save).
  void Save();
  // Replaces the list with `items` (none for null) and announces each; a default load also sets
  // the id counter and the inbox badge to their number.
  void Load(const std::vector<InboxItemDto>* items, bool isDefaultLoad);

  // The start-up read of the stored inbox (the first frame's end calls it); public for tests.
  void Init();
  bool Inited() const { return _inited; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine C_Start();
  std::optional<size_t> IndexOf(int32_t id) const;
  int32_t NextId();
  bool IsKnownItem(std::string_view name) const;
  const PackConfigDto& Packs() const;
  void Commit(std::string_view reason);

  std::vector<InboxItemDto> _inboxItems;
  bool _inited = false;
};

}  // namespace drovanel
