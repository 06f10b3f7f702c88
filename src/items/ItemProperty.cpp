/*
 * Implements the number records, the text shown for them and the named Value that carries one slot
 * per record kind. A SetValue call picks the slot by the `kind` argument, stores the record and
 * ends in Notify; a mismatch returns before either happens. ToString goes by the value's own type
 * instead, and hands over to the record in that slot. Copies for separate items come from
 * GetClone, and FindIn looks values up by name in a list.
 */
#include "items/ItemProperty.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace drovanel::ItemProperty {
namespace {

// Indexed by the numeric value of Type, so the order here must match the enumeration; TypeName and
// ParseType both rely on it.
constexpr std::array<std::string_view, 10> TYPE_NAMES = {"None",  "Bool",       "Int",         "IntRange", "RandomInt",
                                                         "Float", "FloatRange", "RandomFloat", "String",   "Sound"};

// The shortest text that reads back as the same float: 100 -> "100", 0.1 -> "0.1".
std::string Number(float value) {
  if (value == 0) return "0";  // also -0
  char buffer[32];
  // The shortest form of a float is far below 32 characters, sign and exponent included, so the
  // result needs no error check.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::string Number(int32_t value) { return std::to_string(value); }

template <class A, class B>
std::string Pair(const A& a, std::string_view separator, const B& b) {
  std::string out = Number(a);
  out += separator;
  out += Number(b);
  return out;
}

}  // namespace

std::string_view TypeName(Type type) {
  // A negative enumeration value turns into a huge index here, so the single upper bound check
  // covers both ends.
  const auto index = static_cast<size_t>(type);
  return index < TYPE_NAMES.size() ? TYPE_NAMES[index] : std::string_view("None");
}

std::optional<Type> ParseType(std::string_view name) {
  for (size_t i = 0; i < TYPE_NAMES.size(); ++i)
    if (TYPE_NAMES[i] == name) return static_cast<Type>(i);
  return std::nullopt;
}

std::string Float::ToString() const { return Number(m_Current); }

void FloatRange::SetCurrent(float value) {
  // Written out rather than std::clamp, which is undefined when Min > Max.
  if (value < m_Min) value = m_Min;
  // Testing Max last means it wins when the bounds are crossed: with Min 5 and Max 3, a value of 4
  // is first raised to 5 and then lowered to 3.
  if (value > m_Max) value = m_Max;
  m_Current = value;
}
std::string FloatRange::ToString() const { return Pair(m_Current, " / ", m_Max); }

std::string Int::ToString() const { return Number(m_Current); }

void IntRange::SetCurrent(int32_t value) {
  if (value < m_Min) value = m_Min;
  if (value > m_Max) value = m_Max;
  m_Current = value;
}
std::string IntRange::ToString() const { return Pair(m_Current, " / ", m_Max); }

float RandomFloat::Map(uint32_t bits) const {
  const double unit = static_cast<double>(bits) / 4294967295.0;  // [0, 1], both ends reachable
  // Worked in double, which holds all 32 bits of the draw exactly and keeps Max - Min from
  // overflowing for very wide ranges. From 10 to 20, a draw of 2147483648 gives about 15.
  const double value = static_cast<double>(m_Min) + (static_cast<double>(m_Max) - m_Min) * unit;
  // The bounds are sorted because std::clamp needs them in order; a range of 5 to 1 still maps 0
  // to 5 and all ones to 1. The clamp keeps rounding to float from leaving the range.
  const float lo = std::min(m_Min, m_Max), hi = std::max(m_Min, m_Max);
  return std::clamp(static_cast<float>(value), lo, hi);
}
std::string RandomFloat::ToString() const { return Pair(m_Min, " - ", m_Max); }

std::string RandomInt::ToString() const { return Pair(m_Min, " - ", m_Max); }

void Value::SetValue(ItemProperty::Type kind, bool value) {
  if (kind != Type::Bool) return;
  m_Bool = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::Int& value) {
  if (kind != Type::Int) return;
  m_Int = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::IntRange& value) {
  if (kind != Type::IntRange) return;
  m_IntRange = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::RandomInt& value) {
  if (kind != Type::RandomInt) return;
  m_RandomInt = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::Float& value) {
  if (kind != Type::Float) return;
  m_Float = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::FloatRange& value) {
  if (kind != Type::FloatRange) return;
  m_FloatRange = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const ItemProperty::RandomFloat& value) {
  if (kind != Type::RandomFloat) return;
  m_RandomFloat = value;
  Notify();
}
void Value::SetValue(ItemProperty::Type kind, const std::string& value) {
  if (kind == Type::String) {
    m_String = value;
  } else if (kind == Type::Sound) {
    m_Sound = value;
  } else {
    return;
  }
  Notify();
}

void Value::Notify() {
  // Holds a reference of its own until the send is over. For a value not owned by a shared_ptr the
  // lock gives null, and the message is sent without that protection.
  const std::shared_ptr<Value> keepAlive = weak_from_this().lock();
  Changed.Send(*this);
}

std::shared_ptr<Value> Value::GetClone() const {
  // Slots are copied directly and not through SetValue, so nothing is sent. A slot added to Value
  // must be added here too, or clones will carry its default.
  auto clone = std::make_shared<Value>(m_Name, m_Type);
  clone->m_Bool = m_Bool;
  clone->m_Int = m_Int;
  clone->m_IntRange = m_IntRange;
  clone->m_RandomInt = m_RandomInt;
  clone->m_Float = m_Float;
  clone->m_FloatRange = m_FloatRange;
  clone->m_RandomFloat = m_RandomFloat;
  clone->m_String = m_String;
  clone->m_Sound = m_Sound;
  return clone;
}

std::string Value::ToString() const {
  switch (m_Type) {
    case Type::Bool:
      return m_Bool ? "True" : "False";
    case Type::Int:
      return m_Int.ToString();
    case Type::IntRange:
      return m_IntRange.ToString();
    case Type::RandomInt:
      return m_RandomInt.ToString();
    case Type::Float:
      return m_Float.ToString();
    case Type::FloatRange:
      return m_FloatRange.ToString();
    case Type::RandomFloat:
      return m_RandomFloat.ToString();
    case Type::String:
      return m_String;
    case Type::None:
    case Type::Sound:
      break;
  }
  return m_Name;
}

const std::shared_ptr<Value>* FindIn(const ValueList& values, std::string_view name) {
  // Iterates by reference because the address of the list's own element is returned; it stays
  // valid only until the list is changed in a way that moves or removes that element.
  for (const auto& value : values)
    if (value && value->Name() == name) return &value;
  return nullptr;
}

}  // namespace drovanel::ItemProperty
