#pragma once
#include "platform/ui/binding/ViewContext.h"

namespace drovanel {

// The full-screen overlay that fades the screen out before a scene change. `FadeIn` shows it
// (its animation makes it opaque), `FadeOut` animates it back to transparent, and the overlay
// stays active until that animation has ended (`OnAnimOver`). The last constructed one is `I()`.
class FadeContext : public ViewContext {
 public:
  explicit FadeContext(Component& site);
  ~FadeContext() override;
  static FadeContext* I();

  void FadeIn();
  void FadeOut();
  void OnAnimOver();

  bool IsEnabled() const { return _isEnabled.Get(); }
  void SetIsEnabled(bool value) { _isEnabled.Set(value); }
  bool IsHidden() const { return _isHidden.Get(); }
  void SetIsHidden(bool value) { _isHidden.Set(value); }

 private:
  Observable<bool> _isEnabled{false};
  Observable<bool> _isHidden{true};
};

}  // namespace drovanel
