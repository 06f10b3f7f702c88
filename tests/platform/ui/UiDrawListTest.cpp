/*
 * Builds small widget trees, flattens them with BuildDrawList and checks the order, colour, pixel
 * geometry, text and clipping of the items that come out. Three tests place widgets in code on the
 * fixture's 800 x 600 canvas; the last builds its screens from JSON text through a component
 * registry. Items refer to their objects by handle, so the helpers need the world as well as the
 * list to match an item to a name. The order test builds a new list after each change to the
 * world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::UiFixture;

// Keeps the order of the list, so one comparison checks both the order and that nothing extra is
// drawn. A handle that no longer resolves becomes "?" instead of being skipped, which keeps the
// count honest.
std::vector<std::string> Names(World& world, const UiDrawList& list) {
  std::vector<std::string> out;
  for (const UiDrawItem& item : list.items) {
    GameObject* go = world.Resolve(item.object);
    out.push_back(go ? go->Name() : "?");
  }
  return out;
}

// Answers the first match in draw order, or null when the object has no item, which the tests use
// as "not drawn". The pointer leads into `list`, so the list must outlive it.
const UiDrawItem* ItemOf(World& world, const UiDrawList& list, const std::string& name) {
  for (const UiDrawItem& item : list.items)
    if (GameObject* go = world.Resolve(item.object); go && go->Name() == name) return &item;
  return nullptr;
}

TEST_F(UiFixture, DrawOrderIsCanvasesBySortingThenParentsBeforeChildren) {
  // A canvas created later but sorted lower draws first.
  GameObject& parent = Panel("Parent", nullptr, 0, 0, 100, 100);
  Panel("Child", &parent, 0, 0, 50, 50);
  // Panel's answer for Child wasn't kept, so it is reached as the first child of Parent.
  Panel("GrandChild", &parent.GetTransform().GetChild(0)->Object(), 0, 0, 10, 10);
  Panel("Sibling", nullptr, 200, 0, 100, 100);
  // Three separate reasons to be left out: an inactive object, a disabled Image and a colour with
  // alpha 0. None of the three may show up in the names below.
  Panel("Hidden", nullptr, 0, 0, 10, 10).SetActive(false);
  Panel("Switched", nullptr, 0, 0, 10, 10).GetComponent<Image>()->SetEnabled(false);
  Panel("Clear", nullptr, 0, 0, 10, 10).GetComponent<Image>()->SetColor({1, 1, 1, 0});
  // Backdrop and Hud have a canvas but no Image, so they add no item themselves; only Sky and
  // Crosshair do.
  GameObject& backRoot = world.CreateObject("Backdrop");
  Canvas& back = backRoot.AddComponent<Canvas>();
  back.SetSortingOrder(-1);
  Panel("Sky", &backRoot, 0, 0, 800, 600);
  // A second canvas of equal sorting draws after the first one made.
  GameObject& hudRoot = world.CreateObject("Hud");
  hudRoot.AddComponent<Canvas>();
  Panel("Crosshair", &hudRoot, 395, 295, 10, 10);

  UiDrawList list = BuildDrawList(world);
  EXPECT_EQ(Names(world, list),
            (std::vector<std::string>{"Sky", "Parent", "Child", "GrandChild", "Sibling", "Crosshair"}));
  // Re-ordering siblings re-orders the drawing.
  parent.GetTransform().SetParent(nullptr);
  // Attaching again puts Parent behind the canvas's other children, so it now draws after Sibling
  // and takes Child and GrandChild along.
  parent.GetTransform().SetParent(&canvas->GetTransform(), false);
  EXPECT_EQ(Names(world, BuildDrawList(world)),
            (std::vector<std::string>{"Sky", "Sibling", "Parent", "Child", "GrandChild", "Crosshair"}));
  // Switching a canvas off drops everything under it. Sky and Crosshair stay because they hang
  // under canvases of their own.
  canvas->SetEnabled(false);
  EXPECT_EQ(Names(world, BuildDrawList(world)), (std::vector<std::string>{"Sky", "Crosshair"}));
}

TEST_F(UiFixture, TransparencyMultipliesDownTheGroups) {
  GameObject& window = Panel("Window", nullptr, 0, 0, 400, 400);
  // A group also fades the picture on its own object: Window's Image has alpha 1, so its item ends
  // at 0.5.
  window.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  GameObject& row = Panel("Row", &window, 0, 0, 400, 50);
  row.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& icon = *Panel("Icon", &row, 0, 0, 50, 50).GetComponent<Image>();
  // Colour and tint multiply per channel: red 1 x 0.5 = 0.5, green 0.5 x 1 = 0.5. Alpha is 0.8 x
  // 1, then times both groups: 0.8 x 0.5 x 0.5 = 0.2.
  icon.SetColor({1, 0.5f, 0.25f, 0.8f});
  icon.SetTint({0.5f, 1, 1, 1});
  GameObject& badge = Panel("Badge", &row, 50, 0, 50, 50);
  badge.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
  GameObject& gone = Panel("Gone", &window, 100, 0, 50, 50);
  // The Image here is opaque, so it is the group's alpha alone that removes the item.
  gone.AddComponent<CanvasGroup>().SetAlpha(0);

  UiDrawList list = BuildDrawList(world);
  const UiDrawItem* w = ItemOf(world, list, "Window");
  const UiDrawItem* i = ItemOf(world, list, "Icon");
  const UiDrawItem* b = ItemOf(world, list, "Badge");
  ASSERT_TRUE(w && i && b);
  EXPECT_FLOAT_EQ(w->color.a, 0.5f);
  EXPECT_FLOAT_EQ(i->color.a, 0.2f);
  EXPECT_FLOAT_EQ(i->color.r, 0.5f) << "the state tint multiplies the colour";
  EXPECT_FLOAT_EQ(i->color.g, 0.5f);
  EXPECT_FLOAT_EQ(b->color.a, 1) << "a group that ignores its parents starts afresh";
  EXPECT_EQ(ItemOf(world, list, "Gone"), nullptr) << "nothing to draw at alpha 0";
  // The groups' product by itself, 0.5 x 0.5, without the 0.8 of the icon's own colour.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon.Object()), 0.25f);
}

TEST_F(UiFixture, ItemsCarryWhatTheRendererNeeds) {
  // From here on positions and sizes are in canvas units, and the items are expected in pixels,
  // twice as large.
  canvas->SetConstantScaleFactor(2);
  Image& bar = *Panel("Bar", nullptr, 10, 20, 100, 10).GetComponent<Image>();
  bar.SetSprite("ui/progress_bar");
  bar.SetType(Image::ImageType::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(1.7f);
  bar.SetFillAmount(0.4f);
  bar.SetPreserveAspect(true);
  Label& label = Place("Title", nullptr, 0, 100, 200, 40).AddComponent<Label>();
  label.SetText("Inventory");
  label.SetFontSize(20);
  label.SetAlignment(TextAnchor::MiddleCenter);
  // Place rather than Panel: the mask gets no Image, so it clips without having an item. Row is
  // 300 units wide in a mask 100 wide and sticks out of it.
  GameObject& mask = Place("Viewport", nullptr, 0, 200, 100, 100);
  mask.AddComponent<RectMask2D>();
  Panel("Row", &mask, 0, 50, 300, 20);
  GameObject& needle = Panel("Needle", nullptr, 200, 200, 40, 10);
  // Place put the pivot in the corner. Moved to the centre, it makes (200, 200) units the middle
  // of the needle and the point it turns about.
  needle.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});  // centred on (400, 400) pixels
  needle.GetTransform().SetLocalEulerAngles({0, 0, 90});

  UiDrawList list = BuildDrawList(world);
  const UiDrawItem* b = ItemOf(world, list, "Bar");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, UiDrawItem::Kind::Quad);
  EXPECT_EQ(b->sprite, "ui/progress_bar");
  EXPECT_EQ(b->imageType, Image::ImageType::Filled);
  EXPECT_FLOAT_EQ(b->fillAmount, 0.4f);
  EXPECT_TRUE(b->preserveAspect);
  // (10, 20, 100, 10) units doubled.
  EXPECT_EQ(b->rect, (Rect{20, 40, 200, 20})) << "units times the canvas scale";
  EXPECT_FALSE(b->clipped);

  const UiDrawItem* t = ItemOf(world, list, "Title");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(t->text, "Inventory");
  EXPECT_FLOAT_EQ(t->fontSize, 40) << "font size in pixels";
  EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);

  const UiDrawItem* r = ItemOf(world, list, "Row");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->clipped);
  // The mask's own area in pixels: (0, 200, 100, 100) units doubled.
  EXPECT_EQ(r->clipRect, (Rect{0, 400, 200, 200}));
  EXPECT_EQ(ItemOf(world, list, "Viewport"), nullptr) << "a mask alone draws nothing";

  const UiDrawItem* n = ItemOf(world, list, "Needle");
  ASSERT_NE(n, nullptr);
  // Turned a quarter turn anticlockwise about its centre: the bottom-left corner went to the
  // bottom-right.
  EXPECT_NEAR(n->corners[0].x, 410, 1e-3f);
  // The corner lies (-40, -10) pixels from the centre before the turn. A quarter turn makes that
  // (10, -40), which from (400, 400) gives (410, 360).
  EXPECT_NEAR(n->corners[0].y, 360, 1e-3f);
  // The rect is the upright box around the turned corners, so 80 x 20 pixels become 20 x 80. The
  // comparison leaves room for rounding in the rotation.
  EXPECT_NEAR(n->rect.width, 20, 1e-3f);
  EXPECT_NEAR(n->rect.height, 80, 1e-3f);
}

TEST(UiSceneDataTest, ScreensAreBuiltFromSceneData) {
  ComponentRegistry registry;
  RegisterPlatformComponents(registry);
  // The world is given the registry's address, so the registry is declared first and destroyed
  // after it.
  World world(&registry);
  // Has to exist before the build, or errors logged while the text is read would be missed.
  testing::LogCapture log;
  world.Scenes().BuildFromText(R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [
       {"type": "Canvas", "fields": {"screenSize": [1600, 900], "scaleMode": 1, "referenceResolution": [800, 450]}}],
     "children": [
       {"id": "window", "name": "Window", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
          {"type": "Image", "fields": {"sprite": "ui/panel", "color": [0.1, 0.2, 0.3, 1]}},
          {"type": "GridLayoutGroup", "fields": {"cellSize": [50, 50], "padding": [10, 0, 10, 0], "constraint": 1,
                                                  "constraintCount": 2}}],
        "children": [
          {"id": "icon", "name": "Icon", "components": [
             {"type": "RectTransform"},
             {"type": "Image", "fields": {"type": 3, "fillAmount": 0.25, "raycastTarget": false}}]},
          {"id": "use", "name": "Use", "components": [
             {"type": "RectTransform"},
             {"type": "Button", "fields": {"targetGraphic": {"ref": "icon"}, "interactable": false}}],
           "children": [{"name": "Caption", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "Label", "fields": {"text": "Use", "fontSize": 10, "alignment": 4}}]}]}
        ]},
       {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"pixelDragThreshold": 4}}]}
    ]}]})",
                               "screen test");
  EXPECT_EQ(log.Count(Console::Level::Error), 0u);
  world.Tick(1 / 60.f);

  UiDrawList list = BuildDrawList(world);
  // Canvas, EventSystem and Use have nothing to draw themselves; the button merely points at the
  // picture of Icon.
  EXPECT_EQ(Names(world, list), (std::vector<std::string>{"Window", "Icon", "Caption"}));
  const UiDrawItem* window = ItemOf(world, list, "Window");
  const UiDrawItem* icon = ItemOf(world, list, "Icon");
  const UiDrawItem* caption = ItemOf(world, list, "Caption");
  ASSERT_TRUE(window && icon && caption);
  // Anchors from 0 to 1 with no size delta stretch the window over the whole 1600 x 900 screen.
  EXPECT_EQ(window->rect, (Rect{0, 0, 1600, 900}));
  EXPECT_EQ(window->sprite, "ui/panel");
  EXPECT_FLOAT_EQ(window->color.a, 0.5f);
  // Scale 2; the grid's first cell sits 10 units in from the top-left.
  EXPECT_EQ(icon->rect, (Rect{20, 900 - 20 - 100, 100, 100}));
  EXPECT_EQ(icon->imageType, Image::ImageType::Filled);
  EXPECT_FLOAT_EQ(icon->fillAmount, 0.25f);
  // Use has no item, so its cell is checked through the caption stretched over it: x is 20 of
  // padding plus the first cell's 100.
  EXPECT_EQ(caption->rect, (Rect{120, 780, 100, 100})) << "the second cell, and the caption fills it";
  EXPECT_EQ(caption->text, "Use");
  EXPECT_FLOAT_EQ(caption->fontSize, 20);
  EXPECT_EQ(caption->alignment, TextAnchor::MiddleCenter);

  Button* use = world.Find("Use")->GetComponent<Button>();
  // The text refers to the object by its id, and the button ends up with the Image on it.
  EXPECT_EQ(use->TargetGraphic(), world.Find("Icon")->GetComponent<Image>());
  EXPECT_FALSE(use->IsInteractable());
  // Icon is a sibling of the button, not its child, so this look can't come from the hierarchy.
  // The 0.5 is the window's group.
  EXPECT_EQ(icon->color.a, use->Colors().disabled.a * 0.5f) << "the disabled look shows on the target graphic";
  ASSERT_NE(EventSystem::Current(), nullptr);
  EXPECT_EQ(EventSystem::Current()->PixelDragThreshold(), 4);

  // Values a field can't take are reported and leave the defaults.
  world.Scenes().BuildFromText(R"({"objects": [{"name": "Bad", "components": [
      {"type": "Image", "fields": {"fillMethod": 42, "color": [1, 1]}},
      {"type": "GridLayoutGroup", "fields": {"padding": [1, 2]}}]}]})",
                               "bad screen");
  // The object and its components are still made; just the fields with unusable values are passed
  // over.
  Image* bad = world.Find("Bad")->GetComponent<Image>();
  EXPECT_EQ(bad->GetFillMethod(), Image::FillMethod::Horizontal);
  EXPECT_EQ(bad->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "\"color\""));
  EXPECT_TRUE(log.Contains(Console::Level::Error, "field \"fillMethod\" can't take 42")) << "no such fill method";
  // A padding with two numbers is logged as a warning, while the two Image fields above are
  // errors.
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "padding"));
}

}  // namespace
}  // namespace drovanel
