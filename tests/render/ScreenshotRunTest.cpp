// The executable's --screenshot: draws its frames offscreen, writes the picture and quits.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <set>
#include <string>

#include "render/OffscreenGame.h"
#include "render/RenderFixture.h"
#include "testkit/TempDir.h"

namespace drovanel {
namespace {

// Skips with the render tests when this machine has no OpenGL at all.
class ScreenshotRunTest : public testing::RenderFixture {
 protected:
  // Puts `extra` after the arguments both tests need. Each path stands in single quotes, and the
  // data folder is the fixture's own, so one test's files don't show up in the other's run.
  std::string Game(const std::string& extra) {
    return "--content-dir '" + std::string(DROVANEL_GAME_CONTENT_DIR) + "' --data-dir '" + data.Path() +
           "' --config-server http://127.0.0.1:9 " + extra;
  }
  testing::TempDir data;
};

TEST_F(ScreenshotRunTest, WritesAPictureOfTheLastFrameAndQuits) {
  const std::string file = data.Path() + "/shot.png";
  testing::GameRun run = testing::RunOffscreenGame(Game("--headless --frames 5 --screenshot '" + file + "'"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Stopped after 5 frames"), std::string::npos) << run.output;
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image hand back four bytes a pixel whatever the file stores, which the
  // loop's step of 4 relies on.
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(png) << "no picture at " << file;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Each pixel becomes one number without its alpha: red 255, green 128 and blue 0 give 0xFF8000.
  // A frame of one flat colour leaves a single entry and fails the check below.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h) * 4; i += 4)
    colours.insert(static_cast<uint32_t>(png[i]) << 16 | static_cast<uint32_t>(png[i + 1]) << 8 | png[i + 2]);
  stbi_image_free(png);
  EXPECT_GT(colours.size(), 2u) << "the loading screen's backdrop, bar and text";
}

TEST_F(ScreenshotRunTest, APictureThatCantBeWrittenFailsTheRun) {
  testing::GameRun run = testing::RunOffscreenGame(Game("--frames 2 --screenshot '" + data.Path() + "/no/such/folder/shot.png'"));
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("can't be written"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace drovanel
