/*
 * Displays one inbox entry and lets the player take it. Init stores a copy of the entry, fills in
 * icon and count, and leaves the texts to OnLocalize, which can run again by itself from the
 * stored copy. A click asks the shop to take the entry; when the shop refuses, the row shows its
 * inventory-full mark.
 */
#include "screens/InboxItemView.h"

#include "app/AppModel.h"
#include "config/GameStateDto.h"
#include "core/log/ClassLogger.h"
#include "items/GameController.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/ShopController.h"
#include "platform/animation/Animator.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(InboxItemViewLog, "InboxItemView");
}  // namespace

DROVANEL_COMPONENT(InboxItemView);
void InboxItemView::Register(ComponentRegistry& registry) {
  registry.Register<InboxItemView>("InboxItemView")
      .Field("_icon", &InboxItemView::_icon)
      .Field("_count", &InboxItemView::_count)
      .Field("_description", &InboxItemView::_description)
      .Field("_inventoryFull", &InboxItemView::_inventoryFull)
      .Field("_button", &InboxItemView::_button)
      .Field("_buttonLabel", &InboxItemView::_buttonLabel);
}

void InboxItemView::Start() {
  if (Button* button = _button.Get()) _click = button->OnClick().AddListener([this] { OnTakeAction(); });
  // The animator is looked up on the mark's own object; without a mark or an animator, a refused
  // take simply plays no animation.
  if (GameObject* mark = _inventoryFull.Get()) _animator = mark->GetComponent<Animator>();
}

void InboxItemView::OnDestroy() {
  if (Button* button = _button.Get()) button->OnClick().RemoveListener(_click);
}

void InboxItemView::Init(const InboxItemDto* dto) {
  if (!dto) {
    InboxItemViewLog().Err("ItemData can't be null");
    return;
  }
  // Stored first because OnLocalize reads the copy, not the argument. The click handler needs it
  // later too.
  _currentItem = *dto;
  if (Image* icon = _icon.Get()) {
    GameController* game = GameController::Instance();
    const ItemDatabase* database = game ? game->ItemDatabase() : nullptr;
    // The icon comes from the item database by name. If the game, the database or the item is not
    // found, the image is cleared and disabled instead of showing the previous entry's icon.
    const ItemData* data = database ? database->FindItemByName(dto->ItemName) : nullptr;
    icon->SetSprite(data ? data->Icon() : std::string());
    icon->SetEnabled(data && !data->Icon().empty());
  }
  if (Label* count = _count.Get()) count->SetText(std::to_string(dto->ItemCount));
  OnLocalize();
}

void InboxItemView::OnLocalize() {
  // Before the first Init there is no entry and so no text to build.
  if (!_currentItem) return;
  const std::string& name = _currentItem->ItemName;
  const bool pack = AppModel::GameState().PackConfig().IsPack(name);
  // The term is the item name plus a suffix: an ordinary item "Rope" gives "RopeDescKey", while a
  // pack named "Starter" gives "StarterTitleKey".
  if (Label* description = _description.Get()) description->SetText(Localize(name + (pack ? "TitleKey" : "DescKey")));
  if (Label* caption = _buttonLabel.Get()) caption->SetText(Localize(pack ? "OpenKey" : "TakeKey"));
}

void InboxItemView::OnTakeAction() {
  ShopController* shop = ShopController::I();
  if (!_currentItem || !shop) return;
  if (shop->Take(*_currentItem)) return;
  InboxItemViewLog().Info("OnTakeAction added false");
  // Activated before the trigger is set, so that the animator on this object is active when it
  // receives it.
  if (GameObject* mark = _inventoryFull.Get()) mark->SetActive(true);
  if (Animator* animator = _animator.Get()) animator->SetTrigger("Show");
}

}  // namespace drovanel
