/*
 * Runs the event writer against a temporary folder and a local HTTP server, and checks what ends
 * up in the day files, in the outbox and at the endpoint. Tests enqueue events, then either call
 * Flush before reading files or wait on the collector, because the writer works in the background.
 * The collector is filled on the server's threads and read on the test's, so its mutex guards both
 * sides. Caps are computed from the length of a real line, which makes the number of surviving
 * events predictable. The last test takes the same path from the controller down.
 */
#include "services/AnalyticsEventWriter.h"

#include "services/AnalyticsController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/json/Json.h"
#include "platform/net/LocalHttpServer.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using namespace std::chrono_literals;
using json::Json;
namespace fs = std::filesystem;

// 2027-01-15 08:00:00 UTC and the days after it.
constexpr double DAY1 = 1'800'000'000.0;
// Adding whole days keeps the time at 08:00 UTC, so each step lands in the next day's file: DAY1 +
// 2 * DAY is 2027-01-17.
constexpr double DAY = 86'400.0;

// A file that can't be opened gives an empty list, the same as an empty file. The last argument
// turns parse exceptions off, so a damaged line becomes a discarded value and still counts as a
// line.
std::vector<Json> ReadLines(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
  return lines;
}

// Collects the batches posted to "/events"; the first `failFirst` answers are `failStatus`.
struct Collector {
  // Guards the lists and the request count, which the handler changes on a server thread.
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Json> batches;
  std::vector<std::string> names;
  int requests = 0;
  int failFirst = 0;
  int failStatus = 500;

  // The handler keeps a pointer to this collector, and to the gate if there is one, so both must
  // outlive the server.
  void Serve(testing::LocalHttpServer& server, testing::Gate* holdFirst = nullptr) {
    server.Routes().Post("/events", [this, holdFirst](const httplib::Request& req, httplib::Response& res) {
      int number = 0;
      {
        // The lock covers the numbering only. Held across the wait below, it would block the
        // retry's handler and WaitForEvents.
        std::lock_guard lock(mutex);
        number = ++requests;
      }
      if (holdFirst && number == 1) {
        // Too late: the game stopped waiting, so this answer reaches nobody.
        holdFirst->Pass(5s);
        return;
      }
      std::lock_guard lock(mutex);
      // A refused batch is not recorded, so its later resend is counted once. With failFirst at 2,
      // requests 1 and 2 get failStatus and request 3 is the first one kept.
      if (number <= failFirst) {
        res.status = failStatus;
        return;
      }
      const Json batch = Json::parse(req.body, nullptr, false);
      batches.push_back(batch);
      if (batch.is_array())
        for (const Json& event : batch) names.push_back(event.value("name", "?"));
      res.status = 200;
      arrived.notify_all();
    });
  }
  // Counts events, not batches, and returns true for more than asked; tests that care about
  // duplicates compare the names or their number afterwards. False means the limit passed first.
  bool WaitForEvents(size_t count, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, limit, [&] { return names.size() >= count; });
  }
};

class AnalyticsEventWriterTest : public ::testing::Test {
 protected:
  // Retries come after hundredths of a second to keep the tests quick. The one-second timeout is
  // what the held answer in the slow case has to outlast.
  AnalyticsEventWriter::Settings Settings(const std::string& endpoint = "") {
    AnalyticsEventWriter::Settings s;
    s.folder = dir.File("analytics");
    s.runId = "run-1";
    s.local.endpoint = endpoint;
    s.local.retrySeconds = 0.01f;
    s.local.maxRetrySeconds = 0.05f;
    s.local.timeoutSeconds = 1;
    return s;
  }
  // Numbering restarts at e0 with each call, and all events of one call carry the same time.
  static void Send(AnalyticsEventWriter& writer, int count, double at = DAY1) {
    for (int i = 0; i < count; ++i) writer.Enqueue({"e" + std::to_string(i), {{"n", i}}, at});
  }
  // An address where nothing listens: a server's port, once it stopped.
  static std::string DeadEndpoint() {
    testing::LocalHttpServer gone;
    EXPECT_TRUE(gone.Start());
    // The address is built before the server is destroyed on return, so the caller gets a port
    // that has just been closed.
    return gone.Url("/events");
  }

  // A fixture member outlives the test body, so writers local to a test are gone before the folder
  // is.
  testing::TempDir dir;
};

TEST_F(AnalyticsEventWriterTest, EachEventIsOneParseableLineOfItsDayFile) {
  AnalyticsEventWriter writer(Settings());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Covers each kind of value at once: the quotes must be escaped, the quarter second becomes .250
  // in the time, and NaN, which JSON cannot express, becomes null.
  writer.Enqueue(
      {"level_up", {{"level", 2}, {"item", std::string("Axe \"big\"")}, {"ratio", 0.5f}, {"bad", nan}}, DAY1 + 0.25});
  writer.Enqueue({"player_Die", {}, DAY1 + 1});
  ASSERT_TRUE(writer.Flush(10s));
  EXPECT_EQ(AnalyticsEventWriter::DayFileName(DAY1), "events-2027-01-15.jsonl");
  const std::vector<Json> lines = ReadLines(dir.File("analytics/events-2027-01-15.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Json::parse(R"({"name": "level_up", "params": {"level": 2, "item": "Axe \"big\"", "ratio": 0.5,
                                     "bad": null}, "time": "2027-01-15T08:00:00.250Z", "run": "run-1"})"));
  EXPECT_EQ(lines[1]["name"], "player_Die");
  EXPECT_EQ(lines[1]["params"], Json::object());
  EXPECT_FALSE(fs::exists(dir.File("analytics/outbox.jsonl"))) << "no endpoint, nothing kept for sending";
}

// Days rotate into files of their own; the oldest days go when the folder reaches its cap, and
// today's file stops growing (said once) when it alone fills it.
TEST_F(AnalyticsEventWriterTest, DayFilesRotateAndTheFolderNeverOutgrowsItsCap) {
  const std::string line = AnalyticsEventWriter::ToJsonLine({"e0", {{"n", 0}}, DAY1}, "run-1");
  AnalyticsEventWriter::Settings settings = Settings();
  // One more byte per line for the newline, so the cap is ten such lines. Three days of four lines
  // would make twelve, so the first day's file has to go, which leaves eight.
  const size_t cap = (line.size() + 1) * 10;
  settings.local.maxFolderBytes = static_cast<int32_t>(cap);
  testing::LogCapture capture;
  {
    AnalyticsEventWriter writer(settings);
    for (int day = 0; day < 3; ++day) {
      Send(writer, 4, DAY1 + day * DAY);
      ASSERT_TRUE(writer.Flush(10s));
    }
    EXPECT_FALSE(fs::exists(dir.File("analytics/events-2027-01-15.jsonl"))) << "the oldest day made room";
    EXPECT_TRUE(fs::exists(dir.File("analytics/events-2027-01-16.jsonl")));
    EXPECT_EQ(ReadLines(dir.File("analytics/events-2027-01-17.jsonl")).size(), 4u);
    // At most ten of these 30 lines fit even with the older days gone, so the rest count as not
    // written. The second round of 30 meets a full file again and must not repeat the message,
    // which is counted once below.
    Send(writer, 30, DAY1 + 3 * DAY);
    ASSERT_TRUE(writer.Flush(10s));
    Send(writer, 30, DAY1 + 3 * DAY);
    ASSERT_TRUE(writer.Flush(10s));
    EXPECT_GT(writer.GetStats().notWritten, 0);
  }
  // Measured after the writer is destroyed, over each entry in the folder and not only the day
  // files.
  uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir.File("analytics"))) total += entry.file_size();
  EXPECT_LE(total, cap);
  EXPECT_EQ(capture.CountContaining("holds its limit"), 1u);
}

TEST_F(AnalyticsEventWriterTest, AFolderThatCantBeWrittenIsReportedOnceAndThePlayGoesOn) {
  // The temporary stream closes at the end of this statement and leaves a regular file, so a
  // folder of that name can't be created.
  std::ofstream(dir.File("analytics")) << "a file where the folder should be";
  testing::LogCapture capture;
  AnalyticsEventWriter writer(Settings());
  for (int i = 0; i < 3; ++i) {
    Send(writer, 5);
    ASSERT_TRUE(writer.Flush(10s));
  }
  // Three rounds of five events, each counted although the message appears once.
  EXPECT_EQ(writer.GetStats().notWritten, 15);
  EXPECT_EQ(capture.CountContaining("Analytics events can't be written to"), 1u);
}

TEST_F(AnalyticsEventWriterTest, EventsArriveAtTheEndpointInBatchesInOrder) {
  Collector collector;
  testing::LocalHttpServer server;  // destroyed first: its handler thread uses the collector
  collector.Serve(server);
  ASSERT_TRUE(server.Start());
  AnalyticsEventWriter::Settings settings = Settings(server.Url("/events"));
  settings.local.batchSize = 50;
  AnalyticsEventWriter writer(settings);
  Send(writer, 120);
  ASSERT_TRUE(collector.WaitForEvents(120));
  std::vector<std::string> expected;
  expected.reserve(120);
  for (int i = 0; i < 120; ++i) expected.push_back("e" + std::to_string(i));
  std::lock_guard lock(collector.mutex);
  EXPECT_EQ(collector.names, expected);
  for (const Json& batch : collector.batches) EXPECT_LE(batch.size(), 50u);
  // 120 events in batches of at most 50 need three posts (50, 50, 20). There may be more, since
  // the writer can start sending before the last event is queued.
  EXPECT_GE(collector.batches.size(), 3u);
  EXPECT_EQ(collector.batches[0][0]["run"], "run-1");
}

// An endpoint that answers 500, or too slowly, gets the same events again later; the trouble is
// said once and its end once.
struct TroubleCase {
  const char* name;
  int failFirst;
  bool slowFirst;
};
// Gives the writer fixture a parameter, so the same test body runs for each kind of trouble.
class AnalyticsEndpointTroubleTest : public AnalyticsEventWriterTest,
                                     public ::testing::WithParamInterface<TroubleCase> {};

TEST_P(AnalyticsEndpointTroubleTest, EventsAreKeptAndSentOnceItAnswers) {
  // The server is destroyed first: its handler threads use the gate and the collector.
  testing::Gate hold;
  Collector collector;
  testing::LocalHttpServer server;
  collector.failFirst = GetParam().failFirst;
  collector.Serve(server, GetParam().slowFirst ? &hold : nullptr);
  ASSERT_TRUE(server.Start());
  testing::LogCapture capture;
  {
    AnalyticsEventWriter writer(Settings(server.Url("/events")));
    Send(writer, 7);
    ASSERT_TRUE(collector.WaitForEvents(7));
    // Lets the held first request finish. Its handler returns without recording anything, so only
    // the resent batch is counted.
    hold.Open();
    // The writer counts the answer after the server sent it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (writer.GetStats().sent < 7 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // A lower bound suits both cases: the first refuses two posts, the second needs only one to
    // time out.
    EXPECT_GE(writer.GetStats().failedPosts, 1);
    EXPECT_EQ(writer.GetStats().sent, 7);
  }
  hold.Open();
  std::lock_guard lock(collector.mutex);
  EXPECT_EQ(collector.names.size(), 7u) << "each event once";
  EXPECT_EQ(capture.CountContaining("is not reachable"), 1u);
  EXPECT_EQ(capture.CountContaining("answers again"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsEndpointTroubleTest,
                         ::testing::Values(TroubleCase{"status_500_twice", 2, false},
                                           TroubleCase{"slower_than_the_timeout", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsEventWriterTest, ARejectedBatchIsDroppedNotRetried) {
  Collector collector;
  testing::LocalHttpServer server;  // destroyed first: its handler thread uses the collector
  // Only the first request gets the 400. Unlike a 500, that answer is final: the three events are
  // counted as dropped, and the event queued afterwards is the first to be recorded.
  collector.failFirst = 1;
  collector.failStatus = 400;
  collector.Serve(server);
  ASSERT_TRUE(server.Start());
  AnalyticsEventWriter writer(Settings(server.Url("/events")));
  Send(writer, 3);
  ASSERT_TRUE(writer.Flush(10s));
  writer.Enqueue({"after", {}, DAY1});
  ASSERT_TRUE(collector.WaitForEvents(1));
  std::lock_guard lock(collector.mutex);
  EXPECT_EQ(collector.names, std::vector<std::string>{"after"});
  EXPECT_EQ(writer.GetStats().dropped, 3);
}

// Offline, the events wait on disk, and a later start sends them.
TEST_F(AnalyticsEventWriterTest, EventsKeptWhileOfflineAreSentAtALaterStart) {
  {
    // The block ends this writer before the outbox is read and before the next writer takes over
    // the same folder.
    AnalyticsEventWriter writer(Settings(DeadEndpoint()));
    Send(writer, 5);
    ASSERT_TRUE(writer.Flush(10s));
  }
  EXPECT_EQ(ReadLines(dir.File("analytics/outbox.jsonl")).size(), 5u);
  Collector collector;
  testing::LocalHttpServer server;  // destroyed first: its handler thread uses the collector
  collector.Serve(server);
  ASSERT_TRUE(server.Start());
  {
    AnalyticsEventWriter writer(Settings(server.Url("/events")));
    ASSERT_TRUE(collector.WaitForEvents(5));
    // Queued only after the five old events have arrived, which makes the expected order certain.
    writer.Enqueue({"later", {}, DAY1});
    ASSERT_TRUE(collector.WaitForEvents(6));
  }
  std::lock_guard lock(collector.mutex);
  EXPECT_EQ(collector.names, (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "later"}));
  EXPECT_TRUE(ReadLines(dir.File("analytics/outbox.jsonl")).empty());
}

TEST_F(AnalyticsEventWriterTest, TheOutboxDropsItsOldestEventsPastItsCapAndSkipsDamagedLines) {
  AnalyticsEventWriter::Settings settings = Settings(DeadEndpoint());
  const std::string line = AnalyticsEventWriter::ToJsonLine({"e0", {{"n", 0}}, DAY1}, "run-1");
  // Room for four lines: of nine events the first five are dropped, and e5 to e8 stay.
  settings.local.maxOutboxBytes = static_cast<int32_t>((line.size() + 1) * 4);
  fs::create_directories(dir.File("analytics"));
  // Planted before the writer starts, so it is found when the outbox is loaded. It gets a message
  // of its own and is not part of the five counted as dropped.
  std::ofstream(dir.File("analytics/outbox.jsonl")) << "{not json\n";
  testing::LogCapture capture;
  {
    AnalyticsEventWriter writer(settings);
    Send(writer, 9);
    ASSERT_TRUE(writer.Flush(10s));
    EXPECT_EQ(writer.GetStats().dropped, 5);
  }
  const std::vector<Json> kept = ReadLines(dir.File("analytics/outbox.jsonl"));
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept.front()["name"], "e5");
  EXPECT_EQ(capture.CountContaining("damaged lines dropped"), 1u);
  EXPECT_EQ(capture.CountContaining("the oldest are dropped"), 1u);
}

TEST_F(AnalyticsEventWriterTest, WithdrawnConsentDeletesWhatWasKeptAndCollectsNothingMore) {
  AnalyticsEventWriter writer(Settings(DeadEndpoint()));
  Send(writer, 3);
  ASSERT_TRUE(writer.Flush(10s));
  // Switching collection off removes the day file and the outbox. The dead endpoint matters here:
  // it is why there is an outbox to remove.
  writer.SetCollecting(false);
  Send(writer, 3);
  ASSERT_TRUE(writer.Flush(10s));
  EXPECT_FALSE(fs::exists(dir.File("analytics/events-2027-01-15.jsonl")));
  EXPECT_FALSE(fs::exists(dir.File("analytics/outbox.jsonl")));
  writer.SetCollecting(true);
  Send(writer, 1);
  ASSERT_TRUE(writer.Flush(10s));
  // One line, not four: events sent while collection was off were discarded, not held back until
  // it was on again.
  EXPECT_EQ(ReadLines(dir.File("analytics/events-2027-01-15.jsonl")).size(), 1u);
}

}  // namespace
}  // namespace drovanel

namespace drovanel {
namespace {

// Through the controller: a level-up lands in the data folder's day file and at the endpoint
// the configuration names, as the same event.
TEST(LocalAnalyticsProviderTest, ALevelUpReachesTheDayFileAndTheEndpoint) {
  // Declared first and so destroyed last, after the controller that writes into it.
  testing::TempDir data;
  Collector collector;
  testing::LocalHttpServer server;  // destroyed first: its handler thread uses the collector
  collector.Serve(server);
  ASSERT_TRUE(server.Start());
  AnalyticsConfigDto config;
  config.providersManager = AnalyticsManagerDto{};
  config.providersManager->currentProviderAndroid = "LocalAnalyticsProvider";
  config.localProvider = LocalAnalyticsDto{};
  config.localProvider->endpoint = server.Url("/events");
  AnalyticsController analytics(config, data.Path(), "run-7");
  analytics.SetUserLevel(5);
  ASSERT_TRUE(collector.WaitForEvents(2));
  std::vector<Json> file;
  // The events carry the current time, so the file is found by its prefix and not by a fixed date;
  // the prefix also passes over the outbox.
  for (const auto& entry : fs::directory_iterator(data.File("analytics")))
    if (entry.path().filename().string().starts_with("events-")) file = ReadLines(entry.path().string());
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file[1]["name"], "level_up");
  EXPECT_EQ(file[1]["params"]["level"], 5);
  std::lock_guard lock(collector.mutex);
  EXPECT_EQ(collector.names, (std::vector<std::string>{"CurrentLevel_5", "level_up"}));
  // Compares the whole object, including time and run id, so the endpoint must receive exactly
  // what the file holds.
  EXPECT_EQ(collector.batches.back().back(), file[1]) << "the same line, sent";
}

}  // namespace
}  // namespace drovanel
