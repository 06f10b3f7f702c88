#pragma once
#include <string_view>
#include <vector>

namespace drovanel::detail {

// First entry of `list` whose `member` equals `name` exactly (case-sensitive), or null.
template <class T, class M>
const T* FindByName(const std::vector<T>& list, M T::*member, std::string_view name) {
  for (const T& entry : list) {
    if (entry.*member == name) return &entry;
  }
  return nullptr;
}

}  // namespace drovanel::detail
