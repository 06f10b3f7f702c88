#include "services/AdController.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/log/ClassLogger.h"
#include "services/DummyAdsProvider.h"
#include "services/LocalAdsProvider.h"

namespace drovanel {
namespace {
DROVANEL_LOGGER_AS(AdControllerLog, "AdController");

// Used just for the log line about a missing provider; the registry is asked with the bare name.
constexpr std::string_view AD_PROVIDER_PREFIX = "Ostrik.Ads.";

// Has to list every occasion. One left out would be reported as unknown, and its counter would
// start at 0 instead of 1, so its first request would already pass (0 % t is 0).
constexpr std::array<AdTags, 9> ALL_TAGS = {
    AdTags::FreeCoins,   AdTags::DailyReward,  AdTags::RandomGift,    AdTags::SettingsOpen, AdTags::PlayerDie,
    AdTags::SceneLoaded, AdTags::BuildingOpen, AdTags::InventoryOpen, AdTags::CraftingOpen,
};

// Stands in when the configured provider does not exist: no ad ever shows and every rewarded
// request fails, so nothing waits for an answer.
class NoAdsProvider final : public IAdProvider {
 public:
  void Init() override {}
  void ShowInterstitial(const std::string& /*tag*/) override {}
  void ShowRewardedVideo(const std::string& /*tag*/, Success /*onSuccess*/, Failure onFail) override {
    if (onFail) onFail("_NoProvider");
  }
  bool IsRewardedVideoLoaded() const override { return false; }
  std::string_view TypeName() const override { return "NoAdsProvider"; }
};

bool IsKnownTag(std::string_view name) {
  for (AdTags tag : ALL_TAGS)
    if (AdTagName(tag) == name) return true;
  return false;
}

// What is wrong with the record, each problem once.
void ReportConfigProblems(const AdConfigDto& config) {
  if (config.enabledAdsTags.empty()) AdControllerLog().Err("adConfig.enabledAdsTags is empty: no occasion shows ads");
  // Counts known names only. Logging when the count reaches exactly 2 reports a name listed three
  // times once, not twice.
  std::map<std::string, int, std::less<>> seen;
  for (const TagDto& entry : config.enabledAdsTags) {
    if (!IsKnownTag(entry.name)) {
      AdControllerLog().ErrF("adConfig.enabledAdsTags names the unknown occasion \"{0}\"; it is ignored", entry.name);
    } else if (++seen[entry.name] == 2) {
      AdControllerLog().ErrF("adConfig.enabledAdsTags lists \"{0}\" more than once; the first entry counts",
                             entry.name);
    }
    if (entry.time <= 0)
      AdControllerLog().ErrF("adConfig.enabledAdsTags: \"{0}\" has time {1}, so it never shows an ad", entry.name,
                             entry.time);
  }
  if (!config.providersManager) AdControllerLog().Err("adConfig has no providersManager: no ad provider is named");
}

}  // namespace

const AdProviderRegistry& BuiltInAdProviders() {
  // Built on the first call; a controller made with the default argument gets its own copy.
  static const AdProviderRegistry registry = [] {
    AdProviderRegistry r;
    r.Register(std::string(DummyAdsProvider::NAME),
               [](const AdProviderContext&) { return std::make_unique<DummyAdsProvider>(); });
    r.Register(std::string(LocalAdsProvider::NAME),
               [](const AdProviderContext& c) { return std::make_unique<LocalAdsProvider>(c.config); });
    return r;
  }();
  return registry;
}

AdController::AdController(AdConfigDto config, AdProviderRegistry registry)
    : _adConfig(std::move(config)), _registry(std::move(registry)) {
  ReportConfigProblems(_adConfig);
  CreateProvider();
  for (AdTags tag : ALL_TAGS) _count[std::string(AdTagName(tag))] = 1;
}

AdController::~AdController() = default;

void AdController::CreateProvider() {
  // Set before the lookup, so ProviderName() gives the configured name even when no provider has
  // it.
  _providerName = _adConfig.providersManager ? _adConfig.providersManager->currentProviderAndroid : std::string();
  const std::string fullName = std::string(AD_PROVIDER_PREFIX) + _providerName;
  std::unique_ptr<IAdProvider> provider = _registry.Create(_providerName, AdProviderContext{_adConfig});
  if (!provider) {
    AdControllerLog().ErrF("Provider type not found: {0}", fullName);
    if (!_hasProvider) {
      // Only when none is in use: a provider that works stays.
      _adProvider = std::make_unique<NoAdsProvider>();
      AdControllerLog().Err("No ads in this run: interstitials are skipped and rewarded requests fail");
    }
    return;
  }
  // The assignment destroys an earlier provider before Init of the new one runs.
  _adProvider = std::move(provider);
  _hasProvider = true;
  _adProvider->Init();
}

void AdController::UpdateAdProvider() {
  // Relies on a provider's TypeName() being equal to the name it is registered under; if they
  // differed, each call would build it again.
  if (_hasProvider && _adProvider->TypeName() == _providerName) return;
  CreateProvider();
}

void AdController::ReportNoProvider() {
  if (_noProviderReported) return;
  _noProviderReported = true;
  AdControllerLog().Err("No ad provider");
}

// The first match wins. The pointer leads into _adConfig and is valid only while that list is
// unchanged.
const TagDto* AdController::EnabledEntry(std::string_view name) const {
  for (const TagDto& entry : _adConfig.enabledAdsTags)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool AdController::IsRewardedVideoLoaded() const { return _adProvider && _adProvider->IsRewardedVideoLoaded(); }

// Each call for a listed occasion uses up a turn, whatever the answer, so ask once per request.
// With time 3 the counter reads 1, 2, 3 and the third request shows, then the sixth. Testing t > 0
// first also keeps the remainder from dividing by zero.
bool AdController::CanBeShown(AdTags tag) {
  const std::string_view name = AdTagName(tag);
  const TagDto* entry = EnabledEntry(name);
  if (!entry) {
    AdControllerLog().InfoF("Tag is not enabled: {0}", name);
    return false;
  }
  int32_t& counter = _count[std::string(name)];
  const int32_t c = counter;
  counter = c + 1;
  const int32_t t = entry->time;
  AdControllerLog().InfoF("tagTimes {0} now {1}", t, c + 1);
  // A time of 0 or less never shows (reported with the record).
  return t > 0 && c % t == 0;
}

void AdController::ShowInterstitial(AdTags tag) {
  // Recorded before any check, so refused requests are in the list too.
  _interstitialRequests.push_back(tag);
  AdControllerLog().DebugF("ShowInterstitial {0}", AdTagName(tag));
  if (!_hasProvider) {
    ReportNoProvider();
    return;
  }
  if (CanBeShown(tag)) _adProvider->ShowInterstitial(std::string(AdTagName(tag)));
}

void AdController::ShowRewardedVideo(AdTags tag, Success onSuccess, Failure onFailed) {
  const std::string name(AdTagName(tag));
  // Tested first, so NoAds wins when both switches are on, and it needs no provider.
  if (_devMode.IsFeatureEnabled(DevModeFeature::NoAds)) {
    if (onSuccess) onSuccess();
    return;
  }
  // Leaves out CanBeShown, so these requests do not use up a turn.
  if (_devMode.IsFeatureEnabled(DevModeFeature::AlwaysShowAds) && _hasProvider) {
    _adProvider->ShowRewardedVideo(name, std::move(onSuccess), std::move(onFailed));
    return;
  }
  if (!_hasProvider) {
    ReportNoProvider();
    if (onFailed) onFailed("_NoProvider");
    return;
  }
  if (!onSuccess) {
    // A reward nobody can receive: refused rather than shown for nothing.
    AdControllerLog().ErrF("ShowRewardedVideo {0}: OnSuccess is missing", name);
    if (onFailed) onFailed("_NoSuccessCallback");
    return;
  }
  // The callbacks are moved only in this branch, so onFailed is still intact for the refusal
  // below.
  if (CanBeShown(tag)) {
    _adProvider->ShowRewardedVideo(name, std::move(onSuccess), std::move(onFailed));
  } else if (onFailed) {
    onFailed("");
  }
}

}  // namespace drovanel
