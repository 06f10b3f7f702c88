/*
 * Runs an image's alpha through fade in, pause and fade out as one routine on a host component.
 * DoFadeCycle ends the previous cycle before starting the next, and the routine clears the fading
 * flag and the handle when it finishes.
 */
#include "hud/ImageFader.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace drovanel {

namespace {
// Approach covers a share of the remaining distance per step, so it nears its target without
// landing on it; within this margin the loops set the exact value.
constexpr float CLOSE_ENOUGH = 0.01f;

float FrameTime(const Component& host) { return host.GetWorld().GetClock().DeltaTime(); }

// The image's alpha moved a share `t` (0..1) of the way to `target`; answers the new alpha.
float Approach(Image& image, float target, float t) {
  Color c = image.GetColor();
  c.a += (target - c.a) * std::clamp(t, 0.f, 1.f);
  image.SetColor(c);
  return c.a;
}

void SetAlpha(Image& image, float alpha) {
  Color c = image.GetColor();
  c.a = alpha;
  image.SetColor(c);
}
}  // namespace

void ImageFader::Stop() {
  // The handle is stopped on the host that started it. The state is reset by hand below, since a
  // stopped routine does not reach its own last lines.
  if (Component* host = _host.Get(); host && _cycle) host->StopRoutine(_cycle);
  _cycle = {};
  _fading = false;
}

void ImageFader::DoFadeCycle(Component& host, float targetAlpha) {
  if (!m_Image) {
    Log::Err("[ImageFader] - The image to fade is not assigned!");
    return;
  }
  // Must come before the new host is stored, because the old handle belongs to the old host.
  Stop();
  _host = &host;
  // With a minimum of 0.1, a target of -0.3 gives 0.3, 0.02 gives 0.1, and NaN gives 0.1; the next
  // line caps 1.7 at 1.
  const float target = std::isfinite(targetAlpha) ? std::max(std::abs(targetAlpha), m_MinAlpha) : m_MinAlpha;
  _cycle = host.StartRoutine(C_FadeCycle(std::min(target, 1.f)));
}

Routine ImageFader::C_FadeCycle(float targetAlpha) {
  _fading = true;
  // A speed of 0 or less (or one that is not a number) jumps at once instead of never arriving.
  for (;;) {
    // Both references are read again after each wait, as either object may be gone by then.
    Image* image = m_Image.Get();
    Component* host = _host.Get();
    if (!image || !host) break;
    if (!(m_FadeInSpeed > 0) || std::abs(image->GetColor().a - targetAlpha) <= CLOSE_ENOUGH) {
      SetAlpha(*image, targetAlpha);
      break;
    }
    // At speed 6 and a frame of 1/60 s the share is 0.1: towards 0.5 from 0 the alpha goes 0.05,
    // then 0.095.
    Approach(*image, targetAlpha, FrameTime(*host) * m_FadeInSpeed);
    co_await NextFrame();
  }
  if (m_FadeOutPause > 0) co_await Wait(m_FadeOutPause);
  for (;;) {
    Image* image = m_Image.Get();
    Component* host = _host.Get();
    if (!image || !host) break;
    if (!(m_FadeOutSpeed > 0) || image->GetColor().a <= CLOSE_ENOUGH) {
      SetAlpha(*image, 0);
      break;
    }
    Approach(*image, 0, FrameTime(*host) * m_FadeOutSpeed);
    co_await NextFrame();
  }
  _fading = false;
  _cycle = {};
}

}  // namespace drovanel
