/*
 * Checks when a button clicks, which colour it shows and how its click listeners are called. The
 * tests send pointer events to the fixture's event system, which finds the widget under the point,
 * and then read the click counters or the tint of the button's image. Events act at once, so no
 * frame has to pass between an event and its check.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// Two buttons side by side: "A" at x 0..100, "B" at x 200..300, both y 0..100.
class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    a = &Panel("A", nullptr, 0, 0, 100, 100).AddComponent<Button>();
    b = &Panel("B", nullptr, 200, 0, 100, 100).AddComponent<Button>();
    a->OnClick().AddListener([this] { ++clicksA; });
    b->OnClick().AddListener([this] { ++clicksB; });
  }
  Button* a = nullptr;
  Button* b = nullptr;
  int clicksA = 0, clicksB = 0;
};

// A press, the moves after it and the release, with the number of clicks A should count. The path
// needs at least two points.
struct Gesture {
  const char* what;
  std::vector<Vector2> path;  // pressed at the first point, released at the last
  int clicksA;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOnIt) {
  const Gesture gestures[] = {
      {"down and up on A", {{50, 50}, {50, 50}}, 1},
      {"down on A, up on B", {{50, 50}, {250, 50}}, 0},
      {"down on B, up on A", {{250, 50}, {50, 50}}, 0},
      {"down on nothing, up on A", {{150, 300}, {50, 50}}, 0},
      {"down on A, out and back, up on A", {{50, 50}, {150, 300}, {50, 50}}, 1},
      {"a small wobble within A", {{50, 50}, {90, 90}, {60, 60}}, 1},
  };
  for (const Gesture& g : gestures) {
    clicksA = clicksB = 0;
    events->PointerDown(g.path.front());
    // Only the points between the first and the last are sent as moves. A path of two points sends
    // none, so the release may come at a place the pointer was never moved to; one of three points
    // sends just the middle one.
    for (size_t i = 1; i + 1 < g.path.size(); ++i) events->PointerMove(g.path[i]);
    events->PointerUp(g.path.back());
    EXPECT_EQ(clicksA, g.clicksA) << g.what;
    EXPECT_EQ(clicksB, 0) << g.what;
  }
  // Other mouse buttons do not click.
  clicksA = 0;
  events->PointerDown({50, 50}, PointerButton::Right);
  events->PointerUp({50, 50}, PointerButton::Right);
  EXPECT_EQ(clicksA, 0);
}

TEST_F(ButtonTest, APressOnItsLabelClicksIt) {
  Place("Caption", &a->Object(), 10, 10, 80, 30).AddComponent<Label>().SetText("OK");
  // The point lies inside both the caption and A. The caption is the child on top and has no
  // button of its own, so the press has to reach the button above it in the tree.
  events->PointerDown({50, 20});
  events->PointerUp({50, 20});
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, OnlyAnInteractableButtonClicksAndItShowsWhy) {
  auto click = [&] {
    events->PointerDown({50, 50});
    events->PointerUp({50, 50});
  };
  Image& look = *a->Object().GetComponent<Image>();
  a->SetInteractable(false);
  click();
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(look.Tint(), a->Colors().disabled);
  a->SetInteractable(true);
  // The click made while the button was off left the pointer at (50, 50), so switching it on goes
  // straight to the highlighted colour.
  EXPECT_EQ(look.Tint(), a->Colors().highlighted) << "the pointer is still over it";

  // A group above that is not interactable switches every button below it off.
  GameObject& screen = world.CreateObject("Screen", &canvas->Object());
  CanvasGroup& group = screen.AddComponent<CanvasGroup>();
  a->GetTransform().SetParent(&screen.GetTransform(), false);
  group.SetInteractable(false);
  // The button's own switch is still on; IsInteractable also takes in the groups above it.
  EXPECT_FALSE(a->IsInteractable());
  EXPECT_EQ(look.Tint(), a->Colors().disabled);
  click();
  EXPECT_EQ(clicksA, 0);
  // ... unless the button's own group ignores the groups above it.
  a->Object().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
  click();
  EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, PressedLookLastsWhileThePointerIsDown) {
  Image& look = *a->Object().GetComponent<Image>();
  events->PointerMove({50, 50});
  EXPECT_EQ(look.Tint(), a->Colors().highlighted);
  events->PointerDown({50, 50});
  EXPECT_EQ(look.Tint(), a->Colors().pressed);
  events->PointerUp({50, 50});
  // The pointer is still over the button here, so selected takes precedence over highlighted.
  EXPECT_EQ(look.Tint(), a->Colors().selected) << "a clicked button stays selected";
  // A press on empty space takes the selection away and the pointer off the button, which leaves
  // the normal colour.
  events->PointerDown({500, 500});
  EXPECT_EQ(look.Tint(), a->Colors().normal);
}

TEST_F(ButtonTest, ListenersAreRemovedByTokenAndOneFailingDoesNotStopTheRest) {
  std::vector<std::string> calls;
  UiEvent<>& onClick = a->OnClick();
  // Drops the counting listener the fixture added, so only the listeners below run.
  onClick.RemoveAllListeners();
  const int32_t first = onClick.AddListener([&] { calls.push_back("first"); });
  // The token is known only after AddListener returns. The listener captures the variable by
  // reference and reads it at the click, when it has been filled in.
  int32_t second = 0;
  second = onClick.AddListener([&] {
    calls.push_back("second");
    onClick.RemoveListener(second);  // once only
  });
  onClick.AddListener([&] { throw std::runtime_error("broken listener"); });
  onClick.AddListener([&] { calls.push_back("last"); });
  EXPECT_NE(first, second);
  // An empty function is not added; 0 is the answer in place of a token.
  EXPECT_EQ(onClick.AddListener(nullptr), 0);

  testing::LogCapture log;
  events->PointerDown({50, 50});
  events->PointerUp({50, 50});
  // The second listener removes itself in the middle of the run and the third throws, yet the last
  // one is still called, in the order of adding.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "last"}));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "broken listener"));
  calls.clear();
  EXPECT_TRUE(onClick.RemoveListener(first));
  EXPECT_FALSE(onClick.RemoveListener(first));
  events->PointerDown({50, 50});
  events->PointerUp({50, 50});
  // The first was removed by its token and the second by itself at the earlier click. The throwing
  // listener is still there but records nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
}

TEST_F(ButtonTest, AListenerRemovedDuringTheClickIsNotCalled) {
  UiEvent<>& onClick = a->OnClick();
  onClick.RemoveAllListeners();
  int32_t later = 0;
  bool laterCalled = false;
  // This one was added first and so runs first; by the time the run gets to the other, its token
  // is no longer registered.
  onClick.AddListener([&] { onClick.RemoveListener(later); });
  later = onClick.AddListener([&] { laterCalled = true; });
  events->PointerDown({50, 50});
  events->PointerUp({50, 50});
  EXPECT_FALSE(laterCalled);
}

}  // namespace
}  // namespace drovanel
