#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"

namespace drovanel::testing {

// A pixel as read back, 0..1 per channel.
struct Pixel {
  float r = 0, g = 0, b = 0;
};

// One small offscreen window and renderer for the whole suite, a fresh world per test with a
// camera at the origin looking along +Z, a sun shining from behind it and plain sky colours.
// Every test skips when no OpenGL context can be made on this machine.
class RenderFixture : public ::testing::Test {
 public:
  static constexpr int WIDTH = 320;
  static constexpr int HEIGHT = 240;

  static void SetUpTestSuite() {
    // Tests never pop up windows: they draw offscreen unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = Window::Open("render test", WIDTH, HEIGHT).release();
    if (window) renderer = Renderer::Create(*window).release();
  }
  static void TearDownTestSuite() {
    delete renderer;
    renderer = nullptr;
    delete window;
    window = nullptr;
  }

 protected:
  void SetUp() override {
    if (!window || !renderer) GTEST_SKIP() << "no OpenGL 3.3 context can be made here (offscreen SDL driver)";
    renderer->Options() = {};
    // Camera sums before the first frame use the screen the pictures are drawn on.
    Screen::SetSize(WIDTH, HEIGHT);
    GameObject& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    camera->SetFieldOfView(60);
    settings = &world.CreateObject("Lighting").AddComponent<RenderSettings>();
    settings->SetSkyTopColor({0.1f, 0.3f, 0.9f, 1});
    settings->SetSkyHorizonColor({0.6f, 0.8f, 1, 1});
    settings->SetSkyBottomColor({0.3f, 0.3f, 0.3f, 1});
    settings->SetAmbientSkyColor({0.3f, 0.3f, 0.3f, 1});
    settings->SetAmbientEquatorColor({0.3f, 0.3f, 0.3f, 1});
    settings->SetAmbientGroundColor({0.3f, 0.3f, 0.3f, 1});
    GameObject& sunObject = world.CreateObject("Sun");
    sunObject.GetTransform().SetEulerAngles({30, 20, 0});  // down and forward, from behind the camera
    sun = &sunObject.AddComponent<Light>();
    settings->SetSun(sun);
  }

  // A shape with a colour of its own at `position`.
  MeshRenderer& AddShape(const std::string& name, PrimitiveType type, const Vector3& position, const Color& color,
                         const Vector3& scale = Vector3(1)) {
    GameObject& go = world.CreateObject(name);
    go.GetTransform().SetPosition(position);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<MeshFilter>().SetPrimitive(type);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(name);
    m->SetColor(color);
    r.SetSharedMaterial(m);
    return r;
  }

  // Draws the world and reads the picture back (top row first).
  void Draw() {
    renderer->RenderFrame(world);
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
  }
  // The pixel at (x, y) counted from the top-left corner of the picture.
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      ADD_FAILURE() << "pixel " << x << ", " << y << " is outside the " << width << " x " << height << " picture";
      return {};
    }
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f};
  }
  Pixel Centre() const { return At(width / 2, height / 2); }
  // The pixel at a screen point (origin bottom-left, as cameras and widgets count).
  Pixel AtScreen(float x, float y) const { return At(static_cast<int>(x), height - 1 - static_cast<int>(y)); }

  static inline Window* window = nullptr;
  static inline Renderer* renderer = nullptr;
  World world;
  Camera* camera = nullptr;
  RenderSettings* settings = nullptr;
  Light* sun = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

inline ::testing::AssertionResult Near(const Pixel& p, const Color& c, float tolerance = 0.04f) {
  if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not near (" << c.r
                                       << ", " << c.g << ", " << c.b << ")";
}

}  // namespace drovanel::testing
