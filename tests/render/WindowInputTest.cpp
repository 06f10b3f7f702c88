#include "platform/window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/KeyboardMouseState.h"

namespace drovanel {
namespace {

// Every key a desktop player uses maps to a name the input bindings know.
TEST(WindowInputTest, DesktopKeysMapToBindingNames) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{SDLK_w, "W"},           {SDLK_a, "A"},          {SDLK_z, "Z"},       {SDLK_0, "0"},
               {SDLK_F12, "F12"},       {SDLK_SPACE, "Space"},  {SDLK_LSHIFT, "LeftShift"},
               {SDLK_LCTRL, "LeftControl"}, {SDLK_ESCAPE, "Escape"}, {SDLK_TAB, "Tab"}, {SDLK_UP, "UpArrow"}};
  for (const auto& c : cases) {
    EXPECT_EQ(WindowInput::KeyName(c.code), c.name);
    EXPECT_GE(KeyboardMouseState::KeyIndex(WindowInput::KeyName(c.code)), 0) << c.name << " is not a known key";
  }
  EXPECT_TRUE(WindowInput::KeyName(SDLK_MENU).empty());
}

}  // namespace
}  // namespace drovanel
