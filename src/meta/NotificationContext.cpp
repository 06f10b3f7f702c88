/*
 * Shows posted notifications one at a time in a bound banner. ShowNotification queues an entry and
 * tries to show it; an entry that finds the banner busy waits in the queue. After a fixed time
 * C_Hide starts the out-animation, and the view's OnHideAnimOver command then brings up the next
 * entry or switches the banner off.
 */
#include "meta/NotificationContext.h"

#include "core/log/ClassLogger.h"
#include "platform/scene/World.h"
#include "platform/ui/binding/ContextScope.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(NotificationContextLog, "NotificationContext");
NotificationContext* g_notificationContext = nullptr;
}  // namespace

DROVANEL_VIEW_CONTEXT(NotificationContext);

NotificationContext::NotificationContext(Component& site) : ViewContext(site) {
  Expose("IsEnabled", _isEnabled);
  Expose("IsVisible", _isVisible);
  Expose("TextKey", _textKey);
  Expose("IconVisible", _iconVisible);
  Expose("Icon", _icon);
  Expose("HasAction", _hasAction);
  Expose("ActionKey", _actionKey);
  Command("ButtonActionCmd", [this] { ButtonActionCmd(); });
  Command("OnHideAnimOver", [this] { OnHideAnimOver(); });
  g_notificationContext = this;
  if (World* world = GetWorld()) world->Services().Provide<INotificationBanner>(this);
}

NotificationContext::~NotificationContext() {
  if (g_notificationContext == this) g_notificationContext = nullptr;
  // Withdraws the service only while it still points here, so a banner provided later stays
  // available.
  if (World* world = GetWorld(); world && world->Services().Find<INotificationBanner>() == this)
    world->Services().Withdraw<INotificationBanner>();
}

NotificationContext* NotificationContext::I() { return g_notificationContext; }

void NotificationContext::ShowNotification(const std::string& textKey, const std::string& icon,
                                           const std::string& actionKey, std::function<void()> action) {
  // Only a warning: the entry is still queued and shown.
  if (textKey.empty()) NotificationContextLog().WarnF("A notification without a text key was posted");
  _notifications.push_back({textKey, Sprite{icon}, actionKey, std::move(action)});
  ShowNext();
}

void NotificationContext::ShowNext() {
  // Both flags are needed: _isVisible covers the time on show, _isHiding the out-animation after
  // it.
  if (_isVisible.Get() || _isHiding || _notifications.empty()) return;
  _isEnabled.Set(true);
  Notification next = std::move(_notifications.front());
  _notifications.pop_front();
  _icon.Set(next.Icon);
  _iconVisible.Set(!next.Icon.Empty());
  _textKey.Set(next.TextKey);
  _isVisible.Set(true);
  _hasAction.Set(static_cast<bool>(next.ButtonAction));
  // Assigned for every banner, so one without an action clears the action of the banner before it.
  _buttonAction = std::move(next.ButtonAction);
  _actionKey.Set(next.ActionKey);
  StartRoutine(C_Hide());
}

Routine NotificationContext::C_Hide() {
  co_await Wait(NOTIF_TIME);
  _isVisible.Set(false);
  _isHiding = true;
}

void NotificationContext::OnHideAnimOver() {
  // Only the end of the out-animation hands over; the in-animation ends too.
  if (!_isHiding) return;
  // Must be cleared before ShowNext, which refuses while it is set.
  _isHiding = false;
  if (_notifications.empty()) {
    _isEnabled.Set(false);
    return;
  }
  ShowNext();
}

void NotificationContext::ButtonActionCmd() {
  if (!_buttonAction) return;
  // Runs a copy, so the callable stays alive even if _buttonAction is replaced during the call.
  const std::function<void()> action = _buttonAction;
  action();
}

}  // namespace drovanel
