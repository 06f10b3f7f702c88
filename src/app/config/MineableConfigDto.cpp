/*
 * Finds a mineable's record by name, through the shared FindByName over the mineables list.
 */
#include "app/config/MineableConfigDto.h"

#include "app/config/NamedLookup.h"

namespace drovanel {

const MineableDto* MineableConfigDto::GetMineableDto(std::string_view name) const {
  return detail::FindByName(mineables, &MineableDto::name, name);
}

}  // namespace drovanel
