// The mini-map: where a marker is drawn for its distance and direction, how it fades, the
// heading arrow, and markers whose scene has no map.
#include "creatures/minimap/MapCanvasController.h"

#include <gtest/gtest.h>

#include "creatures/groups/GroupKit.h"
#include "creatures/minimap/AIMapMarker.h"
#include "creatures/minimap/MapMarker.h"
#include "creatures/minimap/MapParts.h"
#include "entities/EntityEventHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

constexpr float MAP_RADIUS = 50;  // an inner area of 100 x 100
// The farthest a marker's centre gets from the middle, 46.75: half a 6.5-wide marker inside the
// rim.
constexpr float EDGE = MAP_RADIUS - 6.5f / 2;

// A map of an inner area of 100 x 100 with its arrow and marker group, following `player`.
MapCanvasController& BuildMap(testing::TestWorld& world, GameObject& player) {
  GameObject& root = world.Create("MiniMap");
  // The root stays inactive until its parts and the player are in place, so the controller wakes
  // with all of them there to find.
  root.SetActive(false);
  RectTransform::Ensure(root).SetSizeDelta({120, 120});
  GameObject& inner = world.Create("InnerMap", &root);
  RectTransform& innerRect = RectTransform::Ensure(inner);
  innerRect.SetSizeDelta({2 * MAP_RADIUS, 2 * MAP_RADIUS});
  inner.AddComponent<InnerMap>();
  GameObject& group = world.Create("Markers", &inner);
  RectTransform::Ensure(group);
  group.AddComponent<MarkerGroup>();
  GameObject& arrow = world.Create("Arrow", &root);
  RectTransform::Ensure(arrow);
  arrow.AddComponent<MapArrow>();
  MapCanvasController& map = root.AddComponent<MapCanvasController>();
  map.playerTransform = &player;
  root.SetActive(true);
  return map;
}

class MiniMap : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &world.Create("Player");
    map = &BuildMap(world, *player);
  }
  // The sprite is named after the component joins an active object; tests step the world before
  // they look at the image.
  MapMarker& Marker(const Vector3& at, bool permanent = false) {
    GameObject& go = world.Create("Thing");
    go.GetTransform().SetPosition(at);
    MapMarker& marker = go.AddComponent<MapMarker>();
    marker.markerSprite = "ui/hud/crosshair_dot";
    marker.isPermanent = permanent;
    return marker;
  }
  // Needs an image: call it once the marker has been drawn, since MarkerImage() can be null.
  static Vector2 Drawn(const MapMarker& m) {
    return m.MarkerImage()->Object().GetComponent<RectTransform>()->AnchoredPosition();
  }
  testing::TestWorld world;
  GameObject* player = nullptr;
  MapCanvasController* map = nullptr;
};

TEST_F(MiniMap, DefaultsHideWhatIsOutOfRangeAndScaleWhatIsIn) {
  // The default range is 10, so 5 away is drawn at half of EDGE, 23.375, and 12 away is hidden.
  // Exactly 10 still counts as in range, and the heights 10 and -3 change nothing.
  MapMarker& near = Marker({5, 0, 0});
  MapMarker& far = Marker({0, 0, 12});
  MapMarker& above = Marker({0, 10, 0});
  MapMarker& ahead = Marker({0, -3, 10});
  world.Step(2);
  EXPECT_EQ(map->InnerMapRadius(), MAP_RADIUS);
  ASSERT_TRUE(near.isVisible());
  EXPECT_NEAR(Drawn(near).x, EDGE / 2, 1e-3f);  // halfway to the edge, less half its size
  EXPECT_NEAR(Drawn(near).y, 0, 1e-3f);
  EXPECT_FALSE(far.isVisible());
  ASSERT_TRUE(above.isVisible());
  EXPECT_NEAR(glm::length(Drawn(above)), 0, 1e-4f) << "height does not count";
  ASSERT_TRUE(ahead.isVisible());
  EXPECT_NEAR(Drawn(ahead).y, EDGE, 1e-3f) << "what lies ahead is drawn at the top";
  // The player walks away: the marker follows the player, and goes past the range.
  player->GetTransform().SetPosition({-6, 0, 0});
  world.Step();
  // The player at x = -6 leaves 11 between them, past the range of 10.
  EXPECT_FALSE(near.isVisible());
}

// (distance, permanent) -> drawn distance from the centre (in map units) and opacity, with hiding
// off, a maximum distance of 20 and fading on; -1: hidden.
struct FadeCase {
  const char* name;
  float distance;
  bool permanent;
  float drawn, opacity;
};
// Between the radar's 10 and the maximum of 20 the opacity is the share of the way left: at 15 it
// is (20 - 15) / 10 = 0.5, and at 19 the 0.1 is raised to the floor of 0.3. A permanent marker
// ignores the maximum and stays solid on the rim.
const FadeCase FADES[] = {
    {"InsideFull", 5, false, EDGE / 2, 1},
    {"HalfwayToMaximumHalfFaded", 15, false, EDGE, 0.5f},
    {"NearMaximumAtTheFloor", 19, false, EDGE, 0.3f},
    {"BeyondMaximumHidden", 21, false, -1, 0},
    {"PermanentAtTheEdgeInFull", 30, true, EDGE, 1},
};
class MiniMapFade : public MiniMap, public ::testing::WithParamInterface<FadeCase> {};
TEST_P(MiniMapFade, FadesBetweenTheRadarAndTheMaximum) {
  map->hideOutOfRadius = false;
  map->maxRadarDistance = 20;
  // Placed behind the player, so it is drawn below the centre and the expected y is negative.
  MapMarker& m = Marker({0, 0, -GetParam().distance}, GetParam().permanent);
  world.Step(2);
  // A negative drawn distance stands for hidden, where there is no place or colour to compare.
  if (GetParam().drawn < 0) {
    EXPECT_FALSE(m.isVisible());
    return;
  }
  ASSERT_TRUE(m.isVisible());
  EXPECT_NEAR(Drawn(m).y, -GetParam().drawn, 1e-3f);
  EXPECT_NEAR(m.MarkerImage()->GetColor().a, GetParam().opacity, 1e-4f);
  EXPECT_EQ(m.MarkerImage()->GetColor().r, 1.f) << "faded markers are white";
}
INSTANTIATE_TEST_SUITE_P(Distances, MiniMapFade, ::testing::ValuesIn(FADES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniMap, ArrowTurnsAgainstThePlayersHeadingUnlessTheMapTurns) {
  player->GetTransform().SetEulerAngles({0, 90, 0});
  world.Step();
  Transform* arrow = map->GetTransform().Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  // Where the arrow's own +x ends up shows both the size and the sense of its turn: -90 degrees
  // takes (1, 0, 0) to (0, -1, 0).
  const Vector3 right = arrow->LocalRotation() * Vector3(1, 0, 0);
  EXPECT_NEAR(right.y, -1, 1e-4f);  // -90 degrees about the screen's axis
  // With rotateMap the map itself takes the turn, +90 degrees, and the arrow goes back to none.
  map->rotateMap = true;
  world.Step();
  EXPECT_NEAR(glm::angle(arrow->LocalRotation()), 0, 1e-4f);
  EXPECT_NEAR((map->GetTransform().LocalRotation() * Vector3(1, 0, 0)).y, 1, 1e-4f);
}

TEST_F(MiniMap, AnInactiveMarkerIsHiddenAndADestroyedOneTakesItsImage) {
  MapMarker& m = Marker({3, 0, 0});
  world.Step(2);
  ASSERT_TRUE(m.isVisible());
  map->SetMarkerActive(m.Object(), false);
  world.Step();
  EXPECT_FALSE(m.isVisible());
  GameObject* image = &m.MarkerImage()->Object();
  // The reference is taken while the image lives; it reads false once the image is destroyed,
  // where the raw pointer would dangle.
  const Ref<GameObject> imageRef(image);
  world->Destroy(m.Object());
  world.Step();
  EXPECT_FALSE(imageRef);
  // The map must drop its entry as well, or it would go on counting a marker that no longer
  // exists.
  EXPECT_EQ(map->MarkerCount(), 0u);
}

TEST_F(MiniMap, ACreaturesMarkerIsRedAliveAndGreenDeadWhileFadingIsOff) {
  // Fading paints markers white, so it is switched off to let the marker's own colours show.
  map->useOpacity = false;
  GameObject& creature = world.Create("Raptor");
  auto& hub = creature.AddComponent<EntityEventHandler>();
  auto& marker = creature.AddComponent<AIMapMarker>();
  marker.markerSprite = "ui/hud/crosshair_dot";
  world.Step(2);
  ASSERT_NE(marker.MarkerImage(), nullptr);
  EXPECT_EQ(marker.MarkerImage()->GetColor(), (Color{1, 0, 0, 1}));
  // Death recolours the image at once; no step is needed in between.
  hub.Death.Send();
  EXPECT_EQ(marker.MarkerImage()->GetColor(), (Color{0, 1, 0, 1}));
}

// A group outside its time of day takes its creatures' markers off the map, and back.
TEST(MiniMapAndGroups, AHiddenGroupsMarkersLeaveTheMapAndComeBack) {
  testing::GroupWorld w;
  GameObject& player = w.world.Create("Player");
  MapCanvasController& map = BuildMap(w.world, player);
  // A range far wider than the group, with no fading band, leaves the time of day as the reason a
  // marker goes missing.
  map.radarDistance = map.maxRadarDistance = 50;
  AIGroup& group = w.Group({5, 0, 5}, [](AIGroup& g) {
    g.m_SpawnMode = AIGroup::SpawnMode::AtDaytime;
    g.m_GroupRadius = 2;
  });
  w.world.Step(2);
  // Over an empty list the loops below would check nothing, so the test stops here unless both
  // creatures are alive.
  ASSERT_EQ(group.AliveCount(), 2u);
  auto markers = [&] {
    std::vector<MapMarker*> out;
    for (GameObject* c : group.AliveAgents()) out.push_back(c->GetComponent<MapMarker>());
    return out;
  };
  for (MapMarker* m : markers()) EXPECT_TRUE(m->isVisible());
  w.clock.state.Set(TimeOfDay::Night);
  w.world.Step();
  for (MapMarker* m : markers()) {
    EXPECT_FALSE(m->isActive);
    EXPECT_FALSE(m->isVisible());
  }
  w.clock.state.Set(TimeOfDay::Day);
  w.world.Step();
  for (MapMarker* m : markers()) EXPECT_TRUE(m->isVisible());
}

// Without a map in the scene a marker has nowhere to draw: the creature it marks must live on.
TEST(MiniMapMissing, MarkersWithoutAMapLeaveTheirCreaturesAloneAndSayItOnce) {
  testing::TestWorld world;
  testing::LogCapture log;
  // References that turn false on destruction let the test ask about a creature that may be gone.
  std::vector<Ref<GameObject>> creatures;
  for (int i = 0; i < 3; ++i) {
    GameObject& creature = world.Create("Creature");
    creature.AddComponent<EntityEventHandler>();
    creature.AddComponent<AIMapMarker>().markerSprite = "ui/hud/crosshair_dot";
    creatures.emplace_back(&creature);
  }
  world.Step(3);
  for (const Ref<GameObject>& c : creatures) {
    ASSERT_TRUE(c) << "the marker destroyed the creature it marks";
    EXPECT_FALSE(c->IsDestroyPending());
    EXPECT_EQ(c->GetComponent<AIMapMarker>()->MarkerImage(), nullptr);
  }
  EXPECT_EQ(world->Find("Marker"), nullptr) << "no orphaned marker image is left behind";
  // Three markers over three steps, yet one report.
  EXPECT_EQ(log.CountContaining("no MapCanvasController"), 1u);
}

}  // namespace
}  // namespace drovanel
