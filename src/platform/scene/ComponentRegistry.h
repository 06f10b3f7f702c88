#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/FieldValue.h"
#include "platform/scene/Ref.h"

namespace drovanel {

// Resolves the object ids that scene data uses to refer to other objects of the same build.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  virtual GameObject* ResolveObject(const std::string& sceneId) const = 0;
  // True for an id that a template takes from the document placing it, when the template is
  // built on its own: a reference to it is left empty instead of failing.
  virtual bool LeftUnbound(const std::string&) const { return false; }
};

// Conversion of a scene value into a field of type T. Answers false when the value does not fit.
template <class T, class Enable = void>
struct FieldConvert;

template <>
struct FieldConvert<bool> {
  static bool From(const FieldValue& v, const FieldContext&, bool& out) {
    if (v.kind != FieldValue::Kind::Bool) return false;
    out = v.boolean;
    return true;
  }
};
template <class T>
struct FieldConvert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool From(const FieldValue& v, const FieldContext&, T& out) {
    if (v.kind != FieldValue::Kind::Integer) return false;
    if (v.integer < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v.integer > 0 && static_cast<uint64_t>(v.integer) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(v.integer);
    return true;
  }
};
// An enumeration by the name its table gives a value ("ScaleWithScreenSize"), or by the number of
// a declared value (1), as older data writes it.
template <class T>
struct FieldConvert<T, std::enable_if_t<std::is_enum_v<T>>> {
  static_assert(NamedEnum<T>, "a field of an enumeration needs its names: declare EnumNames beside the enum");
  static bool From(const FieldValue& v, const FieldContext&, T& out) {
    std::optional<T> value;
    if (v.kind == FieldValue::Kind::String) value = EnumFromName<T>(v.text);
    if (v.kind == FieldValue::Kind::Integer) value = EnumFromNumber<T>(v.integer);
    if (!value) return false;
    out = *value;
    return true;
  }
};
template <class T>
struct FieldConvert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool From(const FieldValue& v, const FieldContext&, T& out) {
    if (!v.IsNumeric() || !std::isfinite(v.AsNumber())) return false;
    out = static_cast<T>(v.AsNumber());
    return true;
  }
};
template <>
struct FieldConvert<std::string> {
  static bool From(const FieldValue& v, const FieldContext&, std::string& out) {
    if (v.kind != FieldValue::Kind::String) return false;
    out = v.text;
    return true;
  }
};
namespace detail {
// Vectors and colours are arrays of numbers in scene data: [x, y, z].
template <int N>
inline bool ReadFloats(const FieldValue& v, float* out) {
  if (v.kind != FieldValue::Kind::Array || v.items.size() != N) return false;
  for (int i = 0; i < N; ++i) {
    if (!v.items[i].IsNumeric() || !std::isfinite(v.items[i].AsNumber())) return false;
    out[i] = static_cast<float>(v.items[i].AsNumber());
  }
  return true;
}
}  // namespace detail
template <>
struct FieldConvert<Vector2> {
  static bool From(const FieldValue& v, const FieldContext&, Vector2& out) { return detail::ReadFloats<2>(v, &out.x); }
};
template <>
struct FieldConvert<Vector3> {
  static bool From(const FieldValue& v, const FieldContext&, Vector3& out) { return detail::ReadFloats<3>(v, &out.x); }
};
template <>
struct FieldConvert<Color> {
  static bool From(const FieldValue& v, const FieldContext&, Color& out) {
    float c[4];
    if (!detail::ReadFloats<4>(v, c)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
};
// {"ref": "objectId"}: the object, or the component of type T on it.
template <class T>
struct FieldConvert<Ref<T>> {
  static bool From(const FieldValue& v, const FieldContext& ctx, Ref<T>& out) {
    if (v.kind == FieldValue::Kind::Null) {
      out = nullptr;
      return true;
    }
    if (v.kind != FieldValue::Kind::Reference) return false;
    GameObject* go = ctx.ResolveObject(v.text);
    if (!go) {
      if (!ctx.LeftUnbound(v.text)) return false;
      out = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<GameObject>(go);
    } else {
      T* c = go->GetComponent<T>();
      if (!c) return false;
      out = Ref<T>(c);
    }
    return true;
  }
};
template <class T>
struct FieldConvert<std::vector<T>> {
  static bool From(const FieldValue& v, const FieldContext& ctx, std::vector<T>& out) {
    if (v.kind != FieldValue::Kind::Array) return false;
    std::vector<T> items(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i)
      if (!FieldConvert<T>::From(v.items[i], ctx, items[i])) return false;
    out = std::move(items);
    return true;
  }
};

// One component type known to scene data: how to make it and how to set its fields.
struct ComponentType {
  using Setter = std::function<bool(Component&, const FieldValue&, const FieldContext&)>;
  std::string name;
  std::function<std::unique_ptr<Component>()> factory;
  std::map<std::string, Setter> fields;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : _type(type) {}
  template <class M>
  ComponentTypeBuilder& Field(const std::string& name, M T::*member) {
    _type.fields[name] = [member](Component& c, const FieldValue& v, const FieldContext& ctx) {
      return FieldConvert<M>::From(v, ctx, static_cast<T&>(c).*member);
    };
    return *this;
  }
  // A field stored through a setter of the component.
  template <class V>
  ComponentTypeBuilder& Setter(const std::string& name, void (T::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    _type.fields[name] = [setter](Component& c, const FieldValue& v, const FieldContext& ctx) {
      Plain value{};
      if (!FieldConvert<Plain>::From(v, ctx, value)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    return *this;
  }

 private:
  ComponentType& _type;
};

// Type name -> factory and fields, for every component that scenes and templates may hold.
// Components register themselves beside their class (ComponentCatalog.h). A name registered
// twice keeps its first type and is listed in Duplicates(): the game refuses to start then.
class ComponentRegistry {
 public:
  template <class T>
  ComponentTypeBuilder<T> Register(const std::string& name) {
    if (_types.count(name)) {
      _duplicates.push_back(name);
      // The second registration's fields go to a scratch type, so the first stays whole.
      _scratch = ComponentType{};
      return ComponentTypeBuilder<T>(_scratch);
    }
    ComponentType& type = _types[name];
    type.name = name;
    type.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    type.fields.clear();
    return ComponentTypeBuilder<T>(type);
  }
  const ComponentType* Find(const std::string& name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : &it->second;
  }
  // Type names registered more than once, in the order the repeats came.
  const std::vector<std::string>& Duplicates() const { return _duplicates; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : _types) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, ComponentType> _types;
  std::vector<std::string> _duplicates;
  ComponentType _scratch;
};

}  // namespace drovanel
