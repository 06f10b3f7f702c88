#include "screens/CraftingDialog.h"

#include <utility>

#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIWindow.h"

namespace drovanel {

DROVANEL_COMPONENT(CraftingDialog);
void CraftingDialog::Register(ComponentRegistry& registry) {
  registry.Register<CraftingDialog>("CraftingDialog")
      .Field("_window", &CraftingDialog::_window)
      .Field("_title", &CraftingDialog::_title)
      .Field("_description", &CraftingDialog::_description)
      .Field("_icon", &CraftingDialog::_icon)
      .Field("_confirmButton", &CraftingDialog::_confirmButton)
      .Field("_confirmLabel", &CraftingDialog::_confirmLabel)
      .Field("_cancelButton", &CraftingDialog::_cancelButton);
}

void CraftingDialog::Start() {
  if (Button* confirm = _confirmButton.Get()) _confirmListener = confirm->OnClick().AddListener([this] { Confirm(); });
  if (Button* cancel = _cancelButton.Get()) _cancelListener = cancel->OnClick().AddListener([this] { Cancel(); });
}

void CraftingDialog::OnDestroy() {
  if (Button* confirm = _confirmButton.Get()) confirm->OnClick().RemoveListener(_confirmListener);
  if (Button* cancel = _cancelButton.Get()) cancel->OnClick().RemoveListener(_cancelListener);
}

void CraftingDialog::Show(Request request) {
  _request = std::move(request);
  _open = true;
  if (Label* title = _title.Get()) title->SetText(_request.Title);
  if (Label* description = _description.Get()) description->SetText(_request.Description);
  if (Label* label = _confirmLabel.Get()) label->SetText(_request.ConfirmText);
  if (Image* icon = _icon.Get()) {
    icon->Object().SetActive(!_request.Icon.empty());
    icon->SetSprite(_request.Icon);
  }
  if (Button* cancel = _cancelButton.Get()) cancel->Object().SetActive(_request.WithCancel);
  if (UIWindow* window = _window.Get()) window->Open();
}

void CraftingDialog::Close() {
  _open = false;
  if (UIWindow* window = _window.Get()) window->Close();
}

void CraftingDialog::Confirm() {
  std::function<void()> action = std::move(_request.OnConfirm);
  Close();
  if (action) action();
}

}  // namespace drovanel
