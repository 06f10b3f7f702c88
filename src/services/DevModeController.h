#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace drovanel {

// Developer switches.
enum class DevModeFeature : int32_t {
  UnlockSkills = 0,
  AlwaysShowAds = 1,
  NoAds = 2,
  DebugInventory = 3,
  FPSCounter = 4,
  OverrideGameState = 5,
  UseDevServer = 6,
  QuickResourcesRespawn = 7,
};

// "NoAds" for DevModeFeature::NoAds; "" for a value outside the enumeration.
std::string_view DevModeFeatureName(DevModeFeature feature);
std::optional<DevModeFeature> DevModeFeatureFromName(std::string_view name);

struct DevModeSettings {
  std::vector<DevModeFeature> EnabledFeatures;
};

// The developer switches in force. The settings are the content file "Config/DevModeSettings"
// ({"EnabledFeatures": ["NoAds", ...]}, names or numbers), read when first needed. A missing file
// logs "Settings not found" and switches nothing on; an unreadable one, or an unknown feature in
// it, is logged once and skipped. Features are on only in a developer build of the game.
class DevModeController {
 public:
  bool IsFeatureEnabled(DevModeFeature feature);

  // Tests: settings in place of the content file, and the kind of build.
  void SetSettings(DevModeSettings settings) { _settings = std::move(settings); }
  void SetDeveloperBuild(bool developerBuild) { _developerBuild = developerBuild; }
  // Whether this game was built for developers (the debug builds).
  static bool IsDeveloperBuild();

 private:
  const DevModeSettings& Settings();

  std::optional<DevModeSettings> _settings;
  bool _developerBuild = IsDeveloperBuild();
};

}  // namespace drovanel
