// Recording a game and playing it back: the autoplay recorded headless and replayed to the same
// state, the saves left alone by a replay, and recordings that can't be played here refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "main/GameProcess.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Drovanel;
using testing::RunResult;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The digest a run printed at its end; empty when it printed none.
std::string DigestOf(const RunResult& run) {
  std::smatch m;
  static const std::regex line("State digest: ([0-9a-f]{32})");
  return std::regex_search(run.output, m, line) ? m[1].str() : std::string();
}

class ReplayTest : public ::testing::Test {
 protected:
  static std::string Folders(const std::string& dataDir) {
    return "--content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + dataDir + "'";
  }
  RunResult Record(const std::string& limit, const std::string& file) {
    return Drovanel("--headless --autoplay --seed 1 " + limit + " --config-server http://127.0.0.1:9 " +
                    Folders(data.Path()) + " --record '" + file + "'");
  }
  static RunResult Replay(const std::string& file, const std::string& dataDir) {
    return Drovanel("--replay '" + file + "' " + Folders(dataDir));
  }
  // Records the autoplay for `seconds` of game time and replays it in the data folder it was
  // recorded in, whose saves stay as the recording left them, and (`elsewhere`) in a fresh one.
  void RecordAndReplay(const std::string& seconds, bool elsewhere) {
    const std::string file = data.File("game.replay");
    const RunResult recorded = Record("--seconds " + seconds, file);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string digest = DigestOf(recorded);
    ASSERT_FALSE(digest.empty()) << recorded.output;
    const RunResult savedBefore = Drovanel("prefs list --data-dir '" + data.Path() + "'");

    const RunResult here = Replay(file, data.Path());
    EXPECT_EQ(here.exitCode, 0) << here.output;
    EXPECT_EQ(DigestOf(here), digest) << here.output;
    EXPECT_TRUE(here.Has("The replay reached the recorded state")) << here.output;
    EXPECT_EQ(Drovanel("prefs list --data-dir '" + data.Path() + "'").output, savedBefore.output)
        << "a replay plays on a copy of the store in memory";

    if (!elsewhere) return;
    testing::TempDir fresh;
    const RunResult there = Replay(file, fresh.Path());
    EXPECT_EQ(there.exitCode, 0) << there.output;
    EXPECT_EQ(DigestOf(there), digest) << there.output;
  }
  testing::TempDir data;
};

TEST_F(ReplayTest, AMinuteOfTheAutoplayReplaysToTheSameStateAndLeavesTheSavesAlone) {
  RecordAndReplay("60", /*elsewhere=*/true);
}

// Long: the sanitizer build leaves it out and plays the minute above.
TEST_F(ReplayTest, TenMinutesOfTheAutoplayReplayToTheSameState) { RecordAndReplay("600", /*elsewhere=*/false); }

// The window (drawn offscreen) runs the same fixed frames as a headless run: a game recorded in it
// replays headless to the same state.
TEST_F(ReplayTest, AGameRecordedInTheWindowReplaysHeadlessToTheSameState) {
  const std::string file = data.File("window.replay");
  const RunResult recorded = Drovanel("--autoplay --seed 2 --seconds 8 --config-server http://127.0.0.1:9 " +
                                          Folders(data.Path()) + " --record '" + file + "'",
                                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ");
  if (recorded.Has("No display")) GTEST_SKIP() << "no window can be made here\n" << recorded.output;
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  ASSERT_FALSE(recorded.Has("Running headless")) << recorded.output;
  testing::TempDir elsewhere;
  const RunResult replayed = Replay(file, elsewhere.Path());
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_FALSE(DigestOf(recorded).empty()) << recorded.output;
  EXPECT_EQ(DigestOf(replayed), DigestOf(recorded)) << replayed.output;
}

// A recording of 11 s, so that it holds one checkpoint (at 10 s), altered line by line.
TEST_F(ReplayTest, RecordingsThatCantBePlayedHereAreRefused) {
  const std::string file = data.File("short.replay");
  ASSERT_EQ(Record("--frames 660", file).exitCode, 0);
  const std::string text = ReadAll(file);
  const size_t lastLine = text.rfind('\n', text.size() - 2);
  const size_t checkpoint = text.find("\"digest\":\"");
  ASSERT_NE(lastLine, std::string::npos);
  ASSERT_NE(checkpoint, std::string::npos);
  const auto replaced = [&text](const std::string& from, const std::string& to) {
    std::string out = text;
    const size_t at = out.find(from);
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
  };
  std::string altered = text;
  altered[checkpoint + 10] = altered[checkpoint + 10] == '0' ? '1' : '0';  // the first checkpoint's digest

  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    bool cachedConfiguration;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"no such file", "", false, 1, "the file can't be read"},
      {"cut short", text.substr(0, lastLine + 1), false, 1, "no end line"},
      {"cut in a line", text.substr(0, text.size() / 2), false, 1, "not JSON"},
      {"other content", replaced("\"content\":\"", "\"content\":\"0"), false, 1, "recorded with other content"},
      {"another configuration", text, true, 1, "recorded with another configuration"},
      {"a run that parts from it", altered, false, 4, "The replay parts from the recording at frame 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir replayData;
    const std::string path = replayData.File("game.replay");
    if (!c.text.empty()) WriteAll(path, c.text);
    if (c.cachedConfiguration) WriteAll(replayData.File("model"), "a download cached before");
    const RunResult run = Replay(path, replayData.Path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_TRUE(run.Has(c.says)) << run.output;
  }
}

}  // namespace
}  // namespace drovanel
