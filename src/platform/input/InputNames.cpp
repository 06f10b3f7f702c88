/*
 * Compares and looks up names with only A to Z folded to lower case, so other bytes must match
 * exactly; among names equal this way, the first wins.
 */
#include "platform/input/InputNames.h"

#include <algorithm>

namespace drovanel::input {

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameName(names[i], name)) return static_cast<int>(i);
  return -1;
}

}  // namespace drovanel::input
