// The HUD of the shipped game scene, drawn: the notices that hunger and thirst are hurting the
// player show their own pictures (a drumstick, a drop of water), found in the content.
#include <gtest/gtest.h>

#include <string>

#include "hud/StatsMessageController.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/GameSceneWorld.h"
#include "render/RenderFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

bool IsOrange(const testing::Pixel& p) { return p.r > 0.6f && p.g > 0.25f && p.g < 0.6f && p.b < 0.3f; }
bool IsBlue(const testing::Pixel& p) { return p.b > 0.75f && p.b > p.r + 0.3f; }

struct NoticeCase {
  const char* name;
  int32_t type;  // 0 hunger, 1 thirst
  bool (*colour)(const testing::Pixel&);
};

const NoticeCase NOTICE_CASES[] = {{"Hunger", 0, IsOrange}, {"Thirst", 1, IsBlue}};

class HudNoticePicturesTest : public testing::RenderFixture, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(HudNoticePicturesTest, ShowTheirPicture) {
  const NoticeCase& c = GetParam();
  testing::GameSceneWorld scene(WIDTH, HEIGHT);
  ASSERT_TRUE(scene.Loaded());
  World& game = scene.World().GetWorld();
  StatsMessageController* notice = game.FindObjectOfType<StatsMessageController>(true);
  ASSERT_NE(notice, nullptr);
  testing::LogCapture log;
  notice->Show(c.type, Color{1, 1, 1, 1});
  scene.World().Step(20);  // the notice comes up over a moment
  Image* icon = notice->Object().GetComponentInChildren<Image>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Sprite(), c.type == 0 ? notice->HungerIcon() : notice->ThirstIcon());
  if (CanvasGroup* group = notice->Object().GetComponent<CanvasGroup>()) group->SetAlpha(1);

  renderer->RenderFrame(game);
  ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  EXPECT_EQ(log.CountContaining("not found"), 0u) << (log.Entries().empty() ? "" : log.Entries().front().text);
  // The middle of the icon is the picture's colour, not a flat quad of the image's white.
  const Rect r = icon->Object().GetComponent<RectTransform>()->ScreenRect();
  ASSERT_GT(r.width, 8.f);
  int coloured = 0, all = 0;
  for (float y = r.y + r.height * 0.3f; y < r.y + r.height * 0.7f; y += 1)
    for (float x = r.x + r.width * 0.3f; x < r.x + r.width * 0.7f; x += 1, ++all)
      if (c.colour(AtScreen(x, y))) ++coloured;
  EXPECT_GT(coloured, all / 4) << "of " << all << " pixels in the middle of the icon";
}

INSTANTIATE_TEST_SUITE_P(Hud, HudNoticePicturesTest, ::testing::ValuesIn(NOTICE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drovanel
