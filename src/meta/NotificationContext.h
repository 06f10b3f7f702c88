#pragma once
#include <deque>
#include <functional>
#include <string>

#include "core/INotificationBanner.h"
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

// The banner at the edge of the game screen: one request at a time, each shown for
// NOTIF_TIME seconds, then animated out (the screen calls OnHideAnimOver when the animation is
// over) before the next queued request shows. The last constructed banner is `I()` and the
// running world's INotificationBanner.
class NotificationContext : public ViewContext, public INotificationBanner {
 public:
  static constexpr float NOTIF_TIME = 4.f;

  struct Notification {
    std::string TextKey;
    Sprite Icon;
    std::string ActionKey;
    std::function<void()> ButtonAction;
  };

  explicit NotificationContext(Component& site);
  ~NotificationContext() override;
  static NotificationContext* I();

  void ShowNotification(const std::string& textKey, const std::string& icon, const std::string& actionKey,
                        std::function<void()> action) override;
  // Commands.
  void ButtonActionCmd();
  void OnHideAnimOver();

  bool IsEnabled() const { return _isEnabled.Get(); }
  void SetIsEnabled(bool value) { _isEnabled.Set(value); }
  bool IsVisible() const { return _isVisible.Get(); }
  void SetIsVisible(bool value) { _isVisible.Set(value); }
  const std::string& TextKey() const { return _textKey.Get(); }
  void SetTextKey(std::string value) { _textKey.Set(std::move(value)); }
  bool IconVisible() const { return _iconVisible.Get(); }
  void SetIconVisible(bool value) { _iconVisible.Set(value); }
  const Sprite& Icon() const { return _icon.Get(); }
  void SetIcon(Sprite value) { _icon.Set(std::move(value)); }
  bool HasAction() const { return _hasAction.Get(); }
  void SetHasAction(bool value) { _hasAction.Set(value); }
  const std::string& ActionKey() const { return _actionKey.Get(); }
  void SetActionKey(std::string value) { _actionKey.Set(std::move(value)); }
  size_t Queued() const { return _notifications.size(); }
  bool IsHiding() const { return _isHiding; }

 private:
  void ShowNext();
  Routine C_Hide();

  Observable<bool> _isEnabled{false};
  Observable<bool> _isVisible{false};
  Observable<std::string> _textKey;
  Observable<bool> _iconVisible{false};
  Observable<Sprite> _icon;
  Observable<bool> _hasAction{false};
  Observable<std::string> _actionKey;
  std::function<void()> _buttonAction;
  std::deque<Notification> _notifications;
  bool _isHiding = false;
};

}  // namespace drovanel
