#pragma once
// The window and renderer the rendering benchmarks draw with (1280 x 720; without a display,
// SDL's offscreen driver), the camera they look through from the island's spawn point, and one
// measured frame with the counters every one of them reports.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/graphics/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/window/Window.h"

namespace drovanel::bench {

constexpr int STAGE_WIDTH = 1280;
constexpr int STAGE_HEIGHT = 720;

struct OffscreenStage {
  Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
};

// One stage per program, opened on first use with `title`.
inline OffscreenStage& TheStage(const char* title) {
  static OffscreenStage stage = [title] {
    OffscreenStage s;
    if (!Window::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    s.window = Window::Open(title, STAGE_WIDTH, STAGE_HEIGHT).release();
    if (s.window) {
      s.window->SetSwapInterval(0);
      s.renderer = Renderer::Create(*s.window);
    }
    return s;
  }();
  return stage;
}

// The main camera at eye height over the island's spawn point, pitched and turned (degrees; yaw
// from +z toward +x).
inline Camera& AddSpawnCamera(World& world, float pitch, float yaw) {
  GameObject& go = world.CreateObject("Main Camera");
  go.SetTag("MainCamera");
  Vector3 eye(0, 1.7f, 0);
  if (GameObject* spawn = world.Find("Player Spawn Point")) eye += spawn->GetTransform().Position();
  go.GetTransform().SetPosition(eye);
  go.GetTransform().SetEulerAngles({pitch, yaw, 0});
  Camera& camera = go.AddComponent<Camera>();
  camera.SetFieldOfView(75);
  return camera;
}

// One measured frame (a function of its own so that a profiler can be told to count only it).
[[gnu::noinline]] inline void DrawFrame(OffscreenStage& stage, World& world) {
  stage.renderer->RenderFrame(world);
  stage.window->Present();
  stage.renderer->Finish();
}

// Frames per second, and the draw calls and mesh instances of the last frame.
inline void CountFrames(benchmark::State& st, const RenderStats& stats) {
  st.counters["fps"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
  st.counters["draw_calls"] = stats.drawCalls;
  st.counters["instances"] = stats.instances;
  st.counters["triangles"] = static_cast<double>(stats.triangles);
}

}  // namespace drovanel::bench
