/*
 * Turns the open flag into canvas group settings and object activity, then tells listeners. Open,
 * Close and Awake share Apply, and _applied records that it has run, since _isOpen may be loaded
 * before the window shows it.
 */
#include "platform/ui/UIWindow.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"

namespace drovanel {

void UIWindow::Apply(bool open) {
  // Set before SetActive, so that an Awake run by the activation finds the state applied and does
  // not apply it again.
  _applied = true;
  _isOpen = open;
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
    group->SetAlpha(open ? 1.f : 0.f);
    group->SetInteractable(open);
    group->SetBlocksRaycasts(open);
  }
  if (open)
    Object().SetActive(true);
  else if (_deactivateWhenClosed)
    Object().SetActive(false);
}

void UIWindow::Awake() {
  if (!_applied) Apply(_isOpen);
}

void UIWindow::Open() {
  // A window loaded as open but not yet applied passes this test, so its first Open still
  // notifies.
  if (_isOpen && _applied && Object().ActiveSelf()) return;
  Apply(true);
  _opened.Invoke();
}

void UIWindow::Close() {
  if (!_isOpen) {
    if (!_applied) Apply(false);  // never shown yet: just make sure it is hidden
    return;
  }
  Apply(false);
  _closed.Invoke();
}

void UIWindow::Register(ComponentRegistry& registry) {
  registry.Register<UIWindow>("UIWindow")
      .Field("isOpen", &UIWindow::_isOpen)
      .Field("deactivateWhenClosed", &UIWindow::_deactivateWhenClosed);
}

}  // namespace drovanel
