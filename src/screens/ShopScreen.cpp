/*
 * Opens and closes the shop window, keeps its coin and badge labels current and frees or locks the
 * cursor to match. Other code reaches it through the IShopScreen service, provided in Awake and
 * withdrawn in OnDestroy. OpenShop and Close both stamp `_changedFrame`, and Update ignores the
 * shop keys in a stamped frame. While the window is open, Update rewrites the labels and passes
 * the confirm key to the first inbox row.
 */
#include "screens/ShopScreen.h"

#include "core/Services.h"
#include "entities/PlayerEventHandler.h"
#include "items/ShopController.h"
#include "platform/input/InputSystem.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "screens/InboxItemUIController.h"
#include "screens/InboxItemView.h"
#include "screens/PackOpenerUIController.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_COMPONENT(ShopScreen);
void ShopScreen::Register(ComponentRegistry& registry) {
  registry.Register<ShopScreen>("ShopScreen")
      .Field("_window", &ShopScreen::_window)
      .Field("_coins", &ShopScreen::_coins)
      .Field("_newItems", &ShopScreen::_newItems)
      .Field("_closeButton", &ShopScreen::_closeButton)
      .Field("_inboxPage", &ShopScreen::_inboxPage)
      .Field("_packWindow", &ShopScreen::_packWindow);
}

void ShopScreen::Awake() { ProvideService<IShopScreen>(*this); }

void ShopScreen::Start() {
  if (Button* button = _closeButton.Get()) _closeClick = button->OnClick().AddListener([this] { Close(); });
}

void ShopScreen::OnDestroy() {
  GetWorld().Services().Withdraw<IShopScreen>(static_cast<IShopScreen*>(this));
  if (Button* button = _closeButton.Get()) button->OnClick().RemoveListener(_closeClick);
}

UIWindow* ShopScreen::Window() { return _window.Get(); }

bool ShopScreen::IsOpen() const {
  const UIWindow* window = _window.Get();
  return window && window->IsOpen();
}

// Returns false with nothing changed when there is no window. An already open shop is not turned
// away: the category is replaced and the frame stamped again.
bool ShopScreen::OpenShop(ShopCategory category) {
  UIWindow* window = Window();
  if (!window) return false;
  _category = category;
  _changedFrame = GetWorld().GetClock().FrameCount();
  window->Open();
  // The page is seen: its badge is cleared.
  ShopController::SetNewItemsAmount(ShopCategory::Inbox, 0);
  ShowCoins();
  InputSystem& input = InputSystem::Of(GetWorld());
  input.SetCursorLockState(CursorLockMode::None);
  input.SetCursorVisible(true);
  return true;
}

void ShopScreen::Close() {
  // Without this check a stray call would stamp the frame and could lock the cursor while the shop
  // isn't even showing.
  if (!IsOpen()) return;
  _changedFrame = GetWorld().GetClock().FrameCount();
  if (PackOpenerUIController* pack = _packWindow.Get(); pack && pack->IsOpen()) pack->Close();
  if (UIWindow* window = Window()) window->Close();
  InputSystem& input = InputSystem::Of(GetWorld());
  const PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  // A dead player is back on the game-over screen, which needs the cursor.
  if (input.Type() == InputType::Standalone && player && player->Health.Current() > 0) {
    // Other input types, and a world without a player, keep the cursor as OpenShop left it.
    input.SetCursorLockState(CursorLockMode::Locked);
    input.SetCursorVisible(false);
  }
}

void ShopScreen::ShowCoins() {
  if (Label* coins = _coins.Get()) coins->SetText(Localize("CoinsKey") + ": " + std::to_string(RpgData::Coins().Get()));
  if (Label* badge = _newItems.Get()) {
    const int32_t fresh = ShopController::GetNewItemsAmount(ShopCategory::Inbox);
    // An empty text, not "0", stands for no new items.
    badge->SetText(fresh > 0 ? std::to_string(fresh) : std::string());
  }
}

void ShopScreen::TakeFirstEntry() {
  InboxItemUIController* page = _inboxPage.Get();
  if (!page) return;
  const std::vector<InboxItemView*> rows = page->Rows();
  if (!rows.empty()) rows.front()->OnTakeAction();
}

void ShopScreen::Update() {
  InputSystem& input = InputSystem::Of(GetWorld());
  const int64_t frame = GetWorld().GetClock().FrameCount();
  // If something else opens the shop in frame 500, a "Shop" press seen in frame 500 is ignored;
  // one in frame 501 closes it.
  if (input.GetButtonDown("Shop") && frame != _changedFrame) {
    if (IsOpen()) {
      Close();
    } else if (const PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
               !player || player->Health.Current() > 0) {
      // Reached when the world has no player or the player's health is above 0. OpenShop itself
      // doesn't check health, so other callers can still open the shop for a dead player.
      OpenShop(ShopCategory::Inbox);
    }
  }
  if (!IsOpen()) return;
  ShowCoins();
  const PackOpenerUIController* pack = _packWindow.Get();
  // `_changedFrame` equals `frame` if the shop was opened just above, so pressing both keys
  // together opens the shop without taking an entry.
  if (input.GetButtonDown("Shop Confirm") && frame != _changedFrame && !(pack && pack->IsOpen())) TakeFirstEntry();
}

}  // namespace drovanel
