#include "platform/window/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/SdlTestEvents.h"

#include <string>
#include <vector>

#include "platform/input/GamepadState.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyboardMouseState.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiFixture.h"
#include "platform/window/GamepadInput.h"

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

// ---- hand-made SDL events ----

using testing::BlankEvent;
SDL_Event MouseButton(bool down, int button, int x, int y, Uint32 which = 0) {
  SDL_Event e = BlankEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e = BlankEvent(SDL_MOUSEMOTION);
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.which = which;
  return e;
}
SDL_Event Finger(Uint32 type, int64_t touchId, int64_t fingerId, float x, float y) {
  SDL_Event e = BlankEvent(type);
  e.tfinger.touchId = touchId;
  e.tfinger.fingerId = fingerId;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Key(bool down, SDL_Keycode code) {
  SDL_Event e = BlankEvent(down ? SDL_KEYDOWN : SDL_KEYUP);
  e.key.keysym.sym = code;
  return e;
}
SDL_Event FocusLost() {
  SDL_Event e = BlankEvent(SDL_WINDOWEVENT);
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}
// ---- pointer and touch into the widgets ----

std::vector<std::string> g_log;

// Writes "<object>:<notification>:<pointer id>" (mouse buttons -1, -2, -3; fingers 0 and up).
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    g_log.push_back(Name() + ":" + what + ":" + std::to_string(e.pointerId));
  }
};

// An 800 x 600 screen shown in a 400 x 300 window (a high-density display), with a strip along
// the top edge right of the middle and a square in the bottom-right corner.
class WindowEventTranslatorTest : public testing::UiFixture {
 protected:
  static constexpr WindowGeometry DENSE{400, 300, 800, 600};

  WindowEventTranslatorTest() {
    Panel("Top", nullptr, 250, 550, 100, 50).AddComponent<PressRecorder>();
    Panel("Corner", nullptr, 700, 0, 100, 100).AddComponent<PressRecorder>();
    g_log.clear();
  }
  void Send(const SDL_Event& e, const WindowGeometry& geometry = DENSE) {
    translator.Translate(e, geometry, {&input, events});
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
  bool KeyDown(const char* name) { return input.Keyboard().IsDown(KeyboardMouseState::KeyIndex(name)); }

  InputSystem input;
  WindowEventTranslator translator;
};

using Log = std::vector<std::string>;

// Window positions are measured from the top-left corner in window units; the widgets from the
// bottom-left corner in drawn pixels. A click must land on what is drawn under the cursor.
TEST_F(WindowEventTranslatorTest, AClickLandsOnTheWidgetDrawnUnderTheCursor) {
  const struct {
    const char* label;
    WindowGeometry geometry;
    int x, y;
    const char* hit;  // null: nothing there
    Vector2 screen;
  } cases[] = {
      {"dense, near the top edge", DENSE, 150, 10, "Top", {301, 579}},
      {"dense, bottom-right corner", DENSE, 390, 290, "Corner", {781, 19}},
      {"dense, bottom-left corner", DENSE, 10, 290, nullptr, {21, 19}},
      {"one unit per pixel, near the top edge", {800, 600, 800, 600}, 300, 20, "Top", {300.5f, 579.5f}},
      {"one unit per pixel, top-left", {800, 600, 800, 600}, 150, 10, nullptr, {150.5f, 589.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Send(MouseButton(true, SDL_BUTTON_LEFT, c.x, c.y), c.geometry);
    Send(MouseButton(false, SDL_BUTTON_LEFT, c.x, c.y), c.geometry);
    const std::string hit = c.hit ? c.hit : "";
    EXPECT_EQ(TakeLog(), (c.hit ? Log{hit + ":Down:-1", hit + ":Up:-1", hit + ":Click:-1"} : Log{}));
    EXPECT_FLOAT_EQ(events->PointerPosition().x, c.screen.x);
    EXPECT_FLOAT_EQ(events->PointerPosition().y, c.screen.y);
  }
  // Moving the mouse moves the widgets' pointer too.
  Send(MouseMotion(390, 290, 5, 5));
  EXPECT_EQ(UnderPointer(), "Corner");
}

// Each mouse button is a pointer of its own; the side buttons only reach the named input.
TEST_F(WindowEventTranslatorTest, MouseButtonsReachBothTheWidgetsAndTheNamedInput) {
  const struct {
    int sdlButton;
    const char* pointer;  // the widget pointer id, null when the widgets don't see it
    const char* key;
  } cases[] = {{SDL_BUTTON_LEFT, "-1", "Mouse0"},
               {SDL_BUTTON_RIGHT, "-2", "Mouse1"},
               {SDL_BUTTON_MIDDLE, "-3", "Mouse2"},
               {SDL_BUTTON_X1, nullptr, "Mouse3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Send(MouseButton(true, c.sdlButton, 150, 10));
    EXPECT_TRUE(KeyDown(c.key));
    Send(MouseButton(false, c.sdlButton, 150, 10));
    EXPECT_FALSE(KeyDown(c.key));
    const std::string id = c.pointer ? c.pointer : "";
    EXPECT_EQ(TakeLog(), (c.pointer ? Log{"Top:Down:" + id, "Top:Up:" + id, "Top:Click:" + id} : Log{}));
  }
}

TEST_F(WindowEventTranslatorTest, ALockedCursorKeepsTheMouseAwayFromTheWidgets) {
  Send(MouseButton(true, SDL_BUTTON_LEFT, 150, 10));
  ASSERT_EQ(TakeLog(), Log{"Top:Down:-1"});

  // The game locks the cursor mid-press: the press is let go of, without a click.
  input.SetCursorLockState(CursorLockMode::Locked);
  Send(MouseMotion(150, 10, 4, -2));
  EXPECT_EQ(TakeLog(), Log{"Top:Up:-1"});
  EXPECT_TRUE(translator.CursorLocked());
  EXPECT_EQ(input.Keyboard().MouseDelta(), Vector2(4, 2));

  // While locked, clicks go to the named input only.
  Send(MouseButton(false, SDL_BUTTON_LEFT, 150, 10));
  Send(MouseButton(true, SDL_BUTTON_LEFT, 150, 10));
  EXPECT_TRUE(KeyDown("Mouse0"));
  Send(MouseButton(false, SDL_BUTTON_LEFT, 150, 10));
  Send(MouseMotion(390, 290, 1, 1));
  EXPECT_EQ(TakeLog(), Log{});

  // Fingers are not the cursor; and the window applying the same lock again lets go of nothing.
  Send(Finger(SDL_FINGERDOWN, 1, 1, 0.375f, 0.05f));
  translator.SetCursorLocked(true, events);
  Send(Finger(SDL_FINGERUP, 1, 1, 0.375f, 0.05f));
  EXPECT_EQ(TakeLog(), (Log{"Top:Down:0", "Top:Up:0", "Top:Click:0"}));

  input.SetCursorLockState(CursorLockMode::None);
  Send(MouseButton(true, SDL_BUTTON_LEFT, 150, 10));
  Send(MouseButton(false, SDL_BUTTON_LEFT, 150, 10));
  EXPECT_EQ(TakeLog(), (Log{"Top:Down:-1", "Top:Up:-1", "Top:Click:-1"}));
}

// SDL's finger ids are large and arbitrary, and only unique per touch device; the widgets get
// 0, 1, 2... and a lifted finger's number goes to the next one down.
TEST_F(WindowEventTranslatorTest, FingersGetSmallNumbersThatAreReused) {
  constexpr int64_t PANEL = 7, OTHER_PANEL = 8;
  Send(Finger(SDL_FINGERDOWN, PANEL, 1000, 0.375f, 0.05f));  // on Top
  Send(Finger(SDL_FINGERDOWN, PANEL, -4, 0.9f, 0.95f));      // on Corner
  Send(Finger(SDL_FINGERDOWN, OTHER_PANEL, 1000, 0.5f, 0.5f));
  EXPECT_EQ(translator.FingerNumber(PANEL, 1000), 0);
  EXPECT_EQ(translator.FingerNumber(PANEL, -4), 1);
  EXPECT_EQ(translator.FingerNumber(OTHER_PANEL, 1000), 2);
  EXPECT_EQ(TakeLog(), (Log{"Top:Down:0", "Corner:Down:1"}));
  // Normalised from the top-left, in drawn pixels from the bottom-left.
  ASSERT_NE(events->PointerData(1), nullptr);
  EXPECT_FLOAT_EQ(events->PointerData(1)->position.x, 720);
  EXPECT_FLOAT_EQ(events->PointerData(1)->position.y, 30);

  Send(Finger(SDL_FINGERMOTION, PANEL, 1000, 0.4f, 0.06f));
  ASSERT_NE(events->PointerData(0), nullptr);
  EXPECT_NEAR(events->PointerData(0)->position.x, 320, 1e-3);
  EXPECT_NEAR(events->PointerData(0)->position.y, 564, 1e-3);
  Send(Finger(SDL_FINGERUP, PANEL, 1000, 0.4f, 0.06f));
  EXPECT_EQ(TakeLog(), (Log{"Top:Up:0", "Top:Click:0"}));
  EXPECT_EQ(translator.FingerNumber(PANEL, 1000), -1);

  Send(Finger(SDL_FINGERDOWN, PANEL, 55, 0.375f, 0.05f));
  EXPECT_EQ(translator.FingerNumber(PANEL, 55), 0);
  EXPECT_EQ(translator.FingerNumber(PANEL, -4), 1);
  EXPECT_EQ(TakeLog(), Log{"Top:Down:0"});
}

// SDL turns touches into mouse events and the mouse into touches; each must be seen once.
TEST_F(WindowEventTranslatorTest, EventsMadeUpFromTheOtherDeviceAreDropped) {
  const struct {
    const char* label;
    SDL_Event down, up;
    Log seen;
    bool mouseKey;
  } cases[] = {
      {"mouse", MouseButton(true, SDL_BUTTON_LEFT, 150, 10), MouseButton(false, SDL_BUTTON_LEFT, 150, 10),
       {"Top:Down:-1", "Top:Up:-1", "Top:Click:-1"}, true},
      {"mouse made from a touch", MouseButton(true, SDL_BUTTON_LEFT, 150, 10, SDL_TOUCH_MOUSEID),
       MouseButton(false, SDL_BUTTON_LEFT, 150, 10, SDL_TOUCH_MOUSEID), {}, false},
      {"finger", Finger(SDL_FINGERDOWN, 3, 9, 0.375f, 0.05f), Finger(SDL_FINGERUP, 3, 9, 0.375f, 0.05f),
       {"Top:Down:0", "Top:Up:0", "Top:Click:0"}, false},
      {"finger made from the mouse", Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 9, 0.375f, 0.05f),
       Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 9, 0.375f, 0.05f), {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Send(c.down);
    EXPECT_EQ(KeyDown("Mouse0"), c.mouseKey);
    Send(c.up);
    EXPECT_EQ(TakeLog(), c.seen);
  }
  // A touch dragged across the screen doesn't turn the view either.
  Send(MouseMotion(100, 100, 30, 30, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(input.Keyboard().MouseDelta(), Vector2(0, 0));
}

TEST_F(WindowEventTranslatorTest, LosingFocusLetsGoOfEverything) {
  Send(Key(true, SDLK_w));
  Send(MouseButton(true, SDL_BUTTON_LEFT, 150, 10));
  Send(Finger(SDL_FINGERDOWN, 1, 77, 0.9f, 0.95f));
  ASSERT_TRUE(KeyDown("W"));
  ASSERT_EQ(TakeLog(), (Log{"Top:Down:-1", "Corner:Down:0"}));

  Send(FocusLost());
  EXPECT_FALSE(KeyDown("W"));
  EXPECT_FALSE(KeyDown("Mouse0"));
  EXPECT_EQ(TakeLog(), (Log{"Top:Up:-1", "Corner:Up:0"}));
  EXPECT_EQ(translator.FingerNumber(1, 77), -1);
  // The finger's lift, if it arrives after all, is nothing new.
  Send(Finger(SDL_FINGERUP, 1, 77, 0.9f, 0.95f));
  EXPECT_EQ(TakeLog(), Log{});
}

}  // namespace
}  // namespace drovanel
