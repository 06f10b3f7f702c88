/*
 * Answers whether a developer feature is on, from a list that is parsed out of a JSON resource on
 * first need and then kept. Entries are turned into enumeration values through one table of names,
 * which also serves the conversions in both directions. Bad content is logged and leaves features
 * off; it never throws.
 */
#include "services/DevModeController.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/log/ClassLogger.h"
#include "platform/json/Json.h"
#include "platform/system/Resources.h"

namespace drovanel {
namespace {

using json::Json;
using json::OrderedJson;
DROVANEL_LOGGER_AS(DevModeControllerLog, "DevModeController");

constexpr std::string_view SETTINGS_RESOURCE = "Config/DevModeSettings";

// The position of a name is its value in DevModeFeature, so the order must match the enumeration.
constexpr std::array<std::string_view, 8> FEATURE_NAMES = {
    "UnlockSkills", "AlwaysShowAds",     "NoAds",        "DebugInventory",
    "FPSCounter",   "OverrideGameState", "UseDevServer", "QuickResourcesRespawn",
};

// Takes a name or a whole number from 0 to 7. Other entries, such as 8, -1 or 2.0, give nullopt,
// and Parse skips them.
std::optional<DevModeFeature> FeatureFrom(const Json& entry) {
  if (entry.is_string()) return DevModeFeatureFromName(entry.get<std::string>());
  if (entry.is_number_integer()) {
    const int64_t value = entry.get<int64_t>();
    if (value >= 0 && value < static_cast<int64_t>(FEATURE_NAMES.size())) return static_cast<DevModeFeature>(value);
  }
  return std::nullopt;
}

DevModeSettings Parse(const std::string& text) {
  DevModeSettings settings;
  // The last argument turns exceptions off; broken text gives a discarded value, which is tested
  // next.
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    DevModeControllerLog().ErrF("{0}: not a JSON object; no developer feature is on", SETTINGS_RESOURCE);
    return settings;
  }
  const auto list = document.find("EnabledFeatures");
  if (list == document.end()) return settings;
  if (!list->is_array()) {
    DevModeControllerLog().ErrF("{0}: \"EnabledFeatures\" must be a list of feature names; no developer feature is on",
                                SETTINGS_RESOURCE);
    return settings;
  }
  for (const Json& entry : *list) {
    if (const std::optional<DevModeFeature> feature = FeatureFrom(entry)) {
      settings.EnabledFeatures.push_back(*feature);
    } else {
      DevModeControllerLog().ErrF("{0}: unknown developer feature {1}, skipped", SETTINGS_RESOURCE, entry.dump());
    }
  }
  return settings;
}

}  // namespace

std::string_view DevModeFeatureName(DevModeFeature feature) {
  const auto index = static_cast<size_t>(feature);
  return index < FEATURE_NAMES.size() ? FEATURE_NAMES[index] : std::string_view();
}

std::optional<DevModeFeature> DevModeFeatureFromName(std::string_view name) {
  for (size_t i = 0; i < FEATURE_NAMES.size(); ++i)
    if (FEATURE_NAMES[i] == name) return static_cast<DevModeFeature>(i);
  return std::nullopt;
}

bool DevModeController::IsDeveloperBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

const DevModeSettings& DevModeController::Settings() {
  if (!_settings) {
    const std::optional<std::string> text = Resources::LoadText(std::string(SETTINGS_RESOURCE));
    if (!text) {
      DevModeControllerLog().Err("Settings not found");
      // An empty result is stored too, so a missing file is looked up and logged only once.
      _settings = DevModeSettings{};
    } else {
      _settings = Parse(*text);
    }
  }
  return *_settings;
}

bool DevModeController::IsFeatureEnabled(DevModeFeature feature) {
  // Tested first, so outside a developer build the settings are not even loaded.
  if (!_developerBuild) return false;
  const std::vector<DevModeFeature>& features = Settings().EnabledFeatures;
  return std::find(features.begin(), features.end(), feature) != features.end();
}

}  // namespace drovanel
