#pragma once
// How the day-night clock's curves and gradients are read from scene data (registration code only).
#include "creatures/daynight/ColorGradient.h"
#include "firstperson/FloatCurve.h"
#include "platform/scene/ComponentRegistry.h"

namespace drovanel {

// A curve as a list of [time, value] pairs.
template <>
struct FieldConvert<FloatCurve> {
  static bool From(const FieldValue& v, const FieldContext& ctx, FloatCurve& out) {
    std::vector<Vector2> keys;
    if (!FieldConvert<std::vector<Vector2>>::From(v, ctx, keys)) return false;
    out = FloatCurve(std::move(keys));
    return true;
  }
};

// {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...]}; either may be left out.
template <>
struct FieldConvert<ColorGradient> {
  static bool From(const FieldValue& v, const FieldContext& ctx, ColorGradient& out) {
    if (v.kind != FieldValue::Kind::Object) return false;
    std::vector<ColorGradient::ColorKey> colors;
    std::vector<ColorGradient::AlphaKey> alphas;
    for (size_t i = 0; i < v.memberNames.size(); ++i) {
      const std::string& name = v.memberNames[i];
      if (name == "colors") {
        const FieldValue& list = v.memberValues[i];
        if (list.kind != FieldValue::Kind::Array) return false;
        for (const FieldValue& item : list.items) {
          float k[4];
          if (!detail::ReadFloats<4>(item, k)) return false;
          colors.push_back({k[0], Color{k[1], k[2], k[3], 1}});
        }
      } else if (name == "alphas") {
        std::vector<Vector2> keys;
        if (!FieldConvert<std::vector<Vector2>>::From(v.memberValues[i], ctx, keys)) return false;
        for (const Vector2& k : keys) alphas.push_back({k.x, k.y});
      } else {
        return false;
      }
    }
    out = ColorGradient(std::move(colors), std::move(alphas));
    return true;
  }
};

}  // namespace drovanel
