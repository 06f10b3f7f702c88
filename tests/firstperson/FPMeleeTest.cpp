/*
 * Swings an FPMelee weapon through its animation clips in a test world and checks what each blow
 * hurts and costs. MeleeScene writes clips and controllers to a temporary folder, puts the
 * hammer's configuration in place and makes a Dummy the player's current target. A test then holds
 * the hammer, tries AttackOnce and lets time pass, so that the clip's On_Hit event lands the blow.
 * Results are read from the Dummy, the equipped item's durability, the weapon's events and the
 * log. The configuration test skips the scene and only starts weapons in a bare world.
 */
#include "firstperson/FPMelee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/WeaponConfigDto.h"
#include "entities/HealthEventData.h"
#include "entities/IDamageable.h"
#include "firstperson/FPMeleeAnimator.h"
#include "firstperson/FPMeleeEventHandler.h"
#include "firstperson/FirstPersonScene.h"
#include "firstperson/IOverlappedObject.h"
#include "firstperson/RaycastData.h"
#include "items/ItemProperty.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/system/Files.h"
#include "testkit/LogCapture.h"
#include "testkit/TempContent.h"

namespace drovanel::testing {
namespace {

// Something in view that takes blows and writes down what it took.
class Dummy final : public Component, public IOverlappedObject, public IDamageable {
 public:
  bool CanBeOverlapped() const override { return true; }
  GameObject* SceneObject() const override { return &Object(); }
  Vector3 HitPivotPoint() const override { return GetTransform().Position(); }
  bool UsePivotHeight() const override { return true; }
  Vector3 HitPivotNormal() const override { return GetTransform().Forward(); }
  EntityEventHandler* EntityVitals() const override { return nullptr; }
  std::string DisplayName() const override { return "Dummy"; }
  void OnPlayerOverlapStart() override {}
  void OnPlayerOverlapFinish() override {}
  // Deltas are kept signed as they come: a blow of 20 damage is recorded as -20.
  bool ReceiveDamage(const HealthEventData& data) override {
    damage.push_back(data.Delta);
    return true;
  }
  bool IsEnabled() const override { return enabled; }
  std::vector<float> damage;
  bool enabled = true;
};

// Melee clips as the view models have them: "Hit" with or without its impact event.
void WriteMeleeAnimations(const std::string& content) {
  // The ASSERT leaves only this lambda, so after a failed write the test is marked failed but the
  // remaining files are still written.
  auto write = [&](const std::string& path, const std::string& text) {
    ASSERT_TRUE(files::WriteTextAtomic(content + "/animation/" + path + ".json", text));
  };
  write("hit", R"({"length": 0.4, "events": [{"time": 0.15, "function": "On_Hit"}]})");
  write("hit_silent", R"({"length": 0.4})");
  write("miss", R"({"length": 0.4, "events": [{"time": 0.1, "function": "On_Woosh"}]})");
  const char* controller = R"({
    "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Miss", "type": "trigger"},
                   {"name": "Draw", "type": "trigger"}, {"name": "Holster", "type": "trigger"},
                   {"name": "Hit Speed", "type": "float", "default": 1}, {"name": "Miss Speed", "type": "float", "default": 1}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Hit", "clip": "CLIP"}, {"name": "Miss", "clip": "miss"}],
      "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
                      {"from": "Idle", "to": "Miss", "conditions": [{"parameter": "Miss"}]},
                      {"from": "Hit", "to": "Idle", "exitTime": 1}, {"from": "Miss", "to": "Idle", "exitTime": 1}]}]})";
  // Makes one controller per hit clip and names it after that clip, so MeleeScene("hit_silent")
  // gets the state machine whose Hit state plays the clip without events. The search is
  // case-sensitive and finds the placeholder CLIP, not the "clip" keys; 4 is the placeholder's
  // length.
  for (const char* clip : {"hit", "hit_silent"}) {
    std::string text = controller;
    text.replace(text.find("CLIP"), 4, clip);
    write(std::string("controllers/") + clip, text);
  }
}

// The hammer's melee configuration while a test runs.
class HammerConfig {
 public:
  // The name is overwritten here, so callers can leave it empty, as the default setup of
  // MeleeScene does.
  explicit HammerConfig(MeleeSetupDto setup) {
    setup.name = "Hammer";
    Melees().push_back(setup);
  }
  ~HammerConfig() {
    // The list belongs to the app's state and not to this object, so the entry is taken out again
    // by name.
    std::erase_if(Melees(), [](const MeleeSetupDto& m) { return m.name == "Hammer"; });
  }
  static std::vector<MeleeSetupDto>& Melees() { return AppModel::GameState().MeleesConfig().melees; }
};

// The first-person scene with a "Hammer" (melee weapon animated by `controller`) and a dummy one
// metre ahead, in view.
class MeleeScene {
 public:
  // The default setup gives 0.85 s between attacks and 20 damage per hit. The callback runs inside
  // the constructor of scene, before the first-person manager is created, so the hammer is already
  // there when the manager is added.
  explicit MeleeScene(const char* controller, const MeleeSetupDto& setup = {"", 0.5f, 0.85f, 20, 12})
      : scene([this, controller, setup](FirstPersonScene& s, GameObject& fpCamera) {
          // The test world starts the app afresh: the configuration goes in after it.
          config.emplace(setup);
          // The clips' folder, once the test world has set its content.
          content.emplace("animation/controllers");
          WriteMeleeAnimations(content->Path());
          hammer = &s.AddObject<FPMelee>(fpCamera, "Hammer");
          GameObject& go = hammer->Object();
          go.AddComponent<Animator>().SetController(controller);
          go.AddComponent<FPMeleeEventHandler>();
          go.AddComponent<FPMeleeAnimator>();
        }) {
    GameObject& target = scene.world.Create("Dummy");
    target.GetTransform().SetPosition({0, 0, 1});
    target.AddComponent<BoxCollider>();
    dummy = &target.AddComponent<Dummy>();
    // The target is set by hand with a default hit record, so no ray has to find the dummy.
    scene.player->RaycastData.Set(std::make_shared<RaycastData>(*dummy, RaycastHit{}));
  }
  // Scenes reuse the controller names "hit" and "hit_silent" with a new folder each time, so
  // cached controllers must not outlive the scene that wrote them.
  ~MeleeScene() { AnimatorController::ClearCache(); }

  // Reads the item in hand, not the hammer itself. Call it only while that item has a Durability
  // property; BareHands has none in the test database.
  float Durability() { return scene.player->EquippedItem.Get()->GetPropertyValue("Durability")->Float().Current(); }
  void SetDurability(float value) {
    auto durability = scene.player->EquippedItem.Get()->GetPropertyValue("Durability");
    // The record is a copy, so the new value counts only once SetValue has written it back.
    ItemProperty::Float record = durability->Float();
    record.SetCurrent(value);
    durability->SetValue(ItemProperty::Type::Float, record);
  }
  int Hits() { return hits; }

  // Keep config, content and hammer declared before scene: the callback in scene's constructor
  // fills them, and members are initialized in declaration order. Teardown runs the other way, so
  // the scene goes before the folder and the configuration it uses.
  std::optional<HammerConfig> config;
  std::optional<TempContent> content;
  FPMelee* hammer = nullptr;
  FirstPersonScene scene;
  Dummy* dummy = nullptr;
  // Stays 0 unless a test adds a listener to the hammer's Hit event that counts here.
  int hits = 0;
};

TEST(FPMeleeTest, ABlowLandsThroughTheHitEventOfItsClip) {
  MeleeScene m("hit");
  m.scene.Hold("Hammer");
  m.hammer->Hit.AddListener([&m] { ++m.hits; });
  ASSERT_TRUE(m.scene.player->AttackOnce.Try());
  EXPECT_TRUE(m.dummy->damage.empty());  // not before the impact
  EXPECT_EQ(m.Durability(), 10);
  // Long enough for the event at 0.15 s and the whole 0.4 s clip, yet still inside the 0.85 s
  // cool-down. The damage of 20 can only come from the configuration, since the weapon's own
  // default is 15.
  m.scene.Wait(0.6f);
  EXPECT_EQ(m.dummy->damage, std::vector<float>{-20});
  EXPECT_EQ(m.Durability(), 9);
  EXPECT_EQ(m.Hits(), 1);
  EXPECT_FALSE(m.hammer->IsBlowPending());
  // The cool-down from the configuration.
  EXPECT_FALSE(m.scene.player->AttackOnce.Try());
  // Together 0.6 + 0.3 = 0.9 s have passed since the blow, just over the 0.85 s cool-down.
  m.scene.Wait(0.3f);
  EXPECT_TRUE(m.scene.player->AttackOnce.Try());
}

TEST(FPMeleeTest, ABlowWhoseClipLacksTheHitEventNeverLandsAndIsReportedOnce) {
  MeleeScene m("hit_silent");
  m.scene.Hold("Hammer");
  LogCapture log;
  // Each round waits 0.9 s, past the 0.85 s cool-down, so every press starts a new blow. The
  // pending blow must be dropped without its event, and three such blows still leave a single log
  // line.
  for (int blow = 0; blow < 3; ++blow) {
    ASSERT_TRUE(m.scene.player->AttackOnce.Try()) << blow;
    m.scene.Wait(0.9f);
    EXPECT_FALSE(m.hammer->IsBlowPending()) << blow;
  }
  EXPECT_TRUE(m.dummy->damage.empty());
  EXPECT_EQ(m.Durability(), 10);
  EXPECT_EQ(log.CountContaining("On_Hit"), 1u);
}

TEST(FPMeleeTest, AWeaponWithOneDurabilityLeftBreaksOnItsFirstLandedBlow) {
  MeleeScene m("hit");
  m.scene.Hold("Hammer");
  m.SetDurability(1);
  ASSERT_TRUE(m.scene.player->AttackOnce.Try());
  m.scene.Wait(0.6f);
  EXPECT_EQ(m.dummy->damage.size(), 1u);
  // The fake screen writes "none" for a null tool, so this shows that the broken hammer was
  // cleared through UpdateMainTool. The player then ends up with BareHands.
  EXPECT_EQ(m.scene.character->mainToolCalls.back(), "none");
  EXPECT_EQ(m.scene.player->EquippedItem.Get()->Name(), "BareHands");
  EXPECT_EQ(m.scene.messages->shown.size(), 1u);
}

TEST(FPMeleeTest, ATargetDestroyedBeforeTheBlowLandsIsMissed) {
  MeleeScene m("hit");
  m.scene.Hold("Hammer");
  ASSERT_TRUE(m.scene.player->AttackOnce.Try());
  // Falls between the press and the impact at 0.15 s. The dummy pointer must not be used after
  // this, so the test looks only at the hammer and its durability.
  m.scene.world->Destroy(m.dummy->Object());
  m.scene.Wait(0.6f);
  EXPECT_EQ(m.Durability(), 10);
  EXPECT_FALSE(m.hammer->IsBlowPending());
}

TEST(FPMeleeTest, ASwingWithNothingInViewOnlyWooshes) {
  MeleeScene m("hit");
  m.scene.Hold("Hammer");
  // Clears the target that MeleeScene set, which turns the same press into a miss that costs no
  // durability.
  m.scene.player->RaycastData.Set(nullptr);
  int misses = 0;
  m.hammer->Miss.AddListener([&misses] { ++misses; });
  ASSERT_TRUE(m.scene.player->AttackOnce.Try());
  m.scene.Wait(0.6f);
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(m.Durability(), 10);
}

// Each case: the configured time between attacks, and whether it is taken (else the default stays
// and one error is logged).
TEST(FPMeleeTest, BadConfigurationValuesKeepTheDefaultsWithOneError) {
  struct Case {
    const char* name;
    float timeBetweenAttacks;
    bool taken;
  };
  // NaN needs its own case because every ordered comparison with it is false, so a plain test for
  // "zero or less" would let it through.
  const Case cases[] = {{"positive", 1.25f, true},
                        {"zero", 0, false},
                        {"negative", -1, false},
                        {"not a number", std::numeric_limits<float>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    TestWorld world;
    // Must come after the world, which starts the app afresh, and before the step, in which the
    // weapon starts and looks up its entry by object name.
    HammerConfig config({"", 0.5f, c.timeBetweenAttacks, 20, 12});
    LogCapture log;
    GameObject& go = world.Create("Hammer");
    auto& melee = go.AddComponent<FPMelee>();
    melee.SetObjectName("Hammer");
    world.Step();
    EXPECT_FLOAT_EQ(melee.TimeBetweenAttacks(), c.taken ? c.timeBetweenAttacks : 0.85f) << c.name;
    // The damage is still the configured 20 in the bad cases: one refused value does not throw
    // away the rest of the entry.
    EXPECT_FLOAT_EQ(melee.DamagePerHit(), 20) << c.name;
    EXPECT_EQ(log.CountContaining("[FPMelee]"), c.taken ? 0u : 1u) << c.name;
  }
  TestWorld world;
  LogCapture log;
  // With no entry under its name the weapon keeps both defaults, 0.85 s and 15 damage, and
  // complains once.
  auto& melee = world.Create("Nameless").AddComponent<FPMelee>();
  melee.SetObjectName("NoSuchWeapon");
  world.Step();
  EXPECT_FLOAT_EQ(melee.TimeBetweenAttacks(), 0.85f);
  EXPECT_FLOAT_EQ(melee.DamagePerHit(), 15);
  // Only the weapon's own complaint: the services have theirs about the test's bare configuration.
  EXPECT_EQ(log.CountContaining("[FPMelee]"), 1u);
}

}  // namespace
}  // namespace drovanel::testing
