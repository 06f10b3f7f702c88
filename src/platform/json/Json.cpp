/*
 * Reads nlohmann JSON values under strict type rules and writes JSON text straight into strings. A
 * typed Read goes through ReadWith, which finds the member with Find, extends the path with Join
 * and hands the value to an As converter; lists take the same road through ReadArray, which runs
 * the converter on each element. Converters report a bad value by throwing JsonError with the path
 * gathered so far, whereas Parse turns the library's exceptions into an empty optional. No
 * function keeps state between calls.
 */
#include "platform/json/Json.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace drovanel::json {
namespace {

// An empty path means the root value, so a message about it reads "(document): expected object,
// got array".
std::string_view ShownPath(std::string_view path) { return path.empty() ? "(document)" : path; }

[[noreturn]] void ThrowKind(std::string_view path, std::string_view expected, const Json& v) {
  throw JsonError(fmt::format("{}: expected {}, got {}", ShownPath(path), expected, KindName(v)));
}

// Used when the kind is right but the size is not, so it prints the value itself: "a.b: expected
// 32-bit integer, got 3000000000".
[[noreturn]] void ThrowRange(std::string_view path, std::string_view expected, const Json& v) {
  throw JsonError(fmt::format("{}: expected {}, got {}", ShownPath(path), expected, v.dump()));
}

// Folds only A to Z, whatever the locale; bytes beyond ASCII must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads `key` of `object` (which must be an object) with `convert`, or answers false.
template <typename T, typename Convert>
bool ReadWith(const Json& object, std::string_view key, T& out, std::string_view path,
              Convert convert) {
  // Checked before Find, which answers null for a non-object and would make a wrong parent look
  // like an absent member.
  if (!object.is_object()) ThrowKind(path, "object", object);
  const Json* v = Find(object, key);
  if (!v) return false;
  // The converter finishes before the assignment, so when it throws, `out` keeps its old value.
  out = convert(*v, Join(path, key));
  return true;
}

template <typename T, typename Convert>
bool ReadArray(const Json& object, std::string_view key, std::vector<T>& out, std::string_view path,
               Convert convert) {
  // This lambda is the converter ReadWith runs on the whole list. Elements gather in a local
  // vector, so a bad third element of "a.b" throws for "a.b[2]" and leaves `out` alone. A list
  // that is present replaces the old one, and an empty array clears it.
  return ReadWith(object, key, out, path, [&convert](const Json& v, const std::string& at) {
    if (!v.is_array()) ThrowKind(at, "array", v);
    std::vector<T> items;
    items.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) items.push_back(convert(v[i], Join(at, i)));
    return items;
  });
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// The pointer leads into `object`, so it is good only while that value lives and the member stays
// in place.
const Json* Find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto exact = object.find(std::string(key));
  if (exact != object.end()) return &*exact;
  // Members are visited in sorted key order, so if "Name" and "NAME" both match "name", "NAME"
  // wins because capitals sort first.
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualsIgnoringCase(it.key(), key)) return &*it;
  }
  return nullptr;
}

bool AsBool(const Json& v, std::string_view path) {
  if (!v.is_boolean()) ThrowKind(path, "boolean", v);
  return v.get<bool>();
}

int32_t AsInt32(const Json& v, std::string_view path) {
  // AsInt64 has already refused wrong kinds and anything beyond 64 bits; 2147483648 passes there
  // and is refused by the check below.
  const int64_t wide = AsInt64(v, path);
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    ThrowRange(path, "32-bit integer", v);
  }
  return static_cast<int32_t>(wide);
}

int64_t AsInt64(const Json& v, std::string_view path) {
  if (!v.is_number_integer()) ThrowKind(path, "integer", v);
  // The parser stores non-negative integers as unsigned. Without this check 9223372036854775808
  // would come out of get<int64_t>() as a negative number.
  if (v.is_number_unsigned()) {
    const uint64_t value = v.get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      ThrowRange(path, "64-bit integer", v);
    }
    return static_cast<int64_t>(value);
  }
  return v.get<int64_t>();
}

// Integers are accepted too, but those beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
double AsDouble(const Json& v, std::string_view path) {
  if (!v.is_number()) ThrowKind(path, "number", v);
  if (v.is_number_unsigned()) return static_cast<double>(v.get<uint64_t>());
  if (v.is_number_integer()) return static_cast<double>(v.get<int64_t>());
  return v.get<double>();
}

float AsFloat(const Json& v, std::string_view path) {
  // Infinity and NaN pass the range check because a float can hold them; 1e39 is refused.
  const double value = AsDouble(v, path);
  // Narrowing a finite double beyond the float range is undefined; such a value is a typo.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
    ThrowRange(path, "number in float range", v);
  }
  return static_cast<float>(value);
}

std::string AsString(const Json& v, std::string_view path) {
  if (v.is_null()) return {};
  if (!v.is_string()) ThrowKind(path, "string", v);
  return v.get<std::string>();
}

bool Read(const Json& object, std::string_view key, bool& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsBool);
}
bool Read(const Json& object, std::string_view key, int32_t& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsInt32);
}
bool Read(const Json& object, std::string_view key, int64_t& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsInt64);
}
bool Read(const Json& object, std::string_view key, float& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsFloat);
}
bool Read(const Json& object, std::string_view key, double& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsDouble);
}
bool Read(const Json& object, std::string_view key, std::string& out, std::string_view path) {
  return ReadWith(object, key, out, path, AsString);
}
bool Read(const Json& object, std::string_view key, std::vector<int32_t>& out,
          std::string_view path) {
  return ReadArray(object, key, out, path, AsInt32);
}
bool Read(const Json& object, std::string_view key, std::vector<float>& out,
          std::string_view path) {
  return ReadArray(object, key, out, path, AsFloat);
}
// AsString accepts null, so a null element becomes "" here, while in the number lists it fails the
// whole read.
bool Read(const Json& object, std::string_view key, std::vector<std::string>& out,
          std::string_view path) {
  return ReadArray(object, key, out, path, AsString);
}

std::string Join(std::string_view path, std::string_view key) {
  // No leading dot at the root: "" and "a" give "a", then "a" and "b" give "a.b".
  if (path.empty()) return std::string(key);
  std::string out;
  out.reserve(path.size() + 1 + key.size());
  out.append(path).append(".").append(key);
  return out;
}

std::string Join(std::string_view path, size_t index) { return fmt::format("{}[{}]", path, index); }

void AppendString(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  // Remembers where this string begins, so that the first non-ASCII byte can drop the half-written
  // copy and redo the whole text through the library. What the caller already had in `out` stays,
  // even if dump() then throws.
  const size_t start = out.size();
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // Text beyond ASCII goes through the library, which checks it is valid UTF-8.
      out.resize(start);
      out += Json(std::string(text)).dump();
      return;
    }
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += HEX[byte >> 4];
          out += HEX[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars can't run out of
  // room and its error code needs no check.
  std::array<char, 24> buffer{};
  const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), static_cast<size_t>(printed.ptr - buffer.data()));
}

void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // The library's own shortest form, so that the text equals what dump() writes.
  std::array<char, 64> buffer{};
  // Needs a finite value, hence the early return above. A whole number keeps its fraction: 3.0 is
  // written "3.0" and so reads back as a floating-point number.
  const char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
}

std::string_view KindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object:
      return "object";
    case Json::value_t::array:
      return "array";
    case Json::value_t::string:
      return "string";
    // Signed and unsigned are only storage forms of the library, so messages give both one name.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "number";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::null:
      return "null";
    case Json::value_t::binary:
      return "binary";
    case Json::value_t::discarded:
      return "discarded";
  }
  return "unknown";
}

}  // namespace drovanel::json
