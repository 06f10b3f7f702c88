#pragma once
// How the graphics components' field types are read from scene data (registration code only).
#include <memory>
#include <string>

#include "platform/graphics/Material.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"

namespace drovanel {

// A built-in shape by name ("Box") or by number (0).
template <>
struct FieldConvert<PrimitiveType> {
  static bool From(const FieldValue& v, const FieldContext&, PrimitiveType& out) {
    if (v.kind == FieldValue::Kind::String) return ParsePrimitiveType(v.text, out);
    if (v.kind == FieldValue::Kind::Integer && v.integer >= 0 &&
        v.integer <= static_cast<int64_t>(PrimitiveType::Plane)) {
      out = static_cast<PrimitiveType>(v.integer);
      return true;
    }
    return false;
  }
};

// The name of a shared material, or an object of material keys (Material::FromField).
template <>
struct FieldConvert<std::shared_ptr<Material>> {
  static bool From(const FieldValue& v, const FieldContext&, std::shared_ptr<Material>& out) {
    std::string error;
    std::shared_ptr<Material> m = Material::FromField(v, &error);
    if (!m) {
      Console::Write(Console::Level::Warning, "Material in scene data: " + error);
      return false;
    }
    out = std::move(m);
    return true;
  }
};

// A rectangle as [x, y, width, height].
template <>
struct FieldConvert<Rect> {
  static bool From(const FieldValue& v, const FieldContext&, Rect& out) {
    float r[4];
    if (!detail::ReadFloats<4>(v, r)) return false;
    out = {r[0], r[1], r[2], r[3]};
    return true;
  }
};

}  // namespace drovanel
