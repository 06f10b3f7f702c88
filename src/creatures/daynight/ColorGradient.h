#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace drovanel {

// A colour that changes over [0, 1] (the day, for the day-night clock): colour keys give red,
// green and blue, alpha keys the opacity, each joined by straight lines in rising time and held
// level before the first key and after the last. Without colour keys the colour is white, without
// alpha keys fully opaque.
class ColorGradient {
 public:
  struct ColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};  // its alpha is not read
  };
  struct AlphaKey {
    float time = 0;
    float alpha = 1;
  };

  ColorGradient() = default;
  // Keys in any order; keys whose time is not a number are dropped.
  ColorGradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

  const std::vector<ColorKey>& ColorKeys() const { return _colors; }
  const std::vector<AlphaKey>& AlphaKeys() const { return _alphas; }

  // The colour at `time` (a time that is not a number reads as 0).
  Color Evaluate(float time) const;

  // The gradient between `from` (t = 0) and `to` (t = 1): a key at every distinct time of both
  // gradients' colour keys, then of their alpha keys, each the straight blend of the two
  // gradients' colours at that time; its alpha key is that blended colour's alpha.
  static ColorGradient Blend(const ColorGradient& from, const ColorGradient& to, float t);

 private:
  std::vector<ColorKey> _colors;
  std::vector<AlphaKey> _alphas;
};

}  // namespace drovanel
