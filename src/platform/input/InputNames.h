#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace drovanel::input {

// Case-insensitive (ASCII) comparison of two names.
bool SameName(std::string_view a, std::string_view b);
// Position of `name` in `names` (compared as above), or -1.
int IndexOf(const std::vector<std::string>& names, std::string_view name);

}  // namespace drovanel::input
