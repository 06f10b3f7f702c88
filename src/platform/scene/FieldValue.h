#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace drovanel {

// A field value read from scene data, before it is stored into a component.
struct FieldValue {
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object, Reference };
  Kind kind = Kind::Null;
  bool boolean = false;
  int64_t integer = 0;
  double number = 0;
  std::string text;                                      // String; Reference: the object's scene id
  std::vector<FieldValue> items;                         // Array
  std::vector<std::string> memberNames;                  // Object: names and values, in order
  std::vector<FieldValue> memberValues;

  const FieldValue* Member(const std::string& name) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
      if (memberNames[i] == name) return &memberValues[i];
    return nullptr;
  }
  bool IsNumeric() const { return kind == Kind::Integer || kind == Kind::Number; }
  double AsNumber() const { return kind == Kind::Integer ? static_cast<double>(integer) : number; }
};

}  // namespace drovanel
