/*
 * Turns the game's analytics calls into named events with parameters and passes them to an
 * AnalyticsEventWriter. The tracking methods all end in Track, which stamps the time and enqueues
 * the event. Consent goes straight to the same writer.
 */
#include "services/LocalAnalyticsProvider.h"

#include <filesystem>
#include <utility>

#include "config/AnalyticsConfigDto.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "services/AnalyticsEventWriter.h"

namespace drovanel {
namespace {

double WorldUtcNow() {
  // Outside a world a fresh clock answers with the system's time.
  if (World* world = World::Current()) return world->GetClock().UtcNowSeconds();
  // Built on the first call made outside a world, then reused.
  static const Clock fallback;
  return fallback.UtcNowSeconds();
}

}  // namespace

LocalAnalyticsProvider::LocalAnalyticsProvider(const AnalyticsProviderContext& context, UtcNow utcNow)
    : _utcNow(utcNow ? std::move(utcNow) : UtcNow(WorldUtcNow)) {
  AnalyticsEventWriter::Settings settings;
  settings.folder = (std::filesystem::path(context.dataFolder) / std::string(FOLDER)).string();
  settings.runId = context.runId;
  // A configuration without a localProvider record uses the defaults of LocalAnalyticsDto.
  settings.local = context.config.localProvider.value_or(LocalAnalyticsDto{});
  _writer = std::make_unique<AnalyticsEventWriter>(std::move(settings));
}

LocalAnalyticsProvider::~LocalAnalyticsProvider() = default;

// Nothing is left to start: the constructor already made the writer.
void LocalAnalyticsProvider::Init() {}

void LocalAnalyticsProvider::Track(std::string name, AnalyticsParams params) {
  // The time is read at the call, so waiting in the writer's queue does not shift it.
  _writer->Enqueue({std::move(name), std::move(params), _utcNow()});
}

void LocalAnalyticsProvider::TrackEvent(const std::string& eventName) { Track(eventName, {}); }

void LocalAnalyticsProvider::TrackEvent(const std::string& eventName, const AnalyticsParams& vals) {
  Track(eventName, vals);
}

void LocalAnalyticsProvider::TrackUserLevel(int32_t level) {
  // Each level gives two events: level 7 sends "CurrentLevel_7" without parameters, then
  // "level_up" with level = 7.
  Track("CurrentLevel_" + std::to_string(level), {});
  Track("level_up", {{"level", level}});
}

void LocalAnalyticsProvider::TrackTutorialEvent(int32_t stepId, const std::string& name) {
  // Two negative ids mark the tutorial's end and start, and the name is ignored for them. Other
  // ids go into the event name: step 3 named "move" gives "tutorial_3_move".
  if (stepId == -2) return Track("tutorial_complete", {});
  if (stepId == -1) return Track("tutorial_begin", {});
  Track("tutorial_" + std::to_string(stepId) + "_" + name, {});
}

void LocalAnalyticsProvider::TrackRealPurchase(const std::string& transactionId, double inAppPrice,
                                               const std::string& inAppName, const std::string& inAppCurrencyISOCode) {
  Track(
      "purchase",
      {{"transaction", transactionId}, {"price", inAppPrice}, {"item", inAppName}, {"currency", inAppCurrencyISOCode}});
}

void LocalAnalyticsProvider::SetConsent(bool consent) { _writer->SetCollecting(consent); }

}  // namespace drovanel
