/*
 * Builds test case names in one pass, adding a separator only once another kept character follows.
 */
#include "testkit/CaseName.h"

#include <cctype>

namespace drovanel::testing {

std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      // So "--a b!" becomes "a_b", with nothing for the outer runs.
      if (gap && !name.empty()) name.push_back('_');
      name.push_back(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? std::string("Empty") : name;
}

std::string NumberedCaseName(size_t index, std::string_view text) {
  return std::to_string(index) + "_" + CaseName(text);
}

}  // namespace drovanel::testing
