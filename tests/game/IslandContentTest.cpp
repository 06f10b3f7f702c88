// The island as shipped: its generator reproduces the checked-in terrain, template and prop meshes
// byte for byte; every mesh the island names loads and stays within a sensible size; and nothing
// placed on it (trees, rocks, plants, crates, the lookout, and what the game scene sets by the
// beach) stands in anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/NetworkUtils.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/RenderMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "testkit/FileTree.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

TEST(IslandContentTest, TheGeneratorWritesTheCheckedInIsland) {
  testing::TempDir out;
  const std::string command = std::string("\"") + DROVANEL_ISLAND_GENERATOR + "\" \"" + DROVANEL_GAME_CONTENT_DIR +
                              "\" \"" + out.Path() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::map<std::string, std::string> written = testing::FilesUnder(out.Path());
  ASSERT_TRUE(written.count("templates/DrovanelIsland.json"));
  ASSERT_TRUE(written.count("terrains/DrovanelIsland.json"));
  for (const auto& [path, bytes] : written) {
    std::ifstream in(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is written but not checked in";
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_TRUE(shipped.str() == bytes) << path << " differs from what the generator writes: run generate_island";
  }
  for (const auto& [path, bytes] :
       testing::FilesUnder(std::filesystem::path(DROVANEL_GAME_CONTENT_DIR) / "meshes/Island"))
    EXPECT_TRUE(written.count("meshes/Island/" + path)) << "meshes/Island/" << path << " is no longer generated";
}

class IslandOnItsOwn : public ::testing::Test {
 protected:
  IslandOnItsOwn() { NetworkUtils::SetServerOverride("http://127.0.0.1:9"); }
  ~IslandOnItsOwn() override { NetworkUtils::SetServerOverride(""); }
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
};

// Every named mesh the island draws with loads, carries a colour per vertex (its material is
// plain white) and stays light enough for a forest of them.
TEST_F(IslandOnItsOwn, EveryPropMeshLoadsWithColoursAndAModestTriangleCount) {
  GameObject* island = world->Scenes().Instantiate("DrovanelIsland");
  ASSERT_NE(island, nullptr);
  std::set<std::string> names;
  for (const MeshFilter* filter : island->GetComponentsInChildren<MeshFilter>(true)) {
    if (filter->MeshName().rfind("Island/", 0) != 0) continue;
    if (!names.insert(filter->MeshName()).second) continue;
    const std::shared_ptr<const RenderMesh> mesh = filter->SharedMesh();
    ASSERT_NE(mesh, nullptr) << filter->MeshName();
    EXPECT_EQ(mesh->colors.size(), mesh->VertexCount()) << filter->MeshName();
    EXPECT_LE(mesh->TriangleCount(), filter->MeshName() == "Island/Lookout" ? 2000u : 700u) << filter->MeshName();
  }
  // Palms, three rock kinds of three shapes, three plants, crates, the lookout and its ladder.
  for (const char* prefix : {"Island/Palm", "Island/RockMetal", "Island/RockSulfur", "Island/BerryBush",
                             "Island/FiberTuft", "Island/Crate", "Island/Lookout"})
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }))
        << "nothing is drawn with " << prefix;
}

// What a collider belongs to as a thing that stands somewhere: the object straight under the
// island (a tree, a crate, the lookout) or under the beach's loot, else the scene's own object.
const GameObject* PropOf(const Collider& collider) {
  const Transform* t = &collider.GetTransform();
  while (const Transform* parent = t->Parent()) {
    const std::string& name = parent->Object().Name();
    if (name == "DrovanelIsland" || name == "SpawnLoot") break;
    t = parent;
  }
  return &t->Object();
}

TEST_F(IslandOnItsOwn, NothingPlacedOnTheIslandStandsInAnythingElse) {
  ASSERT_TRUE(world->Scenes().LoadScene("GameSceneDrovanelIsland"));
  Physics::SyncTransforms();
  // The ground, the sea and the edge of the world hold everything up or in; creatures walk about.
  const std::set<int32_t> aside = {LayerMask::NameToLayer("TerrainLayer"), LayerMask::NameToLayer("Water"),
                                   LayerMask::NameToLayer("Creature"), LayerMask::NameToLayer("HitBox")};
  // The player is not a prop: the character is set down where a game starts and moves out of
  // whatever stands there.
  auto placed = [&](const Collider* c) {
    return c && c->Enabled() && !c->IsTrigger() && !aside.count(c->Object().Layer()) &&
           PropOf(*c)->Name() != "World Edge" && PropOf(*c)->Name() != "Player";
  };
  constexpr float TOUCH = 0.02f;  // resting against another is fine: each shape is asked a little smaller
  std::set<std::string> overlaps;
  size_t asked = 0;
  for (Collider* collider : world->FindObjectsOfType<Collider>()) {
    if (!placed(collider)) continue;
    const Transform& t = collider->GetTransform();
    const Vector3 scale = t.LossyScale();
    std::vector<Collider*> touching;
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      const Vector3 half = glm::max(box->Size() * scale / 2.f - Vector3(TOUCH), Vector3(0.001f));
      touching = Physics::OverlapBox(t.TransformPoint(box->Center()), half, t.Rotation(), Physics::ALL_LAYERS,
                                     QueryTriggerInteraction::Ignore);
    } else if (auto* ball = dynamic_cast<SphereCollider*>(collider)) {
      const float r = ball->Radius() * std::max({scale.x, scale.y, scale.z}) - TOUCH;
      touching = Physics::OverlapSphere(t.TransformPoint(ball->Center()), std::max(r, 0.001f), Physics::ALL_LAYERS,
                                        QueryTriggerInteraction::Ignore);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      // Balls along the capsule's axis, from one end to the other.
      Vector3 axis(0);
      axis[capsule->Direction()] = 1;
      const float r = capsule->Radius() * std::max({scale.x, scale.z}) - TOUCH;
      const float reach = std::max(capsule->Height() / 2 - capsule->Radius(), 0.f);
      for (float along : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) {
        const std::vector<Collider*> some =
            Physics::OverlapSphere(t.TransformPoint(capsule->Center() + axis * (along * reach)), std::max(r, 0.001f),
                                   Physics::ALL_LAYERS, QueryTriggerInteraction::Ignore);
        touching.insert(touching.end(), some.begin(), some.end());
      }
    } else {
      continue;
    }
    ++asked;
    for (const Collider* other : touching) {
      if (!placed(other) || PropOf(*other) == PropOf(*collider)) continue;
      const Vector3 a = PropOf(*collider)->GetTransform().Position(), b = PropOf(*other)->GetTransform().Position();
      std::ostringstream pair;
      pair << PropOf(*collider)->Name() << " at (" << a.x << ", " << a.z << ") stands in " << PropOf(*other)->Name()
           << " at (" << b.x << ", " << b.z << ")";
      overlaps.insert(pair.str());
    }
  }
  EXPECT_GT(asked, 100u) << "the island's trees, rocks, plants and crates were all asked";
  for (const std::string& overlap : overlaps) ADD_FAILURE() << overlap;
}

}  // namespace
}  // namespace drovanel
