/*
 * Plays, parses and checks timed input scripts without a device or a real clock: the tests pass
 * the frame times to BeginFrame themselves. A script built in code is handed to an InputSystem,
 * which applies its steps as frames pass and answers through the same button and axis queries as
 * for keys. Scripts read from JSON text are inspected as a list of steps, or have their names
 * compared with the bindings. SCRIPT_BINDINGS supplies the axis and buttons for the playback and
 * name tests.
 */
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

const char* const SCRIPT_BINDINGS = R"({
  "axes": {"Vertical": {"positive": ["W"], "negative": ["S"]}},
  "buttons": {"Jump": {"keys": ["Space"]}, "Interact": {"keys": ["E"]}}
})";

TEST(ScriptedInputTest, TimelinePressesHoldsAndReleasesFromTheStartOfTheScript) {
  InputSystem input(InputBindings::Parse(SCRIPT_BINDINGS, "test"));
  input.BeginFrame(1.0, 0.1f);
  ScriptedInput script;
  // Step times lie midway between frames, which are 0.1 s apart, so rounding in the repeated t +=
  // 0.1 cannot push a step into a neighbouring frame. The calls need not be in time order: SetAxis
  // at 0.15 follows Tap at 0.35.
  script.Hold(0.05, "Jump")
      .Release(0.25, "Jump")
      .Tap(0.35, "Interact")  // held and let go within one frame: still a press
      .SetAxis(0.15, "Vertical", 1)
      .SetAxis(0.45, "Vertical", -0.5f)
      .ClearAxis(0.55, "Vertical");
  input.RunScript(script);  // starts at t = 1 s
  std::vector<std::string> seen;
  double t = 1.0;
  for (int i = 0; i < 6; ++i) {
    t += 0.1;
    input.BeginFrame(t, 0.1f);
    // The edges are asked before the held state, so a frame in which a button is both down and
    // held reads D, not H.
    const auto b = [&](const char* name) {
      return input.GetButtonDown(name) ? "D" : input.GetButtonUp(name) ? "U" : input.GetButton(name) ? "H" : "-";
    };
    seen.push_back(std::string(b("Jump")) + b("Interact") + " " + std::to_string(input.GetAxisRaw("Vertical")));
  }
  // At t = 1.1 the script is 0.1 s old: the hold at 0.05 has been played, the axis step at 0.15
  // has not. The tap at 0.35 gives D in the frame at 0.4 and U in the next. std::to_string writes
  // six decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"D- 0.000000", "H- 1.000000", "U- 1.000000", "-D 1.000000", "-U -0.500000",
                                            "-- 0.000000"}));
  EXPECT_TRUE(input.Script().Finished());
}

TEST(ScriptedInputTest, ScriptAndKeysWorkSideBySide) {
  InputSystem input(InputBindings::Parse(SCRIPT_BINDINGS, "test"));
  ScriptedInput script;
  script.Hold(0, "Jump").Release(0.3, "Jump");
  // No frame has begun yet, so the script counts from 0 and its release at 0.3 falls due in the
  // frame at exactly 0.3.
  input.RunScript(script);
  input.Keyboard().SetKey("Space", true);
  input.BeginFrame(0.1, 0.1f);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  input.BeginFrame(0.2, 0.1f);
  input.Keyboard().SetKey("Space", false);
  input.BeginFrame(0.3, 0.1f);  // the script lets go now, the key already had
  EXPECT_TRUE(input.GetButtonUp("Jump"));
}

TEST(ScriptedInputTest, ParsesATimelineAndSkipsBadSteps) {
  const char* text = R"([
    {"t": 0.5, "hold": "Run"},
    {"t": 0.2, "tap": "Jump", "duration": 0.1},
    {"t": 1, "axis": "Vertical", "value": 2},
    {"t": 2, "axis": "Vertical"},
    {"t": -1, "hold": "Run"},
    {"hold": "Run"},
    {"t": 3, "shout": "Run"},
    {"t": 3, "axis": "Vertical", "value": "up"},
    7
  ])";
  testing::LogCapture log;
  const ScriptedInput script = ScriptedInput::Parse(text, "autoplay.json");
  using A = ScriptedInput::Action;
  // The tap at 0.2 lasting 0.1 becomes a hold and a release at 0.3, the steps are sorted by time,
  // and an axis step without a value becomes ClearAxis. The times are compared with
  // EXPECT_DOUBLE_EQ because 0.2 + 0.1 is not exactly 0.3 in binary.
  const std::vector<std::pair<double, A>> expected = {
      {0.2, A::Hold}, {0.3, A::Release}, {0.5, A::Hold}, {1, A::SetAxis}, {2, A::ClearAxis}};
  ASSERT_EQ(script.Steps().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(script.Steps()[i].time, expected[i].first);
    EXPECT_EQ(script.Steps()[i].action, expected[i].second);
  }
  EXPECT_EQ(script.Steps()[3].value, 1.0f);  // kept within -1..1
  // The numbers are positions in the file counted from 0, so the first bad step, after four good
  // ones, is step 4.
  for (const char* step : {"step 4", "step 5", "step 6", "step 7", "step 8"})
    EXPECT_TRUE(log.Contains(Console::Level::Warning, std::string("\"autoplay.json\": ") + step)) << step;
}

// A step naming an input the bindings do not have would be played as nothing at all: each one is
// reported with its position in the file, its time and the names that exist.
struct UnknownCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* script;
  std::vector<std::string> problems;
};

class ScriptedInputNamesTest : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(ScriptedInputNamesTest, StepsNamingNoBoundInputAreReported) {
  const InputBindings bindings = InputBindings::Parse(SCRIPT_BINDINGS, "test");
  const ScriptedInput script = ScriptedInput::Parse(GetParam().script, "script.json");
  EXPECT_EQ(script.UnknownNames(bindings), GetParam().problems);
}

const std::string BUTTONS = "(the buttons: Interact, Jump)";
const std::string AXES = "(the axes: Vertical)";

// A tap with a duration becomes two steps, yet a misspelt one is reported once. Problems keep the
// order of the file: step 0 at 9 s comes ahead of step 2 at 1 s.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedInputNamesTest,
    ::testing::Values(
        UnknownCase{
            "KnownNamesInAnyLetterCase",
            R"([{"t": 0, "tap": "jump"}, {"t": 1, "axis": "VERTICAL", "value": 1}, {"t": 2, "axis": "Vertical"}])",
            {}},
        UnknownCase{"AMisspeltTapIsOneProblem",
                    R"([{"t": 1, "tap": "Jumpp", "duration": 0.5}])",
                    {"step 0 (t 1 s) presses \"Jumpp\", which is not a button " + BUTTONS}},
        UnknownCase{"AMisspeltAxis",
                    R"([{"t": 0, "tap": "Jump"}, {"t": 2.5, "axis": "Vertikal", "value": 1}])",
                    {"step 1 (t 2.5 s) sets the axis \"Vertikal\", which is not an axis " + AXES}},
        UnknownCase{"AnAxisIsNoButton",
                    R"([{"t": 0, "hold": "Vertical"}])",
                    {"step 0 (t 0 s) presses \"Vertical\", which is not a button " + BUTTONS}},
        UnknownCase{"AButtonIsNoAxis",
                    R"([{"t": 0, "axis": "Jump"}])",
                    {"step 0 (t 0 s) sets the axis \"Jump\", which is not an axis " + AXES}},
        UnknownCase{"AReleaseToo",
                    R"([{"t": 3, "release": "Fly"}])",
                    {"step 0 (t 3 s) releases \"Fly\", which is not a button " + BUTTONS}},
        UnknownCase{"InFileOrderWhateverTheTimes",
                    R"([{"t": 9, "hold": "A"}, {"t": 0, "tap": "Jump"}, {"t": 1, "hold": "B"}])",
                    {"step 0 (t 9 s) presses \"A\", which is not a button " + BUTTONS,
                     "step 2 (t 1 s) presses \"B\", which is not a button " + BUTTONS}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovanel
