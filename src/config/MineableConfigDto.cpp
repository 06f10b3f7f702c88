/*
 * Looks up mineables by a linear scan. The result points into `mineables`, so changing that list
 * can invalidate it.
 */
#include "config/MineableConfigDto.h"

#include "config/NamedLookup.h"

namespace drovanel {

const MineableDto* MineableConfigDto::GetMineableDto(std::string_view name) const {
  return detail::FindByName(mineables, &MineableDto::name, name);
}

}  // namespace drovanel
