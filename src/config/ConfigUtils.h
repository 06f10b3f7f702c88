#pragma once
#include <string>

#include "config/GameStateDto.h"

namespace drovanel {

class ResourceManager;

// Helpers around the built-in configuration document.
class ConfigUtils {
 public:
  static constexpr const char* BUILT_IN_DOCUMENT = "GameState";

  // A new document filled from the built-in "GameState" resource alone, ignoring the cache.
  // Empty records (and the error logged) when the resource is missing or does not read.
  static GameStateDto GetPopulatedGameState();

  // Fills `state` from the built-in document through `resources`. False (with the reason in
  // `error`, `state` unchanged) when the resource is missing or does not read.
  static bool FillFromBuiltIn(GameStateDto& state, ResourceManager& resources, std::string* error);
};

}  // namespace drovanel
