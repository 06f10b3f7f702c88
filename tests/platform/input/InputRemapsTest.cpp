/*
 * Lays key remaps over the default bindings and checks the outcome, the JSON they are stored as
 * and the clashes they cause. A slot is a button's name, or an axis name followed by + or -. Set
 * records the keys for a slot, Apply returns new bindings and leaves the defaults as they were,
 * and KeysOf reads a slot's keys back. Conflicts needs both the applied bindings and the defaults,
 * to tell new clashes from intended ones.
 */
#include "platform/input/InputRemaps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// A small bindings file in the content's shape: attacking and placing share the left mouse
// button on purpose.
const char* REMAP_BINDINGS = R"({
  "axes": {"Horizontal": {"positive": ["D", "RightArrow"], "negative": ["A"], "gamepad": ["LeftX"]},
           "Mouse X": {"mouse": "X"}},
  "buttons": {"Jump": {"keys": ["Space"], "gamepad": ["A"]},
              "Interact": {"keys": ["E"]},
              "Attack": {"keys": ["Mouse0"]},
              "Place Object": {"keys": ["Mouse0"]}}})";

// Bindings store keys as indices, so expected key names are turned into indices before comparing.
int Key(const char* name) { return KeyboardMouseState::KeyIndex(name); }

class InputRemapsTest : public ::testing::Test {
 protected:
  InputBindings defaults = InputBindings::Parse(REMAP_BINDINGS, "bindings.json");
};

TEST_F(InputRemapsTest, SlotsAreEveryButtonAndBothDirectionsOfAxesWithKeys) {
  std::vector<std::string> ids;
  for (const InputSlot& slot : InputRemaps::Slots(defaults)) ids.push_back(slot.Id());
  // Axis directions come first, plus before minus, then the buttons in alphabetical order and not
  // in the document's. Mouse X has no keys and therefore no slot.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"Horizontal+", "Horizontal-", "Attack", "Interact", "Jump", "Place Object"}));
  EXPECT_EQ(InputRemaps::KeysOf(defaults, "Horizontal+"), (std::vector<int>{Key("D"), Key("RightArrow")}));
  // A slot without keys and a name that doesn't exist both give an empty list, so the result alone
  // does not tell them apart.
  EXPECT_TRUE(InputRemaps::KeysOf(defaults, "Mouse X+").empty());
  EXPECT_TRUE(InputRemaps::KeysOf(defaults, "Nothing").empty());
}

TEST_F(InputRemapsTest, RemapsReplaceTheKeysOfTheirSlotAndLeaveTheRestAsTheContentBindsIt) {
  InputRemaps remaps;
  remaps.Set("Jump", {"J"});
  remaps.Set("Horizontal+", {"L", "l"});  // the same key twice counts once
  testing::LogCapture log;
  std::vector<std::string> problems;
  const InputBindings bound = remaps.Apply(defaults, &problems);
  EXPECT_TRUE(problems.empty());
  // Space is gone: a remap takes the place of the slot's whole key list and adds nothing to it.
  EXPECT_EQ(InputRemaps::KeysOf(bound, "Jump"), std::vector<int>{Key("J")});
  EXPECT_EQ(InputRemaps::KeysOf(bound, "Horizontal+"), std::vector<int>{Key("L")});
  EXPECT_EQ(InputRemaps::KeysOf(bound, "Horizontal-"), std::vector<int>{Key("A")});
  EXPECT_EQ(InputRemaps::KeysOf(bound, "Interact"), std::vector<int>{Key("E")});
  // Gamepad controls stay.
  EXPECT_EQ(bound.buttons[0].gamepadButtons, defaults.buttons[0].gamepadButtons);
  EXPECT_EQ(bound.axes[0].gamepad.size(), 1u);
}

TEST_F(InputRemapsTest, RemapsOfUnknownInputsOrKeysAreReportedAndSkipped) {
  InputRemaps remaps;
  remaps.Set("Fly", {"F"});
  remaps.Set("Jump", {"NoSuchKey", "K"});
  testing::LogCapture log;
  std::vector<std::string> problems;
  const InputBindings bound = remaps.Apply(defaults, &problems);
  // One for the unknown input and one for the unknown key. The second doesn't cost Jump its remap,
  // which goes on with K alone.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"Fly\""));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"NoSuchKey\""));
  EXPECT_EQ(InputRemaps::KeysOf(bound, "Jump"), std::vector<int>{Key("K")});
}

TEST_F(InputRemapsTest, TheStoredTextRoundTrips) {
  InputRemaps remaps;
  remaps.Set("Jump", {"J"});
  remaps.Set("Horizontal-", {"Q", "LeftArrow"});
  // An empty list is an entry of its own, meaning no key at all, and must survive storing. Leaving
  // the entry out would mean the default keys.
  remaps.Set("Interact", {});
  const std::string text = remaps.ToJson();
  // Slots are written in sorted order, whatever the order they were set in, while the keys of a
  // slot keep theirs.
  EXPECT_EQ(text, R"({"Horizontal-":["Q","LeftArrow"],"Interact":[],"Jump":["J"]})");
  EXPECT_EQ(InputRemaps::FromJson(text, "ostrik_input_remaps"), remaps);
}

struct BadText {
  const char* name;
  const char* text;
  size_t kept;  // entries still read
};

// Joins the fixture with a parameter, so each text below runs as a test of its own.
class BadRemapTexts : public InputRemapsTest, public ::testing::WithParamInterface<BadText> {};

// An entry with anything wrong in it is dropped whole: of ["J", 3] not even J is kept, which
// leaves Interact as the one entry.
const BadText BAD_TEXTS[] = {
    {"NotJson", "{Jump: J", 0},
    {"AList", R"(["Jump"])", 0},
    {"ANumber", "7", 0},
    {"AnEntryThatIsNoList", R"({"Jump": "J", "Interact": ["F"]})", 1},
    {"AListWithANumber", R"({"Jump": ["J", 3], "Interact": ["F"]})", 1},
};

TEST_P(BadRemapTexts, AreReportedNamingTheSourceAndKeepWhatIsSound) {
  testing::LogCapture log;
  std::vector<std::string> problems;
  const InputRemaps remaps = InputRemaps::FromJson(GetParam().text, "ostrik_input_remaps", &problems);
  EXPECT_EQ(remaps.Entries().size(), GetParam().kept);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "ostrik_input_remaps"));
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Store, BadRemapTexts, ::testing::ValuesIn(BAD_TEXTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRemapsTest, AKeyBoundTwiceMarksBothInputsButSharingsOfTheContentDoNot) {
  EXPECT_TRUE(InputRemaps::Conflicts(defaults, defaults).empty()) << "attack and place share a button by design";
  InputRemaps remaps;
  remaps.Set("Jump", {"E"});
  EXPECT_EQ(InputRemaps::Conflicts(remaps.Apply(defaults), defaults), (std::set<std::string>{"Interact", "Jump"}));
  // Replaces the earlier remap to E. Jump now joins a key that two buttons share by design, and
  // that marks both of them as well.
  remaps.Set("Jump", {"Mouse0"});
  EXPECT_EQ(InputRemaps::Conflicts(remaps.Apply(defaults), defaults),
            (std::set<std::string>{"Attack", "Jump", "Place Object"}));
  // This is the A key, which drives Horizontal-. The gamepad's A, bound to Jump itself, is a
  // different control and causes no clash.
  remaps.Set("Jump", {"A"});
  EXPECT_EQ(InputRemaps::Conflicts(remaps.Apply(defaults), defaults), (std::set<std::string>{"Horizontal-", "Jump"}));
}

TEST_F(InputRemapsTest, TheInputSystemTakesRemapsAtOnceAndGoesBackToTheDefaults) {
  InputSystem input(defaults);
  InputRemaps remaps;
  remaps.Set("Jump", {"J"});
  input.ApplyRemaps(remaps);
  double time = 0;
  // Presses the key for one frame and lets it go for the next. Without that second frame the
  // button would still be held at the next call, and GetButtonDown would see no new press.
  auto pressed = [&](const char* key) {
    input.Keyboard().SetKey(key, true);
    input.BeginFrame(time += 0.016, 0.016f);
    const bool down = input.GetButtonDown("Jump");
    input.Keyboard().SetKey(key, false);
    input.BeginFrame(time += 0.016, 0.016f);
    return down;
  };
  EXPECT_TRUE(pressed("J"));
  EXPECT_FALSE(pressed("Space"));
  // The defaults are kept apart from the remapped bindings, which is what lets an empty set of
  // remaps bring Space back below.
  EXPECT_EQ(InputRemaps::KeysOf(input.DefaultBindings(), "Jump"), std::vector<int>{Key("Space")});
  input.ApplyRemaps(InputRemaps());
  EXPECT_TRUE(pressed("Space"));
  EXPECT_FALSE(pressed("J"));
}

}  // namespace
}  // namespace drovanel
