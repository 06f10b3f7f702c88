#include "firstperson/ShaftedProjectile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/IInventoryScreens.h"
#include "firstperson/RangedTestScene.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "storage/RpgData.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::RangedScene;

// A copy of a projectile template at `from`, facing `to`, not launched yet.
ShaftedProjectile& Make(RangedScene& s, const Vector3& from, const Vector3& to,
                        const std::string& templateName = "SpearProjectile") {
  GameObject* built = s.world->Scenes().Instantiate(templateName);
  EXPECT_NE(built, nullptr);
  built->GetTransform().SetPosition(from);
  built->GetTransform().LookAt(to);
  auto* projectile = built->GetComponent<ShaftedProjectile>();
  EXPECT_NE(projectile, nullptr);
  return *projectile;
}

ShaftedProjectile& Throw(RangedScene& s, const Vector3& from, const Vector3& to, float speed,
                         const std::string& templateName = "SpearProjectile") {
  ShaftedProjectile& p = Make(s, from, to, templateName);
  p.Launch(&s.hub, 25, 0.5f, 0.001f, speed);
  return p;
}

// Frames of 1/60 s until the flight ended (at most two seconds).
bool FlyUntilDone(RangedScene& s, const Ref<ShaftedProjectile>& p) {
  return s.world.StepUntil([&] { return !p || p->Done(); }, 120);
}

TEST(ShaftedProjectile, LaunchesOnceAlongItsForwardAtTheSpeedMasteryGives) {
  RangedScene s;
  testing::LogCapture log;
  RpgData::ProjectileMasterity().Set(1);
  ShaftedProjectile& p = Make(s, {0, 1, 0}, {0, 1, 10});
  auto* body = p.Object().GetComponent<Rigidbody>();
  // The wooden spear's tuning: 40 at the start, 54 for a fully skilled thrower.
  p.Launch(&s.hub, 14, 0.35f, 0.001f, 40);
  EXPECT_TRUE(p.Launched());
  EXPECT_FLOAT_EQ(p.LaunchSpeed(), 54);
  EXPECT_NEAR(body->Velocity().z, 54, 1e-3f);
  EXPECT_FALSE(p.Object().GetComponent<Collider>()->Enabled()) << "only the forward ray tests the flight";

  p.Launch(&s.hub, 14, 0.35f, 0.001f, 80);
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "Already launched this projectile!"));
  EXPECT_FLOAT_EQ(p.LaunchSpeed(), 54);
  EXPECT_NEAR(body->Velocity().z, 54, 1e-3f);
}

TEST(ShaftedProjectile, ALaunchSpeedThatIsNoSpeedIsRefusedAndNothingFlies) {
  for (float speed : {std::nanf(""), -5.f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(speed);
    RangedScene s;
    testing::LogCapture log;
    ShaftedProjectile& p = Make(s, {0, 1, 0}, {0, 1, 10});
    p.Launch(&s.hub, 25, 0.5f, 0.001f, speed);
    EXPECT_FALSE(p.Launched());
    EXPECT_EQ(log.Count(Console::Level::Error), 1u);
    EXPECT_EQ(p.Object().GetComponent<Rigidbody>()->Velocity(), Vector3(0));
  }
}

TEST(ShaftedProjectile, TheDamageFactorFollowsTheLossOfSpeed) {
  RangedScene s;
  ShaftedProjectile& p = Make(s, {0, 1, 0}, {0, 1, 10});
  p.Launch(&s.hub, 25, 0.5f, 0.001f, 50);
  struct Case {
    float speed, factor;
  };
  // At the launch speed, at 20 % of it, at rest, and faster than thrown (after a fall).
  for (const Case& c : {Case{50, 1}, Case{10, 0.5f}, Case{0, 0}, Case{60, 1}})
    EXPECT_NEAR(p.DamageFactor(c.speed), c.factor, 1e-5f) << "at " << c.speed;
}

// Thrown at a loose crate 2 m ahead: fast enough it sticks and pushes the crate, too slow it
// bounces off, pushes nothing and flies on with a trigger shape.
TEST(ShaftedProjectile, SticksOnlyFromThePenetrationSpeedUp) {
  struct Case {
    float speed;
    bool sticks;
  };
  for (const Case& c : {Case{35, true}, Case{21, true}, Case{15, false}, Case{8, false}}) {
    SCOPED_TRACE(c.speed);
    RangedScene s;
    BoxCollider& crate = s.Wall("Crate", {0, 1, 2}, {1, 2, 0.3f});
    auto& crateBody = crate.Object().AddComponent<Rigidbody>();
    crateBody.SetUseGravity(false);
    crateBody.SetMass(20);
    Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 2}, c.speed);
    ASSERT_TRUE(FlyUntilDone(s, p));
    EXPECT_EQ(p->Stuck(), c.sticks);
    auto* body = p->Object().GetComponent<Rigidbody>();
    EXPECT_EQ(body->IsKinematic(), c.sticks);
    Collider* shape = p->Object().GetComponent<Collider>();
    EXPECT_TRUE(shape->Enabled() && shape->IsTrigger()) << "the shape comes back as a trigger";
    if (c.sticks) {
      EXPECT_EQ(p->GetTransform().Parent(), &crate.GetTransform());
      EXPECT_GT(crateBody.Velocity().z, 0.1f) << "pushed along the flight";
    } else {
      EXPECT_EQ(p->GetTransform().Parent(), nullptr);
      EXPECT_NEAR(glm::length(crateBody.Velocity()), 0, 1e-4f);
      // Not tested again: it keeps falling under the simulation.
      const float y = p->GetTransform().Position().y;
      s.world.Step(10);
      EXPECT_LT(p->GetTransform().Position().y, y);
    }
  }
}

TEST(ShaftedProjectile, WithoutASurfaceDatabaseNothingSticksHoweverFast) {
  RangedScene s;
  SurfaceDatabase::SetCurrent(nullptr);
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 4});
  Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 4}, 60);
  ASSERT_TRUE(FlyUntilDone(s, p));
  EXPECT_FALSE(p->Stuck());
  EXPECT_EQ(dummy.Health(), 100) << "a hit that does not stick deals no damage";
}

TEST(ShaftedProjectile, AFastShaftNeverPassesThroughAThinTarget) {
  // 300 m/s is 6 m per physics step, three times the forward ray's own length.
  for (float speed : {60.f, 300.f, 900.f}) {
    SCOPED_TRACE(speed);
    RangedScene s;
    BoxCollider& board = s.Wall("Board", {0, 1, 12}, {2, 2, 0.01f});
    Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 12}, speed);
    ASSERT_TRUE(FlyUntilDone(s, p));
    EXPECT_TRUE(p->Stuck());
    EXPECT_EQ(p->GetTransform().Parent(), &board.GetTransform());
    EXPECT_NEAR(p->GetTransform().Position().z, 12 - 0.005f + 0.2f, 0.02f) << "set 0.2 past the hit point";
  }
}

TEST(ShaftedProjectile, HurtsThroughTheHitBoxByTheSpeedLeftAndRaisesMastery) {
  RangedScene s;
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 3});
  Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 3}, 50);
  ASSERT_TRUE(FlyUntilDone(s, p));
  ASSERT_TRUE(p->Stuck());
  // Three metres barely slow it: nearly the full 25.
  EXPECT_NEAR(dummy.Health(), 75, 0.5f);
  EXPECT_FLOAT_EQ(RpgData::ProjectileMasterity().Get(), 0.001f);
  EXPECT_EQ(p->GetTransform().Parent(), &dummy.boxes[0]->GetTransform());
}

TEST(ShaftedProjectile, MasteryJustBelowOneBecomesExactlyOneAndStaysThere) {
  RangedScene s;
  RpgData::ProjectileMasterity().Set(0.9995f);
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 3}, 1000);
  for (int throwNumber = 0; throwNumber < 2; ++throwNumber) {
    Ref<ShaftedProjectile> p = &Throw(s, {0.3f * static_cast<float>(throwNumber), 1, 0}, {0, 1, 3}, 50);
    ASSERT_TRUE(FlyUntilDone(s, p));
    ASSERT_TRUE(p->Stuck());
    EXPECT_EQ(RpgData::ProjectileMasterity().Get(), 1.f);
  }
  EXPECT_LT(dummy.Health(), 1000 - 40);
}

TEST(ShaftedProjectile, AHitOnADeadCreatureIsRefusedAndGivesNoMastery) {
  RangedScene s;
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 3});
  dummy.entity->Health.SetCurrent(0);
  Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 3}, 50);
  ASSERT_TRUE(FlyUntilDone(s, p));
  EXPECT_EQ(RpgData::ProjectileMasterity().Get(), 0.f);
}

TEST(ShaftedProjectile, ATargetDestroyedInFlightLeavesItFlyingHarmlesslyUntilItIsClearedAway) {
  RangedScene s;
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 20});
  Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 20}, 30);
  s.world.Step(10);
  ASSERT_FALSE(p->Done());
  dummy.root->Destroy();
  s.world.Step(60);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Done()) << "nothing was there to hit";
  // It hit nothing: gone after its loose lifetime, counted from the launch.
  EXPECT_TRUE(s.world.StepUntil([&] { return !p; }, 60 * 11));
}

TEST(ShaftedProjectile, AStuckShaftGoesWithTheObjectItIsIn) {
  RangedScene s;
  auto dummy = s.MakeDummy("Deer", {0, 0.5f, 3});
  Ref<ShaftedProjectile> p = &Throw(s, {0, 1, 0}, {0, 1, 3}, 50);
  ASSERT_TRUE(FlyUntilDone(s, p));
  dummy.root->GetTransform().SetPosition({5, 0.5f, 3});
  EXPECT_NEAR(p->GetTransform().Position().x, 5, 1e-3f);
  dummy.root->Destroy();
  s.world.Step();
  EXPECT_FALSE(p);
}

TEST(ShaftedProjectile, SpentProjectilesAreClearedAwayAfterTheirLifetimes) {
  RangedScene s;
  s.Wall("Wall", {0, 1, 3}, {2, 2, 0.1f});
  Ref<ShaftedProjectile> stuck = &Throw(s, {0, 1, 0}, {0, 1, 3}, 40);
  Ref<ShaftedProjectile> bounced = &Throw(s, {0.5f, 1, 0}, {0.5f, 1, 3}, 10);
  stuck->SetLifetimes(10, 60);
  bounced->SetLifetimes(10, 60);
  ASSERT_TRUE(FlyUntilDone(s, stuck));
  ASSERT_TRUE(FlyUntilDone(s, bounced));
  ASSERT_TRUE(stuck->Stuck());
  ASSERT_FALSE(bounced->Stuck());
  s.world.Step(95, 0.1f);  // 9.5 s
  EXPECT_TRUE(bounced);
  s.world.Step(10, 0.1f);
  EXPECT_FALSE(bounced) << "a projectile that did not stick goes after 10 s";
  EXPECT_TRUE(stuck);
  s.world.Step(500, 0.1f);
  EXPECT_FALSE(stuck) << "a stuck one after 60 s";
}

class FakeInventory : public IPlayerInventory {
 public:
  std::vector<std::string> added;
  int32_t room = 5;
  ItemContainer* PocketContainer() const override { return nullptr; }
  ItemContainer* BagContainer() const override { return nullptr; }
  void AddItem(std::string_view itemName, int32_t amount, int32_t& count) override {
    count = std::min(amount, room);
    room -= count;
    for (int32_t i = 0; i < count; ++i) added.emplace_back(itemName);
  }
};

// A stuck spear is taken back when its thrower walks up to it: the throw's point of wear returns
// to the spear of its kind that the player carries, and no item is added (the throw never gave
// the spear in hand away; adding one would make a second spear out of nothing). Without such a
// spear the stuck one stays; arrows give nothing back.
TEST(ShaftedProjectile, AStuckSpearTakenBackReturnsTheWearOfTheThrowAndAddsNoSpear) {
  struct Case {
    const char* inHand;
    float worn;  // durability left of the 60 the item in hand had
    float after;
    bool taken;
  };
  for (const Case& c :
       {Case{"WoodenSpear", 58, 59, true}, Case{"WoodenSpear", 60, 60, true}, Case{"StoneHatchet", 40, 40, false}}) {
    SCOPED_TRACE(std::string(c.inHand) + " at " + std::to_string(c.worn));
    RangedScene s;
    FakeInventory inventory;
    s.world->Services().Provide<IPlayerInventory>(&inventory);
    std::shared_ptr<SavableItem> item = s.Item(c.inHand, 60);
    auto durability = item->GetPropertyValue("Durability");
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(c.worn, 60));
    s.hub.EquippedItem.Set(item);
    s.Wall("Wall", {0, 1, 3}, {4, 2, 0.1f});
    Ref<ShaftedProjectile> spear = &Throw(s, {0, 1, 0}, {0, 1, 3}, 40);
    Ref<ShaftedProjectile> arrow = &Throw(s, {1, 1, 0}, {1, 1, 3}, 40, "ArrowProjectile");
    ASSERT_TRUE(FlyUntilDone(s, spear));
    ASSERT_TRUE(FlyUntilDone(s, arrow));
    ASSERT_TRUE(spear->Stuck() && arrow->Stuck());
    s.world.Step(120);
    EXPECT_TRUE(spear) << "out of reach from where it was thrown";

    s.player.GetTransform().SetPosition({0.5f, 0, 2.3f});
    s.world.Step(70);
    EXPECT_EQ(!spear, c.taken);
    EXPECT_FLOAT_EQ(durability->Float().Current(), c.after);
    EXPECT_TRUE(inventory.added.empty());
    EXPECT_TRUE(arrow) << "arrows give nothing back";
    s.world->Services().Provide<IPlayerInventory>(nullptr);
  }
}

}  // namespace
}  // namespace drovanel
