/*
 * Shows a value from 0 to 1 as an image's fill and can run a timed fill that ends with a callback.
 * The fill runs on RoutineLauncher, not on the bar, and holds only a Ref, so it must find the bar
 * again after each frame.
 */
#include "screens/ProgressBar.h"

#include <algorithm>

#include "core/RoutineLauncher.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"

namespace drovanel {

DROVANEL_COMPONENT(ProgressBar);
void ProgressBar::Register(ComponentRegistry& registry) {
  registry.Register<ProgressBar>("ProgressBar")
      .Field("_bg", &ProgressBar::_bg)
      .Field("_progress", &ProgressBar::_progress)
      .Field("_fillTime", &ProgressBar::_fillTime);
}

void ProgressBar::Init(float startValue, float fillTime, std::function<void()> onFilled) {
  _fillTime = fillTime;
  _onFilled = std::move(onFilled);
  SetValue(startValue);
}

void ProgressBar::SetValue(float value) {
  // Keeps the steps of a fill from pushing the value past 1.
  _value = std::clamp(value, 0.f, 1.f);
  if (Image* progress = _progress.Get()) progress->SetFillAmount(_value);
}

void ProgressBar::StartFill() {
  // Ends a fill already under way, so two routines never add to the same value.
  Stop();
  SetValue(0);
  _fillRoutine = RoutineLauncher::Start(C_Fill(Ref<ProgressBar>(this)));
}

void ProgressBar::Stop() {
  if (_fillRoutine) RoutineLauncher::Stop(_fillRoutine);
  _fillRoutine = {};
}

Routine ProgressBar::C_Fill(Ref<ProgressBar> bar) {
  World* world = World::Current();
  if (!world) co_return;
  const float start = world->GetClock().Time();
  float step = -1;
  while (true) {
    co_await NextFrame();
    ProgressBar* self = bar.Get();
    // The bar is gone; the fill ends without its callback.
    if (!self) co_return;
    if (step < 0) step = self->_fillTime * world->GetClock().DeltaTime();
    self->SetValue(self->_value + step);
    if (world->GetClock().Time() - start > 1) {
      // The handle is cleared first, so a callback that calls StartFill keeps its new handle. The
      // callback is copied because it may replace `_onFilled` or destroy the bar while it runs.
      self->_fillRoutine = {};
      if (std::function<void()> onFilled = self->_onFilled) onFilled();
      co_return;
    }
  }
}

}  // namespace drovanel
