/*
 * Runs the game-over screen from the player's death to the respawn. Start hooks the buttons and
 * the player's Death and Respawn events; a death opens the window and frees the cursor. A button
 * click goes through OnRespawnAction, which takes the coins when the player respawns on the spot
 * and then hands over to the PlayerDeathHandler. The screen closes on the player's Respawn event,
 * not on the click itself. m_IsRespawning blocks further clicks in between and is cleared by the
 * next Open.
 */
#include "screens/GameOverUIController.h"

#include <string>

#include "app/AppModel.h"
#include "core/log/ClassLogger.h"
#include "hud/HudTexts.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ComponentCatalog.h"
#include "player/PlayerDeathHandler.h"
#include "entities/PlayerEventHandler.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"
#include "storage/RpgData.h"

namespace drovanel {

namespace {
DROVANEL_LOGGER_AS(GameOverUIControllerLog, "GameOverUIController");

// The respawn price in force; a negative price counts as free.
int32_t RespawnPrice() { return std::max(0, AppModel::GameState().InGameConfig().magicRespawnPrice); }
}  // namespace

DROVANEL_COMPONENT(GameOverUIController);
void GameOverUIController::Register(ComponentRegistry& registry) {
  registry.Register<GameOverUIController>("GameOverUIController")
      .Field("m_Price", &GameOverUIController::m_Price)
      .Field("m_Window", &GameOverUIController::m_Window)
      .Field("m_RespawnAtStartButton", &GameOverUIController::m_RespawnAtStartButton)
      .Field("m_RespawnHereButton", &GameOverUIController::m_RespawnHereButton);
}

void GameOverUIController::SetWindow(UIWindow* window) { m_Window = window; }
void GameOverUIController::SetPriceLabel(Label* price) { m_Price = price; }
void GameOverUIController::SetButtons(Button* respawnAtStart, Button* respawnHere) {
  m_RespawnAtStartButton = respawnAtStart;
  m_RespawnHereButton = respawnHere;
}

PlayerDeathHandler* GameOverUIController::DeathHandler() {
  // The handler is looked up once and cached. One on the player's own object is preferred; any
  // other in the world is the fallback. A failed search caches null, so the next call searches
  // again.
  if (PlayerDeathHandler* cached = _playerDeathHandler.Get()) return cached;
  PlayerDeathHandler* found = nullptr;
  if (PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>())
    found = player->GetComponent<PlayerDeathHandler>();
  if (!found) found = GetWorld().FindObjectOfType<PlayerDeathHandler>();
  _playerDeathHandler = found;
  return found;
}

UIWindow* GameOverUIController::Window() {
  // Without an assigned window, one on this same object is used and remembered. IsOpen reads only
  // the stored reference, so it answers false until this has found a window.
  if (!m_Window) m_Window = GetComponent<UIWindow>();
  return m_Window.Get();
}

bool GameOverUIController::IsOpen() const {
  const UIWindow* window = m_Window.Get();
  return window && window->IsOpen();
}

void GameOverUIController::ShowTextsInWords() {
  UIWindow* window = Window();
  if (!window) return;
  // Each label's text is replaced by its translation, so the term is gone afterwards. Start runs
  // this before writing the price, which keeps the number from being looked up as a term.
  for (Label* label : window->Object().GetComponentsInChildren<Label>(true)) label->SetText(HudText(label->Text()));
}

void GameOverUIController::Start() {
  ShowTextsInWords();
  if (Label* price = m_Price.Get()) price->SetText(std::to_string(RespawnPrice()));
  if (Button* button = m_RespawnAtStartButton.Get())
    m_StartClick = button->OnClick().AddListener([this] { OnRespawnAction(true); });
  if (Button* button = m_RespawnHereButton.Get())
    m_HereClick = button->OnClick().AddListener([this] { OnRespawnAction(false); });
  PlayerEventHandler* player = GetWorld().FindObjectOfType<PlayerEventHandler>();
  // The buttons are already connected here, but without a player no death can be heard, so the
  // rest of the setup is skipped.
  if (!player) {
    GameOverUIControllerLog().Err("No player in the scene; the game-over screen never opens");
    return;
  }
  // Remembered so that OnDestroy removes the listeners from the very player they were added to.
  m_ConnectedPlayer = player;
  m_DeathListener = player->Death.AddListener(this, &GameOverUIController::On_Death);
  m_RespawnListener = player->Respawn.AddListener(this, &GameOverUIController::On_Respawn);
  // A balance left negative by an older build would never allow a paid respawn.
  if (RpgData::Coins().Get() < 0) {
    GameOverUIControllerLog().ErrF("Stored {0} = {1} is negative; 0 is used", RpgData::Coins().Key(),
                                   RpgData::Coins().Get());
    RpgData::Coins().Set(0);
  }
}

void GameOverUIController::OnDestroy() {
  if (PlayerEventHandler* player = m_ConnectedPlayer.Get()) {
    player->Death.RemoveListener(m_DeathListener);
    player->Respawn.RemoveListener(m_RespawnListener);
  }
  if (Button* button = m_RespawnAtStartButton.Get()) button->OnClick().RemoveListener(m_StartClick);
  if (Button* button = m_RespawnHereButton.Get()) button->OnClick().RemoveListener(m_HereClick);
}

void GameOverUIController::Open() {
  // The flag stays set after a successful respawn, so each new death has to clear it or both
  // buttons would stay dead.
  m_IsRespawning = false;
  if (UIWindow* window = Window()) window->Open();
  InputSystem& input = InputSystem::Of(GetWorld());
  input.SetCursorLockState(CursorLockMode::None);
  input.SetCursorVisible(true);
}

void GameOverUIController::Update() {
  // Whatever else the death closed (the inventory locks the cursor as it closes), the screen's
  // buttons stay within reach.
  if (!IsOpen()) return;
  InputSystem& input = InputSystem::Of(GetWorld());
  // With the cursor already free there is nothing to do, so the input state is written only when
  // something has locked it again.
  if (input.CursorLockState() == CursorLockMode::None) return;
  input.SetCursorLockState(CursorLockMode::None);
  input.SetCursorVisible(true);
}

void GameOverUIController::Close() {
  if (UIWindow* window = Window()) window->Close();
  InputSystem& input = InputSystem::Of(GetWorld());
  // Only the Standalone input type gets its cursor locked and hidden again; for other types the
  // cursor is left as it is.
  if (input.Type() != InputType::Standalone) return;
  input.SetCursorLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
}

void GameOverUIController::On_Death() { Open(); }

void GameOverUIController::OnRespawnAction(bool isStartLocation) {
  if (m_IsRespawning) return;
  PlayerDeathHandler* handler = DeathHandler();
  if (!handler) {
    GameOverUIControllerLog().Err("No PlayerDeathHandler on the player; nothing to respawn");
    return;
  }
  // Set before paying, so a second click cannot take the price twice. It is cleared only when the
  // payment fails or when the screen opens again.
  m_IsRespawning = true;
  // The start location is free: the short-circuit keeps TakeRespawnPrice from running at all.
  if (!isStartLocation && !TakeRespawnPrice()) {
    // Still dead: the screen stays open and both choices work again once the shop is done.
    RequestShop(ShopCategory::Money);
    m_IsRespawning = false;
    return;
  }
  handler->Respawn(isStartLocation);
}

bool GameOverUIController::TakeRespawnPrice() {
  PersistedValue<int32_t>& coins = RpgData::Coins();
  // A negative balance counts as 0. With a price of 50, a balance of 80 leaves 30 and answers
  // true, while a balance of 30 answers false and stays untouched. A price of 0 always passes.
  const int32_t balance = std::max(0, coins.Get());
  const int32_t price = RespawnPrice();
  if (balance < price) {
    GameOverUIControllerLog().InfoF("A respawn here costs {0} coins; the player has {1}", price, balance);
    return false;
  }
  coins.Set(balance - price);
  return true;
}

void GameOverUIController::RequestShop(ShopCategory category) {
  // Recorded before the shop is looked for, so the request is kept even when no shop opens.
  _shopRequests.push_back(category);
  if (IShopScreen* shop = GetWorld().FindObjectOfType<IShopScreen>(true); shop && shop->OpenShop(category)) return;
  GameOverUIControllerLog().InfoF("The shop should open on page {0}, but there is no shop screen",
                                  static_cast<int32_t>(category));
}

void GameOverUIController::On_Respawn(bool /*isStartLocation*/) {
  // Both ways back are paid for (or free) before the player returns: the screen closes.
  Close();
}

}  // namespace drovanel
