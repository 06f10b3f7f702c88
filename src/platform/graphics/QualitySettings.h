#pragma once

namespace drovanel {

// How much the renderer draws, as the game's options set it (the same for every world):
// whether the sun casts shadows, and how far from the camera they reach.
class QualitySettings {
 public:
  static bool Shadows();
  static void SetShadows(bool on);
  // Metres; values that are not positive numbers are ignored.
  static float ShadowDistance();
  static void SetShadowDistance(float metres);
};

}  // namespace drovanel
