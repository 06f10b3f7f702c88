/*
 * Finds a saved item's float property by scanning the names and taking the value at the same
 * index.
 */
#include "config/ItemRecords.h"

namespace drovanel {

float ItemDto::GetPropertyValueByName(const std::string& name) const {
  for (size_t i = 0; i < propertyNames.size(); ++i) {
    // The lists may differ in length: with three names and two values, the third name gives -1.
    if (propertyNames[i] == name) return i < propertyValues.size() ? propertyValues[i] : -1.f;
  }
  return -1.f;
}

}  // namespace drovanel
