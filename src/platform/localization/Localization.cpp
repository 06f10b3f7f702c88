#include "platform/localization/Localization.h"

namespace drovanel {

std::string Localize(std::string_view key) { return std::string(key); }

std::string GetName(std::string_view name) { return Localize(std::string(name) + "NameKey"); }

}  // namespace drovanel
