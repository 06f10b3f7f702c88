#pragma once
#include <cstdint>
#include <vector>

#include "core/IShopScreen.h"
#include "core/hub/ListenerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class Label;
class PlayerDeathHandler;
class PlayerEventHandler;
class UIWindow;

// The game-over screen: opens on the player's death and offers the way back, at the start
// location losing what was carried, or here for "magicRespawnPrice" coins. The price is taken
// before the player comes back; without enough coins the shop is asked to open on its money
// page, the player stays dead and both buttons work again.
//
// The screen's labels hold terms ("GameOverKey"...), shown in words from the first frame on. With
// keyboard and mouse the cursor is free while the screen is open, so its buttons can be
// clicked, and locked again for looking around when it closes.
class GameOverUIController : public Component {
 public:
  static void Register(ComponentRegistry& registry);

  // Bound to the screen's two buttons: true respawns at the start location, false pays and
  // respawns here. Ignored while a choice is being carried out.
  void OnRespawnAction(bool isStartLocation);

  bool IsOpen() const;
  bool IsRespawning() const { return m_IsRespawning; }
  // Every time the shop was asked to open because coins were short (oldest first).
  const std::vector<ShopCategory>& ShopRequests() const { return _shopRequests; }

  void SetWindow(UIWindow* window);
  void SetPriceLabel(Label* price);
  // The two buttons, connected on the first frame.
  void SetButtons(Button* respawnAtStart, Button* respawnHere);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  PlayerDeathHandler* DeathHandler();
  UIWindow* Window();
  void ShowTextsInWords();
  void Open();
  void Close();
  void On_Death();
  void On_Respawn(bool isStartLocation);
  bool TakeRespawnPrice();
  void RequestShop(ShopCategory category);

  Ref<Label> m_Price;
  Ref<UIWindow> m_Window;
  Ref<Button> m_RespawnAtStartButton;
  Ref<Button> m_RespawnHereButton;
  Ref<PlayerDeathHandler> _playerDeathHandler;
  bool m_IsRespawning = false;

  Ref<PlayerEventHandler> m_ConnectedPlayer;
  ListenerId m_DeathListener = 0;
  ListenerId m_RespawnListener = 0;
  int32_t m_StartClick = 0;
  int32_t m_HereClick = 0;
  std::vector<ShopCategory> _shopRequests;
};

}  // namespace drovanel
