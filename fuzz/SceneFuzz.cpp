// Fuzzes the builder of scene and template documents with arbitrary text, in a world that knows
// every component of the game and reads templates from the game's content: it must never crash
// or throw, and what it builds must be sound: the roots it answers are live root objects, every
// object it made has a transform with finite values, and a frame runs on what it built. The
// world is made afresh for each input, so nothing one document built reaches the next.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AppServices.h"
#include "game/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/system/AppInfo.h"

#include "FuzzCheck.h"

namespace {

using namespace drovanel;
using drovanel::fuzz::Check;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

const ComponentRegistry& Registry() {
  static const ComponentRegistry registry = [] {
    fuzz::QuietLogs();
    // Whatever a component caches on the device (navigation meshes...) goes to a folder of ours.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "drovanel-scene-fuzz";
    std::filesystem::create_directories(data);
    AppInfo::SetPersistentDataPath(data.string());
    ComponentRegistry r;
    Check(RegisterGameComponents(r).empty());
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ComponentRegistry& registry = Registry();
  AppServices::Restart();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    World world(&registry);
    const std::vector<GameObject*> roots = world.Scenes().BuildFromText(text, "fuzz");
    const std::vector<GameObject*> live = world.Objects();
    for (GameObject* root : roots) {
      Check(root != nullptr && world.Resolve(root->Id()) == root);
      Check(root->GetTransform().Parent() == nullptr);
    }
    for (GameObject* go : live) {
      const Transform& t = go->GetTransform();
      Check(Finite(t.LocalPosition()) && Finite(t.LocalScale()));
    }
    world.Tick(1.f / 60.f);
  }
  AppServices::Restart();
  return 0;
}
