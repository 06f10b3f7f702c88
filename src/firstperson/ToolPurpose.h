#pragma once
#include "platform/scene/EnumNames.h"

namespace drovanel {

// What a tool is good for; a mineable object asks for one of these.
enum class ToolPurpose { CutWood = 0, BreakRocks = 1 };
DROVANEL_ENUM_NAMES(ToolPurpose, CutWood, BreakRocks)

}  // namespace drovanel
