/*
 * Writes clip files through the fixture and loads them with AnimationClip::Load, checking the
 * curves and events that come out or the error that is logged instead. Loading is by name and its
 * outcome is remembered: a good clip is shared between callers, and a bad one gives null each time
 * but is reported once. That memory is why the bad clips are written under separate names.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::AnimationFixture;
using testing::LogCapture;

using AnimationClipTest = AnimationFixture;

TEST_F(AnimationClipTest, ReadsCurvesAndEventsFromItsFile) {
  WriteClip("door_open", R"({"length": 2, "loop": true,
    "curves": [{"path": "Hinge", "component": "Transform", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90], [2, 90]]},
               {"component": "Image", "property": "color.a", "interpolation": "step", "keys": [[0, 1], [0.5, 0]]},
               {"component": "GameObject", "property": "active", "keys": [[0, 1], [1, 0]]}],
    "events": [{"time": 1.5, "function": "Creak", "string": "loud", "float": 0.5, "int": 3},
               {"time": 0.5, "function": "Unlatch"}]})");
  auto clip = AnimationClip::Load("door_open");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "door_open");
  EXPECT_FLOAT_EQ(clip->Length(), 2);
  EXPECT_TRUE(clip->IsLooping());
  ASSERT_EQ(clip->Curves().size(), 3u);
  ASSERT_EQ(clip->Events().size(), 2u);
  EXPECT_EQ(clip->Events()[0].functionName, "Unlatch");  // in time order
  EXPECT_EQ(clip->Events()[1].stringParameter, "loud");
  EXPECT_FLOAT_EQ(clip->Events()[1].floatParameter, 0.5f);
  EXPECT_EQ(clip->Events()[1].intParameter, 3);
  // Compares the pointers, so an equal copy from a second read would fail.
  EXPECT_EQ(AnimationClip::Load("door_open"), clip);  // read once, shared

  // Values between, before and after the keys; step curves hold each key until the next, and
  // the active flag steps even without saying so.
  struct Sample {
    // Index into Curves(), which keeps the order of the file.
    size_t curve;
    float time, value;
  };
  // Curve 0 runs from 0 to 90 in the first second, so 0.5 s gives 45; before its first key and
  // after its last it holds their values. Curve 1 changes exactly on its key at 0.5 s. Curve 2
  // names no interpolation, yet at 0.99 s it is still 1, where a straight line would give 0.01.
  for (const Sample& s : {Sample{0, 0.5f, 45}, Sample{0, 1.5f, 90}, Sample{0, -1, 0}, Sample{0, 3, 90},
                          Sample{1, 0.49f, 1}, Sample{1, 0.5f, 0}, Sample{2, 0.99f, 1}, Sample{2, 1, 0}})
    EXPECT_FLOAT_EQ(clip->Curves()[s.curve].Evaluate(s.time), s.value) << "curve " << s.curve << " at " << s.time;
}

// Each bad clip is reported with its file and the key at fault, and not loaded.
struct BadClip {
  const char* text;
  const char* key;  // what the error names
};

TEST_F(AnimationClipTest, ABadClipIsReportedWithItsFileAndKeyAndSkipped) {
  // Paths count from 0: keys[1][0] is the time of the second key and keys[0][1] the value of the
  // first. Key times must not run backwards (0.2 after 0.5) or pass the clip's length (1.5 in a
  // clip of 1), and an event at 2 breaks the same limit.
  const BadClip cases[] = {
      {R"({"length": 1, "curves": [{"component": "Label", "proprety": "color.a", "keys": [[0, 1]]}]})",
       "curves[0].proprety: unknown key"},
      {R"({"length": 1, "lenght": 2})", "lenght: unknown key"},
      {R"({"length": "1"})", "length: expected"},
      {R"({"loop": true})", "length: missing"},
      {R"({"length": 1, "loop": 1})", "loop: expected"},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "colour.a", "keys": [[0, 1]]}]})",
       "\"colour.a\""},
      {R"({"length": 1, "curves": [{"component": "Widget", "property": "color.a", "keys": [[0, 1]]}]})", "\"Widget\""},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "color.a", "keys": [[0.5, 1], [0.2, 0]]}]})",
       "curves[0].keys[1][0]"},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "color.a", "keys": [[0, 1], [1.5, 0]]}]})",
       "curves[0].keys[1][0]"},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "color.a", "keys": [[0, "x"]]}]})",
       "curves[0].keys[0][1]"},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "color.a", "keys": []}]})", "curves[0].keys"},
      {R"({"length": 1, "curves": [{"component": "Label", "property": "color.a", "interpolation": "cubic", "keys": [[0, 1]]}]})",
       "curves[0].interpolation"},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function: missing"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "Hit", "int": 1.5}]})", "events[0].int"},
      {R"({"length": 1, "events": [{"time": 2, "function": "Hit"}]})", "events[0].time"},
      {R"({"length": 1,)", "not JSON"},
  };
  int n = 0;
  for (const BadClip& c : cases) {
    // A new name for each case; with a shared one, Load would answer from the first failure and
    // not read the new text.
    const std::string name = "bad" + std::to_string(n++);
    WriteClip(name, c.text);
    // A new capture for each case, so the count of one error below belongs to this clip.
    LogCapture log;
    EXPECT_EQ(AnimationClip::Load(name), nullptr) << c.text;
    // Stops here when nothing was logged, because the messages below read Entries()[0].
    ASSERT_EQ(log.Count(Console::Level::Error), 1u) << c.text;
    EXPECT_TRUE(log.Contains(ClipFile(name))) << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains(c.key)) << log.Entries()[0].text;
    // The second load still gives null, and the error count stays at 1.
    EXPECT_EQ(AnimationClip::Load(name), nullptr);
    EXPECT_EQ(log.Count(Console::Level::Error), 1u) << "reported once";
  }
}

// With no file to read, the error has to name the clip's path so that the missing asset can be
// found.
TEST_F(AnimationClipTest, AMissingClipIsAnErrorNamingIt) {
  LogCapture log;
  EXPECT_EQ(AnimationClip::Load("nowhere"), nullptr);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "animation/nowhere"));
}

}  // namespace
}  // namespace drovanel
