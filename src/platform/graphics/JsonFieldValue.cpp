/*
 * Turns a JSON tree into a field value tree, calling itself for each array item and object member,
 * so deeper nesting means deeper recursion. A JSON null matches no branch and comes back as a
 * default FieldValue.
 */
#include "platform/graphics/JsonFieldValue.h"

namespace drovanel {

FieldValue JsonToFieldValue(const json::Json& j) {
  FieldValue v;
  if (j.is_boolean()) {
    v.kind = FieldValue::Kind::Bool;
    v.boolean = j.get<bool>();
  } else if (j.is_number_integer()) {
    // Tested before is_number(), which also accepts integers: 3 becomes Integer, 3.0 becomes
    // Number.
    v.kind = FieldValue::Kind::Integer;
    v.integer = j.get<int64_t>();
  } else if (j.is_number()) {
    v.kind = FieldValue::Kind::Number;
    v.number = j.get<double>();
  } else if (j.is_string()) {
    v.kind = FieldValue::Kind::String;
    v.text = j.get<std::string>();
  } else if (j.is_array()) {
    v.kind = FieldValue::Kind::Array;
    v.items.reserve(j.size());
    for (const auto& item : j) v.items.push_back(JsonToFieldValue(item));
  } else if (j.is_object()) {
    v.kind = FieldValue::Kind::Object;
    for (const auto& [key, value] : j.items()) {
      v.memberNames.push_back(key);
      v.memberValues.push_back(JsonToFieldValue(value));
    }
  }
  return v;
}

}  // namespace drovanel
