#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderStats.h"

namespace drovanel {

class Window;
class World;
struct UiDrawList;

// Draws the game into a window: the world through its cameras, then the screen's widgets.
// Call between the window's events and Present; reading pixels back must come before Present.
class Renderer {
 public:
  // Sets up on the window's OpenGL context; null (and logged) when the context can't run the
  // renderer's shaders.
  static std::unique_ptr<Renderer> Create(Window& window, const RenderOptions& options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The whole frame: the screen size follows the window's drawable size, then the world's
  // cameras and its widget tree are drawn.
  void RenderFrame(World& world);
  // Only the 3D world, or only a list of widgets (drawn over what is there).
  void RenderScene(World& world);
  void RenderUi(const UiDrawList& list);

  // Waits until the GPU has drawn everything asked of it (timing, benchmarks).
  void Finish() const;

  // The pixels of the last frame drawn, top row first, 4 bytes (RGBA) per pixel.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Writes them as a PNG file; false (and logged) when that fails.
  bool SaveScreenshot(const std::string& path) const;

  // Counts of the last frame.
  const RenderStats& LastStats() const { return _stats; }
  RenderOptions& Options() { return _options; }

  struct Impl;

 private:
  Renderer();
  void BeginFrame();
  std::unique_ptr<Impl> _impl;
  RenderOptions _options;
  RenderStats _stats;
  bool _frameBegun = false;
};

}  // namespace drovanel
