#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/log/LogLevel.h"
#include "platform/log/Console.h"

namespace drovanel {

struct Color;

// Turns one argument of a formatted log call into what the console formats. Strings, integers,
// floats and bools pass as they are; enumerations as their number; anything else must offer
// ToString().
template <class T>
LogArg ToLogArg(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return value;
  } else if constexpr (std::is_enum_v<U>) {
    return static_cast<int64_t>(value);
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    return static_cast<int64_t>(value);
  } else if constexpr (std::is_integral_v<U>) {
    return static_cast<uint64_t>(value);
  } else if constexpr (std::is_floating_point_v<U>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return std::string(value.ToString());
  } else {
    static_assert(sizeof(U) == 0, "a log argument must be text, a number, a bool or offer ToString()");
  }
}

// A named logger. Messages with arguments are composite format strings: "{0}", "{1}" ...
class ILog {
 public:
  virtual ~ILog() = default;

  virtual void SetColor(const Color& color) = 0;
  virtual void SetLevel(LogLevel level) = 0;

  virtual void Info(std::string_view msg) = 0;
  virtual void Err(std::string_view msg) = 0;

  // Detail for developers (each call to an outside service): written only when the console's
  // minimum level is "debug"; a logger passes it where it passes information.
  template <class... A>
  void DebugF(std::string_view format, const A&... args) {
    const LogArg packed[] = {ToLogArg(args)..., LogArg{}};
    DebugArgs(format, std::span<const LogArg>(packed, sizeof...(A)));
  }
  template <class... A>
  void InfoF(std::string_view format, const A&... args) {
    const LogArg packed[] = {ToLogArg(args)..., LogArg{}};
    InfoArgs(format, std::span<const LogArg>(packed, sizeof...(A)));
  }
  template <class... A>
  void WarnF(std::string_view format, const A&... args) {
    const LogArg packed[] = {ToLogArg(args)..., LogArg{}};
    WarnArgs(format, std::span<const LogArg>(packed, sizeof...(A)));
  }
  template <class... A>
  void ErrF(std::string_view format, const A&... args) {
    const LogArg packed[] = {ToLogArg(args)..., LogArg{}};
    ErrArgs(format, std::span<const LogArg>(packed, sizeof...(A)));
  }

  // The formatted calls with their arguments already packed.
  virtual void DebugArgs(std::string_view format, std::span<const LogArg> args) = 0;
  virtual void InfoArgs(std::string_view format, std::span<const LogArg> args) = 0;
  virtual void WarnArgs(std::string_view format, std::span<const LogArg> args) = 0;
  virtual void ErrArgs(std::string_view format, std::span<const LogArg> args) = 0;
};

}  // namespace drovanel
