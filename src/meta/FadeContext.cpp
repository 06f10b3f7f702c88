/*
 * Drives a screen overlay through two bound flags, one for being active and one for being hidden.
 * Fading out sets just the hidden flag; the view's OnAnimOver command then makes the overlay
 * inactive.
 */
#include "meta/FadeContext.h"

#include "platform/ui/binding/ContextScope.h"

namespace drovanel {
namespace {
FadeContext* g_fadeContext = nullptr;
}  // namespace

DROVANEL_VIEW_CONTEXT(FadeContext);

FadeContext::FadeContext(Component& site) : ViewContext(site) {
  Expose("IsEnabled", _isEnabled);
  Expose("IsHidden", _isHidden);
  Command("FadeIn", [this] { FadeIn(); });
  Command("FadeOut", [this] { FadeOut(); });
  Command("OnAnimOver", [this] { OnAnimOver(); });
  g_fadeContext = this;
}

FadeContext::~FadeContext() {
  if (g_fadeContext == this) g_fadeContext = nullptr;
}

FadeContext* FadeContext::I() { return g_fadeContext; }

void FadeContext::FadeIn() {
  _isEnabled.Set(true);
  _isHidden.Set(false);
}

void FadeContext::FadeOut() { _isHidden.Set(true); }

void FadeContext::OnAnimOver() {
  // The end of the fade-in arrives with the hidden flag false and leaves the overlay active.
  if (_isHidden.Get()) _isEnabled.Set(false);
}

}  // namespace drovanel
