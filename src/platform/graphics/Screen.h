#pragma once
#include <cstdint>

namespace drovanel {

// The screen the game draws on, in pixels. The windowed build sets it from the window every
// frame; headless runs keep the default of 1280 x 720 at 96 dots per inch; tests set it by hand.
class Screen {
 public:
  static int32_t Width();
  static int32_t Height();
  static float Dpi();
  // Sizes below one pixel are raised to one.
  static void SetSize(int32_t width, int32_t height);
  // A value that is not a positive number leaves the dpi as it was.
  static void SetDpi(float dpi);
};

}  // namespace drovanel
