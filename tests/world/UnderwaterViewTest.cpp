// The view tinted under water: the overlay picture follows the main camera into and out of the
// world's water, and fades rather than jumps.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"
#include "world/UnderwaterView.h"
#include "world/WaterVolume.h"

namespace drovanel {
namespace {

// A 20 x 20 m pond with its surface at height 1, a main camera and the tint over the screen.
class UnderwaterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& pond = world.Create("Pond");
    pond.GetTransform().SetPosition({0, 1, 0});
    WaterVolume& water = pond.AddComponent<WaterVolume>();
    water.m_Size = {20, 20};
    water.m_Depth = 5;
    camera = &world.Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    EyeAt({0, 3, 0});
    GameObject& overlay = world.Create("Underwater Tint");
    image = &overlay.AddComponent<Image>();
    view = &overlay.AddComponent<UnderwaterView>();
    view->m_FadeTime = 0.5f;
    world.Step();
  }
  void EyeAt(const Vector3& p) { camera->GetTransform().SetPosition(p); }

  testing::TestWorld world;
  GameObject* camera = nullptr;
  Image* image = nullptr;
  UnderwaterView* view = nullptr;
};

struct EyeCase {
  const char* name;
  Vector3 eye;
  bool tinted;
};

const EyeCase EYE_CASES[] = {
    {"AboveTheSurface", {0, 1.5f, 0}, false},
    {"JustUnder", {0, 0.95f, 0}, true},
    {"DeepDown", {3, -3.5f, -4}, true},
    {"BelowTheSurfaceHeightBesideThePond", {15, 0, 0}, false},
    {"UnderThePondsBottom", {0, -4.5f, 0}, false},
};

class EyeInWater : public UnderwaterViewTest, public ::testing::WithParamInterface<EyeCase> {};

TEST_P(EyeInWater, TheViewIsTintedOnlyWhileTheCameraIsUnderTheSurface) {
  const EyeCase& c = GetParam();
  EyeAt(c.eye);
  world.Step(40);  // past the fade
  EXPECT_EQ(view->Underwater(), c.tinted);
  EXPECT_EQ(image->Enabled(), c.tinted);
  EXPECT_FLOAT_EQ(image->GetColor().a, c.tinted ? view->m_Tint.a : 0.f);
  if (c.tinted) EXPECT_FLOAT_EQ(image->GetColor().b, view->m_Tint.b);
}

INSTANTIATE_TEST_SUITE_P(Pond, EyeInWater, ::testing::ValuesIn(EYE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnderwaterViewTest, TheTintFadesInWhenDivingAndOutWhenSurfacing) {
  EyeAt({0, 0, 0});
  world.Step(15);  // a quarter of a second: half of the fade
  EXPECT_NEAR(image->GetColor().a, view->m_Tint.a * 0.5f, 0.02f);
  world.Step(30);
  EXPECT_FLOAT_EQ(image->GetColor().a, view->m_Tint.a);
  EyeAt({0, 2, 0});
  world.Step(15);
  EXPECT_NEAR(image->GetColor().a, view->m_Tint.a * 0.5f, 0.02f);
  world.Step(30);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.f);
  EXPECT_FALSE(image->Enabled());
}

TEST(UnderwaterViewWithoutImage, SaysSoOnceAndStaysOut) {
  testing::TestWorld world;
  testing::LogCapture log;
  GameObject& overlay = world.Create("Underwater Tint");
  UnderwaterView& view = overlay.AddComponent<UnderwaterView>();
  world.Step(3);
  EXPECT_EQ(log.CountContaining("needs an Image"), 1u);
  EXPECT_FALSE(view.Enabled());
}

}  // namespace
}  // namespace drovanel
