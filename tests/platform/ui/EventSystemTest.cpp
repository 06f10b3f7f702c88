/*
 * Drives an EventSystem with simulated mouse and finger input and checks which objects are
 * notified, and in what order. Input enters through calls such as PointerDown or TouchMove, is
 * matched against panels placed on an 800 x 600 screen, and reaches recorder components that
 * append to one shared log. A test then takes the log, which also empties it, and compares it with
 * the full expected sequence, so an extra, lost or reordered notification fails. Since the log is
 * a global, the fixture clears it before each test. Selection, click counts and the current event
 * system are checked along with the pointer traffic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// Shared by all recorders, so that the order of notifications across different objects can be
// checked and not just the order within one object.
std::vector<std::string> g_log;

// Writes every notification it gets as "<object>:<notification>".
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler {
 public:
  // A copy of the event data at the latest notification. The event system goes on changing its own
  // data, for example clearing the held objects after a release, so tests read the state of that
  // moment here. Object pointers inside are still plain pointers to the objects.
  PointerEventData last;
  void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  void OnDrop(PointerEventData& e) override { Note("Drop", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    g_log.push_back(Name() + ":" + what);
    last = e;
  }
};

// A selectable widget that writes its selection changes.
class SelectRecorder : public Selectable {
 public:
  // The base handler is called first so that the recorder only adds a log entry and doesn't
  // replace what Selectable does on selection.
  void OnSelect(BaseEventData& e) override {
    Selectable::OnSelect(e);
    g_log.push_back(Name() + ":Select");
  }
  void OnDeselect(BaseEventData& e) override {
    Selectable::OnDeselect(e);
    g_log.push_back(Name() + ":Deselect");
  }
};

class EventSystemTest : public UiFixture {
 protected:
  void SetUp() override { g_log.clear(); }
  EventRecorder& Recording(GameObject& go) { return go.AddComponent<EventRecorder>(); }
  // Swapping with an empty vector hands over the entries and leaves the log empty, so the next
  // expectation sees only what happened since this call. Tests also call it just to throw away the
  // notifications of their preparation steps.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
};

TEST_F(EventSystemTest, TheTopmostHitWins) {
  // Left column: stacking rules. Right column: what lets hits through.
  GameObject& back = Panel("Back", nullptr, 0, 0, 200, 600);
  Panel("Front", nullptr, 0, 0, 100, 100);  // a later sibling covers an earlier one
  GameObject& parent = Panel("Parent", nullptr, 0, 200, 200, 100);
  Panel("Child", &parent, 0, 0, 50, 50);  // children draw over their parent
  Panel("Hidden", nullptr, 0, 400, 100, 100).SetActive(false);
  Panel("NotATarget", nullptr, 100, 400, 100, 100).GetComponent<Image>()->SetRaycastTarget(false);
  Panel("Switched", nullptr, 0, 500, 100, 100).GetComponent<Image>()->SetEnabled(false);
  back.SetName("Back");

  GameObject& floor = Panel("Floor", nullptr, 400, 0, 400, 600);
  GameObject& ghostGroup = Panel("GhostGroup", nullptr, 400, 0, 200, 200);
  // The setting reaches down the tree: (450, 50) lies inside both GhostGroup and GhostChild, yet
  // the hit falls through to Floor.
  ghostGroup.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  Panel("GhostChild", &ghostGroup, 0, 0, 100, 100);
  GameObject& faded = Panel("Faded", nullptr, 400, 200, 200, 200);
  faded.AddComponent<CanvasGroup>().SetAlpha(0);  // invisible still catches the pointer
  GameObject& masked = Place("Mask", nullptr, 400, 400, 100, 100);
  masked.AddComponent<RectMask2D>();
  // The mask cuts hits as well as drawing. (450, 450) is inside the mask and hits this panel,
  // while (550, 450) is inside the panel but past the mask's edge at x = 500 and hits Floor.
  Panel("Overflow", &masked, 0, 0, 300, 100);  // sticks out of its mask to x = 700
  Place("TextHolder", nullptr, 650, 500, 100, 50).AddComponent<Label>().SetText("hi");

  // A second canvas created first but sorted above draws on top of everything it covers.
  GameObject& overlayRoot = world.CreateObject("Overlay");
  Canvas& overlay = overlayRoot.AddComponent<Canvas>();
  overlay.SetScreenSize({800, 600});
  // The sorting order decides between canvases: (155, 255) also lies inside Parent and Back, but
  // Popup must win.
  overlay.SetSortingOrder(5);
  Panel("Popup", &overlayRoot, 150, 250, 10, 10);
  (void)floor;

  struct HitCase {
    Vector2 point;
    const char* expected;
  };
  const HitCase cases[] = {
      {{50, 50}, "Front"},        {{150, 50}, "Back"},   {{25, 225}, "Child"},     {{75, 275}, "Parent"},
      {{50, 450}, "Back"},        {{150, 450}, "Back"},  {{50, 550}, "Back"},      {{450, 50}, "Floor"},
      {{550, 150}, "Floor"},      {{450, 250}, "Faded"}, {{450, 450}, "Overflow"}, {{550, 450}, "Floor"},
      {{700, 520}, "TextHolder"}, {{155, 255}, "Popup"}, {{799, 599}, "Floor"},    {{800, 300}, ""},
  };
  for (const HitCase& c : cases) {
    // Only a move is needed here, because moving the pointer already updates the object under it;
    // nothing is pressed.
    events->PointerMove(c.point);
    EXPECT_EQ(UnderPointer(), c.expected) << "at " << c.point.x << ", " << c.point.y;
  }
  // Everything under a point, top first.
  auto all = events->RaycastAll({25, 225});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject->Name(), "Child");
  EXPECT_EQ(all[1].gameObject->Name(), "Parent");
  EXPECT_EQ(all[2].gameObject->Name(), "Back");
  // Depth grows toward the viewer, so a list sorted top first has the child's greater depth before
  // the parent's.
  EXPECT_GT(all[0].depth, all[1].depth);
}

TEST_F(EventSystemTest, NotificationsBubbleToTheNearestHandler) {
  GameObject& slot = Panel("Slot", nullptr, 100, 100, 100, 100);
  EventRecorder& recorder = Recording(slot);
  GameObject& icon = Panel("Icon", &slot, 10, 10, 50, 50);
  Panel("Count", &icon, 0, 0, 20, 20);  // a grandchild with no handler of its own
  // Count covers 110 to 130 on both axes, so it is the object hit. The search for a handler climbs
  // from Count through Icon to Slot. No move comes first: the press itself brings the Enter.
  events->PointerDown({115, 115});
  events->PointerUp({115, 115});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Slot:Enter", "Slot:Down", "Slot:Up", "Slot:Click"}));
  // The raycast result keeps the object really hit, even though the notification went to its
  // grandparent.
  EXPECT_EQ(recorder.last.pointerCurrentRaycast.gameObject->Name(), "Count");
  EXPECT_EQ(recorder.last.clickCount, 1);
  // A disabled handler does not take notifications; they go on to nothing here.
  recorder.SetEnabled(false);
  events->PointerDown({115, 115});
  events->PointerUp({115, 115});
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughTheTree) {
  GameObject& a = Panel("A", nullptr, 0, 0, 200, 200);
  Recording(a);
  Recording(Panel("AChild", &a, 0, 0, 100, 100));
  Recording(Panel("B", nullptr, 300, 0, 100, 100));
  events->PointerMove({150, 150});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Enter"}));
  events->PointerMove({50, 50});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"AChild:Enter"})) << "still inside A: no exit from it";
  events->PointerMove({60, 60});
  EXPECT_TRUE(TakeLog().empty());
  events->PointerMove({350, 50});
  // Leaving a branch runs from the innermost object outward, and the exits are complete before the
  // new object is entered.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"AChild:Exit", "A:Exit", "B:Enter"}));
  events->PointerMove({600, 500});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:Exit"}));
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndEndsWithADrop) {
  EventRecorder& source = Recording(Panel("Source", nullptr, 0, 0, 100, 100));
  EventRecorder& target = Recording(Panel("Target", nullptr, 300, 0, 100, 100));
  events->SetPixelDragThreshold(10);
  events->PointerDown({50, 50});
  // The offset (6, 8) has length sqrt(36 + 64) = 10, so reaching the threshold is enough to start
  // a drag. This one move sends both BeginDrag and the first Drag.
  events->PointerMove({56, 58});  // exactly 10 px from the press
  std::vector<std::string> log = TakeLog();
  EXPECT_EQ(log, (std::vector<std::string>{"Source:Enter", "Source:Down", "Source:BeginDrag", "Source:Drag"}));
  EXPECT_EQ(source.last.pressPosition, Vector2(50, 50));
  EXPECT_TRUE(source.last.dragging);
  events->PointerMove({350, 50});
  // Hovering follows the pointer to Target, but Drag stays with the object where the drag began.
  // The hover changes are sent first, so the Drag handler already sees Target as the current
  // raycast.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Source:Exit", "Target:Enter", "Source:Drag"}));
  // The delta counts from the previous pointer position, not from the press: 350 - 56 = 294 and 50
  // - 58 = -8.
  EXPECT_EQ(source.last.delta, Vector2(294, -8));
  EXPECT_EQ(source.last.pointerCurrentRaycast.gameObject->Name(), "Target");
  events->PointerUp({350, 50});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Source:Up", "Target:Drop", "Source:EndDrag"}))
      << "released elsewhere after a drag: no click";
  // Drop is sent while the drag is still recorded, which is how a drop target learns what was
  // dropped on it.
  EXPECT_EQ(target.last.pointerDrag->Name(), "Source");
  const PointerEventData* mouse = events->PointerData(EventSystem::MousePointerId(PointerButton::Left));
  ASSERT_NE(mouse, nullptr);
  EXPECT_FALSE(mouse->dragging || mouse->pointerDrag || mouse->pointerPress) << "nothing is held after the release";
}

TEST_F(EventSystemTest, CancellingEndsADragWithNothingUnderThePointer) {
  Recording(Panel("Source", nullptr, 0, 0, 100, 100));
  Recording(Panel("Target", nullptr, 300, 0, 100, 100));
  events->PointerDown({50, 50});
  events->PointerMove({350, 50});
  TakeLog();
  events->CancelAllPointers();
  // The pointer is over Target, yet Target gets no Drop. The held object still receives its Up and
  // EndDrag, so a handler can rely on a begun drag being ended, and the hovered object is exited
  // last.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Source:Up", "Source:EndDrag", "Target:Exit"}));
  EXPECT_EQ(events->ObjectUnderPointer(), nullptr);
  // The cancelled press is forgotten, so this release finds nothing to release or drop. It only
  // refreshes what is under the pointer, hence the new Enter.
  events->PointerUp({350, 50});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Target:Enter"})) << "the release that follows is no drop";
  // Switching the event system off cancels in the same way.
  events->PointerDown({50, 50});
  events->PointerMove({80, 50});
  TakeLog();
  events->SetEnabled(false);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Source:Up", "Source:EndDrag", "Source:Exit"}));
}

TEST_F(EventSystemTest, MovesShortOfTheThresholdKeepItAClick) {
  Recording(Panel("Slot", nullptr, 0, 0, 100, 100));
  events->SetPixelDragThreshold(10);
  events->PointerDown({50, 50});
  events->PointerMove({55, 58});  // 9.4 px
  events->PointerUp({55, 58});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Slot:Enter", "Slot:Down", "Slot:Up", "Slot:Click"}));
  // The same press carried past the threshold and back is a drag, not a click.
  events->PointerDown({50, 50});
  events->PointerMove({70, 50});
  events->PointerMove({50, 50});
  events->PointerUp({50, 50});
  // The distance is back to zero at the release, but a drag that has begun stays a drag, so no
  // Click follows. Slot is under the pointer and therefore receives the Drop of its own drag.
  // There is no second Enter because the pointer never left.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Slot:Down", "Slot:BeginDrag", "Slot:Drag", "Slot:Drag", "Slot:Up",
                                                 "Slot:Drop", "Slot:EndDrag"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentReleasesTheChildsPress) {
  GameObject& list = Panel("List", nullptr, 0, 0, 400, 400);
  Recording(list);
  // The row only cares about presses and clicks; the list takes drags.
  class Row : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
   public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back("Row:Down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back("Row:Up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back("Row:Click"); }
  };
  Panel("Row", &list, 0, 0, 400, 50).AddComponent<Row>();
  // Both Row and List could take the press, but only the nearest handler gets it. Row has no drag
  // handler, so the search for one goes on up to List.
  events->PointerDown({100, 25});
  events->PointerMove({100, 125});
  events->PointerUp({100, 125});
  // When List takes over the drag, Row gets its Up at once, before the first Drag, so it isn't
  // left looking pressed. That ends the press: the real release brings neither another Up nor a
  // Click.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"List:Enter", "Row:Down", "List:BeginDrag", "Row:Up", "List:Drag",
                                                 "List:Drop", "List:EndDrag"}));
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
  auto& a = Panel("A", nullptr, 0, 0, 100, 100).AddComponent<SelectRecorder>();
  auto& b = Panel("B", nullptr, 200, 0, 100, 100).AddComponent<SelectRecorder>();
  auto& off = Panel("Off", nullptr, 400, 0, 100, 100).AddComponent<SelectRecorder>();
  off.SetInteractable(false);
  auto click = [&](Vector2 p) {
    events->PointerDown(p);
    events->PointerUp(p);
  };
  click({50, 50});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Select"}));
  EXPECT_EQ(events->CurrentSelectedGameObject(), &a.Object());
  EXPECT_TRUE(a.HasSelection());
  click({50, 50});
  EXPECT_TRUE(TakeLog().empty()) << "pressing the selected widget again keeps it selected";
  click({250, 50});
  // The old selection is told before the new one, so two widgets don't both count as selected
  // during the change.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A:Deselect", "B:Select"}));
  click({450, 50});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:Deselect"}))
      << "a widget that is not interactable takes no selection";
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
  // Selecting from code sends the same notification as a press, and the press at (700, 500),
  // outside all three panels, then clears it.
  b.Select();
  click({700, 500});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B:Select", "B:Deselect"})) << "pressing empty screen clears it";
  EXPECT_FALSE(b.HasSelection());
}

TEST_F(EventSystemTest, ASelectionChangeInsideAnotherIsRefused) {
  // A widget that, on losing the selection, tries to take it back at once.
  class Clingy : public SelectRecorder {
   public:
    void OnDeselect(BaseEventData& e) override {
      SelectRecorder::OnDeselect(e);
      // Runs while the event system is still changing the selection to Other, so this is a nested
      // call. If it were obeyed, the two changes would fight over the result.
      if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&Object());
    }
  };
  auto& clingy = Panel("Clingy", nullptr, 0, 0, 100, 100).AddComponent<Clingy>();
  auto& other = Panel("Other", nullptr, 200, 0, 100, 100).AddComponent<SelectRecorder>();
  clingy.Select();
  // Created just before the refused change, so that the one expected error is counted.
  testing::LogCapture log;
  other.Select();
  // A second "Clingy:Select" would show that the nested call got through. Instead the outer change
  // finishes as asked.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Clingy:Select", "Clingy:Deselect", "Other:Select"}));
  EXPECT_EQ(log.Count(Console::Level::Error), 1u);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &other.Object());
}

TEST_F(EventSystemTest, FingersArePointersOfTheirOwn) {
  Recording(Panel("Stick", nullptr, 0, 0, 200, 200));
  Recording(Panel("Jump", nullptr, 600, 0, 200, 200));
  events->TouchDown(0, {100, 100});
  events->TouchMove(0, {150, 100});
  events->TouchDown(1, {700, 100});
  events->TouchUp(1, {700, 100});
  events->TouchMove(0, {160, 100});
  events->TouchUp(0, {160, 100});
  // Finger 1 presses and lifts in the middle of finger 0's drag, and the drag goes on untouched
  // afterwards. Lifting a finger also sends Exit, unlike releasing the mouse, because a lifted
  // finger has no position left to hover at.
  EXPECT_EQ(TakeLog(),
            (std::vector<std::string>{"Stick:Enter", "Stick:Down", "Stick:BeginDrag", "Stick:Drag", "Jump:Enter",
                                      "Jump:Down", "Jump:Up", "Jump:Click", "Jump:Exit", "Stick:Drag", "Stick:Up",
                                      "Stick:Drop", "Stick:EndDrag", "Stick:Exit"}));
  EXPECT_EQ(events->ObjectUnderPointer(), nullptr) << "a lifted finger is over nothing";
}

TEST_F(EventSystemTest, QuickSecondPressesCountAsDoubleClicks) {
  EventRecorder& r = Recording(Panel("Slot", nullptr, 0, 0, 100, 100));
  auto click = [&] {
    events->PointerDown({50, 50});
    events->PointerUp({50, 50});
  };
  click();
  // The gap between presses is measured in world time, which only Tick advances here. After 0.1 s
  // the count goes on to 2; after 0.5 s it starts again at 1.
  world.Tick(0.1f);
  click();
  EXPECT_EQ(r.last.clickCount, 2);
  world.Tick(0.5f);
  click();
  EXPECT_EQ(r.last.clickCount, 1);
}

TEST_F(EventSystemTest, CurrentIsTheEnabledEventSystem) {
  EXPECT_EQ(EventSystem::Current(), events);
  events->SetEnabled(false);
  // Disabling leaves no current system at all, so callers of Current must be ready for null.
  EXPECT_EQ(EventSystem::Current(), nullptr);
  events->SetEnabled(true);
  EXPECT_EQ(EventSystem::Current(), events);
}

}  // namespace
}  // namespace drovanel
