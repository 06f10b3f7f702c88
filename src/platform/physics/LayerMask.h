#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

struct FieldValue;
class FieldContext;
template <class T, class Enable>
struct FieldConvert;

// A set of physics layers, one bit per layer (layer n is bit n). The 32 layers are named in
// content ("physics/layers.json"); scene data writes a mask as a number or as a list of names.
struct LayerMask {
  static constexpr int32_t LAYER_COUNT = 32;

  int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t bits) : value(bits) {}  // NOLINT: a mask is used as its bits
  constexpr operator int32_t() const { return value; }

  // The layer with this name, or -1 when no layer has it.
  static int32_t NameToLayer(std::string_view name);
  // The name of `layer`; "" for an unnamed layer or an index outside 0..31.
  static std::string LayerToName(int32_t layer);
  // The mask of the named layers. A name no layer has is left out (and reported once): it never
  // turns into a shift by -1.
  static int32_t GetMask(std::initializer_list<std::string_view> names);
  static int32_t GetMask(const std::vector<std::string>& names);
  // The bit of `layer`; 0 for an index outside 0..31.
  static constexpr int32_t Bit(int32_t layer) {
    return layer >= 0 && layer < LAYER_COUNT ? static_cast<int32_t>(1u << static_cast<uint32_t>(layer)) : 0;
  }
  static constexpr bool Contains(int32_t mask, int32_t layer) { return (mask & Bit(layer)) != 0; }
};

// The layer names and which layers collide with which, as content defines them. Read on first
// use from "physics/layers.json" of the content folder (again when the content folder changes);
// the built-in table (the same as the shipped file) stands in when the file is missing or broken.
struct LayerTable {
  std::array<std::string, LayerMask::LAYER_COUNT> names;
  // collides[a] holds bit b when layers a and b collide.
  std::array<uint32_t, LayerMask::LAYER_COUNT> collides{};

  static LayerTable BuiltIn();
  // Reads the document text; throws std::runtime_error naming the key and what was expected.
  static LayerTable Parse(std::string_view text);
  // The table in force.
  static const LayerTable& Current();
};

// Scene data: a mask is an integer of bits or a list of layer names.
template <>
struct FieldConvert<LayerMask, void> {
  static bool From(const FieldValue& v, const FieldContext& ctx, LayerMask& out);
};

}  // namespace drovanel
