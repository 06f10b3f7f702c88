#pragma once
// Reading rules of the animation files (for the loaders' .cpp files only): every key must be
// known and have its type, so a typing mistake in a clip is reported instead of silently ignored.
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

namespace drovanel::animation_json {

// Throws JsonError naming `path` unless `v` is an object whose keys are all in `allowed`.
inline void CheckObject(const json::Json& v, std::string_view path, std::initializer_list<std::string_view> allowed) {
  if (!v.is_object())
    throw json::JsonError(std::string(path.empty() ? "(document)" : path) + ": expected object, got " +
                          std::string(json::KindName(v)));
  for (const auto& [key, value] : v.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == key;
    if (!known) throw json::JsonError(json::Join(path, key) + ": unknown key");
  }
}

// The member `key` (exact spelling) or null.
inline const json::Json* Member(const json::Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

inline const json::Json& Required(const json::Json& object, std::string_view key, std::string_view path) {
  const json::Json* v = Member(object, key);
  if (!v) throw json::JsonError(json::Join(path, key) + ": missing");
  return *v;
}

inline const json::Json& Array(const json::Json& v, std::string_view path) {
  if (!v.is_array())
    throw json::JsonError(std::string(path) + ": expected array, got " + std::string(json::KindName(v)));
  return v;
}

inline std::string String(const json::Json& v, std::string_view path) {
  if (!v.is_string())
    throw json::JsonError(std::string(path) + ": expected string, got " + std::string(json::KindName(v)));
  return v.get<std::string>();
}

// A finite number.
inline float Number(const json::Json& v, std::string_view path) {
  const float f = json::AsFloat(v, path);
  if (!std::isfinite(f)) throw json::JsonError(std::string(path) + ": expected a finite number");
  return f;
}

}  // namespace drovanel::animation_json
