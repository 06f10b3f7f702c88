/*
 * Feeds bindings documents to the parser and checks what is bound, what is reported and what falls
 * back to a default. A faulty name or setting costs only itself, while a document that cannot be
 * read binds nothing. Several tests hand the result to an InputSystem: device states are set
 * first, BeginFrame then takes them in, and only after that are buttons and axes read.
 */
#include "platform/input/InputBindings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/InputSystem.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

// The pointer leads into the given bindings, so it is good only while they live unchanged. It is
// null when no button has the name.
const InputBindings::Button* FindButton(const InputBindings& b, const std::string& name) {
  for (const auto& button : b.buttons)
    if (button.name == name) return &button;
  return nullptr;
}

TEST(InputBindingsTest, UnknownNamesAreReportedWithFileAndBindingAndSkipped) {
  // The misspellings are deliberate, and sound names stand next to most of them to show that only
  // the faulty one is dropped.
  const char* text = R"({
    "touch": {"joysticks": ["Move"], "buttons": ["Jump"]},
    "axes": {
      "Vertical": {"positive": ["W", "Upp"], "negative": ["S"], "gamepad": ["LeftY", "LeftZ"], "touch": ["Move.Y", "Stick.Y", "Move.Q"]},
      "Mouse X": {"mouse": "Sideways", "scale": 0.1}
    },
    "buttons": {
      "Jump": {"keys": ["Spcae", "Space"], "gamepad": ["A", "Triangle"], "touch": ["Jump", "Hop"], "colour": "red"},
      "Run": {"keys": "LeftShift"}
    }
  })";
  // Has to exist before parsing, as the problems are logged during that call.
  testing::LogCapture log;
  const InputBindings b = InputBindings::Parse(text, "content/input/bindings.json");
  const std::vector<std::string> expected = {
      "\"Mouse X\" names the unknown mouse axis \"Sideways\"",
      "\"Vertical\" names the unknown key \"Upp\"",
      "\"Vertical\" names the unknown gamepad axis \"LeftZ\"",
      "\"Vertical\" names the undeclared touch joystick \"Stick\"",
      "\"Vertical\" names \"Move.Q\", not a joystick axis",
      "\"Jump\" names the unknown key \"Spcae\"",
      "\"Jump\" names the unknown gamepad control \"Triangle\"",
      "\"Jump\" names the undeclared touch button \"Hop\"",
      "\"Jump\" has the unknown setting \"colour\"",
      "\"Run\" has \"keys\" that is not a list of names",
  };
  // The loop below finds only what is missing; the equal count also rules out problems nobody
  // expected.
  EXPECT_EQ(b.problems.size(), expected.size());
  for (const std::string& fragment : expected) {
    SCOPED_TRACE(fragment);
    EXPECT_TRUE(log.Contains(Console::Level::Warning, "Input bindings \"content/input/bindings.json\": " + fragment));
  }
  // What was right still works.
  InputSystem input(b);
  input.Keyboard().SetKey("Space", true);
  input.Keyboard().SetKey("W", true);
  input.Touch().Joystick("Move")->SetValue({0, -1});
  input.BeginFrame(0.1, 0.1f);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.HasButton("Run"));  // bound to nothing, but known
  EXPECT_FALSE(input.GetButton("Run"));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);  // keys and the stick pull equally: keys come first
  ASSERT_NE(FindButton(b, "Jump"), nullptr);
  // Only the misspelt key was dropped from the list; Space stayed.
  EXPECT_EQ(FindButton(b, "Jump")->keys.size(), 1u);
}

TEST(InputBindingsTest, ADocumentThatIsNotJsonBindsNothing) {
  // Empty text, text that is no JSON, sound JSON whose top level is not an object, and JSON that
  // breaks off.
  for (const char* text : {"", "not json", "[1, 2]", "{\"axes\": "}) {
    SCOPED_TRACE(text);
    testing::LogCapture log;
    const InputBindings b = InputBindings::Parse(text, "broken.json");
    EXPECT_TRUE(b.axes.empty());
    EXPECT_TRUE(b.buttons.empty());
    // An error here, where a single faulty name gives a warning: nothing of the document could be
    // used.
    EXPECT_TRUE(log.Contains(Console::Level::Error, "\"broken.json\""));
  }
}

// The bindings the game ships: every name the game's code reads is bound, and nothing in the
// file is unknown.
TEST(InputBindingsTest, ShippedBindingsCoverTheGamesInputs) {
  testing::LogCapture log;
  const InputBindings b = InputBindings::Load(std::string(DROVANEL_GAME_CONTENT_DIR) + "/input/bindings.json");
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(b.problems.empty()) << b.problems.front();
  EXPECT_EQ(b.type, InputType::Standalone);
  InputSystem input(b);
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "TouchPad X", "TouchPad Y"})
    EXPECT_TRUE(input.HasAxis(axis)) << axis;
  // Names have to match the bindings file letter for letter, InteruptAutocraft included.
  for (const char* button : {"Jump", "Run", "Crouch", "Interact", "Attack", "Aim", "Fire1", "Fire2", "Autocraft",
                             "Inventory", "Pause", "Rotate Left", "Rotate Right", "Close Buildable", "Second Tool",
                             "Pocket Tool", "Open Build Plan", "Demolish Object", "Place Object", "InteruptAutocraft"}) {
    EXPECT_TRUE(input.HasButton(button)) << button;
    // Ends the test when the button is missing, since the next two lines follow the pointer.
    ASSERT_NE(FindButton(b, button), nullptr) << button;
    EXPECT_FALSE(FindButton(b, button)->keys.empty()) << button << " has no key";
    EXPECT_FALSE(FindButton(b, button)->touch.empty()) << button << " has no touch control";
  }
}

// A number JSON reads as a finite double may still be too large for a float: such a setting is
// reported and its default kept, so an axis never turns infinite.
TEST(InputBindingsTest, SettingsTooLargeForAFloatKeepTheirDefaults) {
  struct Case {
    const char* setting;
    const char* value;
  };
  // The largest float is about 3.4e38, so even -3.5e38 is out of range, while a double holds all
  // four values.
  const Case cases[] = {{"scale", "1e39"}, {"scale", "-3.5e38"}, {"sensitivity", "1e39"}, {"gravity", "1e300"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " = " + c.value);
    testing::LogCapture log;
    // The raw string ends with the opening quote of the setting's name. With scale and 1e39 the
    // text closes as "scale": 1e39}}}.
    const std::string text = std::string(R"({"axes": {"Horizontal": {"positive": ["D"], "mouse": "X", ")") +
                             c.setting + "\": " + c.value + "}}}";
    const InputBindings b = InputBindings::Parse(text, "big.json");
    ASSERT_EQ(b.axes.size(), 1u);
    // Compared with a default-built axis rather than with written numbers, so the test still holds
    // if a default changes. All three settings are checked in each case, the untouched ones too.
    EXPECT_EQ(b.axes[0].scale, InputBindings::Axis{}.scale);
    EXPECT_EQ(b.axes[0].sensitivity, InputBindings::Axis{}.sensitivity);
    EXPECT_EQ(b.axes[0].gravity, InputBindings::Axis{}.gravity);
    EXPECT_TRUE(log.Contains(Console::Level::Warning, std::string("\"Horizontal\" has \"") + c.setting + "\""));
    InputSystem input(b);
    input.Keyboard().SetKey("D", true);
    // The axis gets a key, which is smoothed by the sensitivity, and mouse motion, which is
    // multiplied by the scale, so an infinite value in either would reach the result.
    input.Keyboard().AddMouseDelta({2, 0});
    input.BeginFrame(0.1, 0.1f);
    EXPECT_TRUE(std::isfinite(input.GetAxis("Horizontal")));
  }
}

TEST(InputBindingsTest, MobileInputTypeComesFromTheFile) {
  const InputBindings b = InputBindings::Parse(R"({"inputType": "Mobile"})", "mobile.json");
  EXPECT_EQ(b.type, InputType::Mobile);
  EXPECT_EQ(InputSystem(b).Type(), InputType::Mobile);
  testing::LogCapture log;
  // An unknown type falls back to Standalone, and the log names both the setting and the value it
  // had.
  EXPECT_EQ(InputBindings::Parse(R"({"inputType": "Console"})", "odd.json").type, InputType::Standalone);
  EXPECT_TRUE(log.Contains("\"inputType\" \"Console\""));
}

}  // namespace
}  // namespace drovanel
