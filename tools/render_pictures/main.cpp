// Draws pictures of the island offscreen at 1280 x 720 for the README, without the HUD: the
// game's island with its clock, undergrowth and clouds, the camera at eye height over the ground
// at a named view and hour. Usage: render_pictures OUT_DIR [VIEW...]; the views are
//   forest      among the palms of the grove north-east of the spawn point, at ten in the morning
//   dusk-shore  from the spawn point's beach out to sea at dusk
// Each is written to OUT_DIR/<view>.png. The pictures depend only on the content and the renderer.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/ITimeOfDay.h"
#include "core/Services.h"
#include "creatures/daynight/TimeOfDayClock.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Terrain.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/window/Window.h"

namespace {

using namespace drovanel;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct View {
  const char* name;
  float x, z;   // where the camera stands
  float yaw;    // degrees from +z toward +x
  float pitch;  // degrees, down is positive
  float hour;
  std::vector<const char*> extras;  // templates added to the island
};

const std::vector<View>& Views() {
  static const std::vector<View> views = {
      {"forest", 28, -44, 35, 2, 10, {"IslandUndergrowth", "IslandClouds"}},
      {"dusk-shore", 0, -77.86f, 180, 3, 20.3f, {"IslandUndergrowth", "IslandClouds"}},
  };
  return views;
}

bool Draw(Renderer& renderer, const View& view, const std::string& file) {
  ComponentRegistry registry;
  RegisterLinkedComponents(registry);
  World world(&registry);
  world.Scenes().Instantiate("DrovanelIsland");
  for (const char* name : view.extras) {
    GameObject* go = world.Scenes().Instantiate(name);
    if (go && std::string(name) == "IslandUndergrowth") go->GetTransform().SetPosition({0, 40, -45});
  }
  if (GameObject* clock = world.Scenes().Instantiate("DayNightCycle"))
    if (auto* c = clock->GetComponent<TimeOfDayClock>()) c->m_StopTime = true;
  float ground = 0;
  for (Terrain* t : Terrain::AllEnabled(world)) ground = t->SampleHeight({view.x, 0, view.z});
  GameObject& go = world.CreateObject("Main Camera");
  go.SetTag("MainCamera");
  go.GetTransform().SetPosition({view.x, std::max(ground, 0.f) + 1.7f, view.z});
  go.GetTransform().SetEulerAngles({view.pitch, view.yaw, 0});
  go.AddComponent<Camera>().SetFieldOfView(60);
  world.Tick(1.f / 60);
  if (ITimeOfDay* clock = FindService<ITimeOfDay>()) {
    clock->SetNormalizedTime(view.hour / 24);
    for (int i = 0; i < 220; ++i) world.Tick(0.1f);
  }
  renderer.RenderFrame(world);
  renderer.Finish();
  const bool saved = renderer.SaveScreenshot(file);
  if (saved) std::printf("%s\n", file.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: render_pictures OUT_DIR [VIEW...]\n");
    return 2;
  }
  if (!Window::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::unique_ptr<Window> window = Window::Open("pictures", WIDTH, HEIGHT);
  std::unique_ptr<Renderer> renderer = window ? Renderer::Create(*window) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no OpenGL 3.3 context\n");
    return 1;
  }
  AppInfo::SetContentPath(DROVANEL_CONTENT_DIR);
  const std::string dir = argv[1];
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    bool known = false;
    for (const View& view : Views()) known = known || view.name == std::string(argv[i]);
    if (!known) {
      std::fprintf(stderr, "no view \"%s\" (forest, dusk-shore)\n", argv[i]);
      ++failed;
    }
  }
  for (const View& view : Views()) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || view.name == std::string(argv[i]);
    if (wanted && !Draw(*renderer, view, dir + "/" + view.name + ".png")) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
