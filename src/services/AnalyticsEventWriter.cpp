/*
 * Callers push analytics events onto an atomic stack, and one worker thread turns them into JSON
 * lines for the day files and, when an endpoint is set, for an outbox that is posted in batches.
 * Each worker pass takes the whole stack, carries out a consent withdrawal if there was one,
 * writes, publishes its progress under the mutex and then sends at most one batch. The folder
 * totals, the outbox and the retry state belong to the worker and are filled before it starts, so
 * they need no lock. Stats, `processed` and `resetsHandled` are shared with other threads and
 * change only under `queueMutex`.
 */
#include "services/AnalyticsEventWriter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/log/ClassLogger.h"
#include "platform/json/Json.h"
#include "platform/net/Address.h"
#include "platform/net/HttpPost.h"
#include "platform/system/Files.h"
#include "services/RetryBackoff.h"

namespace drovanel {
namespace {

using json::Json;
using json::OrderedJson;
DROVANEL_LOGGER_AS(AnalyticsEventWriterLog, "AnalyticsEventWriter");

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view OUTBOX_FILE = "outbox.jsonl";
constexpr std::string_view DAY_PREFIX = "events-";
constexpr std::string_view DAY_SUFFIX = ".jsonl";
// How often the thread looks at the queue when nobody woke it.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(20);

// Compares the length (7 + 10 + 6 = 23 characters) and both ends; the ten characters in the middle
// are not checked. Names that pass count towards the folder limit and can be deleted to make room.
bool IsDayFile(const std::string& name) {
  return name.size() == DAY_PREFIX.size() + 10 + DAY_SUFFIX.size() && name.starts_with(DAY_PREFIX) &&
         name.ends_with(DAY_SUFFIX);
}

// A problem that is said once while it lasts, and once when it is over.
class Trouble {
 public:
  void Report(const std::string& message) {
    if (_active) return;
    _active = true;
    AnalyticsEventWriterLog().Err(message);
  }
  // Does nothing unless a problem was reported before, so the success paths can call it after
  // every write or answer without filling the log.
  void Clear(const std::string& message) {
    if (!_active) return;
    _active = false;
    AnalyticsEventWriterLog().Info(message);
  }

 private:
  bool _active = false;
};

OrderedJson ValueToJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> OrderedJson {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_floating_point_v<V>) {
          // JSON has no NaN or infinity.
          if (!std::isfinite(v)) return nullptr;
        }
        return v;
      },
      value);
}

// Rounds down to whole milliseconds, also before 1970: -0.0005 s becomes -1 ms and gives
// "1969-12-31T23:59:59.999Z". Flooring to the day as well keeps the time of day from going
// negative. DayFileName relies on the date being the first ten characters.
std::string UtcText(double utcSeconds) {
  using namespace std::chrono;
  const auto ms = sys_time<milliseconds>(milliseconds(static_cast<int64_t>(std::floor(utcSeconds * 1000.0))));
  const auto day = floor<days>(ms);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> time(ms - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

}  // namespace

struct AnalyticsEventWriter::Impl {
  Settings settings;
  std::string endpointForLog;

  // Shared with the callers. The queue is a lock-free stack, so a caller never waits for the
  // thread; the mutex guards the rest and the thread's waits.
  struct Node {
    AnalyticsEvent event;
    Node* next;
    // TakeQueue compares this with the current count: an event stamped 0 is discarded once a
    // withdrawal has raised the count to 1.
    uint64_t epoch;  // consent withdrawals before it was queued
  };
  std::atomic<Node*> head{nullptr};
  // Counts events ever pushed and never goes down. Flush compares it with `processed`, which the
  // worker sets to the value it read at the start of a pass.
  std::atomic<uint64_t> enqueued{0};
  // Events on the stack or about to be pushed; it is what Enqueue holds against `maxQueuedEvents`.
  std::atomic<size_t> pending{0};
  std::atomic<bool> collecting{true};
  std::atomic<uint64_t> epoch{0};
  // Kept apart from `stats` because Enqueue takes no lock; GetStats adds it to `dropped`.
  std::atomic<int64_t> droppedAtQueue{0};
  mutable std::mutex queueMutex;
  std::condition_variable wake;
  std::condition_variable handled;
  uint64_t processed = 0;
  bool stopping = false;
  uint64_t resetsHandled = 0;
  Stats stats;

  // The thread's own.
  std::map<std::string, uintmax_t> dayFiles;  // name -> bytes, oldest day first
  uintmax_t folderBytes = 0;
  std::deque<std::string> outbox;
  // Each line counts one byte more than its length, for the line break it has in the file.
  size_t outboxBytes = 0;
  bool outboxDirty = false;               // the file must be rewritten from `outbox`
  std::vector<std::string> outboxAppend;  // lines to append to the file
  int32_t failuresInRow = 0;
  SteadyClock::time_point nextSend{};
  Trouble notWritable, folderFull, endpointDown, outboxFull, queueFull;
  std::thread worker;

  std::string PathOf(std::string_view name) const { return (fs::path(settings.folder) / std::string(name)).string(); }

  // The folder scan and the outbox must be loaded before the thread exists, because from then on
  // it uses them without a lock.
  void Start() {
    files::EnsureDirectory(settings.folder);
    ScanDayFiles();
    LoadOutbox();
    worker = std::thread([this] { Run(); });
  }

  void ScanDayFiles() {
    std::error_code error;
    // With the error code given, a folder that can't be opened yields an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(settings.folder, error)) {
      const std::string name = entry.path().filename().string();
      if (!IsDayFile(name)) continue;
      std::error_code sizeError;
      const uintmax_t bytes = entry.file_size(sizeError);
      if (sizeError) continue;
      dayFiles[name] = bytes;
      folderBytes += bytes;
    }
  }

  // Events left unsent by an earlier run; lines that are not JSON objects are dropped.
  void LoadOutbox() {
    if (settings.local.endpoint.empty() || !files::Exists(PathOf(OUTBOX_FILE))) return;
    const std::optional<std::string> text = files::ReadText(PathOf(OUTBOX_FILE));
    if (!text) return;
    size_t bad = 0;
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      // A last line without a line break is still taken, up to the end of the text.
      if (end == std::string::npos) end = text->size();
      std::string line = text->substr(start, end - start);
      start = end + 1;
      if (line.empty()) continue;
      const Json parsed = Json::parse(line, nullptr, false);
      if (parsed.is_discarded() || !parsed.is_object()) {
        ++bad;
        continue;
      }
      outboxBytes += line.size() + 1;
      outbox.push_back(std::move(line));
    }
    if (bad > 0) {
      AnalyticsEventWriterLog().ErrF("{0}: {1} damaged lines dropped", PathOf(OUTBOX_FILE), bad);
      // The file still holds the damaged lines, so the worker's first Write replaces it even if no
      // event has come by then.
      outboxDirty = true;
    }
    if (!outbox.empty())
      AnalyticsEventWriterLog().InfoF("{0} analytics events from an earlier run wait to be sent", outbox.size());
    // The limit may be lower now than when the file was written.
    TrimOutbox();
  }

  // Enqueue never wakes the thread, so ordinary events are picked up when the wait times out; only
  // a stop or an unhandled withdrawal ends it early. The lock is held just for the wait and for
  // publishing results, because Count, called from Write and Send, locks the same mutex.
  void Run() {
    while (true) {
      std::vector<AnalyticsEvent> batch;
      bool stop = false;
      uint64_t resets = 0;
      uint64_t taken = 0;
      {
        std::unique_lock lock(queueMutex);
        wake.wait_for(lock, POLL_INTERVAL, [this] { return stopping || epoch.load() != resetsHandled; });
        stop = stopping;
      }
      resets = epoch.load(std::memory_order_acquire);
      // Read before the stack is taken. Enqueue raises the counter after its push, so every event
      // counted here is already on the stack or was taken earlier. Read afterwards, the number
      // could include events this pass never saw, and Flush would return too soon.
      taken = enqueued.load(std::memory_order_acquire);
      batch = TakeQueue(resets);
      // Deletion comes before Write: the batch holds only events stamped with the current epoch or
      // a later one, and these must not be deleted with the old ones.
      if (resets != resetsHandled) DeleteCollected();
      Write(batch);
      {
        std::lock_guard lock(queueMutex);
        processed = taken;
        resetsHandled = resets;
        stats.outbox = outbox.size();
      }
      handled.notify_all();
      // The stop flag was read before the queue was taken, so the last pass still writes what was
      // waiting. It leaves before Send; Write has already saved the outbox for a later start.
      if (stop) break;
      if (!settings.local.endpoint.empty() && !outbox.empty() && SteadyClock::now() >= nextSend) Send();
    }
  }

  // Everything queued so far, oldest first, without what was queued before consent last went.
  std::vector<AnalyticsEvent> TakeQueue(uint64_t currentEpoch) {
    // One exchange detaches the whole stack, so callers go on pushing to an empty one. The newest
    // event comes first in it, hence the walk from the back: pushed A, B, C, it reads C, B, A and
    // is returned as A, B, C.
    Node* node = head.exchange(nullptr, std::memory_order_acq_rel);
    std::vector<Node*> nodes;
    for (; node; node = node->next) nodes.push_back(node);
    std::vector<AnalyticsEvent> batch;
    batch.reserve(nodes.size());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      const std::unique_ptr<Node> owned(*it);
      if (owned->epoch >= currentEpoch) batch.push_back(std::move(owned->event));
    }
    // Discarded events are subtracted too, since each of them took a place in the queue.
    pending.fetch_sub(nodes.size(), std::memory_order_relaxed);
    return batch;
  }

  void Write(const std::vector<AnalyticsEvent>& batch) {
    // A dirty outbox is saved even without new events, which is how a failed save is tried again
    // on the next pass.
    if (batch.empty() && !outboxDirty) return;
    // Lines by day file, in the order they came.
    std::map<std::string, std::string> byDay;
    for (const AnalyticsEvent& event : batch) {
      const std::string line = ToJsonLine(event, settings.runId);
      byDay[DayFileName(event.utcSeconds)] += line + '\n';
      if (!settings.local.endpoint.empty()) {
        outboxBytes += line.size() + 1;
        outbox.push_back(line);
        outboxAppend.push_back(line);
      }
    }
    for (const auto& [day, lines] : byDay) AppendToDay(day, lines);
    TrimOutbox();
    SaveOutbox();
  }

  void AppendToDay(const std::string& day, const std::string& lines) {
    // A negative limit counts as 0; converted to an unsigned type unclamped, it would become a
    // huge one.
    const uintmax_t cap = static_cast<uintmax_t>(std::max<int32_t>(settings.local.maxFolderBytes, 0));
    // Older days make room for the newest.
    while (folderBytes + lines.size() > cap && !dayFiles.empty() && dayFiles.begin()->first < day) {
      const auto oldest = dayFiles.begin();
      if (!files::Remove(PathOf(oldest->first))) break;
      folderBytes -= oldest->second;
      dayFiles.erase(oldest);
    }
    // ToJsonLine escapes line breaks inside texts, so each '\n' here ends exactly one event.
    const size_t count = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
    if (folderBytes + lines.size() > cap) {
      folderFull.Report("The analytics folder " + settings.folder + " holds its limit of " + std::to_string(cap) +
                        " bytes: events of " + day.substr(DAY_PREFIX.size(), 10) + " are no longer written there");
      Count(&Stats::notWritten, count);
      return;
    }
    folderFull.Clear("The analytics folder has room again");
    files::EnsureDirectory(settings.folder);
    std::ofstream out(PathOf(day), std::ios::binary | std::ios::app);
    if (out) out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (out) out.flush();
    if (!out) {
      const int err = errno;
      notWritable.Report("Analytics events can't be written to " + settings.folder + ": " +
                         (err ? std::strerror(err) : "write failed"));
      Count(&Stats::notWritten, count);
      return;
    }
    notWritable.Clear("Analytics events are written to " + settings.folder + " again");
    dayFiles[day] += lines.size();
    folderBytes += lines.size();
    Count(&Stats::written, count);
  }

  // Drops from the front, where the oldest events are, until the total fits. With a limit of 100
  // and three lines of 40 bytes each, line break included, one goes and 80 bytes stay.
  void TrimOutbox() {
    const size_t cap = static_cast<size_t>(std::max<int32_t>(settings.local.maxOutboxBytes, 0));
    size_t dropped = 0;
    while (outboxBytes > cap && !outbox.empty()) {
      outboxBytes -= outbox.front().size() + 1;
      outbox.pop_front();
      ++dropped;
    }
    if (dropped == 0) return;
    // The file still starts with the dropped lines, so appending is not enough. The full rewrite
    // takes everything from `outbox`, which also covers the lines that waited to be appended.
    outboxDirty = true;
    outboxAppend.clear();
    outboxFull.Report("Analytics events wait to be sent beyond the limit of " + std::to_string(cap) +
                      " bytes: the oldest are dropped");
    Count(&Stats::dropped, dropped);
  }

  // New events are normally just appended. Once lines have left the front or an append has failed,
  // the whole file is replaced from memory, and the dirty flag stays set until that succeeds.
  void SaveOutbox() {
    if (settings.local.endpoint.empty()) return;
    if (outboxDirty) {
      std::string text;
      for (const std::string& line : outbox) text += line + '\n';
      if (files::WriteTextAtomic(PathOf(OUTBOX_FILE), text)) {
        outboxDirty = false;
        outboxAppend.clear();
      }
      return;
    }
    if (outboxAppend.empty()) return;
    std::string text;
    for (const std::string& line : outboxAppend) text += line + '\n';
    std::ofstream out(PathOf(OUTBOX_FILE), std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    // Kept in memory either way; a later save tries the whole file again.
    if (out)
      outboxAppend.clear();
    else
      outboxDirty = true;
  }

  // Posts the oldest events, at most one batch per call, and blocks the worker until the answer or
  // the timeout. The entries of `outbox` are JSON objects already, so joining them with commas
  // inside brackets makes a valid array.
  void Send() {
    const size_t count = std::min(outbox.size(), static_cast<size_t>(std::max<int32_t>(settings.local.batchSize, 1)));
    std::string body = "[";
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) body += ',';
      body += outbox[i];
    }
    body += ']';
    HttpOptions options;
    const float timeout = std::isfinite(settings.local.timeoutSeconds) ? settings.local.timeoutSeconds : 10.f;
    // Rounded up to whole seconds and kept within 1 to 300: 2.3 becomes 3, and 0 becomes 1.
    options.timeoutSeconds = std::clamp(static_cast<long>(std::ceil(timeout)), 1L, 300L);
    options.connectTimeoutSeconds = std::min(options.timeoutSeconds, 5L);
    options.maxBodyBytes = size_t{64} * 1024;
    const HttpResponse response = HttpPost(settings.local.endpoint, body, "application/json", options);
    const bool retry =
        response.networkError || response.status >= 500 || response.status == 408 || response.status == 429;
    if (response.Ok() || !retry) {
      if (!response.Ok()) {
        AnalyticsEventWriterLog().ErrF("Analytics endpoint {0} rejected {1} events ({2}); they are dropped",
                                       endpointForLog, count, response.error);
        Count(&Stats::dropped, count);
      } else {
        Count(&Stats::sent, count);
      }
      // A rejection also ends the trouble, because it shows that the endpoint answers.
      endpointDown.Clear("Analytics endpoint " + endpointForLog + " answers again");
      for (size_t i = 0; i < count; ++i) {
        outboxBytes -= outbox.front().size() + 1;
        outbox.pop_front();
      }
      failuresInRow = 0;
      // A time point of zero lies in the past, so the next pass sends the following batch at once:
      // 120 events with a batch size of 50 go as 50, 50 and 20.
      nextSend = {};
      outboxDirty = true;
      SaveOutbox();
      return;
    }
    // Raised before the delay is computed, so the first failure asks for the delay of failure
    // number 1. The events stay at the front of the outbox and their order is kept.
    ++failuresInRow;
    Count(&Stats::failedPosts, 1);
    const double delay = RetryDelaySeconds(failuresInRow, settings.local.retrySeconds, settings.local.maxRetrySeconds);
    nextSend =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(delay));
    endpointDown.Report("Analytics endpoint " + endpointForLog + " is not reachable (" + response.error +
                        "): events are kept and sent later");
  }

  void DeleteCollected() {
    for (const auto& [name, bytes] : dayFiles) files::Remove(PathOf(name));
    dayFiles.clear();
    folderBytes = 0;
    outbox.clear();
    outboxBytes = 0;
    outboxAppend.clear();
    // A pending rewrite or append is cancelled along with the lines, so the next save does not
    // bring the deleted file back.
    outboxDirty = false;
    files::Remove(PathOf(OUTBOX_FILE));
    AnalyticsEventWriterLog().Info("Consent withdrawn: the analytics events kept on this device were deleted");
  }

  // Locks `queueMutex`, which is not recursive, so it must never be called with that mutex held.
  void Count(int64_t Stats::*field, size_t n) {
    std::lock_guard lock(queueMutex);
    stats.*field += static_cast<int64_t>(n);
  }
};

AnalyticsEventWriter::AnalyticsEventWriter(Settings settings) : _impl(std::make_unique<Impl>()) {
  _impl->settings = std::move(settings);
  std::string& endpoint = _impl->settings.local.endpoint;
  if (!endpoint.empty() && !address::IsWeb(endpoint)) {
    AnalyticsEventWriterLog().ErrF(
        "analyticsConfig.localProvider.endpoint is not an http or https address: events are only kept "
        "on this device");
    // An empty endpoint is what the other methods test to skip the outbox and the sending, so it
    // must be cleared before Start.
    endpoint.clear();
  }
  _impl->endpointForLog = address::Redacted(endpoint);
  _impl->Start();
}

AnalyticsEventWriter::~AnalyticsEventWriter() {
  {
    std::lock_guard lock(_impl->queueMutex);
    // Set under the mutex so that the change can't fall between the worker's check of the flag and
    // its wait.
    _impl->stopping = true;
  }
  _impl->wake.notify_all();
  if (_impl->worker.joinable()) _impl->worker.join();
  // Queued after the thread's last look: kept nowhere, as a quit before the thread wrote them.
  _impl->TakeQueue(0);
}

void AnalyticsEventWriter::Enqueue(AnalyticsEvent event) {
  Impl& impl = *_impl;
  if (!impl.collecting.load(std::memory_order_relaxed)) return;
  // fetch_add returns the count before this event: with a limit of 3, the values 0, 1 and 2 pass,
  // and 3 is refused and taken back.
  if (impl.pending.fetch_add(1, std::memory_order_relaxed) >= impl.settings.maxQueuedEvents) {
    impl.pending.fetch_sub(1, std::memory_order_relaxed);
    impl.droppedAtQueue.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  auto node = std::make_unique<Impl::Node>(Impl::Node{std::move(event), impl.head.load(std::memory_order_relaxed),
                                                      impl.epoch.load(std::memory_order_relaxed)});
  // A failed exchange stores the current head in `node->next`, so the loop needs no body. The
  // release order makes the finished node visible to the worker that takes the stack.
  while (
      !impl.head.compare_exchange_weak(node->next, node.get(), std::memory_order_release, std::memory_order_relaxed)) {
  }
  // The queue owns it now; the thread takes it back.
  (void)node.release();
  impl.enqueued.fetch_add(1, std::memory_order_release);
}

bool AnalyticsEventWriter::Flush(std::chrono::milliseconds limit) {
  // Both targets are fixed here, so events queued during the wait do not prolong it. The wait
  // releases the mutex, which the worker needs to publish its progress.
  const uint64_t target = _impl->enqueued.load(std::memory_order_acquire);
  const uint64_t resets = _impl->epoch.load(std::memory_order_acquire);
  std::unique_lock lock(_impl->queueMutex);
  _impl->wake.notify_all();
  return _impl->handled.wait_for(lock, limit,
                                 [&] { return _impl->processed >= target && _impl->resetsHandled >= resets; });
}

void AnalyticsEventWriter::SetCollecting(bool collecting) {
  std::lock_guard lock(_impl->queueMutex);
  // Repeating the current state changes nothing; only a switch from on to off raises the epoch and
  // so causes a deletion.
  if (_impl->collecting.exchange(collecting) == collecting) return;
  // What was queued before is dropped with what was kept; the thread deletes both.
  if (!collecting) _impl->epoch.fetch_add(1, std::memory_order_release);
  _impl->wake.notify_all();
}

AnalyticsEventWriter::Stats AnalyticsEventWriter::GetStats() const {
  std::lock_guard lock(_impl->queueMutex);
  Stats stats = _impl->stats;
  stats.dropped += _impl->droppedAtQueue.load(std::memory_order_relaxed);
  return stats;
}

std::string AnalyticsEventWriter::DayFileName(double utcSeconds) {
  return std::string(DAY_PREFIX) + UtcText(utcSeconds).substr(0, 10) + std::string(DAY_SUFFIX);
}

std::string AnalyticsEventWriter::ToJsonLine(const AnalyticsEvent& event, const std::string& runId) {
  OrderedJson line;
  line["name"] = event.name;
  // Starts as an object so that an event without parameters gets {} and not null.
  OrderedJson params = OrderedJson::object();
  for (const auto& [key, value] : event.params) params[key] = ValueToJson(value);
  line["params"] = std::move(params);
  line["time"] = UtcText(event.utcSeconds);
  line["run"] = runId;
  // Invalid UTF-8 in a name is replaced rather than making the line unreadable.
  return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace drovanel
