#include "screens/CraftingButtonController.h"

#include <string>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/CraftingUIController.h"
#include "storage/RpgData.h"

namespace drovanel {

DROVANEL_COMPONENT(CraftingButtonController);
void CraftingButtonController::Register(ComponentRegistry& registry) {
  registry.Register<CraftingButtonController>("CraftingButtonController")
      .Field("_badge", &CraftingButtonController::_badge)
      .Field("_badgeText", &CraftingButtonController::_badgeText)
      .Field("_button", &CraftingButtonController::_button);
}

void CraftingButtonController::Start() {
  _learnPointsListener = RpgData::LearnPoints().AddChangeListener([this] { Refresh(); });
  if (Button* button = _button.Get())
    _clickListener = button->OnClick().AddListener([] {
      if (CraftingUIController* screen = CraftingUIController::I()) screen->Open();
    });
  StartRoutine(C_FirstRefresh());
}

void CraftingButtonController::OnDestroy() {
  if (_learnPointsListener) RpgData::LearnPoints().RemoveChangeListener(_learnPointsListener);
  if (CraftingUIController* screen = _screen.Get()) screen->VisibilityChanged.RemoveListener(_screenListener);
  if (Button* button = _button.Get()) button->OnClick().RemoveListener(_clickListener);
}

Routine CraftingButtonController::C_FirstRefresh() {
  co_await EndOfFrame();
  if (CraftingUIController* screen = CraftingUIController::I()) {
    _screen = screen;
    _screenListener = screen->VisibilityChanged.AddListener([this] { Refresh(); });
  }
  Refresh();
}

void CraftingButtonController::Refresh() {
  const CraftingUIController* screen = _screen ? _screen.Get() : CraftingUIController::I();
  _badgeCount = screen ? screen->UnlearnedRecipesCount() : 0;
  _badgeShown = _badgeCount > 0;
  if (GameObject* badge = _badge.Get()) badge->SetActive(_badgeShown);
  if (Label* text = _badgeText.Get()) text->SetText(std::to_string(_badgeCount));
}

}  // namespace drovanel
