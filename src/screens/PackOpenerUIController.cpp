/*
 * Runs the pack window from the offer of a pack to the last revealed slot. OpenPackWindow stores
 * the pack and its count and starts a dealing routine, which fills the slots with drawn items and
 * then sets `_dealt`. OnOpen starts the reveal routine, which settles which of the dealt items are
 * won, commits them through the shop and only then animates the slots. While packs are left it
 * ends by starting the dealing routine again. `_dealt` and `_revealing` keep the two routines from
 * overlapping, and Close stops both and clears the state.
 */
#include "screens/PackOpenerUIController.h"

#include "core/RandomBits.h"
#include "core/Services.h"
#include "core/log/ClassLogger.h"
#include "items/GameController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ShopController.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localization.h"
#include "platform/math/Random.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/PackSlot.h"
#include "screens/RewardItemsController.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(PackOpenerUIControllerLog, "PackOpenerUIController");

// Seconds between the end of a reveal and the next deal. The revealed slots stay as they are for
// that time, and the open button is disabled.
constexpr float NEXT_PACK_DELAY = 2.f;

// This helper and the two below accept a reference that is unset, so a window without one of the
// widgets still works.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

void SetActive(const Ref<Button>& button, bool active) {
  if (Button* b = button.Get()) b->Object().SetActive(active);
}

void SetInteractable(const Ref<Button>& button, bool interactable) {
  if (Button* b = button.Get()) b->SetInteractable(interactable);
}

// `items` must not be empty, as the index is drawn below its size. The result refers into `items`,
// so use or copy it while that list lives.
const SimpleItemDto& Draw(const std::vector<SimpleItemDto>& items) {
  return items[GameRandom().Below(static_cast<uint32_t>(items.size()))];
}

}  // namespace

DROVANEL_COMPONENT(PackOpenerUIController);
void PackOpenerUIController::Register(ComponentRegistry& registry) {
  registry.Register<PackOpenerUIController>("PackOpenerUIController")
      .Field("_window", &PackOpenerUIController::_window)
      .Field("_title", &PackOpenerUIController::_title)
      .Field("_description", &PackOpenerUIController::_description)
      .Field("_counter", &PackOpenerUIController::_counter)
      .Field("_image", &PackOpenerUIController::_image)
      .Field("_openButton", &PackOpenerUIController::_openButton)
      .Field("_buyButton", &PackOpenerUIController::_buyButton)
      .Field("_closeButton", &PackOpenerUIController::_closeButton)
      .Field("_commonParent", &PackOpenerUIController::_commonParent)
      .Field("_rareSlot", &PackOpenerUIController::_rareSlot)
      .Field("_veryRareSlot", &PackOpenerUIController::_veryRareSlot)
      .Field("_extremelyRareSlot", &PackOpenerUIController::_extremelyRareSlot)
      .Field("_rewardController", &PackOpenerUIController::_rewardController);
}

// Clearing the gathered slots and the flag together makes the next CommonSlots call search the new
// parent instead of answering with the old slots.
void PackOpenerUIController::SetSlots(GameObject* commonParent, PackSlot* rare, PackSlot* veryRare,
                                      PackSlot* extremelyRare, RewardItemsController* rewards) {
  _commonParent = commonParent;
  _commonSlots.clear();
  _commonGathered = false;
  _rareSlot = rare;
  _veryRareSlot = veryRare;
  _extremelyRareSlot = extremelyRare;
  _rewardController = rewards;
}

void PackOpenerUIController::Awake() { ProvideService<IPackOpener>(*this); }

void PackOpenerUIController::Start() {
  if (Button* b = _openButton.Get()) _openClick = b->OnClick().AddListener([this] { OnOpen(); });
  if (Button* b = _buyButton.Get()) _buyClick = b->OnClick().AddListener([this] { OnPurchaseMore(); });
  if (Button* b = _closeButton.Get()) _closeClick = b->OnClick().AddListener([this] { Close(); });
}

void PackOpenerUIController::OnDestroy() {
  // The cast gives the address of the IPackOpener part, which with two base classes need not be
  // the address of the component itself.
  GetWorld().Services().Withdraw<IPackOpener>(static_cast<IPackOpener*>(this));
  // The listeners capture `this`, so they have to go before the component does, in case a button
  // outlives it.
  if (Button* b = _openButton.Get()) b->OnClick().RemoveListener(_openClick);
  if (Button* b = _buyButton.Get()) b->OnClick().RemoveListener(_buyClick);
  if (Button* b = _closeButton.Get()) b->OnClick().RemoveListener(_closeClick);
}

// Falls back to the UIWindow on this component's own object when the field is unset, and keeps
// what it finds.
UIWindow* PackOpenerUIController::Window() {
  if (!_window) _window = GetComponent<UIWindow>();
  return _window.Get();
}

// Reads the stored reference without searching, so it answers false until the field is set or
// Window() has found the window.
bool PackOpenerUIController::IsOpen() const {
  const UIWindow* window = _window.Get();
  return window && window->IsOpen();
}

const std::vector<PackSlot*> PackOpenerUIController::CommonSlots() {
  // The search runs once per parent. The separate flag keeps a parent without slots from being
  // searched on every call, and slots added under the parent later are not picked up until
  // SetSlots is called.
  if (!_commonGathered && _commonParent) {
    _commonGathered = true;
    for (PackSlot* slot : _commonParent.Get()->GetComponentsInChildren<PackSlot>(false))
      _commonSlots.emplace_back(slot);
  }
  // The list is rebuilt on every call so that slots which no longer exist drop out. An index is
  // therefore only good for the list it was taken with.
  std::vector<PackSlot*> out;
  for (const Ref<PackSlot>& ref : _commonSlots)
    if (PackSlot* slot = ref.Get()) out.push_back(slot);
  return out;
}

// Common items need no chance but do need a slot to land in. A pack with common items, 0 common
// slots and a rare tier with items but a chance of 0 answers false.
bool PackOpenerUIController::CanYield(const PackDto& pack, size_t commonSlots) {
  if (!pack.commonItems.empty() && commonSlots > 0) return true;
  return (!pack.rareItems.empty() && pack.RareChance() > 0) ||
         (!pack.veryRareItems.empty() && pack.VeryRareChance() > 0) ||
         (!pack.extremelyRareItems.empty() && pack.ExtremelyRareChance() > 0);
}

bool PackOpenerUIController::OpenPackWindow(const PackDto& pack, int32_t entryId, const std::string& gameSku,
                                            int32_t itemCount) {
  // A new pack during a reveal would replace the pack and count that the running routine still
  // works with.
  if (_revealing) return false;
  if (!CanYield(pack, CommonSlots().size())) {
    // Opening it would use the pack up for nothing: it stays in the inbox.
    if (_refused.insert(pack.Name).second)
      PackOpenerUIControllerLog().ErrF("The pack {0} can yield nothing (no items, or chances of 0); it is not opened",
                                       pack.Name);
    return false;
  }
  if (UIWindow* window = Window()) window->Open();
  _packDto = pack;
  _entryId = entryId;
  _itemCount = itemCount;
  _gameSku = gameSku;
  _openedFrame = GetWorld().GetClock().FrameCount();
  SetText(_title, Localize(pack.Name + "TitleKey"));
  SetText(_description, Localize(pack.Name + "DescKey"));
  if (RewardItemsController* rewards = _rewardController.Get()) rewards->Close();
  // A deal may still be waiting, for example in the 2 seconds after a reveal. Left running, it
  // would deal the slots a second time on top of the new one.
  StopRoutine(_dealing);
  _dealing = StartRoutine(C_UpdateSlotsViewRoutine(0));
  UpdateView();
  return true;
}

// Open and buy share one condition, so just one of them is active: a count of 3 shows open, a
// count of 0 shows buy.
void PackOpenerUIController::UpdateView() {
  SetActive(_openButton, _itemCount != 0);
  SetActive(_buyButton, _itemCount == 0);
  SetText(_counter, std::to_string(_itemCount));
}

// Clearing `_dealt` first blocks CanOpen for the whole wait, which also covers the confirm key, as
// that does not go through the button. Nothing suspends between enabling the button and setting
// `_dealt`, so no click can fall in between.
Routine PackOpenerUIController::C_UpdateSlotsViewRoutine(float time) {
  _dealt = false;
  SetInteractable(_openButton, false);
  co_await Wait(time);
  SetInteractable(_openButton, true);
  DealSlots();
  _dealt = true;
}

void PackOpenerUIController::DealSlots() {
  if (!_packDto) return;
  const PackDto& pack = *_packDto;
  if (Image* image = _image.Get()) {
    GameController* game = GameController::Instance();
    const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
    const ItemData* data = database ? database->FindItemByName(pack.Name) : nullptr;
    image->SetSprite(data ? data->Icon() : std::string());
    image->SetEnabled(data && !data->Icon().empty());
  }
  SetText(_counter, std::to_string(_itemCount));
  const std::vector<PackSlot*> slots = CommonSlots();
  if (pack.commonItems.size() < slots.size()) {
    for (size_t i = 0; i < pack.commonItems.size(); ++i) slots[i]->Init(pack.commonItems[i]);
  } else {
    // Reached only with at least as many items as slots, so an empty list comes here only when
    // there are no slots, and Draw never sees it. Each slot draws on its own, so one item can
    // appear in several slots.
    for (PackSlot* slot : slots) slot->Init(Draw(pack.commonItems));
  }
  if (PackSlot* slot = _rareSlot.Get(); slot && !pack.rareItems.empty()) slot->Init(Draw(pack.rareItems));
  if (PackSlot* slot = _veryRareSlot.Get(); slot && !pack.veryRareItems.empty()) slot->Init(Draw(pack.veryRareItems));
  if (PackSlot* slot = _extremelyRareSlot.Get(); slot && !pack.extremelyRareItems.empty())
    slot->Init(Draw(pack.extremelyRareItems));
}

// `_dealt` stays true during a reveal, which is why `_revealing` is checked as well.
bool PackOpenerUIController::CanOpen() const { return _packDto && _itemCount > 0 && _dealt && !_revealing; }

bool PackOpenerUIController::OnOpen() {
  if (!CanOpen()) return false;
  if (RewardItemsController* rewards = _rewardController.Get()) rewards->Close();
  // The commit happens in the routine's first step, before this answers.
  _showing = StartRoutine(C_ShowSlotsInOrder());
  return true;
}

// A draw equal to the chance wins: with a chance of 0.25, a draw of 0.25 wins and 0.26 loses. The
// test for a chance of 0 is needed because a draw of exactly 0 would otherwise win.
std::optional<SimpleItemDto> PackOpenerUIController::GetWithChance(const std::optional<SimpleItemDto>& item,
                                                                   float chance, float draw) {
  if (!item || chance <= 0 || draw > chance) return std::nullopt;
  return item;
}

namespace {
// Empty both when the slot is missing and when nothing was dealt to it yet.
std::optional<SimpleItemDto> ItemOf(const Ref<PackSlot>& slot) {
  const PackSlot* s = slot.Get();
  return s ? s->Item() : std::nullopt;
}
}  // namespace

Routine PackOpenerUIController::C_ShowSlotsInOrder() {
  SetInteractable(_openButton, false);
  const PackDto pack = *_packDto;
  const std::vector<PackSlot*> common = CommonSlots();
  // Every draw first, in a fixed order, so a seed gives the same opening.
  const size_t winner = common.empty() ? 0 : GameRandom().Below(static_cast<uint32_t>(common.size()));
  const std::optional<SimpleItemDto> commonItem = common.empty() ? std::nullopt : common[winner]->Item();
  // The draw is an argument, so it is taken even if the slot is missing or the chance is 0. That
  // keeps the later tiers on the same random numbers.
  const std::optional<SimpleItemDto> rareItem =
      GetWithChance(ItemOf(_rareSlot), pack.RareChance(), GameRandom().Unit());
  const std::optional<SimpleItemDto> veryRareItem =
      GetWithChance(ItemOf(_veryRareSlot), pack.VeryRareChance(), GameRandom().Unit());
  const std::optional<SimpleItemDto> extremelyRareItem =
      GetWithChance(ItemOf(_extremelyRareSlot), pack.ExtremelyRareChance(), GameRandom().Unit());
  // May stay empty when no slot wins; the pack is used up all the same.
  std::vector<SimpleItemDto> rewards;
  for (const auto* item : {&commonItem, &rareItem, &veryRareItem, &extremelyRareItem})
    if (*item) rewards.push_back(**item);

  // The pack is used up and its rewards are in the inbox, on the disk, before anything is shown.
  ShopController* shop = ShopController::I();
  // A missing shop ends the same way as a refused entry. Setting the count to 0 makes UpdateView
  // hide the open button, which was disabled above, and `_revealing` was never set, so another
  // pack can still be offered.
  if (!shop || !shop->OpenPack(_entryId, rewards)) {
    PackOpenerUIControllerLog().ErrF("The pack {0} could not be opened: it is no longer in the inbox", pack.Name);
    _itemCount = 0;
    UpdateView();
    co_return;
  }
  // Counted down only after the commit, so a failed opening does not pass for a used pack.
  --_itemCount;
  _revealing = true;
  // The slots play one after another, each waiting for the one before. With 5 common slots, an
  // item in the winning one and three rarer slots that all lose, the show takes 1 + 4 x 0.5 + 3 x
  // 0.5 = 4.5 seconds.
  for (size_t i = 0; i < common.size(); ++i) co_await TryShowItem(common[i], i == winner ? commonItem : std::nullopt);
  co_await TryShowItem(_rareSlot.Get(), rareItem);
  co_await TryShowItem(_veryRareSlot.Get(), veryRareItem);
  co_await TryShowItem(_extremelyRareSlot.Get(), extremelyRareItem);
  _revealing = false;
  if (_itemCount > 0) {
    StopRoutine(_dealing);
    // The open button stays disabled until this routine has waited and enables it again.
    _dealing = StartRoutine(C_UpdateSlotsViewRoutine(NEXT_PACK_DELAY));
  } else {
    SetInteractable(_openButton, true);
  }
  UpdateView();
}

// A missing slot ends at once and costs no time. `item` is taken by value, so the routine holds
// its own copy across the waits.
Routine PackOpenerUIController::TryShowItem(PackSlot* slot, std::optional<SimpleItemDto> item) {
  if (!slot) co_return;
  if (!item) {
    co_await Wait(slot->AnimateLose());
    co_return;
  }
  const float seconds = slot->AnimateWin();
  // Shown before the wait, so the reward appears along with the winning animation and not after
  // it.
  if (RewardItemsController* rewards = _rewardController.Get()) rewards->Show(&*item);
  co_await Wait(seconds);
}

void PackOpenerUIController::OnPurchaseMore() {
  // Buying comes with the shop's store; until then the button says what it would buy.
  PackOpenerUIControllerLog().InfoF("More of {0} ({1}) can't be bought yet: the store is not there",
                                    _packDto ? _packDto->Name : "", _gameSku);
  if (RewardItemsController* rewards = _rewardController.Get()) rewards->Close();
}

void PackOpenerUIController::Close() {
  // A stopped routine never reaches the line that clears `_revealing`, so the flag is cleared here
  // by hand; otherwise OpenPackWindow would refuse every later pack. Rewards already committed are
  // not touched.
  StopRoutine(_showing);
  StopRoutine(_dealing);
  _revealing = false;
  _dealt = false;
  if (UIWindow* window = Window()) window->Close();
  if (RewardItemsController* rewards = _rewardController.Get()) rewards->Close();
  _packDto.reset();
  _itemCount = 0;
}

void PackOpenerUIController::Update() {
  if (!IsOpen()) return;
  InputSystem& input = InputSystem::Of(GetWorld());
  // The key that opened the window does not open a pack in the same frame.
  if (input.GetButtonDown("Shop Confirm") && GetWorld().GetClock().FrameCount() != _openedFrame) OnOpen();
}

}  // namespace drovanel
