/*
 * Checks the text form of a replay recording in memory, without running a game or touching a file.
 * A recording is a header line, then frame and checkpoint lines, then an end line, and
 * replay::Parse turns that text back into a recording or gives an error. Frame lines hold only
 * changes, so replay::Difference and replay::ApplyChange have to work through the frames in order,
 * starting from an input at rest. replay::FirstDivergence then compares the checkpoints of two
 * runs by frame number and digest.
 */
#include "main/ReplayFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovanel {
namespace {

// The damaged-file cases lean on these values too: with two buttons, index 5 is out of range, and
// the seed has to stay 7 for the text edited there to be found.
ReplayHeader SampleHeader() {
  ReplayHeader h;
  h.seed = 7;
  h.contentDigest = "c0ffee";
  h.configDigest = "f00d";
  h.configServer = "http://127.0.0.1:9";
  h.utcStart = 1798761600.25;
  h.autoplay = true;
  h.showAd = "DailyReward";
  h.checkpointEvery = 3;
  h.axes = {"Horizontal", "Vertical", "Mouse X"};
  h.buttons = {"Jump", "Fire"};
  // Each value would show a different loss: 1 << 40 does not fit in 32 bits, 12.000000001 would
  // round to 12 as a float, and the quotes and line break in the name must be escaped to stay on
  // one line.
  h.store = {{"level", int32_t{4}},
             {"coins", int64_t{1} << 40},
             {"volume", 0.3f},
             {"played", 12.000000001},
             {"name", std::string("Rö \"x\"\n")}};
  return h;
}

// Mouse motion and keys default to none, so a frame that leaves them out is one in which nothing
// moved and no key was listed.
InputFrame Input(std::vector<float> raw, std::vector<float> value, std::vector<bool> held, Vector3 mouse = Vector3(0),
                 std::vector<int> keys = {}) {
  return InputFrame{std::move(raw), std::move(value), std::move(held), mouse, std::move(keys)};
}

// A recording written line by line and read back holds what was written: the header with every
// kind of stored value, frames with each kind of change, checkpoints and the end.
TEST(ReplayFileTest, WrittenRecordingReadsBackTheSame) {
  const ReplayHeader h = SampleHeader();
  ReplayFrame first;
  first.axes = {{1, {1.0f, 0.123456789f}}};
  first.buttons = {{0, true}};
  first.mouse = Vector3(3.5f, -1e-7f, 1);
  first.keys = {22, 40};
  first.pointer = {{EventSystem::PointerCall::Kind::Down, 0, Vector2(640.5f, 360.5f)},
                   {EventSystem::PointerCall::Kind::CancelAll, 0, Vector2(0)}};
  first.screen = std::pair(1920, 1080);
  // Sets the members the first frame leaves alone (paused and save) and lets go of button 0, so a
  // false has to be written out and not dropped as a default.
  ReplayFrame later;
  later.buttons = {{0, false}, {1, true}};
  later.paused = true;
  later.save = "focus lost";
  // Frame 2 has no line, and the end at frame 5 lies past the last frame line: frames without a
  // change may be left out.
  const std::string text = replay::HeaderLine(h) + "\n" + replay::FrameLine(1, first) + "\n" +
                           replay::FrameLine(3, later) + "\n" + replay::CheckpointLine({3, "abc"}) + "\n" +
                           replay::EndLine(5, "def") + "\n";
  std::string error;
  const std::optional<ReplayRecording> r = replay::Parse(text, &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->header.seed, h.seed);
  EXPECT_EQ(r->header.contentDigest, h.contentDigest);
  EXPECT_EQ(r->header.configDigest, h.configDigest);
  EXPECT_EQ(r->header.configServer, h.configServer);
  EXPECT_EQ(r->header.utcStart, h.utcStart);
  EXPECT_TRUE(r->header.autoplay);
  EXPECT_EQ(r->header.showAd, h.showAd);
  // SampleHeader does not set this one, so the default has to come through the text unchanged.
  EXPECT_EQ(r->header.frameSeconds, h.frameSeconds);
  EXPECT_EQ(r->header.axes, h.axes);
  EXPECT_EQ(r->header.buttons, h.buttons);
  EXPECT_EQ(r->header.store, h.store);
  ASSERT_EQ(r->frames.size(), 2u);
  const ReplayFrame& a = r->frames.at(1);
  EXPECT_EQ(a.axes, first.axes);
  EXPECT_EQ(a.buttons, first.buttons);
  EXPECT_EQ(a.mouse, first.mouse);
  EXPECT_EQ(a.keys, first.keys);
  EXPECT_EQ(a.pointer, first.pointer);
  EXPECT_EQ(a.screen, first.screen);
  // Frames are looked up by frame number, not position: there are two entries, yet the second is
  // found at 3.
  const ReplayFrame& b = r->frames.at(3);
  EXPECT_EQ(b.buttons, later.buttons);
  EXPECT_EQ(b.paused, later.paused);
  EXPECT_EQ(b.save, later.save);
  EXPECT_EQ(r->checkpoints, (std::vector<ReplayCheckpoint>{{3, "abc"}}));
  EXPECT_EQ(r->endFrame, 5);
  EXPECT_EQ(r->endDigest, "def");
}

// The changes between frames, laid one over the other from rest, give back every frame exactly.
TEST(ReplayFileTest, DifferencesRebuildEveryFrame) {
  // The steps differ in kind: frame 2 moves only an axis value from 0.25 to 0.5, frame 3 swaps the
  // held buttons, and frame 4 is back at rest but with keys. Frame 1's motion and key must be gone
  // again in frame 2, not carried over.
  const std::vector<InputFrame> frames = {
      Input({0, 0, 0}, {0, 0, 0}, {false, false}),
      Input({0, 1, 0}, {0, 0.25f, 0}, {true, false}, Vector3(4, -2, 0), {22}),
      Input({0, 1, 0}, {0, 0.5f, 0}, {true, false}),
      Input({-1, 1, 0.3f}, {-1, 0.75f, 0.3f}, {false, true}, Vector3(0, 0, 1)),
      Input({0, 0, 0}, {0, 0, 0}, {false, false}, Vector3(0), {1, 2, 3}),
  };
  // Playback starts from an input at rest, as the game's does.
  InputFrame previous = frames[0], rebuilt = frames[0];
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    // The change is taken between original frames but laid over the rebuilt one, so a part missed
    // in one step would still show in later frames. The first pass compares frame 0 with itself.
    const ReplayFrame change = replay::Difference(previous, frames[i]);
    replay::ApplyChange(rebuilt, change);
    EXPECT_EQ(rebuilt, frames[i]);
    previous = frames[i];
  }
  // An unchanged frame without motion or keys changes nothing.
  EXPECT_TRUE(replay::Difference(frames[2], frames[2]).Empty());
}

// Where two runs part. A deliberate change to one checkpoint's digest is found at that frame;
// so is a checkpoint the replay skipped; a replay that has not got as far yet has not parted.
TEST(ReplayFileTest, FirstDivergenceNamesTheFirstCheckpointThatDiffers) {
  const std::vector<ReplayCheckpoint> recorded = {{600, "a"}, {1200, "b"}, {1800, "c"}, {2400, "d"}};
  // No value in parts means the runs have not parted. An empty replayedDigest beside a frame means
  // the replay has no checkpoint there.
  struct Case {
    const char* name;
    std::vector<ReplayCheckpoint> replayed;
    std::optional<int64_t> parts;
    std::string replayedDigest;
  };
  // A missing checkpoint counts only when a later one exists: with 600 and 1800 replayed the runs
  // part at 1200, while 600 and 1200 alone are merely a replay still under way.
  const Case cases[] = {
      {"the same", recorded, std::nullopt, ""},
      {"one digest changed", {{600, "a"}, {1200, "X"}, {1800, "c"}, {2400, "d"}}, 1200, "X"},
      {"two changed: the first counts", {{600, "a"}, {1200, "b"}, {1800, "Y"}, {2400, "Z"}}, 1800, "Y"},
      {"a checkpoint skipped", {{600, "a"}, {1800, "c"}}, 1200, ""},
      {"not as far yet", {{600, "a"}, {1200, "b"}}, std::nullopt, ""},
      {"nothing replayed yet", {}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<replay::Divergence> d = replay::FirstDivergence(recorded, c.replayed);
    ASSERT_EQ(d.has_value(), c.parts.has_value());
    if (!d) continue;
    EXPECT_EQ(d->frame, *c.parts);
    EXPECT_EQ(d->replayed, c.replayedDigest);
    // The search can't run off the end, as the frames named in parts are all among the recorded
    // ones.
    EXPECT_EQ(d->recorded, std::find_if(recorded.begin(), recorded.end(), [&](const ReplayCheckpoint& r) {
                             return r.frame == *c.parts;
                           })->digest);
  }
}

// A file that is not a whole recording is refused with the line and what is wrong with it.
TEST(ReplayFileTest, DamagedRecordingsAreRefusedNamingTheLine) {
  const std::string header = replay::HeaderLine(SampleHeader());
  // Frame 9 lies after the frames used in the cases below, so the end line itself is not what gets
  // them refused.
  const std::string end = replay::EndLine(9, "d");
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"not a recording", "{\"seed\":1}\n" + end, "line 1: not the start of a recording"},
      {"another version", "{\"drovanelReplay\":99}\n" + end, "version 99"},
      {"header member of the wrong type",
       [&] {
         // The 8 characters of "seed":7 give way to a quoted 7. This needs the header written
         // without spaces, since replace throws when find comes back empty-handed.
         std::string h = header;
         h.replace(h.find("\"seed\":7"), 8, "\"seed\":\"7\"");
         return h + "\n" + end;
       }(),
       "line 1.seed"},
      {"cut short", header + "\n{\"f\":1,\"b\":[[0,true]]}\n", "no end line"},
      {"cut inside a line", header + "\n{\"f\":1,\"b\":[[0,tr", "line 2: not JSON"},
      {"a button the header lacks", header + "\n{\"f\":1,\"b\":[[5,true]]}\n" + end, "line 2.b[0]: index 5"},
      {"an axis value that is no number", header + "\n{\"f\":1,\"a\":[[0,\"x\",1]]}\n" + end, "line 2.a[0]"},
      {"frames out of order", header + "\n{\"f\":4}\n{\"f\":2}\n" + end, "line 3: frame 2 comes after frame 4"},
      {"a frame twice", header + "\n{\"f\":4,\"k\":[1]}\n{\"f\":4,\"k\":[2]}\n" + end, "frame 4 twice"},
      {"a line after the end", header + "\n" + end + "\n{\"f\":12}\n", "line 3: comes after the end line"},
      {"an unknown pointer call", header + "\n{\"f\":1,\"p\":[[9,0,1,1]]}\n" + end, "line 2.p[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(replay::Parse(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace drovanel
