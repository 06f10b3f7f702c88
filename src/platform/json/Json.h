#pragma once
// JSON for the game's records, in .cpp files only: nlohmann/json plus the reading rules the
// records share. Keys match exactly first, then without regard to letter case; unknown keys are
// ignored; members present replace, members absent keep their value; 64-bit integers are read
// as integers, never through a double. Type mismatches throw JsonError naming the key path.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses `text`; nullopt (and `error` filled) when it is not JSON.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

// The member of `object` named `key`: exact match first, then case-insensitive (ASCII). Null when
// `object` is not an object or has no such member.
const Json* Find(const Json& object, std::string_view key);

// Strict conversions: throw JsonError("<path>: expected <kind>, got <kind>") on a wrong type.
// Integers must be JSON integers within range (3.0 and true are not integers; out of range says
// "got <value>"); floats accept any number within their range; bools must be booleans.
bool AsBool(const Json& v, std::string_view path);
int32_t AsInt32(const Json& v, std::string_view path);
int64_t AsInt64(const Json& v, std::string_view path);
float AsFloat(const Json& v, std::string_view path);
double AsDouble(const Json& v, std::string_view path);
std::string AsString(const Json& v, std::string_view path);  // JSON null reads as ""

// "Members present replace, members absent keep": reads `key` of `object` into `out` when
// present. Returns whether it was present. A JSON null for a string member sets "". `object`
// itself must be an object (JsonError naming `path` otherwise); `out` is left as it was when
// the member has the wrong type, including a list with one bad element.
bool Read(const Json& object, std::string_view key, bool& out, std::string_view path);
bool Read(const Json& object, std::string_view key, int32_t& out, std::string_view path);
bool Read(const Json& object, std::string_view key, int64_t& out, std::string_view path);
bool Read(const Json& object, std::string_view key, float& out, std::string_view path);
bool Read(const Json& object, std::string_view key, double& out, std::string_view path);
bool Read(const Json& object, std::string_view key, std::string& out, std::string_view path);
bool Read(const Json& object, std::string_view key, std::vector<int32_t>& out, std::string_view path);
bool Read(const Json& object, std::string_view key, std::vector<float>& out, std::string_view path);
bool Read(const Json& object, std::string_view key, std::vector<std::string>& out, std::string_view path);

// "a.b" / "a[3]" style path joining for error messages.
std::string Join(std::string_view path, std::string_view key);
std::string Join(std::string_view path, size_t index);

// Writing JSON text straight into `out`, byte for byte as Json::dump() writes the same values
// (compact, UTF-8 kept as it is, control characters as \u00xx, numbers in their shortest form
// that reads back the same, a number that is not finite as null). A text that is not valid UTF-8
// throws as dump() does.
void AppendString(std::string& out, std::string_view text);
void AppendNumber(std::string& out, int64_t value);
void AppendNumber(std::string& out, double value);

// Name of the JSON type of `v` ("object", "array", "string", "integer", "number", "boolean", "null").
std::string_view KindName(const Json& v);

}  // namespace drovanel::json
