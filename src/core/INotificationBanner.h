#pragma once
#include <functional>
#include <string>

#include "core/Services.h"

namespace drovanel {

// The in-game banner as any subsystem posts to it: a text key, an optional icon (a sprite name,
// empty for none), an optional button with its caption key and action (empty for no button).
// Requests queue up and show one at a time. The meta-game's banner implements it and is the
// running world's service while its screen lives.
class INotificationBanner {
 public:
  virtual ~INotificationBanner() = default;
  virtual void ShowNotification(const std::string& textKey, const std::string& icon, const std::string& actionKey,
                                std::function<void()> action) = 0;
};

// Posts to the running world's banner; false (nothing shown) when there is none.
inline bool PostNotification(const std::string& textKey, const std::string& icon = "",
                             const std::string& actionKey = "", std::function<void()> action = {}) {
  INotificationBanner* banner = FindService<INotificationBanner>();
  if (!banner) return false;
  banner->ShowNotification(textKey, icon, actionKey, std::move(action));
  return true;
}

}  // namespace drovanel
