#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/hub/Message.h"

namespace drovanel::ItemProperty {

// The kind of a named item property; tells which slot of a Value is meaningful.
enum class Type : int32_t {
  None = 0,
  Bool = 1,
  Int = 2,
  IntRange = 3,
  RandomInt = 4,
  Float = 5,
  FloatRange = 6,
  RandomFloat = 7,
  String = 8,
  Sound = 9,
};

// "Float", "IntRange" ...; the enumeration name.
std::string_view TypeName(Type type);
// The kind named exactly `name`; nullopt for anything else.
std::optional<Type> ParseType(std::string_view name);

// A number that wears down from its full value (durability, burn time left).
class Float {
 public:
  Float() = default;
  Float(float current, float defaultValue) : m_Current(current), m_Default(defaultValue) {}

  float Current() const { return m_Current; }
  void SetCurrent(float value) { m_Current = value; }
  float Default() const { return m_Default; }
  // Current / Default; 0 when Default is 0.
  float Ratio() const { return m_Default == 0 ? 0.f : m_Current / m_Default; }
  std::string ToString() const;
  bool operator==(const Float&) const = default;

 private:
  float m_Current = 0;
  float m_Default = 0;
};

// A number kept within [Min, Max].
class FloatRange {
 public:
  FloatRange() = default;
  FloatRange(float current, float min, float max) : m_Min(min), m_Max(max) { SetCurrent(current); }

  float Current() const { return m_Current; }
  // Clamps to [Min, Max].
  void SetCurrent(float value);
  float Min() const { return m_Min; }
  void SetMin(float value) { m_Min = value; }  // leaves Current as it is
  float Max() const { return m_Max; }
  void SetMax(float value) { m_Max = value; }  // leaves Current as it is
  // Current / Max; 0 when Max is 0.
  float Ratio() const { return m_Max == 0 ? 0.f : m_Current / m_Max; }
  // "{Current} / {Max}".
  std::string ToString() const;
  bool operator==(const FloatRange&) const = default;

 private:
  float m_Current = 0;
  float m_Min = 0;
  float m_Max = 0;
};

class Int {
 public:
  Int() = default;
  Int(int32_t current, int32_t defaultValue) : m_Current(current), m_Default(defaultValue) {}

  int32_t Current() const { return m_Current; }
  void SetCurrent(int32_t value) { m_Current = value; }
  int32_t Default() const { return m_Default; }
  // Current / Default in floating point; 0 when Default is 0.
  float Ratio() const { return m_Default == 0 ? 0.f : static_cast<float>(m_Current) / static_cast<float>(m_Default); }
  std::string ToString() const;
  bool operator==(const Int&) const = default;

 private:
  int32_t m_Current = 0;
  int32_t m_Default = 0;
};

// An integer kept within [Min, Max] (a magazine: rounds left of its capacity).
class IntRange {
 public:
  IntRange() = default;
  IntRange(int32_t current, int32_t min, int32_t max) : m_Min(min), m_Max(max) { SetCurrent(current); }

  int32_t Current() const { return m_Current; }
  // Clamps to [Min, Max].
  void SetCurrent(int32_t value);
  int32_t Min() const { return m_Min; }
  void SetMin(int32_t value) { m_Min = value; }
  int32_t Max() const { return m_Max; }
  void SetMax(int32_t value) { m_Max = value; }
  float Ratio() const { return m_Max == 0 ? 0.f : static_cast<float>(m_Current) / static_cast<float>(m_Max); }
  std::string ToString() const;
  bool operator==(const IntRange&) const = default;

 private:
  int32_t m_Current = 0;
  int32_t m_Min = 0;
  int32_t m_Max = 0;
};

// A range to draw a float from, both ends included.
class RandomFloat {
 public:
  RandomFloat() = default;
  RandomFloat(float min, float max) : m_Min(min), m_Max(max) {}

  float Min() const { return m_Min; }
  void SetMin(float value) { m_Min = value; }
  float Max() const { return m_Max; }
  void SetMax(float value) { m_Max = value; }
  // A uniform draw from [Min, Max] using any generator of uniform 32-bit numbers (pcg32).
  template <class Rng>
  float RandomValue(Rng& rng) const {
    return Map(static_cast<uint32_t>(rng()));
  }
  // Where the 32-bit draw `bits` lands in [Min, Max]: 0 gives Min, all ones gives Max.
  float Map(uint32_t bits) const;
  // "{Min} - {Max}".
  std::string ToString() const;
  bool operator==(const RandomFloat&) const = default;

 private:
  float m_Min = 0;
  float m_Max = 0;
};

// A range to draw an integer from: Min included, Max excluded.
class RandomInt {
 public:
  RandomInt() = default;
  RandomInt(int32_t min, int32_t max) : m_Min(min), m_Max(max) {}

  int32_t Min() const { return m_Min; }
  void SetMin(int32_t value) { m_Min = value; }
  int32_t Max() const { return m_Max; }
  void SetMax(int32_t value) { m_Max = value; }
  // A uniform integer from Min (included) to Max (excluded), without modulo bias; Min when the
  // range is empty. `rng` is any generator of uniform 32-bit numbers (pcg32).
  template <class Rng>
  int32_t RandomValue(Rng& rng) const {
    if (m_Max <= m_Min) return m_Min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(m_Max) - m_Min);
    const uint32_t threshold = (0u - span) % span;  // 2^32 mod span: draws below it are biased
    uint32_t bits = static_cast<uint32_t>(rng());
    while (bits < threshold) bits = static_cast<uint32_t>(rng());
    return static_cast<int32_t>(static_cast<int64_t>(m_Min) + bits % span);
  }
  std::string ToString() const;
  bool operator==(const RandomInt&) const = default;

 private:
  int32_t m_Min = 0;
  int32_t m_Max = 0;
};

// A property name and kind offered to authors of the item database.
class Definition {
 public:
  Definition() = default;
  Definition(std::string name, Type type) : m_Name(std::move(name)), m_Type(type) {}
  const std::string& Name() const { return m_Name; }
  ItemProperty::Type Type() const { return m_Type; }

 private:
  std::string m_Name;
  ItemProperty::Type m_Type = ItemProperty::Type::None;
};

// One named property of an item with its live value. Every value has its own change notifier;
// items keep private copies (GetClone) of their definition's values, so wearing one axe never
// touches another. Values are shared by pointer (a station keeps the burn time it works on), and
// they are never copied implicitly.
class Value : public std::enable_shared_from_this<Value> {
 public:
  Value() = default;
  Value(std::string name, ItemProperty::Type type) : m_Name(std::move(name)), m_Type(type) {}
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  // Sent with this value after every SetValue that stored something.
  Message<Value> Changed;

  const std::string& Name() const { return m_Name; }
  ItemProperty::Type Type() const { return m_Type; }
  bool Bool() const { return m_Bool; }
  ItemProperty::Int Int() const { return m_Int; }
  ItemProperty::IntRange IntRange() const { return m_IntRange; }
  ItemProperty::RandomInt RandomInt() const { return m_RandomInt; }
  ItemProperty::Float Float() const { return m_Float; }
  ItemProperty::FloatRange FloatRange() const { return m_FloatRange; }
  ItemProperty::RandomFloat RandomFloat() const { return m_RandomFloat; }
  const std::string& String() const { return m_String; }
  // The sound clip played for the property (a resource path).
  const std::string& Sound() const { return m_Sound; }

  // Stores `value` into the slot of `kind` (whatever this value's own kind) and sends Changed.
  // `kind` None stores nothing and sends nothing; a kind that does not match the record given
  // (Float with an Int record, say) is refused the same way.
  void SetValue(ItemProperty::Type kind, bool value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::Int& value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::IntRange& value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::RandomInt& value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::Float& value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::FloatRange& value);
  void SetValue(ItemProperty::Type kind, const ItemProperty::RandomFloat& value);
  // String, or Sound (a clip's path).
  void SetValue(ItemProperty::Type kind, const std::string& value);
  void SetValue(ItemProperty::Type kind, const char* value) { SetValue(kind, std::string(value)); }

  // A new value with every slot copied and a notifier of its own (no listeners).
  std::shared_ptr<Value> GetClone() const;

  // "True"/"False", the number, "{0} / {1}" for ranges (current, maximum), "{0} - {1}" for random
  // ranges (minimum, maximum), the text; the property's name for None and Sound.
  std::string ToString() const;

 private:
  // Sends Changed; a listener that drops the last owner of this value cannot free it meanwhile.
  void Notify();

  std::string m_Name;
  ItemProperty::Type m_Type = ItemProperty::Type::None;
  bool m_Bool = false;
  ItemProperty::Int m_Int;
  ItemProperty::IntRange m_IntRange;
  ItemProperty::RandomInt m_RandomInt;
  ItemProperty::Float m_Float;
  ItemProperty::FloatRange m_FloatRange;
  ItemProperty::RandomFloat m_RandomFloat;
  std::string m_String;
  std::string m_Sound;
};

// The property values of a definition or an item, in authored order.
using ValueList = std::vector<std::shared_ptr<Value>>;

// The first value of `values` named exactly `name`, or null.
const std::shared_ptr<Value>* FindIn(const ValueList& values, std::string_view name);

}  // namespace drovanel::ItemProperty
