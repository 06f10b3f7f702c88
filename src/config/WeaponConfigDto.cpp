/*
 * Finds a weapon's setup by item name, handing FindByName the list to search and the member to
 * compare.
 */
#include "config/WeaponConfigDto.h"

#include "config/NamedLookup.h"

namespace drovanel {

// The result points into melees, so don't keep it past a change to that list.
const MeleeSetupDto* MeleeConfigDto::GetItem(std::string_view name) const {
  return detail::FindByName(melees, &MeleeSetupDto::name, name);
}

const SpearSetupDto* SpearConfigDto::GetItem(std::string_view name) const {
  return detail::FindByName(spears, &SpearSetupDto::name, name);
}

const HitscanSetupDto* HitscanConfigDto::GetItem(std::string_view name) const {
  return detail::FindByName(hitscans, &HitscanSetupDto::name, name);
}

}  // namespace drovanel
