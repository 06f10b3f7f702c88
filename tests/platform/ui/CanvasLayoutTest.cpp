// When canvases are laid out: only once something below them changed, and then only they.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LinearLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"  // prints rectangles in failures

namespace drovanel {
namespace {

// Counts the layout passes of its canvas: every pass runs every active group once.
class PassCounter : public LayoutGroup {
 public:
  // Only grows. Tests read it before a change and compare the difference, since building the
  // screens already costs some passes.
  int passes = 0;
  // Moves nothing, so counting does not alter the layout being counted.
  void ApplyLayout() override { ++passes; }
};

// The length in seconds of the frame each Tick plays.
constexpr float LAYOUT_FRAME = 1 / 60.f;

// Two 800 x 600 canvases, "Hud" and "Menu", each with a pass counter. The Hud holds a panel that
// fills it with a vertical list of three rows (the first with a label), a 200 x 200 grid of three
// cells, and a canvas inside it holding a horizontal row of two cells.
struct Screens {
  Screens() {
    hud = &MakeCanvas("Hud");
    menu = &MakeCanvas("Menu");
    hudPasses = Counter(*hud);
    menuPasses = Counter(*menu);

    panel = &Widget("Panel", hud->Object());
    // Anchors at opposite corners with no extra size make the panel as large as its canvas, 800 x
    // 600, and let it follow the canvas when that changes.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    list = &panel->Object().AddComponent<VerticalLayoutGroup>();
    list->SetPadding({10, 10, 20, 0});
    list->SetSpacing(5);
    for (int i = 0; i < 3; ++i) {
      RectTransform& row = Widget("Row" + std::to_string(i), panel->Object());
      LayoutElement& le = row.Object().AddComponent<LayoutElement>();
      // Preferred heights of 30, 40 and 50 for rows 0, 1 and 2. They differ so that hiding, moving
      // or reordering a row shifts the others by an amount that shows.
      le.SetPreferredHeight(30.f + 10.f * static_cast<float>(i));
      rows[i] = &row.Object();
    }
    label = &rows[0]->AddComponent<Label>();
    label->SetText("Health");

    RectTransform& gridRect = Widget("Grid", hud->Object());
    gridRect.SetSizeDelta({200, 200});
    grid = &gridRect.Object().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 50});
    for (int i = 0; i < 3; ++i) Widget("Cell" + std::to_string(i), gridRect.Object());

    RectTransform& innerRect = Widget("Inner", hud->Object());
    // A canvas inside the Hud's canvas: a change below it has to reach the Hud's pass counter as
    // well.
    innerRect.Object().AddComponent<Canvas>();
    RectTransform& strip = Widget("Strip", innerRect.Object());
    strip.SetSizeDelta({300, 40});
    inner = &strip.Object().AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 2; ++i) Widget("Tile" + std::to_string(i), strip.Object());

    // Lets the first layouts run and settle, so passes counted by a test come from its own change.
    for (int i = 0; i < 3; ++i) world.Tick(LAYOUT_FRAME);
  }

  Canvas& MakeCanvas(const std::string& name) {
    // Created without a parent, so the canvas stands on its own and its screen size is the one set
    // here.
    Canvas& c = world.CreateObject(name).AddComponent<Canvas>();
    c.SetScreenSize({800, 600});
    return c;
  }
  RectTransform& Widget(const std::string& name, GameObject& parent) {
    return world.CreateObject(name, &parent).AddComponent<RectTransform>();
  }
  PassCounter* Counter(Canvas& canvas) {
    RectTransform& rt = Widget("Passes", canvas.Object());
    return &rt.Object().AddComponent<PassCounter>();
  }

  // The screen rectangle of every widget below the Hud, by name.
  std::map<std::string, Rect> HudRects() const {
    // Keyed by name: two widgets of the same name below the Hud would share one entry, so a widget
    // added by a test needs a name of its own.
    std::map<std::string, Rect> out;
    for (RectTransform* rt : hud->Object().GetComponentsInChildren<RectTransform>()) out[rt->Name()] = rt->ScreenRect();
    return out;
  }

  // Holds all the objects the pointers below refer to; nothing here deletes them. After a case
  // destroys a row, the pointer to that row must not be used again.
  World world;
  Canvas* hud = nullptr;
  Canvas* menu = nullptr;
  PassCounter* hudPasses = nullptr;
  PassCounter* menuPasses = nullptr;
  RectTransform* panel = nullptr;
  VerticalLayoutGroup* list = nullptr;
  GameObject* rows[3] = {};
  Label* label = nullptr;
  GridLayoutGroup* grid = nullptr;
  HorizontalLayoutGroup* inner = nullptr;
};

TEST(CanvasLayoutTest, AnUnchangedCanvasIsNotLaidOutAgain) {
  Screens s;
  const int hudBefore = s.hudPasses->passes;
  const int menuBefore = s.menuPasses->passes;
  const auto rects = s.HudRects();
  // Screen y counts upwards and a rectangle's y is its lower edge. From the top at 600 go the
  // padding of 20, row 0 with 30, the spacing of 5 and this row's own 40, which gives 505. The
  // width is 800 less 10 on either side.
  EXPECT_EQ(rects.at("Row1"), (Rect{10, 600 - 20 - 30 - 5 - 40, 780, 40})) << "the rows were laid out at the start";
  for (int i = 0; i < 10; ++i) s.world.Tick(LAYOUT_FRAME);
  // Drawing and pointer hits ask for fresh rectangles; with nothing changed they have them.
  (void)BuildDrawList(s.world);
  // This object stands outside both canvases, so adding it is no reason to lay either of them out.
  EventSystem& events = s.world.CreateObject("EventSystem").AddComponent<EventSystem>();
  events.PointerMove({100, 100});
  events.PointerDown({100, 100});
  events.PointerUp({100, 100});
  // A value set to what it already is changes nothing.
  s.label->SetText("Health");
  s.list->SetSpacing(5);
  s.hud->SetScreenSize({800, 600});
  s.rows[1]->SetActive(true);
  s.world.Tick(LAYOUT_FRAME);
  // Ten idle frames, drawing, pointer events and four setters with unchanged values must together
  // cost no pass at all.
  EXPECT_EQ(s.hudPasses->passes, hudBefore);
  EXPECT_EQ(s.menuPasses->passes, menuBefore);
  EXPECT_EQ(s.HudRects(), rects);
}

// Each change makes the Hud laid out again within the frame (or, for a component taken away, the
// frame after, once it is gone), with rectangles a full layout agrees with; the Menu is left alone,
// and the Hud comes to rest again.
TEST(CanvasLayoutTest, EveryKindOfChangeLaysOutItsCanvasAgain) {
  // Each case gets new screens and ends with its change still waiting for a layout. Where a change
  // needs preparation, the case ticks the world in between, so that the preparation is laid out
  // already and only the last step can cause the pass that is looked for.
  const struct {
    const char* change;
    std::function<void(Screens&)> act;
  } cases[] = {
      {"a widget's size",
       [](Screens& t) {
         t.panel->SetSizeDelta({-100, -50});
       }},
      {"a widget's size along one axis",
       [](Screens& t) { t.panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500); }},
      {"anchors",
       [](Screens& t) {
         t.panel->SetAnchors({0, 0}, {0.5f, 1});
       }},
      {"the pivot",
       [](Screens& t) {
         t.panel->SetPivot({0, 0});
       }},
      {"an offset of a row the list places",
       [](Screens& t) {
         // The list decides where its rows stand, so this offset has to be noticed and overruled
         // by a new pass. An offset that no group reads is the opposite case and has its own test
         // below.
         t.rows[0]->GetComponent<RectTransform>()->SetAnchoredPosition({30, -30});
       }},
      {"a row hidden", [](Screens& t) { t.rows[1]->SetActive(false); }},
      {"a grid cell hidden", [](Screens& t) { t.world.Find("Cell0")->SetActive(false); }},
      {"a hidden grid cell shown again",
       [](Screens& t) {
         GameObject* cell = t.world.Find("Cell0");
         // Hiding gets a frame of its own. Hidden and shown within one frame, the cell would end
         // as it began and the test could not tell which step caused a pass.
         cell->SetActive(false);
         t.world.Tick(LAYOUT_FRAME);
         cell->SetActive(true);
       }},
      {"a rectangle given to a plain object in the list",
       [](Screens& t) {
         // Without a rectangle the object is no widget the list can place. It becomes one only
         // through the component added after the frame.
         GameObject& plain = t.world.CreateObject("Row3", &t.panel->Object());
         t.world.Tick(LAYOUT_FRAME);
         plain.AddComponent<RectTransform>();
       }},
      {"a hidden row shown again",
       [](Screens& t) {
         t.rows[1]->SetActive(false);
         t.world.Tick(LAYOUT_FRAME);
         t.rows[1]->SetActive(true);
       }},
      {"the list's parent hidden and shown",
       [](Screens& t) {
         t.panel->Object().SetActive(false);
         t.world.Tick(LAYOUT_FRAME);
         // Changed while the list is hidden: the new spacing has to be in place once the panel is
         // shown, as the comparison with a full layout checks.
         t.list->SetSpacing(20);
         t.panel->Object().SetActive(true);
       }},
      {"a label's text", [](Screens& t) { t.label->SetText("Health 99"); }},
      {"a label's font size", [](Screens& t) { t.label->SetFontSize(40); }},
      {"padding",
       [](Screens& t) {
         t.list->SetPadding({0, 0, 0, 0});
       }},
      {"spacing", [](Screens& t) { t.list->SetSpacing(12); }},
      {"the child alignment", [](Screens& t) { t.list->SetChildAlignment(TextAnchor::LowerRight); }},
      {"children's control of their height", [](Screens& t) { t.list->SetChildControlHeight(false); }},
      {"the arrangement reversed", [](Screens& t) { t.list->SetReverseArrangement(true); }},
      {"a preferred height", [](Screens& t) { t.rows[2]->GetComponent<LayoutElement>()->SetPreferredHeight(90); }},
      {"a minimum height", [](Screens& t) { t.rows[2]->GetComponent<LayoutElement>()->SetMinHeight(700); }},
      {"a flexible height", [](Screens& t) { t.rows[0]->GetComponent<LayoutElement>()->SetFlexibleHeight(1); }},
      {"a row ignoring layout", [](Screens& t) { t.rows[0]->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
      {"a layout element switched off",
       [](Screens& t) { t.rows[2]->GetComponent<LayoutElement>()->SetEnabled(false); }},
      {"a layout element taken away", [](Screens& t) { t.rows[2]->GetComponent<LayoutElement>()->Destroy(); }},
      {"a layout element added",
       [](Screens& t) {
         // The row is added and laid out without a layout element first, so the pass looked for
         // can come only from adding the element.
         t.world.CreateObject("Row3", &t.panel->Object()).AddComponent<RectTransform>();
         t.world.Tick(LAYOUT_FRAME);
         t.world.Find("Row3")->AddComponent<LayoutElement>().SetPreferredHeight(60);
       }},
      {"the list switched off and its rows moved",
       [](Screens& t) {
         // While the list is off, the row can be moved freely and stays at the given offset.
         // Switching the list on again must start a pass that puts the row back in its place.
         t.list->SetEnabled(false);
         t.world.Tick(LAYOUT_FRAME);
         t.rows[0]->GetComponent<RectTransform>()->SetAnchoredPosition({1, 1});
         t.world.Tick(LAYOUT_FRAME);
         t.list->SetEnabled(true);
       }},
      {"a row added",
       [](Screens& t) { t.world.CreateObject("Row3", &t.panel->Object()).AddComponent<RectTransform>(); }},
      {"a row destroyed", [](Screens& t) { t.rows[0]->Destroy(); }},
      {"a row destroyed at once", [](Screens& t) { t.world.DestroyImmediate(*t.rows[0]); }},
      {"a row moved out of the list", [](Screens& t) { t.rows[0]->GetTransform().SetParent(&t.hud->GetTransform()); }},
      {"a widget moved into the list",
       [](Screens& t) { t.world.Find("Cell0")->GetTransform().SetParent(&t.panel->GetTransform()); }},
      {"a list made outside every canvas moved under a plain object in one",
       [](Screens& t) {
         // The plain object has no rectangle, so the way from the moved list up to its canvas
         // leads through a parent that is not a widget. The list was also made and filled while no
         // canvas stood above it.
         GameObject& plain = t.world.CreateObject("Plain", &t.hud->Object());
         RectTransform& loose = t.world.CreateObject("Loose").AddComponent<RectTransform>();
         loose.Object().AddComponent<VerticalLayoutGroup>();
         for (int i = 0; i < 2; ++i) t.Widget("Item" + std::to_string(i), loose.Object());
         t.world.Tick(LAYOUT_FRAME);
         loose.GetTransform().SetParent(&plain.GetTransform());
       }},
      {"rows reordered", [](Screens& t) { t.rows[2]->GetTransform().SetAsFirstSibling(); }},
      {"a grid's cell size",
       [](Screens& t) {
         t.grid->SetCellSize({80, 30});
       }},
      {"a grid's constraint",
       [](Screens& t) {
         t.grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
         // The switch to a fixed column count is laid out first; the count of 1 then has to start
         // a pass by itself.
         t.world.Tick(LAYOUT_FRAME);
         t.grid->SetConstraintCount(1);
       }},
      {"a grid's start corner", [](Screens& t) { t.grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight); }},
      {"a group inside a nested canvas", [](Screens& t) { t.inner->SetSpacing(25); }},
      {"the screen size",
       [](Screens& t) {
         t.hud->SetScreenSize({1024, 768});
       }},
      {"the screen size of every canvas",
       [](Screens& t) {
         // The one case that reaches the Menu too, so the loop below leaves out its check that the
         // other canvas is untouched.
         Canvas::SetScreenSizeOfAll(t.world, {640, 480});
       }},
      {"the scale factor", [](Screens& t) { t.hud->SetConstantScaleFactor(2); }},
      {"the scale mode",
       [](Screens& t) {
         // The reference size comes first and settles. The 800 x 600 screen is twice 400 x 300 in
         // both directions, so the change of mode alone alters the scale, from 1 to 2.
         t.hud->SetReferenceResolution({400, 300});
         t.world.Tick(LAYOUT_FRAME);
         t.hud->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
       }},
      {"the canvas hidden, changed and shown",
       [](Screens& t) {
         t.hud->Object().SetActive(false);
         t.world.Tick(LAYOUT_FRAME);
         // Changed while the whole canvas is hidden, so the new size must not be forgotten before
         // the canvas is shown.
         t.panel->SetSizeDelta({-200, 0});
         t.hud->Object().SetActive(true);
       }},
  };
  for (const auto& c : cases) {
    Screens t;
    // Recognised by its text: if the case above is reworded, this line must change with it, or the
    // check on the Menu fails.
    const bool menuTouched = std::string(c.change) == "the screen size of every canvas";
    const int menuBefore = t.menuPasses->passes;
    c.act(t);
    const int hudBefore = t.hudPasses->passes;  // passes the change's own frames made count too
    // Two frames, because a component taken away with Destroy is gone only after the first and its
    // effect on the layout comes in the second.
    t.world.Tick(LAYOUT_FRAME);
    t.world.Tick(LAYOUT_FRAME);
    // At least one more pass, not exactly one: some changes may need both frames.
    EXPECT_GT(t.hudPasses->passes, hudBefore) << c.change;
    if (!menuTouched) EXPECT_EQ(t.menuPasses->passes, menuBefore) << c.change << ": the other canvas";
    // The rectangles left by the ordinary frames are kept and a full layout is forced. If the two
    // differ, the ordinary pass missed part of what the change affected.
    const auto rects = t.HudRects();
    t.hud->UpdateLayouts();
    EXPECT_EQ(t.HudRects(), rects) << c.change << ": a full layout moves nothing";
    // Read after the forced layout, so its passes do not count against the five idle frames that
    // follow.
    const int settled = t.hudPasses->passes;
    for (int i = 0; i < 5; ++i) t.world.Tick(LAYOUT_FRAME);
    EXPECT_EQ(t.hudPasses->passes, settled) << c.change << ": the canvas comes to rest";
  }
}

// A widget no layout group places (a map marker, say) moves every frame without a layout pass,
// and is drawn and hit where it now stands.
TEST(CanvasLayoutTest, AnOffsetNoGroupReadsMovesTheWidgetWithoutALayoutPass) {
  Screens s;
  const int hudBefore = s.hudPasses->passes;
  // Row1 is placed by the list inside the panel. It serves to show that the panel's children move
  // along although their group does not run again.
  const Rect panelBefore = s.panel->ScreenRect(), rowBefore = s.HudRects().at("Row1");
  s.panel->SetAnchoredPosition({30, -30});
  s.world.Tick(LAYOUT_FRAME);
  EXPECT_EQ(s.hudPasses->passes, hudBefore);
  const Rect panelAfter = s.panel->ScreenRect(), rowAfter = s.HudRects().at("Row1");
  EXPECT_FLOAT_EQ(panelAfter.x - panelBefore.x, 30);
  EXPECT_FLOAT_EQ(rowAfter.x - rowBefore.x, 30) << "the rows go with the panel";
  // Only the position changes. The width stays, which is why the list has nothing to work out
  // anew.
  EXPECT_FLOAT_EQ(rowAfter.width, rowBefore.width);
  s.hud->UpdateLayouts();
  EXPECT_EQ(s.HudRects().at("Row1"), rowAfter) << "a full layout agrees";
}

TEST(CanvasLayoutTest, AChangeInOneCanvasLaysOutOnlyThatOne) {
  Screens s;
  RectTransform& title = s.Widget("Title", s.menu->Object());
  Label& menuLabel = title.Object().AddComponent<Label>();
  // Adding the title and its label changes the Menu. That pass has to be over before the counts
  // are read.
  s.world.Tick(LAYOUT_FRAME);
  const int hudBefore = s.hudPasses->passes;
  const int menuBefore = s.menuPasses->passes;

  s.label->SetText("Health 12");
  s.world.Tick(LAYOUT_FRAME);
  // Exactly one pass for one change: more would mean the same frame did the work twice.
  EXPECT_EQ(s.hudPasses->passes, hudBefore + 1);
  EXPECT_EQ(s.menuPasses->passes, menuBefore);

  menuLabel.SetText("Paused");
  s.world.Tick(LAYOUT_FRAME);
  EXPECT_EQ(s.hudPasses->passes, hudBefore + 1);
  EXPECT_EQ(s.menuPasses->passes, menuBefore + 1);

  // A widget moved from one canvas to the other changes both.
  s.rows[2]->GetTransform().SetParent(&s.menu->GetTransform());
  s.world.Tick(LAYOUT_FRAME);
  // One pass each on top of the one from the label: the Hud closes the gap the row left and the
  // Menu takes in the row.
  EXPECT_EQ(s.hudPasses->passes, hudBefore + 2);
  EXPECT_EQ(s.menuPasses->passes, menuBefore + 2);
}

// A canvas moved into another is laid out with it, on its screen; moved out again (its own mark
// long cleared) it is laid out on its own screen once more.
TEST(CanvasLayoutTest, ACanvasMovedOutOfAnotherIsLaidOutOnItsOwnScreenAgain) {
  Screens s;
  RectTransform& sheet = s.Widget("Sheet", s.menu->Object());
  sheet.SetAnchors({0, 0}, {1, 1});
  sheet.SetSizeDelta({0, 0});
  sheet.Object().AddComponent<VerticalLayoutGroup>();
  RectTransform& line = s.Widget("Line", sheet.Object());
  s.world.Tick(LAYOUT_FRAME);
  // The line has no size of its own; the sheet's list gives it the full width, so it shows the
  // width of the screen the Menu is laid out on.
  EXPECT_EQ(line.ScreenRect().width, 800);

  // A width other than the Menu's 800 tells which of the two screens a layout used.
  s.hud->SetScreenSize({1000, 600});
  s.menu->GetTransform().SetParent(&s.hud->GetTransform());
  s.world.Tick(LAYOUT_FRAME);
  EXPECT_EQ(line.ScreenRect().width, 1000) << "inside the Hud, the Menu takes the Hud's screen";
  // With no parent the Menu stands on its own again. Its 800 x 600 was kept while it was inside
  // the Hud, so the size is not set a second time here.
  s.menu->GetTransform().SetParent(nullptr);
  s.world.Tick(LAYOUT_FRAME);
  EXPECT_EQ(line.ScreenRect().width, 800) << "on its own again, its own screen";
}

}  // namespace
}  // namespace drovanel
