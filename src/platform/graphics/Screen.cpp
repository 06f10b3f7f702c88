/*
 * Keeps the screen's width, height and dpi as three independent process-wide atomics: each can be
 * read from any thread without a lock, but the size is stored one side after the other, not as a
 * pair.
 */
#include "platform/graphics/Screen.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace drovanel {

namespace {
std::atomic<int32_t> g_width{1280};
std::atomic<int32_t> g_height{720};
std::atomic<float> g_dpi{96.f};
}  // namespace

int32_t Screen::Width() { return g_width.load(); }
int32_t Screen::Height() { return g_height.load(); }
float Screen::Dpi() { return g_dpi.load(); }

void Screen::SetSize(int32_t width, int32_t height) {
  g_width = std::max<int32_t>(width, 1);
  g_height = std::max<int32_t>(height, 1);
}

void Screen::SetDpi(float dpi) {
  if (std::isfinite(dpi) && dpi > 0) g_dpi = dpi;
}

}  // namespace drovanel
