/*
 * Checks what the renderer hands back after a frame: the saved PNG, the statistics and the spread
 * of colours. Draw() fills the fixture's pixels, width and height, which At() and Centre() read,
 * so a picture must be read back before it is sampled.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/graphics/Screen.h"
#include "platform/render/Renderer.h"
#include "render/RenderFixture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

using testing::RenderFixture;
using RendererTest = RenderFixture;

TEST_F(RendererTest, AScreenshotHoldsThePictureTopRowFirst) {
  // Sky above, a red floor below: the top of the file must be sky.
  AddShape("Floor", PrimitiveType::Box, {0, -3, 10}, {1, 0, 0, 1}, {40, 1, 40});
  Draw();
  ASSERT_GT(At(WIDTH / 2, HEIGHT - 2).r, 0.5f);
  ASSERT_GT(At(WIDTH / 2, 2).b, 0.8f);
  testing::TempDir dir;
  const std::string file = dir.Path() + "/shot.png";
  ASSERT_TRUE(renderer->SaveScreenshot(file));
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA bytes whatever the file stores, the same layout as pixels, so
  // the two compare byte for byte.
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(png);
  EXPECT_EQ(w, WIDTH);
  EXPECT_EQ(h, HEIGHT);
  const std::vector<uint8_t> fromFile(png, png + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(png);
  EXPECT_EQ(fromFile, pixels);
}

TEST_F(RendererTest, AnEmptyWorldShowsTheHorizonColourAndCountsNothing) {
  World empty;
  // Draw() would render the fixture's own world with its camera, so this one is rendered and read
  // back by hand.
  renderer->RenderFrame(empty);
  ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
  const RenderSettings defaults;
  const Color horizon = defaults.EffectiveSky().horizon;
  EXPECT_TRUE(testing::Near(Centre(), horizon, 0.01f));
  EXPECT_EQ(renderer->LastStats().cameras, 0);
  EXPECT_EQ(renderer->LastStats().instances, 0);
}

TEST_F(RendererTest, ThePictureIsNotBlank) {
  AddShape("Box", PrimitiveType::Box, {0, 0, 5}, {1, 0, 0, 1});
  AddShape("Ball", PrimitiveType::Sphere, {1.5f, 0.5f, 6}, {0.9f, 0.9f, 0.2f, 1});
  Draw();
  size_t distinct = 0;
  std::vector<bool> seen(1 << 15);
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    // Keeps the top 5 bits of each channel, so the key stays below 1 << 15: pure red (255, 0, 0)
    // gives 31 << 10 = 31744.
    const size_t key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3);
    if (!seen[key]) {
      seen[key] = true;
      ++distinct;
    }
  }
  EXPECT_GT(distinct, 20u) << "sky gradient, lit faces and shading give many colours";
  EXPECT_EQ(Screen::Width(), WIDTH) << "the screen follows what the renderer draws on";
}

}  // namespace
}  // namespace drovanel
