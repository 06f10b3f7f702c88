/*
 * Fills the game state from the built-in JSON document: GetPopulatedGameState makes its own
 * ResourceManager and logs a failure, while FillFromBuiltIn takes the caller's and reports the
 * reason as text.
 */
#include "config/ConfigUtils.h"

#include "config/GameStateJson.h"
#include "config/ResourceManager.h"
#include "core/log/ClassLogger.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(ConfigUtilsLog, "ConfigUtils");
}  // namespace

GameStateDto ConfigUtils::GetPopulatedGameState() {
  ResourceManager resources;
  GameStateDto state;
  std::string error;
  if (!FillFromBuiltIn(state, resources, &error)) ConfigUtilsLog().Err(error);
  return state;
}

bool ConfigUtils::FillFromBuiltIn(GameStateDto& state, ResourceManager& resources, std::string* error) {
  const std::optional<std::string> text = resources.LoadTextAsset(BUILT_IN_DOCUMENT);
  if (!text) {
    if (error) *error = std::string("built-in document ") + BUILT_IN_DOCUMENT + " is missing";
    return false;
  }
  // Collected locally, as the caller may pass a null `error`; the document's name is put before
  // the reason.
  std::string reason;
  if (!TryFillFromJsonText(state, *text, &reason)) {
    if (error) *error = std::string("built-in document ") + BUILT_IN_DOCUMENT + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace drovanel
