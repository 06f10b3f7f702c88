#pragma once
#include <cstdint>

#include "core/IShopScreen.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace drovanel {

class Button;
class ComponentRegistry;
class InboxItemUIController;
class Label;
class PackOpenerUIController;
class UIWindow;

// The shop screen: for now its inbox page and the player's coin balance. The "Shop" key opens
// and closes it while the player is alive, and anything that needs the shop (a respawn that the
// player can't pay for) opens it on a page; every page shows the inbox until the store's pages
// exist. Open, the cursor is free; "Shop Confirm" takes the first entry of the inbox (or, with
// the pack window open, opens a pack).
class ShopScreen : public Component, public IShopScreen {
 public:
  static void Register(ComponentRegistry& registry);

  bool OpenShop(ShopCategory category) override;
  void Close();
  bool IsOpen() const;
  ShopCategory Category() const { return _category; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  UIWindow* Window();
  void ShowCoins();
  void TakeFirstEntry();

  Ref<UIWindow> _window;
  Ref<Label> _coins;
  Ref<Label> _newItems;
  Ref<Button> _closeButton;
  Ref<InboxItemUIController> _inboxPage;
  Ref<PackOpenerUIController> _packWindow;
  ShopCategory _category = ShopCategory::Inbox;
  int64_t _changedFrame = -1;
  int32_t _closeClick = 0;
};

}  // namespace drovanel
