#pragma once
#include <string>
#include <typeinfo>

namespace drovanel {

// The readable C++ name of a type ("drovanel::ItemDto"), for messages.
std::string TypeName(const std::type_info& type);

}  // namespace drovanel
