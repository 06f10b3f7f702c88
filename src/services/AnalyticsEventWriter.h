#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "config/AnalyticsConfigDto.h"
#include "services/IAnalyticsProvider.h"

namespace drovanel {

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  double utcSeconds = 0;  // when it happened, seconds since 1970-01-01 UTC
};

// Keeps the game's analytics events, on a thread of its own so the frame loop never waits for a
// disk or a network. Each event becomes one JSON line
//   {"name":"level_up","params":{"level":2},"time":"2024-05-01T12:00:00.250Z","run":"…"}
// appended to "events-<yyyy-mm-dd>.jsonl" (the event's UTC day) in `folder`. The day files
// together stay under "maxFolderBytes": the oldest days are deleted first, and when today's
// file alone fills it further events of the day are not written (said once).
//
// With an endpoint, every event is also kept in "outbox.jsonl" until it was sent: batches of up
// to "batchSize" events go by HTTP POST as one JSON array. A failed POST (no answer, a timeout,
// a 5xx, 408 or 429) is tried again after "retrySeconds", doubled after each failure up to
// "maxRetrySeconds"; other answers outside 2xx reject the batch, which is dropped. The outbox
// survives a quit and is sent at a later start; past "maxOutboxBytes" its oldest events are
// dropped. Each kind of trouble (folder not writable, folder full, endpoint down, events
// dropped) is logged once per run and once more when it clears.
class AnalyticsEventWriter {
 public:
  struct Settings {
    std::string folder;
    std::string runId;
    LocalAnalyticsDto local;
    // Events waiting for the thread; more are dropped (a thread that cannot keep up).
    size_t maxQueuedEvents = 20000;
  };
  struct Stats {
    int64_t written = 0;      // lines written to the day files
    int64_t notWritten = 0;   // events the day files had no room or no folder for
    int64_t dropped = 0;      // events lost before they were sent (queue or outbox full, rejected)
    int64_t sent = 0;         // events the endpoint accepted
    int64_t failedPosts = 0;  // POSTs that will be tried again
    size_t outbox = 0;        // events waiting to be sent
  };

  explicit AnalyticsEventWriter(Settings settings);
  // Writes what was queued and keeps the unsent events on disk; does not wait for the network.
  ~AnalyticsEventWriter();
  AnalyticsEventWriter(const AnalyticsEventWriter&) = delete;
  AnalyticsEventWriter& operator=(const AnalyticsEventWriter&) = delete;

  // Any thread. Never waits: the event goes onto a lock-free queue (no I/O, no lock, no wake-up
  // call; the thread looks every few milliseconds).
  void Enqueue(AnalyticsEvent event);
  // Waits until every event queued before the call is written (tests, tools). Answers false when
  // `limit` passed first.
  bool Flush(std::chrono::milliseconds limit);
  // Consent. false: the events in the folder and the outbox are deleted (once the queued ones
  // were handled) and later events are dropped until collecting is switched on again.
  void SetCollecting(bool collecting);
  Stats GetStats() const;

  // The day file of an event at `utcSeconds`: "events-2024-05-01.jsonl".
  static std::string DayFileName(double utcSeconds);
  // The event's JSON line, without the line break.
  static std::string ToJsonLine(const AnalyticsEvent& event, const std::string& runId);

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace drovanel
