/*
 * Renders an item's 3D model off to one side of the game and returns it as a small RGBA icon with
 * transparency. Open must succeed first: it makes the window, renderer and component registry that
 * later Draw calls share. Draw then builds a fresh world, puts one model in it, measures its
 * bounds and fits a camera to them. It renders that view on two backgrounds, works out coverage
 * from the difference and averages the pixels down to icon size. An empty result means that no
 * picture could be made.
 */
#include "generate_icons/ModelIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentCatalog.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"
#include "platform/window/Window.h"

namespace icons {

using namespace drovanel;

namespace {

// Items the island shows as one of its own shapes rather than a model of their name: the shape,
// the material and the scale (metres) it is drawn at.
struct StandIn {
  const char* item;
  const char* mesh;
  const char* material;
  Vector3 scale;
};
const std::array<StandIn, 9> STAND_INS{{
    {"Stone", "Sphere", "Rock", {0.3f, 0.22f, 0.26f}},
    {"MetalOre", "Sphere", "RockMetal", {0.3f, 0.24f, 0.26f}},
    {"SulfurOre", "Sphere", "RockSulfur", {0.3f, 0.24f, 0.26f}},
    {"Log", "Cylinder", "PalmTrunk", {0.18f, 0.45f, 0.18f}},
    {"Plank", "Box", "Crate", {0.5f, 0.06f, 0.16f}},
    {"Berry", "Sphere", "Berry", {0.1f, 0.1f, 0.1f}},
    {"PlantFiber", "Cylinder", "Plant", {0.04f, 0.35f, 0.04f}},
    {"Seeds", "Sphere", "Plant", {0.08f, 0.06f, 0.08f}},
    {"Coal", "Sphere", "SeaFloor", {0.26f, 0.2f, 0.24f}},
}};

// Some items are placed as a template of another name.
const char* TemplateFor(const std::string& item) {
  // A null result means the template carries the item's own name, which Draw then uses for the
  // lookup.
  if (item == "Lamp") return "PlaceableLamp";
  return nullptr;
}

// The box around every drawn shape under `root`, in world space; false when there is none.
bool ModelBounds(GameObject& root, Bounds& out) {
  bool any = false;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Children are queued before the checks below, so a parent that draws nothing itself still has
    // its descendants measured.
    for (Transform* child : go->GetTransform().Children()) stack.push_back(&child->Object());
    const MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
    const MeshFilter* filter = go->GetComponent<MeshFilter>();
    if (!renderer || !renderer->Enabled() || !go->ActiveInHierarchy() || !filter || !filter->SharedMesh()) continue;
    const Bounds b = TransformBounds(filter->SharedMesh()->bounds, go->GetTransform().LocalToWorldMatrix());
    if (!any) {
      // The first box replaces whatever the caller passed in; merging with it would pull stale or
      // zero bounds into the result.
      out = b;
      any = true;
    } else {
      const Vector3 lo = glm::min(out.center - out.extents, b.center - b.extents);
      const Vector3 hi = glm::max(out.center + out.extents, b.center + b.extents);
      out.center = (lo + hi) * 0.5f;
      out.extents = (hi - lo) * 0.5f;
    }
  }
  return any;
}

}  // namespace

ModelIcons::ModelIcons() = default;
ModelIcons::~ModelIcons() = default;

bool ModelIcons::Open(const std::filesystem::path& content, int pixels) {
  _content = content;
  _pixels = pixels;
  // SDL reads this variable when its video starts, so it has to be set before the window is
  // opened.
  if (!Window::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  _window = Window::Open("icons", pixels, pixels);
  if (_window) _renderer = Renderer::Create(*_window);
  // This also covers a window that failed to open, since the renderer is then never created. Draw
  // checks the same pointer and returns empty for every item.
  if (!_renderer) {
    std::fprintf(stderr, "no OpenGL 3.3 context: the icons are drawn without models\n");
    return false;
  }
  _window->SetSwapInterval(0);
  AppInfo::SetContentPath(std::filesystem::absolute(content).string());
  _registry = std::make_unique<ComponentRegistry>();
  RegisterLinkedComponents(*_registry);
  return true;
}

std::vector<unsigned char> ModelIcons::Draw(const std::string& itemName, int size) {
  _source.clear();
  if (!_renderer) return {};
  World world(_registry.get());
  GameObject* model = nullptr;
  const std::filesystem::path viewModel = _content / "meshes" / "ViewModels" / (itemName + ".json");
  const char* templateName = TemplateFor(itemName);
  const std::string placed = templateName ? templateName : itemName;
  if (std::filesystem::exists(viewModel)) {
    model = &world.CreateObject(itemName);
    model->AddComponent<MeshFilter>().SetMeshName("ViewModels/" + itemName);
    model->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Find("ViewModel"));
    _source = "ViewModels/" + itemName;
  } else if (std::filesystem::exists(_content / "templates" / (placed + ".json"))) {
    model = world.Scenes().Instantiate(placed);
    _source = "template " + placed;
  } else {
    for (const StandIn& s : STAND_INS) {
      // The loop doesn't stop at a match, so item names in the table must stay unique; a second
      // row would add a second object to the picture.
      if (itemName != s.item) continue;
      model = &world.CreateObject(itemName);
      model->GetTransform().SetLocalScale(s.scale);
      // Lying down, as it would on the ground.
      if (std::string(s.mesh) == "Cylinder") model->GetTransform().SetEulerAngles({0, 0, 90});
      model->AddComponent<MeshFilter>().SetMeshName(s.mesh);
      model->AddComponent<MeshRenderer>().SetSharedMaterial(Material::Find(s.material));
      _source = std::string("the island's ") + s.mesh + " in " + s.material;
    }
  }
  Bounds bounds;
  if (!model || !ModelBounds(*model, bounds)) {
    _source.clear();
    return {};
  }
  // From the front, a little to the right and above; long thin things roll onto the diagonal.
  // Things that point away from the eyes when held (guns) are seen from their side instead.
  constexpr float PITCH = 24, FOV = 30;
  // The camera looks mostly along -z at 200 degrees and mostly along -x at 250. Extents of x 0.1
  // and z 0.5 pass the test (0.5 > 0.15) and get the side view.
  const float YAW = bounds.extents.z > 1.5f * bounds.extents.x ? 250.f : 200.f;
  const float yaw = glm::radians(YAW), pitch = glm::radians(PITCH);
  // Must agree with the Euler angles given to the camera below, because the eye is placed by
  // stepping back along this vector.
  const Vector3 forward(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
  std::array<float, 3> sorted{bounds.extents.x, bounds.extents.y, bounds.extents.z};
  std::sort(sorted.begin(), sorted.end());
  // Only upright shapes qualify: with extents 0.1, 0.5 and 0.2, y is the largest and exceeds 2.2 *
  // 0.2 = 0.44, so the model is rolled.
  if (bounds.extents.y >= sorted[2] && bounds.extents.y > 2.2f * sorted[1]) {
    // Turned about the line of sight through its middle, onto the icon's diagonal.
    Transform& t = model->GetTransform();
    const Quaternion turn = glm::angleAxis(glm::radians(42.f), forward);
    // The object's origin may lie away from the centre of its box, so the position is swung around
    // that centre too; rotation alone would shift the model sideways.
    t.SetPosition(bounds.center + turn * (t.Position() - bounds.center));
    t.SetRotation(turn * t.Rotation());
    // The box is aligned to the world axes, so the roll changes its extents and the camera must be
    // fitted to the new ones.
    ModelBounds(*model, bounds);
  }
  const Vector3 e = bounds.extents;
  GameObject& eye = world.CreateObject("Icon Camera");
  const float radius = std::max(glm::length(e), 1e-3f);
  // A sphere of this radius just fits the view at radius / sin(15°), about 3.86 radii; the 0.92
  // moves the eye in to about 3.55 so the model fills more of the icon. The clip planes then lie
  // 1.5 radii either side of the centre.
  const float distance = radius / std::sin(glm::radians(FOV) * 0.5f) * 0.92f;
  eye.GetTransform().SetPosition(bounds.center - forward * distance);
  eye.GetTransform().SetEulerAngles({PITCH, YAW, 0});
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetFieldOfView(FOV);
  camera.SetNearClipPlane(std::max(distance - radius * 1.5f, 0.01f));
  camera.SetFarClipPlane(distance + radius * 1.5f);
  camera.SetClearFlags(Camera::ClearFlags::SolidColor);
  camera.SetFixedLighting(true);

  // Drawn over black and over white: what changes between the two is what shows through.
  std::array<std::vector<uint8_t>, 2> shots;
  int w = 0, h = 0;
  for (int pass = 0; pass < 2; ++pass) {
    camera.SetBackgroundColor(pass == 0 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
    _renderer->RenderFrame(world);
    _renderer->Finish();
    // The loops below use _pixels as the row length, so a frame of another size can't be read with
    // them.
    if (!_renderer->ReadPixels(shots[static_cast<size_t>(pass)], w, h) || w != _pixels || h != _pixels) return {};
  }
  // With 512 rendered pixels and a 128 icon, step is 4 and each icon pixel averages 16 samples.
  const int step = _pixels / size;
  std::vector<unsigned char> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum[4] = {0, 0, 0, 0};  // premultiplied colour and coverage
      for (int dy = 0; dy < step; ++dy)
        for (int dx = 0; dx < step; ++dx) {
          const size_t i =
              (static_cast<size_t>(y * step + dy) * static_cast<size_t>(_pixels) + static_cast<size_t>(x * step + dx)) *
              4;
          float alpha = 0;
          // Black shows colour * alpha and white adds 1 - alpha to it. A channel reading 100 on
          // black and 151 on white differs by 51 / 255 = 0.2, so its alpha is 0.8; the three
          // channels are averaged.
          for (int k = 0; k < 3; ++k)
            alpha += 1 - (shots[1][i + static_cast<size_t>(k)] - shots[0][i + static_cast<size_t>(k)]) / 255.f;
          alpha = std::clamp(alpha / 3, 0.f, 1.f);
          for (int k = 0; k < 3; ++k) sum[k] += shots[0][i + static_cast<size_t>(k)] / 255.f;
          sum[3] += alpha;
        }
      const float n = static_cast<float>(step * step);
      unsigned char* p = &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      const float a = sum[3] / n;
      // Uncovered pixels stay all zero, which also avoids dividing by zero coverage below.
      if (a <= 0.f) continue;
      // Dividing by coverage keeps edges from darkening: one opaque full-red sample among four
      // gives sum 0.25 and coverage 0.25, so red stays 255 while alpha becomes 64.
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<unsigned char>(std::lround(std::clamp(sum[k] / n / a, 0.f, 1.f) * 255));
      p[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
  return out;
}

}  // namespace icons
