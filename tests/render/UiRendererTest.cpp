/*
 * Draws lists of UI items over a black scene and checks the pixels that come back. A test fills a
 * list, DrawList renders the scene and then the list on top and reads the frame into the fixture's
 * buffer, and the checks sample single points or count lit pixels in a rectangle. Positions count
 * from the bottom left, with y growing upwards. Tests that need a picture write it to a temporary
 * folder and point the content path there before drawing.
 */
#include <gtest/gtest.h>

#include "platform/render/UiRenderer.h"
#include "platform/system/AppInfo.h"
#include "render/RenderFixture.h"
#include "render/TestPictures.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::Near;
using testing::Pixel;
using testing::RenderFixture;

// The widgets over a black picture.
class UiRendererTest : public RenderFixture {
 protected:
  // A skip in the base SetUp ends just that function, so this one has to ask before it touches the
  // camera. The solid black background is what lets Lit count drawn pixels.
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
  }
  // The corners run bottom left, top left, top right, bottom right. They repeat what `rect` says,
  // so a test that moves an item has to move both.
  static UiDrawItem Quad(const Rect& r, const Color& c) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Quad;
    item.rect = r;
    item.corners[0] = {r.x, r.y};
    item.corners[1] = {r.x, r.y + r.height};
    item.corners[2] = {r.x + r.width, r.y + r.height};
    item.corners[3] = {r.x + r.width, r.y};
    item.color = c;
    return item;
  }
  void DrawList(const UiDrawList& list) {
    renderer->RenderScene(world);
    renderer->RenderUi(list);
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  }
  // How many pixels of a screen rectangle are not black.
  int Lit(const Rect& r) const {
    // The right and top edges are left out, so a rectangle 30 wide and 40 high covers 1200 pixels.
    // The small threshold below keeps near-black pixels from counting.
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const Pixel p = AtScreen(static_cast<float>(x), static_cast<float>(y));
        if (p.r + p.g + p.b > 0.1f) ++count;
      }
    return count;
  }
};

// The quad owns columns 10 to 39 and rows 20 to 59. The four dark points lie one pixel beyond each
// side, and the final count over the whole screen catches stray pixels elsewhere.
TEST_F(UiRendererTest, AQuadCoversExactlyItsRectangleCountedFromTheBottomLeft) {
  UiDrawList list;
  list.items.push_back(Quad({10, 20, 30, 40}, {0, 1, 0, 1}));
  DrawList(list);
  EXPECT_TRUE(Near(AtScreen(10, 20), {0, 1, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(AtScreen(39, 59), {0, 1, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(AtScreen(25, 40), {0, 1, 0, 1}, 0.01f));
  for (auto [x, y] : {std::pair{9.f, 30.f}, std::pair{40.f, 30.f}, std::pair{20.f, 19.f}, std::pair{20.f, 60.f}})
    EXPECT_TRUE(Near(AtScreen(x, y), {0, 0, 0, 1}, 0.01f)) << x << ", " << y;
  EXPECT_EQ(Lit({0, 0, WIDTH, HEIGHT}), 30 * 40);
}

TEST_F(UiRendererTest, LaterItemsDrawOverEarlierOnesAndAlphaBlends) {
  UiDrawList list;
  list.items.push_back(Quad({0, 0, 100, 100}, {1, 0, 0, 1}));
  list.items.push_back(Quad({50, 50, 100, 100}, {0, 0, 1, 0.5f}));
  DrawList(list);
  EXPECT_TRUE(Near(AtScreen(25, 25), {1, 0, 0, 1}, 0.01f));
  // Half of the blue over half of the red below it. At 125 there is just black underneath, so the
  // red drops out and the blue stays at half.
  EXPECT_TRUE(Near(AtScreen(75, 75), {0.5f, 0, 0.5f, 1}, 0.02f));
  EXPECT_TRUE(Near(AtScreen(125, 125), {0, 0, 0.5f, 1}, 0.02f));
}

TEST_F(UiRendererTest, FilledPicturesShowTheShareTheirFillSays) {
  struct Case {
    Image::FillMethod method;
    int32_t origin;
    bool clockwise;
    float amount;
    Vector2 inside, outside;  // offsets in the 100 x 100 quad
  };
  // Origin 0 is the left or bottom edge and 1 the opposite one. A quarter of Radial360 clockwise
  // from the bottom fills the lower left quadrant, so (20, 20) is lit and (20, 80) is not.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, true, 0.3f, {10, 50}, {50, 50}},
      {Image::FillMethod::Horizontal, 1, true, 0.3f, {90, 50}, {50, 50}},
      {Image::FillMethod::Vertical, 0, true, 0.5f, {50, 20}, {50, 80}},
      {Image::FillMethod::Vertical, 1, true, 0.5f, {50, 80}, {50, 20}},
      // Half a turn from the bottom, clockwise: the left half (bottom, left, top in that order).
      {Image::FillMethod::Radial360, 0, true, 0.5f, {20, 50}, {80, 50}},
      {Image::FillMethod::Radial360, 0, false, 0.5f, {80, 50}, {20, 50}},
      {Image::FillMethod::Radial360, 0, true, 0.25f, {20, 20}, {20, 80}},
      // From the bottom edge's middle, clockwise a quarter of the half turn: the left-hand side.
      {Image::FillMethod::Radial180, 0, true, 0.5f, {10, 40}, {90, 40}},
      {Image::FillMethod::Radial90, 0, true, 0.5f, {20, 80}, {80, 20}},
  };
  for (const Case& c : cases) {
    UiDrawList list;
    UiDrawItem item = Quad({100, 60, 100, 100}, {1, 1, 1, 1});
    item.imageType = Image::ImageType::Filled;
    item.fillMethod = c.method;
    item.fillOrigin = c.origin;
    item.fillClockwise = c.clockwise;
    item.fillAmount = c.amount;
    list.items.push_back(item);
    // Renders the black scene again first, so the previous case's pixels don't add to this one's
    // count.
    DrawList(list);
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + (c.clockwise ? " cw" : " ccw");
    EXPECT_TRUE(Near(AtScreen(100 + c.inside.x, 60 + c.inside.y), {1, 1, 1, 1}, 0.01f)) << what;
    EXPECT_TRUE(Near(AtScreen(100 + c.outside.x, 60 + c.outside.y), {0, 0, 0, 1}, 0.01f)) << what;
    // Two points can't tell 0.3 from 0.4, so the lit area is measured too. The tolerance allows
    // 300 of the 10000 pixels for slanted edges.
    EXPECT_NEAR(static_cast<float>(Lit({100, 60, 100, 100})) / 10000.f, c.amount, 0.03f) << what;
  }
}

TEST_F(UiRendererTest, AMaskCutsWhatLiesOutsideIt) {
  UiDrawList list;
  UiDrawItem item = Quad({0, 0, 200, 200}, {1, 1, 1, 1});
  item.clipped = true;
  item.clipRect = {50, 50, 20, 10};
  list.items.push_back(item);
  DrawList(list);
  // Of the quad's 40000 pixels, the 20 x 10 clip rectangle leaves 200.
  EXPECT_EQ(Lit({0, 0, WIDTH, HEIGHT}), 200);
  EXPECT_TRUE(Near(AtScreen(55, 55), {1, 1, 1, 1}, 0.01f));
}

TEST_F(UiRendererTest, TextIsDrawnInsideItsRectangleByItsAlignment) {
  UiDrawItem text;
  text.kind = UiDrawItem::Kind::Text;
  text.text = "Stone x 3";
  text.fontSize = 20;
  text.color = {1, 1, 1, 1};
  text.rect = {20, 20, 280, 200};
  struct Case {
    TextAnchor anchor;
    Rect where, nowhere;
  };
  // The text rectangle spans x 20 to 300 and y 20 to 220. Each `where` hugs the anchored corner or
  // the centre at (160, 120), and a gap before `nowhere` leaves room for the font's exact height.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {20, 190, 140, 30}, {20, 20, 280, 140}},
      {TextAnchor::MiddleCenter, {90, 100, 140, 40}, {20, 160, 280, 60}},
      {TextAnchor::LowerRight, {160, 20, 140, 30}, {20, 60, 280, 160}},
  };
  for (const Case& c : cases) {
    text.alignment = c.anchor;
    DrawList({{text}});
    EXPECT_GT(Lit(c.where), 40) << "anchor " << static_cast<int>(c.anchor);
    EXPECT_EQ(Lit(c.nowhere), 0) << "anchor " << static_cast<int>(c.anchor);
  }
}

TEST_F(UiRendererTest, LongTextWrapsAtTheRectanglesWidthAndMarkupColoursWords) {
  UiDrawItem text;
  text.kind = UiDrawItem::Kind::Text;
  text.text = "Not enough <color=yellow>Wood</color> x 5, <color=#FF0000>Stone</color> x 2";
  text.fontSize = 20;
  text.color = {1, 1, 1, 1};
  text.rect = {10, 100, 120, 130};
  DrawList({{text}});
  EXPECT_EQ(Lit({130, 0, WIDTH - 130.f, HEIGHT}), 0) << "nothing runs past the right edge";
  EXPECT_GT(Lit({10, 150, 120, 40}), 20) << "a second line below the first";
  // White text fails the limit on blue, so neither count picks up the uncoloured words, and the
  // dim edges of letters are left out by the limit on red.
  int yellow = 0, red = 0;
  for (int y = 100; y < 230; ++y)
    for (int x = 10; x < 130; ++x) {
      const Pixel p = AtScreen(static_cast<float>(x), static_cast<float>(y));
      if (p.r > 0.8f && p.g > 0.7f && p.b < 0.2f) ++yellow;
      if (p.r > 0.8f && p.g < 0.2f && p.b < 0.2f) ++red;
    }
  EXPECT_GT(yellow, 10);
  EXPECT_GT(red, 10);
}

TEST_F(UiRendererTest, ASpriteIsDrawnUprightAndMayKeepItsProportions) {
  ::drovanel::testing::TempDir content;
  ASSERT_TRUE(::drovanel::testing::WriteQuadrantPicture(content.Path() + "/icons/Quadrants.png"));
  AppInfo::SetContentPath(content.Path());
  UiDrawList list;
  // Each of the picture's two columns covers 40 screen pixels from 20 on, so their middles are at
  // 40 and 80. Sampling there avoids the blend between neighbours.
  UiDrawItem icon = Quad({20, 20, 80, 80}, {1, 1, 1, 1});
  icon.sprite = "Quadrants";
  list.items.push_back(icon);
  // Twice as wide as high, keeping the square picture's shape: drawn 60 x 60 in the middle.
  UiDrawItem kept = Quad({140, 20, 120, 60}, {1, 1, 1, 1});
  kept.sprite = "Quadrants";
  kept.preserveAspect = true;
  list.items.push_back(kept);
  DrawList(list);
  // The content path outlives the fixture, so it is set back before this test's temporary folder
  // goes out of scope.
  AppInfo::SetContentPath("");
  // Screen y grows upwards: the picture's top row is the higher one.
  // At the middles of the picture's four pixels.
  EXPECT_TRUE(Near(AtScreen(40, 80), {1, 0, 0, 1}, 0.03f)) << "top left";
  EXPECT_TRUE(Near(AtScreen(80, 80), {0, 1, 0, 1}, 0.03f)) << "top right";
  EXPECT_TRUE(Near(AtScreen(40, 40), {0, 0, 1, 1}, 0.03f)) << "bottom left";
  EXPECT_TRUE(Near(AtScreen(80, 40), {1, 1, 1, 1}, 0.03f)) << "bottom right";
  EXPECT_EQ(Lit({140, 20, 120, 60}), 60 * 60);
  // The 60 x 60 picture starts at x 170, 30 in from its rectangle. This point is 15 across and 45
  // up in it, the middle of the red pixel.
  EXPECT_TRUE(Near(AtScreen(185, 65), {1, 0, 0, 1}, 0.02f));
}

TEST_F(UiRendererTest, ASlicedPictureKeepsItsBorderAtAnySize) {
  ::drovanel::testing::TempDir content;
  ASSERT_TRUE(::drovanel::testing::WriteFramedPicture(content.Path() + "/icons/Framed.png"));
  AppInfo::SetContentPath(content.Path());
  UiDrawList list;
  UiDrawItem sliced = Quad({20, 20, 120, 80}, {1, 1, 1, 1});
  sliced.sprite = "Framed";
  sliced.imageType = Image::ImageType::Sliced;
  // Counted in picture pixels, matching the width of the red frame in the file.
  sliced.sliceBorder = 2;
  list.items.push_back(sliced);
  UiDrawItem scaled = sliced;  // on a canvas drawn at twice the size
  scaled.rect = {160, 20, 120, 80};
  for (Vector2& c : scaled.corners) c.x += 140;
  // Two picture pixels now make a border of four on screen, x 160 to 164. The sample at 162.5 lies
  // past where an unscaled border would end.
  scaled.sliceScale = 2;
  list.items.push_back(scaled);
  UiDrawItem stretched = sliced;  // the same picture simply stretched
  stretched.imageType = Image::ImageType::Simple;
  stretched.rect = {20, 120, 120, 80};
  for (Vector2& c : stretched.corners) c.y += 100;
  list.items.push_back(stretched);
  DrawList(list);
  AppInfo::SetContentPath("");
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  EXPECT_TRUE(Near(AtScreen(20.5f, 60), red, 0.05f)) << "the frame at the left edge";
  EXPECT_TRUE(Near(AtScreen(139.5f, 60), red, 0.05f)) << "and the right";
  EXPECT_TRUE(Near(AtScreen(80, 20.5f), red, 0.05f)) << "and the bottom";
  // Thirty pixels in, the middle (the picture is filtered, so its first texels blend a little).
  EXPECT_TRUE(Near(AtScreen(50, 60), green, 0.05f));
  EXPECT_TRUE(Near(AtScreen(80, 60), green, 0.05f));
  EXPECT_TRUE(Near(AtScreen(162.5f, 60), red, 0.05f)) << "a border of four pixels at twice the scale";
  EXPECT_TRUE(Near(AtScreen(190, 60), green, 0.05f));
  // Stretched, the frame is a quarter of the width: still red ten pixels in, not yet green at thirty.
  EXPECT_TRUE(Near(AtScreen(30, 160), red, 0.05f));
  // Each of the eight picture pixels is 15 wide on screen, so the red ends at 20 + 30 = 50 and
  // filtering mixes it with green there. The sliced quad is already green at the same x.
  EXPECT_GT(AtScreen(50, 160).r, 0.3f);
}

TEST_F(UiRendererTest, AMissingSpriteDrawsAFlatQuadInItsColour) {
  UiDrawList list;
  UiDrawItem item = Quad({10, 10, 50, 50}, {0.2f, 0.4f, 0.6f, 1});
  // The three channels of the colour differ, so a white, black or channel-swapped fallback would
  // fail the check.
  item.sprite = "no/such/picture";
  list.items.push_back(item);
  DrawList(list);
  EXPECT_TRUE(Near(AtScreen(30, 30), {0.2f, 0.4f, 0.6f, 1}, 0.01f));
}

}  // namespace
}  // namespace drovanel
