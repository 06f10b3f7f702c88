#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace drovanel {

// The names scene data gives the values of an enumeration. Every enumeration that a component
// field holds lists its values once, beside the enum; each value is named after its enumerator:
//
//   enum class FootType { Left = 0, Right = 1 };
//   DROVANEL_ENUM_NAMES(FootType, Left, Right)
//
//   class Canvas : public Component {
//     enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
//     friend DROVANEL_ENUM_NAMES(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
//
// (an enum inside a class takes `friend` in front). Scene data then writes "ScaleWithScreenSize";
// the number of a listed value (1) still reads, so older data loads. A value left out of the
// list can be written neither way.
template <class E>
struct EnumName {
  E value{};
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames(E{}); };

// The value called `name`; empty when no value has that name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumName<E>& entry : EnumNames(E{}))
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The listed value whose number is `number`; empty when none has it.
template <NamedEnum E>
constexpr std::optional<E> EnumFromNumber(long long number) {
  for (const EnumName<E>& entry : EnumNames(E{}))
    if (static_cast<long long>(entry.value) == number) return entry.value;
  return std::nullopt;
}

// The name of `value`; empty when the list has none for it.
template <NamedEnum E>
constexpr std::string_view EnumToName(E value) {
  for (const EnumName<E>& entry : EnumNames(E{}))
    if (entry.value == value) return entry.name;
  return {};
}

namespace detail {
// Pairs the values with the names of the enumerators as written, "A, B, C".
template <class E, std::size_t N>
constexpr std::array<EnumName<E>, N> PairEnumNames(std::string_view written, const E (&values)[N]) {
  std::array<EnumName<E>, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = written.find(',');
    std::string_view name = written.substr(0, comma);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
    out[i] = {values[i], name};
    written = comma == std::string_view::npos ? std::string_view() : written.substr(comma + 1);
  }
  return out;
}
}  // namespace detail

}  // namespace drovanel

#define DROVANEL_ENUM_NAMES(Enum, ...)                                            \
  constexpr auto EnumNames(Enum) {                                                \
    using enum Enum;                                                              \
    return ::drovanel::detail::PairEnumNames<Enum>(#__VA_ARGS__, {__VA_ARGS__}); \
  }
