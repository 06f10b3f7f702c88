/*
 * Converts the configuration and item records to and from JSON by walking each record's own member
 * list with a visitor. Reader looks up each key and picks the reading routine by the member's
 * type, Writer does the same for output, and nested records recurse through Fill and ToJson. The
 * key path is passed down on reading so that an error can name the exact spot. A third visitor,
 * TextWriter, appends an ItemDto straight to a string without building a JSON tree.
 */
#include "config/RecordJson.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace drovanel::config_json {
namespace {

using json::Read;

// An empty path stands for the top level, which has no key to name in the message.
void RequireObject(const Json& value, std::string_view path) {
  if (value.is_object()) return;
  throw json::JsonError(std::string(path.empty() ? "(document)" : path) + ": expected object, got " +
                        std::string(json::KindName(value)));
}

// A nested record present in the text is built anew, then filled.
template <class R>
bool ReadRecord(const Json& object, std::string_view key, R& out, std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
  // Starting from an empty record means that members missing from a nested object fall back to
  // their defaults, not to their former values. A playerConfig holding only maxHealth therefore
  // resets staminaDepletionSpeed to 0, while a document without playerConfig leaves that whole
  // section alone.
  R fresh{};
  Fill(fresh, *value, json::Join(path, key));
  out = std::move(fresh);
  return true;
}

// An optional nested record also reads JSON null, as "no record".
template <class R>
bool ReadRecord(const Json& object, std::string_view key, std::optional<R>& out,
                std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
  // Null has to be caught before Fill, which accepts only objects and would throw. A missing key
  // leaves the member as it was, while an explicit null clears it.
  if (value->is_null()) {
    out.reset();
    return true;
  }
  R fresh{};
  Fill(fresh, *value, json::Join(path, key));
  out = std::move(fresh);
  return true;
}

// A list in the text replaces the whole list.
template <class R>
bool ReadList(const Json& object, std::string_view key, std::vector<R>& out, std::string_view path) {
  const Json* value = json::Find(object, key);
  if (!value) return false;
  const std::string at = json::Join(path, key);
  if (!value->is_array()) {
    throw json::JsonError(at + ": expected array, got " + std::string(json::KindName(*value)));
  }
  // The entries gather in a local list, so a bad one throws before `out` is touched. Each index is
  // joined to the path, which lets the error point at the failing entry.
  std::vector<R> items;
  items.reserve(value->size());
  for (size_t i = 0; i < value->size(); ++i) {
    R fresh{};
    Fill(fresh, (*value)[i], json::Join(at, i));
    items.push_back(std::move(fresh));
  }
  out = std::move(items);
  return true;
}

OrderedJson Num(float value) { return FloatForJson(value); }

OrderedJson Floats(const std::vector<float>& values) {
  // A default-constructed JSON value is null, so array() is needed for an empty list to come out
  // as [] and not as null, which is no array when read back.
  OrderedJson out = OrderedJson::array();
  for (float v : values) out.push_back(FloatForJson(v));
  return out;
}

template <class R>
OrderedJson List(const std::vector<R>& items) {
  OrderedJson out = OrderedJson::array();
  for (const R& item : items) out.push_back(ToJson(item));
  return out;
}

// An absent record is written as null, the form ReadRecord turns back into an empty optional.
template <class R>
OrderedJson Optional(const std::optional<R>& record) {
  return record ? ToJson(*record) : OrderedJson(nullptr);
}

// Each record lists its members in document order beside its declaration, for reading and
// writing alike: R::Members(record, visit) calls visit(key, member) for every member (and
// visit.Alias(key, member) for keys only written).

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Reads each member present in the object.
struct Reader {
  // Holds references and a view only, so a Reader must not outlive the JSON value and the path it
  // was made from.
  const Json& v;
  std::string_view path;
  template <class T>
  void operator()(std::string_view key, T& member) const;
  template <class T>
  void Alias(std::string_view, T&) const {}  // read through the letter-case fallback of the key
};

// Writes each member, floats in their shortest form.
struct Writer {
  OrderedJson& j;
  template <class T>
  void operator()(std::string_view key, const T& member) const;
  template <class T>
  void Alias(std::string_view key, const T& member) const {
    (*this)(key, member);
  }
};

// A type counts as a record when it has a static Members that accepts a visitor. New record types
// are recognised by this alone, with no list to extend here.
template <class T>
concept Record = requires(T& record, const Reader& reader) { T::Members(record, reader); };
template <class T>
constexpr bool IS_RECORD_LIST = false;
// True only for lists of records; lists of numbers or strings take the plain value route in both
// visitors.
template <class T>
constexpr bool IS_RECORD_LIST<std::vector<T>> = Record<T>;

template <class T>
void Reader::operator()(std::string_view key, T& member) const {
  // The branches are settled at compile time for each member type. Optionals and records share one
  // call because overload resolution prefers the ReadRecord taking std::optional when the member
  // is one.
  if constexpr (IS_RECORD_LIST<T>)
    ReadList(v, key, member, path);
  else if constexpr (IsOptional<T>::value || Record<T>)
    ReadRecord(v, key, member, path);
  else
    Read(v, key, member, path);
}

template <class T>
void Writer::operator()(std::string_view key, const T& member) const {
  // Floats and float lists need their own branches: the last one would widen a float directly to
  // double, and 0.1f would then be saved as 0.10000000149011612.
  const std::string k(key);
  if constexpr (std::is_same_v<T, float>)
    j[k] = Num(member);
  else if constexpr (std::is_same_v<T, std::vector<float>>)
    j[k] = Floats(member);
  else if constexpr (IS_RECORD_LIST<T>)
    j[k] = List(member);
  else if constexpr (IsOptional<T>::value)
    j[k] = Optional(member);
  else if constexpr (Record<T>)
    j[k] = ToJson(member);
  else
    j[k] = member;
}

// Writes each member as JSON text in document order, as the document's dump would.
struct TextWriter {
  // Unlike Writer this visitor carries state: `first` decides between the opening brace and a
  // comma, so one instance writes one object, and Close must follow the last member.
  std::string& out;
  bool first = true;

  template <class T>
  void operator()(std::string_view key, const T& member) {
    out += first ? '{' : ',';
    first = false;
    json::AppendString(out, key);
    out += ':';
    Value(member);
  }
  template <class T>
  void Alias(std::string_view key, const T& member) {
    (*this)(key, member);
  }
  // With no member visited the opening brace was never written, so both braces are added here.
  void Close() { out += first ? "{}" : "}"; }

 private:
  // These overloads cover the member types of ItemDto. A member of another kind needs an overload
  // of its own, because a bool, for instance, would convert to the integer one and be written as 1
  // or 0.
  void Value(int32_t value) { json::AppendNumber(out, static_cast<int64_t>(value)); }
  void Value(float value) { json::AppendNumber(out, FloatForJson(value)); }
  void Value(const std::string& value) { json::AppendString(out, value); }
  template <class T>
  void Value(const std::vector<T>& values) {
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) out += ',';
      // Picks the overload for the element type, so floats in a list get the same short form as
      // single ones.
      Value(values[i]);
    }
    out += ']';
  }
};

// Either spelling of the mastery and speed keys fills the member: the reader falls back to a
// match without regard to letter case.
template <class R>
void FillFields(R& record, const Json& value, std::string_view path) {
  // Checked before any lookup, so a number or a list in place of a record fails with its path and
  // kind.
  RequireObject(value, path);
  const Reader reader{value, path};
  R::Members(record, reader);
}

template <class R>
OrderedJson FieldsToJson(const R& record) {
  // Begins as an object and not as null, so even a record without members is written as {}.
  OrderedJson j = OrderedJson::object();
  const Writer writer{j};
  R::Members(record, writer);
  return j;
}

}  // namespace

// Prints the float in its shortest decimal form and reads that text back as a double. For 0.1f the
// text is "0.1", the double is 0.1, and narrowing it gives 0.1f again, so 0.1 is saved.
double FloatForJson(float value) {
  // Infinity and NaN have no decimal digits to shorten, so they pass through unchanged.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Preset to the exact value because from_chars leaves its target alone when it cannot parse. The
  // end of the text is printed.ptr, as to_chars adds no terminating zero.
  double wide = static_cast<double>(value);
  std::from_chars(buffer, printed.ptr, wide);
  // The short form must read back as the same float; otherwise keep the exact value.
  return static_cast<float>(wide) == value ? wide : static_cast<double>(value);
}

// Adds to the end of `out` without clearing it, so a caller can build a larger text around several
// items.
void AppendJson(std::string& out, const ItemDto& record) {
  TextWriter writer{out};
  ItemDto::Members(record, writer);
  writer.Close();
}

// Every record reads and writes through its member list.
#define DROVANEL_RECORD_JSON(Type)                                      \
  void Fill(Type& record, const Json& value, std::string_view path) { \
    FillFields(record, value, path);                                  \
  }                                                                   \
  OrderedJson ToJson(const Type& record) { return FieldsToJson(record); }
// Each line defines the Fill and ToJson pair for one type. A record nested in another needs its
// pair too, since ReadRecord, ReadList, List and Optional call them for their element type.
DROVANEL_RECORD_JSON(SimpleItemDto)
DROVANEL_RECORD_JSON(SimpleItemChanceDto)
DROVANEL_RECORD_JSON(ItemDto)
DROVANEL_RECORD_JSON(FloatPropertyItemDto)
DROVANEL_RECORD_JSON(IAPRewardDto)
DROVANEL_RECORD_JSON(StoreItemDto)
DROVANEL_RECORD_JSON(StoreDto)
DROVANEL_RECORD_JSON(OutGameConfigDto)
DROVANEL_RECORD_JSON(InGameConfigDto)
DROVANEL_RECORD_JSON(RegenerationDto)
DROVANEL_RECORD_JSON(DepletionDto)
DROVANEL_RECORD_JSON(PlayerConfigDto)
DROVANEL_RECORD_JSON(MeleeSetupDto)
DROVANEL_RECORD_JSON(MeleeConfigDto)
DROVANEL_RECORD_JSON(SpearSetupDto)
DROVANEL_RECORD_JSON(SpearConfigDto)
DROVANEL_RECORD_JSON(HitscanSetupDto)
DROVANEL_RECORD_JSON(HitscanConfigDto)
DROVANEL_RECORD_JSON(AnimalDto)
DROVANEL_RECORD_JSON(AnimalsConfigDto)
DROVANEL_RECORD_JSON(MineableDto)
DROVANEL_RECORD_JSON(MineableConfigDto)
DROVANEL_RECORD_JSON(StartConfigDto)
DROVANEL_RECORD_JSON(PackDto)
DROVANEL_RECORD_JSON(PackConfigDto)
DROVANEL_RECORD_JSON(TagDto)
DROVANEL_RECORD_JSON(AdIdentifierDto)
DROVANEL_RECORD_JSON(AdProviderDto)
DROVANEL_RECORD_JSON(AdProvidersManagerDto)
DROVANEL_RECORD_JSON(LocalAdsDto)
DROVANEL_RECORD_JSON(AdConfigDto)
DROVANEL_RECORD_JSON(AnalyticsProviderDto)
DROVANEL_RECORD_JSON(AnalyticsManagerDto)
DROVANEL_RECORD_JSON(LocalAnalyticsDto)
DROVANEL_RECORD_JSON(AnalyticsConfigDto)
DROVANEL_RECORD_JSON(GameStateDto)
DROVANEL_RECORD_JSON(Vector3Dto)
DROVANEL_RECORD_JSON(StationPieceDto)
DROVANEL_RECORD_JSON(SmeltingStationDto)
DROVANEL_RECORD_JSON(OneItemDto)
DROVANEL_RECORD_JSON(AnvilDto)
#undef DROVANEL_RECORD_JSON

}  // namespace drovanel::config_json
