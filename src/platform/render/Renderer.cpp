/*
 * Ties one window to a scene renderer and a widget renderer and runs each frame through them: the
 * window's size is taken, the counts are zeroed, the world is drawn, then the widgets over it.
 * Size and counts are shared state, set by BeginFrame and then read or added to by the draws.
 * RenderScene begins a frame of its own while RenderUi goes on with the one begun, so the scene
 * has to come first. Pixels are read back from the window's own framebuffer.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "platform/graphics/Screen.h"
#include "platform/log/Console.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/window/Window.h"

namespace drovanel {

struct Renderer::Impl {
  Window* window = nullptr;
  SceneRenderer scene;
  UiRenderer ui;
  int width = 0;
  int height = 0;
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(Window& window, const RenderOptions& options) {
  // std::make_unique can't reach the private constructor.
  std::unique_ptr<Renderer> r(new Renderer());
  r->_impl->window = &window;
  r->_options = options;
  std::string error;
  // Stops at the first part that fails, so the widget renderer is not set up after a scene
  // failure.
  if (!r->_impl->scene.Init(&error) || !r->_impl->ui.Init(window, &error)) {
    Console::Write(Console::Level::Error, "The renderer can't start: " + error);
    return nullptr;
  }
  return r;
}

void Renderer::BeginFrame() {
  _stats = {};
  // At least 1, which also lets RenderUi take a width of 0 to mean that no frame was begun yet.
  _impl->width = std::max(_impl->window->DrawableWidth(), 1);
  _impl->height = std::max(_impl->window->DrawableHeight(), 1);
  Screen::SetSize(_impl->width, _impl->height);
}

void Renderer::RenderFrame(World& world) {
  BeginFrame();
  const Vector2 size(static_cast<float>(_impl->width), static_cast<float>(_impl->height));
  // Comes before BuildDrawList, so that the list is built with this frame's size.
  Canvas::SetScreenSizeOfAll(world, size);
  _impl->scene.Render(world, _impl->width, _impl->height, _options, _stats);
  _impl->ui.Render(BuildDrawList(world), _impl->width, _impl->height, _stats);
}

void Renderer::RenderScene(World& world) {
  BeginFrame();
  _impl->scene.Render(world, _impl->width, _impl->height, _options, _stats);
}

void Renderer::RenderUi(const UiDrawList& list) {
  // After RenderScene the size and the counts stay as they are, and the widgets are added to that
  // frame.
  if (_impl->width <= 0) BeginFrame();
  _impl->ui.Render(list, _impl->width, _impl->height, _stats);
}

void Renderer::Finish() const { glFinish(); }

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  width = std::max(_impl->window->DrawableWidth(), 1);
  height = std::max(_impl->window->DrawableHeight(), 1);
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // On failure rgba is left as it was, though width and height are already set.
  if (glGetError() != GL_NO_ERROR) return false;
  // OpenGL gives the bottom row first; pictures start at the top.
  rgba.resize(bottomUp.size());
  // With a height of 3, row 0 of the picture takes row 2 of bottomUp.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<size_t>(y) * row);
  // The window has no use for alpha: a picture of it is opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Console::Write(Console::Level::Error, "Screenshot " + path + ": the pixels can't be read back");
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Console::Write(Console::Level::Error, "Screenshot " + path + " can't be written");
    return false;
  }
  Console::Write(Console::Level::Info,
                 "Screenshot written to " + path + " (" + std::to_string(w) + " x " + std::to_string(h) + ")");
  return true;
}

}  // namespace drovanel
