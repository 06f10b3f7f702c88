#include "screens/CraftingDetailsUIController.h"

#include "items/CraftingTexts.h"
#include "items/ItemData.h"
#include "platform/localization/Localization.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/ProgressBar.h"
#include "screens/RequiredItemSlot.h"

namespace drovanel {

DROVANEL_COMPONENT(CraftingDetailsUIController);
void CraftingDetailsUIController::Register(ComponentRegistry& registry) {
  registry.Register<CraftingDetailsUIController>("CraftingDetailsUIController")
      .Field("_image", &CraftingDetailsUIController::_image)
      .Field("_name", &CraftingDetailsUIController::_name)
      .Field("_description", &CraftingDetailsUIController::_description)
      .Field("_craftButton", &CraftingDetailsUIController::_craftButton)
      .Field("_craftHighlight", &CraftingDetailsUIController::_craftHighlight)
      .Field("_learnButton", &CraftingDetailsUIController::_learnButton)
      .Field("_priceLabel", &CraftingDetailsUIController::_priceLabel)
      .Field("_notificationLabel", &CraftingDetailsUIController::_notificationLabel)
      .Field("_levelRequiredLabel", &CraftingDetailsUIController::_levelRequiredLabel)
      .Field("_lockedImage", &CraftingDetailsUIController::_lockedImage)
      .Field("_requiredItemSlots", &CraftingDetailsUIController::_requiredItemSlots)
      .Field("_progressBar", &CraftingDetailsUIController::_progressBar);
}

ProgressBar* CraftingDetailsUIController::Progress() const { return _progressBar.Get(); }
Button* CraftingDetailsUIController::CraftButton() const { return _craftButton.Get(); }
Button* CraftingDetailsUIController::LearnButton() const { return _learnButton.Get(); }

void CraftingDetailsUIController::ShowItem(const ItemData& item) {
  if (Image* image = _image.Get()) image->SetSprite(item.Icon());
  if (Label* name = _name.Get()) name->SetText(CraftingItemName(item));
  if (Label* description = _description.Get()) {
    // The description term of the item's name; none while it has no text.
    const std::string key = item.Name() + "DescKey";
    const std::string text = Localize(key);
    description->SetText(text == key ? std::string() : text);
  }
}

void CraftingDetailsUIController::ClearRows() {
  for (const Ref<RequiredItemSlot>& row : _requiredItemSlots)
    if (RequiredItemSlot* slot = row.Get()) slot->Object().SetActive(false);
}

RequiredItemSlot* CraftingDetailsUIController::Row(size_t i) const {
  return i < _requiredItemSlots.size() ? _requiredItemSlots[i].Get() : nullptr;
}

void CraftingDetailsUIController::SetButtons(bool craft, bool learn, bool locked) {
  _craftShown = craft;
  _learnShown = learn;
  _lockedShown = locked;
  if (Button* button = _craftButton.Get()) button->Object().SetActive(craft);
  if (Button* button = _learnButton.Get()) button->Object().SetActive(learn);
  if (GameObject* image = _lockedImage.Get()) image->SetActive(locked);
  if (Label* label = _levelRequiredLabel.Get()) label->Object().SetActive(locked);
}

void CraftingDetailsUIController::ShowLocked(int32_t unlockLevel) {
  _levelText = CraftingText("LevelRequiredNameKey", std::to_string(unlockLevel));
  if (Label* label = _levelRequiredLabel.Get()) label->SetText(_levelText);
  SetButtons(false, false, true);
}

void CraftingDetailsUIController::ShowLearnable(int32_t price) {
  _priceText = std::to_string(price);
  if (Label* label = _priceLabel.Get()) label->SetText(_priceText);
  SetButtons(false, true, false);
}

void CraftingDetailsUIController::ShowLearned() { SetButtons(true, false, false); }

void CraftingDetailsUIController::Notify(const std::string& text) {
  _notification = text;
  if (Label* label = _notificationLabel.Get()) {
    label->SetText(text);
    label->Object().SetActive(true);
  }
  if (_hideNotification) StopRoutine(_hideNotification);
  _hideNotification = StartRoutine(C_HideNotification());
}

Routine CraftingDetailsUIController::C_HideNotification() {
  co_await Wait(NOTIFICATION_SECONDS);
  _hideNotification = {};
  if (Label* label = _notificationLabel.Get()) label->Object().SetActive(false);
}

void CraftingDetailsUIController::SetCraftHighlight(bool on) {
  _craftHighlighted = on;
  if (GameObject* highlight = _craftHighlight.Get()) highlight->SetActive(on);
}

void CraftingDetailsUIController::ShowProgress(bool on) {
  if (ProgressBar* bar = _progressBar.Get()) bar->Object().SetActive(on);
}

}  // namespace drovanel
