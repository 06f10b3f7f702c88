#pragma once
// A player with a camera, a surface database where every shape is wood, and practice targets
// (an entity with vitals and hit boxes) for the tests of the ranged weapons. The game's content
// supplies the projectile and shell templates and the weapon configuration.
#include <memory>
#include <string>
#include <vector>

#include "entities/EntityEventHandler.h"
#include "entities/GenericVitals.h"
#include "entities/PlayerEventHandler.h"
#include "firstperson/HitBox.h"
#include "firstperson/SurfaceDatabase.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseLoader.h"
#include "items/SavableItem.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// A creature stand-in: an entity hub with vitals (no resistance) and one hit box per part.
struct Dummy {
  GameObject* root = nullptr;
  EntityEventHandler* entity = nullptr;
  std::vector<HitBox*> boxes;

  float Health() const { return entity->Health.Current(); }
};

struct RangedScene {
  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  GameObject& player = world.Create("Player");
  PlayerEventHandler& hub = player.AddComponent<PlayerEventHandler>();
  GameObject& cameraObject = world.Create("Camera", &player);
  Camera& camera = cameraObject.AddComponent<Camera>();
  GameObject& weaponObject = world.Create("Weapon", &cameraObject);
  int destroyRequests = 0;

  static constexpr float EYE = 1.5f;

  RangedScene() {
    player.SetLayer(LayerMask::NameToLayer("Player"));
    cameraObject.GetTransform().SetLocalPosition({0, EYE, 0});
    weaponObject.GetTransform().SetLocalPosition({0.2f, -0.2f, 0.4f});
    std::vector<SurfaceData> surfaces(1);
    surfaces[0].m_Name = "Wood";
    SurfaceDatabase::SetCurrent(std::make_shared<SurfaceDatabase>(std::move(surfaces), 0));
    hub.DestroyEquippedItem.SetTryer([this] {
      ++destroyRequests;
      return true;
    });
    hub.Aim.AddStartTryer([] { return true; });
  }
  ~RangedScene() { SurfaceDatabase::ResetCurrent(); }

  // An entity of `health` at `position` with a hit box per size given (the first at the
  // position, the next ones stacked above it), each of `multiplier` 1 unless given.
  Dummy MakeDummy(const std::string& name, const Vector3& position, float health = 100,
                  const std::vector<Vector3>& sizes = {Vector3(1, 1, 0.2f)}, bool withBody = false) {
    Dummy d;
    d.root = &world.Create(name);
    d.root->GetTransform().SetPosition(position);
    d.entity = &d.root->AddComponent<EntityEventHandler>();
    auto& vitals = d.root->AddComponent<GenericVitals>();
    vitals.SetResistance(0);
    float y = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      GameObject& part = world.Create(name + "Part" + std::to_string(i), d.root);
      part.SetLayer(LayerMask::NameToLayer("HitBox"));
      part.GetTransform().SetLocalPosition({0, y, 0});
      y += sizes[i].y;
      part.AddComponent<BoxCollider>().SetSize(sizes[i]);
      if (withBody) part.AddComponent<Rigidbody>().SetIsKinematic(true);
      d.boxes.push_back(&part.AddComponent<HitBox>());
    }
    world.Step();  // the vitals start: full health, the health rule in force
    d.entity->Health.SetMaxHealth(health);
    return d;
  }
  // A plain static box (a wall, a rock).
  BoxCollider& Wall(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject& go = world.Create(name);
    go.GetTransform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    Physics::SyncTransforms();
    return box;
  }
  // An item of `name` with a "Durability" of `durability` (an item database of its own).
  std::shared_ptr<SavableItem> Item(const std::string& name, float durability) {
    auto result =
        ItemDatabaseLoader::LoadFromText(R"({"categories": [{"name": "Weapons", "items": [{"name": ")" + name +
                                             R"(", "properties": [{"name": "Durability", "type": "Float", "value": )" +
                                             std::to_string(durability) + "}]}]}]}",
                                         "weapons.json");
    _databases.push_back(result.Database);
    return std::make_shared<SavableItem>(*result.Database->FindItemByName(name), 1);
  }
  float Now() { return world->GetClock().Time(); }

 private:
  std::vector<std::shared_ptr<const ItemDatabase>> _databases;
};

}  // namespace drovanel::testing
