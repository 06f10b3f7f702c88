/*
 * Keeps the shadow settings for the whole process in atomics, so threads can read them while
 * another sets them; a distance that is not finite and above 0 leaves the old one.
 */
#include "platform/graphics/QualitySettings.h"

#include <atomic>
#include <cmath>

namespace drovanel {

namespace {
std::atomic<bool> g_shadows{true};
std::atomic<float> g_shadowDistance{40.f};
}  // namespace

bool QualitySettings::Shadows() { return g_shadows.load(); }
void QualitySettings::SetShadows(bool on) { g_shadows = on; }
float QualitySettings::ShadowDistance() { return g_shadowDistance.load(); }
void QualitySettings::SetShadowDistance(float metres) {
  if (std::isfinite(metres) && metres > 0) g_shadowDistance = metres;
}

}  // namespace drovanel
