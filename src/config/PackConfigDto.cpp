/*
 * Answers pack lookups by name with a linear scan over `packs`; results point into that list.
 */
#include "config/PackConfigDto.h"

#include "config/NamedLookup.h"
#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(PackConfigDtoLog, "PackConfigDto");
}  // namespace

// Logs nothing on a miss, so it suits names that may well be ordinary items, whereas GetPack
// reports a miss as an error.
bool PackConfigDto::IsPack(std::string_view name) const {
  return detail::FindByName(packs, &PackDto::Name, name) != nullptr;
}

const PackDto* PackConfigDto::GetPack(std::string_view name) const {
  const PackDto* pack = detail::FindByName(packs, &PackDto::Name, name);
  if (!pack) PackConfigDtoLog().ErrF("No pack with such name: {0}", name);
  return pack;
}

}  // namespace drovanel
