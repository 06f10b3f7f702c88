/*
 * Drives a crosshair frame by frame against a player whose activities and view the tests set
 * directly. Each Update reads the player and then moves the arms or colours the images, so the
 * tests change the player first, update, and look at the result. Distance eases over several
 * frames and is given time to settle, while colour is checked after a single update.
 */
#include "hud/CrosshairData.h"

#include <gtest/gtest.h>

#include "hud/HudTargets.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace drovanel {
namespace {

// A four-armed crosshair at its idle distance and the player it follows.
class CrosshairDataTest : public ::testing::Test {
 protected:
  CrosshairDataTest() {
    player = &world.Create("Player").AddComponent<PlayerEventHandler>();
    GameObject& centre = world.Create("Crosshair");
    for (Image** arm : {&left, &right, &down, &up}) {
      GameObject& go = world.Create("Arm", &centre);
      go.AddComponent<RectTransform>();
      *arm = &go.AddComponent<Image>();
    }
    arms.m_Type = CrosshairType::Dynamic;
    arms.m_Crosshair.m_Left = left;
    arms.m_Crosshair.m_Right = right;
    arms.m_Crosshair.m_Down = down;
    arms.m_Crosshair.m_Up = up;
    // Starts the arms at rest at the idle distance, 32, which the easing test below counts from.
    arms.m_Crosshair.SetDistance(arms.m_IdleDistance);
  }
  // Runs `seconds` of frames of 1/60 s.
  void Follow(float seconds) {
    // The cast drops a partial frame; Follow(3) runs 180 updates.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) arms.Update(*player, 1.f / 60);
  }
  static Vector2 At(const Image* arm) { return arm->GetComponent<RectTransform>()->AnchoredPosition(); }

  testing::TestWorld world;
  PlayerEventHandler* player = nullptr;
  Image* left = nullptr;
  Image* right = nullptr;
  Image* down = nullptr;
  Image* up = nullptr;
  CrosshairData arms;
};

// Where the arms settle for each combination of movements (the first that holds, in the order
// crouch, walk, run, jump, wins).
TEST_F(CrosshairDataTest, TheArmsSettleAtTheDistanceOfTheMovement) {
  struct Case {
    const char* what;
    bool crouch, walk, run, jump;
    float distance;
  };
  // The combined cases pin the order: running and jumping gives 48 rather than 54, crouched and
  // jumping 24 rather than 54, walking crouched 24 rather than 36.
  const Case cases[] = {
      {"standing", false, false, false, false, 32},        {"walking crouched", true, true, false, false, 24},
      {"walking", false, true, false, false, 36},          {"running", false, false, true, false, 48},
      {"jumping", false, false, false, true, 54},          {"running and jumping", false, false, true, true, 48},
      {"crouched, jumping", true, false, false, true, 24},
  };
  // The arms are not reset between cases, so each one starts where the last settled, for instance
  // from 24 out to 36. Every activity is set each time, on or off, so none carries over.
  for (const Case& c : cases) {
    auto set = [](Activity& a, bool on) { on ? a.ForceStart() : a.ForceStop(); };
    set(player->Crouch, c.crouch);
    set(player->Walk, c.walk);
    set(player->Run, c.run);
    set(player->Jump, c.jump);
    Follow(3);
    EXPECT_NEAR(arms.m_Crosshair.Distance(), c.distance, 1e-3) << c.what;
    // Left and down lie on the negative side of the centre, so their coordinate is the distance
    // negated; the other axis has to stay at exactly 0.
    EXPECT_NEAR(At(left).x, -c.distance, 1e-3) << c.what;
    EXPECT_NEAR(At(right).x, c.distance, 1e-3) << c.what;
    EXPECT_NEAR(At(down).y, -c.distance, 1e-3) << c.what;
    EXPECT_NEAR(At(up).y, c.distance, 1e-3) << c.what;
    EXPECT_EQ(At(left).y, 0) << c.what;
    EXPECT_EQ(At(up).x, 0) << c.what;
  }
}

TEST_F(CrosshairDataTest, TheArmsEaseTowardsTheDistanceAndNeverOvershoot) {
  player->Run.ForceStart();
  arms.Update(*player, 1.f / 60);
  // A sixth of the way from 32 to 48 in one frame of 1/60 s.
  EXPECT_NEAR(arms.m_Crosshair.Distance(), 32 + 16.f / 6, 1e-4);
  arms.Update(*player, 1.f);  // a long hitch lands on the target, not beyond it
  EXPECT_FLOAT_EQ(arms.m_Crosshair.Distance(), 48);
}

TEST_F(CrosshairDataTest, TheColourTellsWhetherTheViewRestsOnSomethingThatCanBeHurt) {
  arms.m_NormalColor = Color{1, 1, 1, 0.8f};
  arms.m_OnEntityColor = Color{1, 0.2f, 0.2f, 1};
  testing::Creature raptor = testing::MakeCreature(world, "Raptor");
  // Something that can be used but not hurt: having an object in view is not enough to change the
  // colour.
  auto& rock = world.Create("Rock").AddComponent<testing::FakeUsable>();
  struct Case {
    const char* what;
    IOverlappedObject* inView;
    bool aiming;
    IOverlappedObject* aimTarget;
    bool onTarget;
  };
  // The last row leaves an aim target set while the player is not aiming. It must not count, or
  // the crosshair would keep the entity colour after the aim is dropped.
  const Case cases[] = {
      {"nothing", nullptr, false, nullptr, false},
      {"a hit box in view", raptor.hitBox, false, nullptr, true},
      {"a rock in view", &rock, false, nullptr, false},
      {"aiming at a hit box", nullptr, true, raptor.hitBox, true},
      {"an aim target left from aiming", nullptr, false, raptor.hitBox, false},
  };
  for (const Case& c : cases) {
    testing::LookAt(*player, c.inView);
    c.aiming ? player->Aim.ForceStart() : player->Aim.ForceStop();
    // Set in each case, to an empty reference where there is no target, so that the hit box of an
    // earlier row does not linger.
    player->AimTarget.Set(c.aimTarget ? Ref<IOverlappedObject>(c.aimTarget) : Ref<IOverlappedObject>());
    arms.Update(*player, 1.f / 60);
    const Color expected = c.onTarget ? arms.m_OnEntityColor : arms.m_NormalColor;
    for (const Image* arm : {left, right, down, up}) EXPECT_EQ(arm->GetColor(), expected) << c.what;
  }
}

TEST_F(CrosshairDataTest, ASimpleCrosshairColoursItsImage) {
  GameObject& dot = world.Create("Dot");
  dot.AddComponent<RectTransform>();
  CrosshairData simple;
  // Only the single image is set and the four arms stay unassigned, so Update has to colour this
  // image without them.
  simple.m_Image = &dot.AddComponent<Image>();
  testing::Creature boar = testing::MakeCreature(world, "Boar");
  testing::LookAt(*player, boar.hitBox);
  simple.Update(*player, 1.f / 60);
  EXPECT_EQ(simple.m_Image->GetColor(), simple.m_OnEntityColor);
  // Looking away again shows that the colour follows the view both ways and does not stick after a
  // hit box was seen.
  testing::LookAt(*player, nullptr);
  simple.Update(*player, 1.f / 60);
  EXPECT_EQ(simple.m_Image->GetColor(), simple.m_NormalColor);
}

}  // namespace
}  // namespace drovanel
