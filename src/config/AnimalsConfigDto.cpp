/*
 * Finds one creature's record by name, delegating to the shared FindByName helper.
 */
#include "config/AnimalsConfigDto.h"

#include "config/NamedLookup.h"

namespace drovanel {

const AnimalDto* AnimalsConfigDto::GetAnimalDto(std::string_view name) const {
  return detail::FindByName(animals, &AnimalDto::name, name);
}

}  // namespace drovanel
