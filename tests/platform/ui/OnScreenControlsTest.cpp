// The touch controls end to end: fingers and the mouse go through the event system onto the
// on-screen widgets, and the game reads the result as named input with the bindings it ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputTypeFilter.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr float EPS = 1e-4f;

// A game world with the shipped bindings, one canvas drawn at twice its units (so that a mix-up of
// canvas units and screen pixels shows) and an event system. Widgets are placed from the canvas's
// bottom-left corner in canvas units.
class OnScreenControlsTest : public ::testing::Test {
 public:
  static constexpr float SCALE = 2;

  OnScreenControlsTest() : world(DROVANEL_GAME_CONTENT_DIR), input(InputSystem::Of(world.GetWorld())) {
    GameObject& root = world.Create("Canvas");
    canvas = &root.AddComponent<Canvas>();
    canvas->SetScreenSize({1600, 1200});
    canvas->SetConstantScaleFactor(SCALE);
    events = &world.Create("EventSystem").AddComponent<EventSystem>();
  }

  GameObject& Place(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject& go = world.Create(name, parent ? parent : &canvas->Object());
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    go.AddComponent<Image>();
    return go;
  }
  // A stick of `size` canvas units with a thumb anchored at its centre.
  OnScreenJoystick& Stick(const std::string& joystick, float x, float y, float size, GameObject* parent = nullptr) {
    GameObject& go = Place(joystick + "Stick", parent, x, y, size, size);
    GameObject& thumb = world.Create("Thumb", &go);
    thumb.AddComponent<RectTransform>().SetSizeDelta({size / 3, size / 3});
    thumb.AddComponent<Image>().SetRaycastTarget(false);
    OnScreenJoystick& stick = go.AddComponent<OnScreenJoystick>();
    stick.SetJoystickName(joystick);
    return stick;
  }
  OnScreenButton& Button(const std::string& button, float x, float y, float size) {
    OnScreenButton& b = Place(button + "Button", nullptr, x, y, size, size).AddComponent<OnScreenButton>();
    b.SetButtonName(button);
    return b;
  }
  static Vector2 CentreOf(const Component& widget) {
    return widget.Object().GetComponent<RectTransform>()->ScreenRect().Center();
  }
  Vector2 Move() const { return {input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")}; }
  // Down, held, up of a button this frame, as "D H U" letters ("-" for no).
  std::string Letters(const char* button) const {
    return std::string(input.GetButtonDown(button) ? "D" : "-") + (input.GetButton(button) ? "H" : "-") +
           (input.GetButtonUp(button) ? "U" : "-");
  }

  testing::TestWorld world;
  InputSystem& input;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

// Offsets in screen pixels from the centre of a stick 100 units (200 pixels) wide, so 100 pixels
// is full deflection.
struct DragCase {
  const char* what;
  Vector2 offset;
  Vector2 value;
};
const DragCase DRAGS[] = {
    {"half way right", {50, 0}, {0.5f, 0}},
    {"a nudge smaller than the drag threshold", {6, 0}, {0.06f, 0}},
    {"a little up and left", {-30, 40}, {-0.3f, 0.4f}},
    {"exactly at the rim, down", {0, -100}, {0, -1}},
    {"far past the rim, right", {300, 0}, {1, 0}},
    {"far past the rim, diagonally: full deflection, same direction", {300, 400}, {0.6f, 0.8f}},
};

TEST_F(OnScreenControlsTest, TheMoveStickFollowsTheFingerAndClampsToFullDeflectionPastItsRim) {
  OnScreenJoystick& stick = Stick("Move", 100, 100, 100);
  const RectTransform* thumb = stick.Thumb();
  ASSERT_NE(thumb, nullptr) << "the child named Thumb is found by itself";
  const Vector2 centre = CentreOf(stick);
  for (const DragCase& c : DRAGS) {
    SCOPED_TRACE(c.what);
    events->TouchDown(0, centre);
    events->TouchMove(0, centre + c.offset * 0.5f);
    events->TouchMove(0, centre + c.offset);
    world.Step();
    EXPECT_NEAR(Move().x, c.value.x, EPS);
    EXPECT_NEAR(Move().y, c.value.y, EPS);
    // The thumb shows the deflection: a radius of 50 canvas units.
    EXPECT_NEAR(thumb->AnchoredPosition().x, c.value.x * 50, 1e-3f);
    EXPECT_NEAR(thumb->AnchoredPosition().y, c.value.y * 50, 1e-3f);

    events->TouchUp(0, centre + c.offset);
    world.Step();
    EXPECT_EQ(Move(), Vector2(0, 0)) << "lifting the finger puts the stick back at rest";
    EXPECT_EQ(thumb->AnchoredPosition(), Vector2(0, 0));
  }
}

TEST_F(OnScreenControlsTest, PressingOffCentreDeflectsAtOnceAndTheLookStickDrivesTheTouchPadAxes) {
  OnScreenJoystick& look = Stick("Look", 300, 100, 100);
  const Vector2 centre = CentreOf(look);
  events->TouchDown(3, centre + Vector2(-50, 25));
  world.Step();
  EXPECT_NEAR(input.GetAxisRaw("TouchPad X"), -0.5f, EPS);
  EXPECT_NEAR(input.GetAxisRaw("TouchPad Y"), 0.25f, EPS);
  EXPECT_EQ(Move(), Vector2(0, 0)) << "the look stick is not the move stick";
}

// Every way the finger can leave the stick puts it at rest in the next frame.
TEST_F(OnScreenControlsTest, EveryWayOfLettingGoPutsTheStickAtRest) {
  struct Case {
    const char* what;
    bool mouse;
    void (*letGo)(OnScreenControlsTest&, OnScreenJoystick&, Vector2 far);
  };
  const Case cases[] = {
      {"finger lifted outside the stick", false,
       [](OnScreenControlsTest& t, OnScreenJoystick&, Vector2 far) { t.events->TouchUp(0, far); }},
      {"mouse button released", true,
       [](OnScreenControlsTest& t, OnScreenJoystick&, Vector2 far) { t.events->PointerUp(far); }},
      {"every pointer cancelled", false,
       [](OnScreenControlsTest& t, OnScreenJoystick&, Vector2) { t.events->CancelAllPointers(); }},
      {"widget switched off", false,
       [](OnScreenControlsTest&, OnScreenJoystick& s, Vector2) { s.SetEnabled(false); }},
      {"object deactivated", false,
       [](OnScreenControlsTest&, OnScreenJoystick& s, Vector2) { s.Object().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnScreenJoystick& stick = Stick("Move", 100, 100, 100);
    const Vector2 centre = CentreOf(stick), far = centre + Vector2(500, 0);
    if (c.mouse) {
      events->PointerDown(centre);
      events->PointerMove(far);
    } else {
      events->TouchDown(0, centre);
      events->TouchMove(0, far);
    }
    world.Step();
    ASSERT_NEAR(Move().x, 1, EPS);
    c.letGo(*this, stick, far);
    world.Step();
    EXPECT_EQ(Move(), Vector2(0, 0));
    EXPECT_FALSE(stick.IsHeld());
    events->CancelAllPointers();
    world->DestroyImmediate(stick.Object());
  }
}

TEST_F(OnScreenControlsTest, OneFingerOnTheStickAndAnotherOnAButtonWorkTogether) {
  OnScreenJoystick& stick = Stick("Move", 50, 50, 100);
  OnScreenButton& jump = Button("Jump", 600, 50, 80);
  const Vector2 centre = CentreOf(stick);

  events->TouchDown(0, centre);
  events->TouchMove(0, centre + Vector2(0, 100));
  events->TouchDown(1, CentreOf(jump));
  world.Step();
  EXPECT_NEAR(Move().y, 1, EPS);
  EXPECT_EQ(Letters("Jump"), "DH-");

  // A third finger landing on the held stick does not take it over.
  events->TouchDown(2, centre + Vector2(-100, 0));
  events->TouchMove(2, centre + Vector2(-100, -20));
  world.Step();
  EXPECT_NEAR(Move().x, 0, EPS);
  EXPECT_NEAR(Move().y, 1, EPS);
  EXPECT_EQ(Letters("Jump"), "-H-");

  events->TouchUp(1, CentreOf(jump));
  events->TouchUp(2, centre + Vector2(-100, -20));
  world.Step();
  EXPECT_EQ(Letters("Jump"), "--U");
  EXPECT_NEAR(Move().y, 1, EPS) << "lifting the other fingers leaves the stick where its own finger holds it";

  events->TouchMove(0, centre + Vector2(50, 0));
  world.Step();
  EXPECT_NEAR(Move().x, 0.5f, EPS);
  EXPECT_NEAR(Move().y, 0, EPS);
  events->TouchUp(0, centre + Vector2(50, 0));
  world.Step();
  EXPECT_EQ(Move(), Vector2(0, 0));
}

TEST_F(OnScreenControlsTest, AButtonIsHeldWhileAFingerPressedOnItStaysOnIt) {
  OnScreenButton& jump = Button("Jump", 100, 100, 80);
  const Vector2 on = CentreOf(jump), off = on + Vector2(400, 0);
  std::vector<std::string> seen;
  const auto frame = [&] {
    world.Step();
    seen.push_back(Letters("Jump"));
  };
  events->TouchDown(0, on);
  frame();  // pressed
  frame();  // held
  events->TouchDown(1, on + Vector2(10, 10));
  events->TouchUp(0, on);
  frame();  // the second finger keeps it held: no up, no second press
  events->TouchDown(2, on - Vector2(10, 10));
  events->TouchUp(2, on);
  frame();  // a third finger tapping it leaves it held by the second
  events->TouchMove(1, off);
  frame();  // slid off: let go
  events->TouchMove(1, on);
  frame();  // sliding back on does not press again
  events->TouchUp(1, on);
  frame();  // nothing
  events->PointerDown(on);
  frame();  // the mouse presses it too
  events->PointerUp(on);
  frame();
  events->TouchDown(0, off);
  frame();  // a touch elsewhere does nothing
  EXPECT_EQ(seen, (std::vector<std::string>{"DH-", "-H-", "-H-", "-H-", "--U", "---", "---", "DH-", "--U", "---"}));
}

TEST_F(OnScreenControlsTest, AButtonSwitchedOffWhileHeldLetsGo) {
  OnScreenButton& aim = Button("Aim", 100, 100, 80);
  events->TouchDown(0, CentreOf(aim));
  world.Step();
  ASSERT_TRUE(input.GetButton("Aim"));
  aim.Object().SetActive(false);
  world.Step();
  EXPECT_TRUE(input.GetButtonUp("Aim"));
  EXPECT_FALSE(aim.IsHeld());
  aim.Object().SetActive(true);
  world.Step();
  EXPECT_FALSE(input.GetButton("Aim")) << "coming back does not press it again";
}

// The filter shows its children only for its own input type, follows changes at run time, and
// leaves a child that was hidden to begin with hidden.
TEST_F(OnScreenControlsTest, TheFilterShowsItsChildrenOnlyForItsInputType) {
  struct Case {
    InputType filter;
    InputType first, then;
  };
  const Case cases[] = {
      {InputType::Mobile, InputType::Standalone, InputType::Mobile},
      {InputType::Standalone, InputType::Mobile, InputType::Standalone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter == InputType::Mobile ? "shown for touch" : "shown for keyboard and mouse");
    input.SetType(c.first);
    GameObject& group = world.Create("Group", &canvas->Object());
    group.AddComponent<RectTransform>();
    GameObject& shown = world.Create("Shown", &group);
    GameObject& hidden = world.Create("Hidden", &group);
    hidden.SetActive(false);
    InputTypeFilter& filter = group.AddComponent<InputTypeFilter>();
    filter.SetInputType(c.filter);
    filter.Apply();
    EXPECT_FALSE(shown.ActiveInHierarchy()) << "hidden from the start";
    EXPECT_TRUE(group.ActiveSelf()) << "the filter's own object keeps running";

    input.SetType(c.then);
    world.Step();
    EXPECT_TRUE(shown.ActiveInHierarchy());
    EXPECT_FALSE(hidden.ActiveSelf());

    input.SetType(c.first);
    world.Step();
    EXPECT_FALSE(shown.ActiveInHierarchy());
    world.Create("Added while hidden", &group);
    world.Step();
    EXPECT_FALSE(group.GetTransform().Find("Added while hidden")->Object().ActiveSelf());
    input.SetType(c.then);
    world.Step();
    EXPECT_TRUE(shown.ActiveInHierarchy());
    EXPECT_TRUE(group.GetTransform().Find("Added while hidden")->Object().ActiveSelf());
    world->DestroyImmediate(group);
  }
}

TEST_F(OnScreenControlsTest, AFilterAddedInAWorldOfAnotherInputTypeHidesAtOnce) {
  input.SetType(InputType::Standalone);
  GameObject& group = world.Create("Group", &canvas->Object());
  GameObject& child = world.Create("Child", &group);
  group.AddComponent<InputTypeFilter>();  // Mobile unless told
  EXPECT_FALSE(child.ActiveSelf());
}

TEST_F(OnScreenControlsTest, SwitchingAwayFromTouchWhileAStickIsHeldLetsItGo) {
  input.SetType(InputType::Mobile);
  GameObject& group = world.Create("TouchOnly", &canvas->Object());
  RectTransform& area = group.AddComponent<RectTransform>();
  area.SetAnchors({0, 0}, {1, 1});
  area.SetSizeDelta({0, 0});
  group.AddComponent<InputTypeFilter>();
  OnScreenJoystick& stick = Stick("Move", 100, 100, 100, &group);
  const Vector2 centre = CentreOf(stick);
  events->TouchDown(0, centre);
  events->TouchMove(0, centre + Vector2(100, 0));
  world.Step();
  ASSERT_NEAR(Move().x, 1, EPS);

  input.SetType(InputType::Standalone);
  world.Step(2);  // the filter hides the stick in one frame; the input reads the rest in the next
  EXPECT_EQ(Move(), Vector2(0, 0));
  events->TouchUp(0, centre);
  events->TouchDown(1, centre + Vector2(100, 0));
  world.Step();
  EXPECT_EQ(Move(), Vector2(0, 0)) << "a hidden stick takes no touches";
}

// The shipped layout, on the reference screen and on a wider phone screen: every part of it is
// known, every control lies on the screen where a finger can reach it (nothing covers it), and
// pressing it drives the input of its name.
TEST(OnScreenControlsTemplateTest, TheShippedLayoutLoadsAndEveryControlCanBePressed) {
  for (const Vector2 screen : {Vector2(1280, 720), Vector2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    testing::TestWorld world(DROVANEL_GAME_CONTENT_DIR);
    InputSystem& input = InputSystem::Of(world.GetWorld());
    input.SetType(InputType::Mobile);
    GameObject& root = world.Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1280, 720});
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetScreenSize(screen);
    root.AddComponent<RectTransform>();
    EventSystem& events = world.Create("EventSystem").AddComponent<EventSystem>();

    testing::LogCapture log;
    GameObject* controls = world->Scenes().Instantiate("TouchControls", &root);
    ASSERT_NE(controls, nullptr);
    world.Step();
    for (const auto& e : log.Entries()) EXPECT_EQ(e.level, Console::Level::Info) << e.text;
    ASSERT_NE(controls->GetComponent<InputTypeFilter>(), nullptr);
    EXPECT_EQ(controls->GetComponent<InputTypeFilter>()->GetInputType(), InputType::Mobile);

    const auto onScreen = [&](const Component& widget) {
      const Rect r = widget.Object().GetComponent<RectTransform>()->ScreenRect();
      return r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y;
    };
    // No two controls share a pixel, so a thumb never lands on two of them.
    std::vector<std::pair<std::string, Rect>> placed;
    for (RectTransform* rt : controls->GetComponentsInChildren<RectTransform>())
      if (rt->GetComponent<OnScreenButton>() || rt->GetComponent<OnScreenJoystick>())
        placed.emplace_back(rt->Object().Name(), rt->ScreenRect());
    for (size_t i = 0; i < placed.size(); ++i)
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const Rect& a = placed[i].second;
        const Rect& b = placed[j].second;
        const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << placed[i].first << " overlaps " << placed[j].first;
      }

    std::set<std::string> buttons;
    for (OnScreenButton* b : controls->GetComponentsInChildren<OnScreenButton>()) {
      SCOPED_TRACE(b->ButtonName());
      buttons.insert(b->ButtonName());
      EXPECT_TRUE(onScreen(*b));
      const Vector2 centre = b->Object().GetComponent<RectTransform>()->ScreenRect().Center();
      EXPECT_EQ(events.Raycast(centre).gameObject.Get(), &b->Object()) << "nothing covers the button";
      events.TouchDown(0, centre);
      world.Step();
      EXPECT_TRUE(input.GetButtonDown(b->ButtonName()));
      events.TouchUp(0, centre);
      world.Step();
      EXPECT_TRUE(input.GetButtonUp(b->ButtonName()));
    }
    EXPECT_EQ(buttons, (std::set<std::string>{"Jump", "Run", "Crouch", "Interact", "Attack", "Aim", "Inventory", "Pause"}));

    struct Stick {
      const char* name;
      const char* axis;
      bool left;  // on the left half of the screen
    };
    for (const Stick& s : {Stick{"Move", "Horizontal", true}, Stick{"Look", "TouchPad X", false}}) {
      SCOPED_TRACE(s.name);
      std::vector<OnScreenJoystick*> sticks = controls->GetComponentsInChildren<OnScreenJoystick>();
      auto it = std::find_if(sticks.begin(), sticks.end(), [&](OnScreenJoystick* j) { return j->JoystickName() == s.name; });
      ASSERT_NE(it, sticks.end());
      OnScreenJoystick& stick = **it;
      EXPECT_TRUE(onScreen(stick));
      const Vector2 centre = stick.Object().GetComponent<RectTransform>()->ScreenRect().Center();
      EXPECT_EQ(centre.x < screen.x / 2, s.left);
      EXPECT_LT(centre.y, screen.y / 2) << "in reach of a thumb at the bottom";
      EXPECT_EQ(events.Raycast(centre).gameObject.Get(), &stick.Object()) << "nothing covers the stick";
      ASSERT_NE(stick.Thumb(), nullptr);
      events.TouchDown(0, centre);
      events.TouchMove(0, centre + Vector2(screen.x, 0));
      world.Step();
      EXPECT_NEAR(input.GetAxisRaw(s.axis), 1, EPS);
      events.TouchUp(0, centre);
      world.Step();
      EXPECT_EQ(input.GetAxisRaw(s.axis), 0);
    }
  }
}

}  // namespace
}  // namespace drovanel
