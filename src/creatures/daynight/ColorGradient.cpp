/*
 * Evaluates a colour gradient from two separate key lists, one for red, green and blue and one for
 * opacity, and blends two gradients into a new one. The constructor drops unusable keys and sorts
 * the rest, and evaluation relies on that order. Blending samples both gradients through the same
 * evaluation and builds its result through the same constructor.
 */
#include "creatures/daynight/ColorGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ColorMath.h"

namespace drovanel {

namespace {

// Straight lines between keys sorted by time; level outside them.
template <class Key, class Value, class Read>
Value Along(const std::vector<Key>& keys, float time, Value fallback, Read read) {
  if (keys.empty()) return fallback;
  if (std::isnan(time)) time = 0;
  if (time <= keys.front().time) return read(keys.front());
  if (time >= keys.back().time) return read(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    // The first key at or after the time ends the segment. Two inner keys at one time therefore
    // make a jump: the exact time reads the earlier key, any later time starts from the second.
    if (time > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0 ? (time - keys[i - 1].time) / span : 1.f;
    return read(keys[i - 1]) + (read(keys[i]) - read(keys[i - 1])) * f;
  }
  return read(keys.back());
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
  // This must come before the sort, because a time that is not a number compares false with
  // everything and breaks the ordering the sort requires.
  std::erase_if(keys, [](const Key& k) { return std::isnan(k.time); });
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

ColorGradient::ColorGradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : _colors(std::move(colors)), _alphas(std::move(alphas)) {
  SortKeys(_colors);
  SortKeys(_alphas);
}

Color ColorGradient::Evaluate(float time) const {
  const Vector3 rgb =
      Along(_colors, time, Vector3(1), [](const ColorKey& k) { return Vector3(k.color.r, k.color.g, k.color.b); });
  const float alpha = Along(_alphas, time, 1.f, [](const AlphaKey& k) { return k.alpha; });
  return Color{rgb.x, rgb.y, rgb.z, alpha};
}

ColorGradient ColorGradient::Blend(const ColorGradient& from, const ColorGradient& to, float t) {
  std::vector<float> times;
  const auto add = [&times](float time) {
    if (std::find(times.begin(), times.end(), time) == times.end()) times.push_back(time);
  };
  for (const ColorGradient* g : {&from, &to})
    for (const ColorKey& k : g->_colors) add(k.time);
  for (const ColorGradient* g : {&from, &to})
    for (const AlphaKey& k : g->_alphas) add(k.time);
  std::vector<ColorKey> colors;
  std::vector<AlphaKey> alphas;
  // The times are not in order here; the constructor sorts them. Colour keys at 0 and 1 with alpha
  // keys at 0.5 give three times, and each gets both a colour and an alpha key.
  for (float time : times) {
    const Color c = LerpColor(from.Evaluate(time), to.Evaluate(time), t);
    colors.push_back({time, c});
    alphas.push_back({time, c.a});
  }
  return ColorGradient(std::move(colors), std::move(alphas));
}

}  // namespace drovanel
