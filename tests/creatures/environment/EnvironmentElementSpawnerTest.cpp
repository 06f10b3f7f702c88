// Scattering environment elements over a polygon: on the ground, tilted and sunk as the template
// says, never two in one another, and the same for the same seed.
#include "creatures/environment/EnvironmentElementSpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RandomBits.h"
#include "creatures/groups/CustomPolygon.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempContent.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// Test heights are worked out from this value. The ground box is centred half its 1 m height below
// it, so an element lifted by 0.1 m stands at 2.1.
constexpr float GROUND = 2;  // height of the ground's top

// A template of one box (on the Default layer) with the element's ranges.
std::string ElementTemplate(const std::string& name, float size, const Vector3& minRot, const Vector3& maxRot,
                            float minSink, float maxSink) {
  // Writes a vector as a JSON array of three numbers, the form the template's vector fields are
  // given in.
  auto v = [](const Vector3& x) {
    return "[" + std::to_string(x.x) + "," + std::to_string(x.y) + "," + std::to_string(x.z) + "]";
  };
  const std::string s = std::to_string(size);
  // The raw strings carry the JSON quotes, and `name` goes in unescaped, so it must hold no quote
  // or backslash. The same name serves for the template and its one object, which is why a test
  // can tell from an element's name which template it came from.
  return R"({"name": ")" + name + R"(", "objects": [{"name": ")" + name +
         R"(", "components": [{"type": "BoxCollider", "fields": {"size": [)" + s + "," + s + "," + s +
         R"(]}}, {"type": "EnvironmentSpawnedElementItem", "fields": {"m_minRotation": )" + v(minRot) +
         R"(, "m_maxRotation": )" + v(maxRot) + R"(, "m_minHeight": )" + std::to_string(minSink) +
         R"(, "m_maxHeight": )" + std::to_string(maxSink) + "}}]}]}";
}

// Call AddTemplate first and Place second: Place runs the world step after which the tests read
// the elements. `spawner` points to the component of the latest Place, and spawners from earlier
// calls stay in the world.
struct SpawnScene {
  testing::TestWorld world;
  testing::TempContent content{"templates"};
  EnvironmentElementSpawner* spawner = nullptr;

  // The ground is 400 m wide around the origin, so it ends 200 m out on each side. Its layer is
  // TerrainLayer, which keeps it apart from the templates' boxes on Default.
  SpawnScene() {
    GameObject& ground = world.Create("Ground");
    ground.SetLayer(LayerMask::NameToLayer("TerrainLayer"));
    ground.GetTransform().SetPosition({0, GROUND - 0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
  }
  void AddTemplate(const std::string& name, const std::string& text) {
    files::WriteTextAtomic(content.Path() + "/templates/" + name + ".json", text);
  }
  // A spawner over a square of `half` metres each way around (x, z), 30 m up.
  void Place(float x, float z, float half, int count, std::vector<std::string> templates, int32_t mask, uint64_t seed) {
    // Seeding comes before the spawner exists, so that its first random draw already depends on
    // `seed`.
    SeedGameRandom(world.GetWorld(), seed);
    GameObject& go = world.Create("Spawner");
    // The object is moved before the polygon is added, so the polygon wakes at its final place.
    go.GetTransform().SetPosition({x, 30, z});
    auto& polygon = go.AddComponent<CustomPolygon>();
    polygon.points = {CustomPolygonPoint(Vector3(-half, 0, -half)), CustomPolygonPoint(Vector3(half, 0, -half)),
                      CustomPolygonPoint(Vector3(half, 0, half)), CustomPolygonPoint(Vector3(-half, 0, half))};
    // The corners were replaced after the component was added, so its triangles have to be worked
    // out again.
    polygon.Rebuild();
    // The settings are filled in only after the component is added. The scattering has to wait for
    // the Step below, or it would run without them.
    spawner = &go.AddComponent<EnvironmentElementSpawner>();
    spawner->m_count = count;
    spawner->m_templates = std::move(templates);
    spawner->m_LayerMask = mask;
    world.Step();
  }
};

// A mask of 0 turns off the removal of overlapping elements, so the count must equal the 10 tries
// exactly.
TEST(EnvironmentElementSpawner, OverOpenGroundEveryTryPlacesAnElementInsideTheArea) {
  SpawnScene s;
  s.AddTemplate("Stone", ElementTemplate("Stone", 0.2f, Vector3(0), Vector3(0), 0, 0));
  s.Place(40, -20, 30, 10, {"Stone"}, 0, 1);
  const std::vector<GameObject*> elements = s.spawner->Elements();
  ASSERT_EQ(elements.size(), 10u);
  for (GameObject* e : elements) {
    const Vector3 p = e->GetTransform().Position();
    // The limits are the centre plus and minus the half size: 40 - 30 = 10 to 40 + 30 = 70 in x,
    // and -20 - 30 = -50 to -20 + 30 = 10 in z.
    EXPECT_GE(p.x, 10.f);
    EXPECT_LE(p.x, 70.f);
    EXPECT_GE(p.z, -50.f);
    EXPECT_LE(p.z, 10.f);
    EXPECT_NEAR(p.y, GROUND + EnvironmentElementSpawner::GROUND_LIFT, 2e-3f) << "on the ground, 0.1 m up";
    EXPECT_EQ(e->GetTransform().Parent(), &s.spawner->GetTransform());
  }
}

TEST(EnvironmentElementSpawner, EqualRotationsGiveExactlyThatTiltAndTheSinkStaysInItsRange) {
  SpawnScene s;
  s.AddTemplate("Tilted", ElementTemplate("Tilted", 0.2f, Vector3(10, 30, 0), Vector3(10, 30, 0), 0.2f, 0.5f));
  s.Place(0, 0, 40, 30, {"Tilted"}, 0, 3);
  // The template gives its angles in degrees, while glm builds a quaternion from radians.
  const Quaternion want = Quaternion(glm::radians(Vector3(10, 30, 0)));
  ASSERT_EQ(s.spawner->Elements().size(), 30u);
  // Both start outside the possible depths of 0.1 to 0.4, so the first element replaces them both.
  float lowest = 1, highest = -1;
  for (GameObject* e : s.spawner->Elements()) {
    const Quaternion got = e->GetTransform().Rotation();
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.f, 1e-4f);
    const float below = GROUND - e->GetTransform().Position().y;  // how far under the ground's top
    // The sink of 0.2 to 0.5 is taken off the 0.1 m lift, which leaves the element 0.1 to 0.4
    // below the ground's top.
    EXPECT_GE(below, 0.1f - 2e-3f);
    EXPECT_LE(below, 0.4f + 2e-3f);
    lowest = std::min(lowest, below);
    highest = std::max(highest, below);
  }
  EXPECT_GT(highest - lowest, 0.1f) << "the depths are drawn, not fixed";
}

TEST(EnvironmentElementSpawner, ElementsOnTheMaskNeverStandInOneAnother) {
  SpawnScene s;
  // The sink of at most 0.3 is far less than the 1.5 m height, so boulders can't clear one another
  // by depth. 60 of them would need 60 x 2.25 = 135 square metres, more than the area and its rim
  // offer, so some have to go.
  s.AddTemplate("Boulder", ElementTemplate("Boulder", 1.5f, Vector3(0, 0, 0), Vector3(0, 90, 0), 0, 0.3f));
  // 60 tries on 8 x 8 m: most land on one placed before.
  s.Place(0, 0, 4, 60, {"Boulder"}, LayerMask::GetMask({"Default"}), 5);
  const std::vector<GameObject*> elements = s.spawner->Elements();
  ASSERT_GE(elements.size(), 3u);
  ASSERT_LT(elements.size(), 60u) << "some were removed";
  for (size_t i = 0; i < elements.size(); ++i)
    for (size_t j = i + 1; j < elements.size(); ++j) {
      // Each cube holds a ball of radius 0.75 around its centre, however it is turned. Two cubes
      // that don't overlap therefore have centres at least 1.5 apart.
      const float d = glm::length(elements[i]->GetTransform().Position() - elements[j]->GetTransform().Position());
      EXPECT_GT(d, 1.5f) << "two boulders of 1.5 m closer than their size";
    }
  // Without the mask nothing is removed.
  SpawnScene all;
  all.AddTemplate("Boulder", ElementTemplate("Boulder", 1.5f, Vector3(0), Vector3(0, 90, 0), 0, 0.3f));
  all.Place(0, 0, 4, 60, {"Boulder"}, 0, 5);
  EXPECT_EQ(all.spawner->Elements().size(), 60u);
}

TEST(EnvironmentElementSpawner, TheSameSeedScattersTheSameWay) {
  // Each call builds a world of its own, so nothing but the seed can make two results differ.
  const auto scatter = [](uint64_t seed) {
    SpawnScene s;
    s.AddTemplate("A", ElementTemplate("A", 0.5f, Vector3(-10, 0, -10), Vector3(10, 360, 10), 0, 0.2f));
    s.AddTemplate("B", ElementTemplate("B", 0.3f, Vector3(0), Vector3(0, 360, 0), 0.1f, 0.1f));
    s.Place(0, 0, 20, 25, {"A", "B"}, LayerMask::GetMask({"Default"}), seed);
    std::vector<std::string> placed;
    for (GameObject* e : s.spawner->Elements()) {
      const Vector3 p = e->GetTransform().Position();
      // The name records which template was drawn, and the list keeps the spawner's order. Equal
      // lists thus mean the same choices in the same sequence, not just the same places.
      placed.push_back(e->Name() + std::to_string(p.x) + std::to_string(p.y) + std::to_string(p.z));
    }
    return placed;
  };
  const auto first = scatter(11);
  EXPECT_EQ(first, scatter(11));
  // Without this check, a spawner that ignored its seed would pass.
  EXPECT_NE(first, scatter(12));
}

TEST(EnvironmentElementSpawner, NoGroundBelowOrABrokenTemplateLeavesNothing) {
  testing::LogCapture log;
  SpawnScene s;
  s.AddTemplate("Stone", ElementTemplate("Stone", 0.2f, Vector3(0), Vector3(0), 0, 0));
  // The ground ends at 200, so the ray down from 1000 meets nothing and none of the 10 tries
  // leaves an element.
  s.Place(1000, 1000, 5, 10, {"Stone"}, 0, 1);  // beyond the ground's edge
  EXPECT_TRUE(s.spawner->Elements().empty());
  s.Place(0, 0, 5, 10, {"Missing"}, 0, 1);
  EXPECT_TRUE(s.spawner->Elements().empty());
  // Ten tries met the missing template, but it is reported a single time.
  EXPECT_EQ(log.CountContaining("\"Missing\" in m_templates does not build"), 1u);
}

}  // namespace
}  // namespace drovanel
