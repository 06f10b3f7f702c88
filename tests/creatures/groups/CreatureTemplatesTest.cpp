// The generated creatures: every template of the configuration's creatures builds in a world
// without a problem and carries what the creature's components rely on: eyes, a model with moving
// parts, three hit boxes that weigh a blow by where it lands, an animator whose controller speaks
// the brain's parameters, and an attack that bites and roars at the snap of the jaw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firstperson/HitBox.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneProblem.h"
#include "platform/scene/Transform.h"
#include "creatures/minimap/AIMapMarker.h"
#include "testkit/LogCapture.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

const std::vector<std::string> CREATURES = {"Diplodocus",   "Stegosaurus",  "Compsognathus",
                                            "Parazaurolof", "Velociraptor", "TRex"};

class CreatureTemplate : public ::testing::TestWithParam<std::string> {
 protected:
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  GameObject* Build() {
    std::vector<SceneProblem> problems;
    GameObject* root = world->Scenes().Instantiate(GetParam(), nullptr, &problems);
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.ToString();
    return root;
  }
};

TEST_P(CreatureTemplate, BuildsAndRunsWithoutAnError) {
  testing::LogCapture log;
  GameObject* root = Build();
  ASSERT_NE(root, nullptr);
  world.Step(30);
  EXPECT_EQ(root->Name(), GetParam());
  EXPECT_EQ(root->Layer(), LayerMask::NameToLayer("Creature"));
  // Alone in a bare world, a creature's marker has no map to go on, its agent no navigation mesh
  // (the movement says so once, in its own words) and its body's loot no item database: those
  // reports are expected, any other error is not.
  const std::vector<std::string> expected = {"no MapCanvasController", "[EntityMovement]: !!!!!!!!!! ",
                                             "No item database"};
  for (const auto& e : log.Entries()) {
    const bool known = std::any_of(expected.begin(), expected.end(),
                                   [&](const std::string& s) { return e.text.find(s) != std::string::npos; });
    if (!known) EXPECT_NE(e.level, Console::Level::Error) << e.text;
  }
}

TEST_P(CreatureTemplate, HasEyesModelAndHitBoxesThatWeighBlowsByPart) {
  GameObject* root = Build();
  ASSERT_NE(root, nullptr);
  Transform& t = root->GetTransform();
  Transform* eyes = t.Find("Eyes");
  ASSERT_NE(eyes, nullptr);
  ASSERT_NE(t.Find("Model"), nullptr);
  // The eyes look where the creature faces, from the height of its head.
  EXPECT_GT(glm::dot(eyes->Forward(), t.Forward()), 0.99f);
  EXPECT_GT(eyes->Position().z, 0.f);
  float multipliers[3] = {};
  const char* parts[3] = {"HitBox_Head", "HitBox_Body", "HitBox_Legs"};
  for (int i = 0; i < 3; ++i) {
    Transform* part = t.Find(parts[i]);
    ASSERT_NE(part, nullptr) << parts[i];
    EXPECT_EQ(part->Object().Layer(), LayerMask::NameToLayer("HitBox")) << parts[i];
    EXPECT_NE(part->Object().GetComponent<BoxCollider>(), nullptr) << parts[i];
    HitBox* box = part->Object().GetComponent<HitBox>();
    ASSERT_NE(box, nullptr) << parts[i];
    EXPECT_NE(box->ParentEntity(), nullptr) << parts[i] << " finds no entity to hurt";
    multipliers[i] = box->DamageMultiplier();
  }
  EXPECT_GT(multipliers[0], multipliers[1]);  // a blow to the head hurts most
  EXPECT_GT(multipliers[1], multipliers[2]);  // one to the legs least
  // Separate moving parts, so the clips can swing them.
  for (const char* path : {"Model/Neck/Head", "Model/Neck/Head/Jaw", "Model/Tail", "Model/Tail/TailTip"})
    EXPECT_NE(t.Find(path), nullptr) << path;
  EXPECT_NE(root->GetComponent<AudioSource>(), nullptr);
  EXPECT_NE(root->GetComponent<AIMapMarker>(), nullptr);
}

TEST_P(CreatureTemplate, AnimatorSpeaksTheBrainsParametersAndTheBiteCarriesItsEvents) {
  GameObject* root = Build();
  ASSERT_NE(root, nullptr);
  Animator* animator = root->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->HasController());
  auto type = [&](const std::string& name) {
    for (const AnimatorParameter& p : animator->Parameters())
      if (p.name == name) return static_cast<int>(p.type);
    return -1;
  };
  for (const char* b : {"Walk", "Run", "Eat"}) EXPECT_EQ(type(b), static_cast<int>(AnimatorParameterType::Bool)) << b;
  for (const char* tr : {"Attack", "Die", "Get Hit"})
    EXPECT_EQ(type(tr), static_cast<int>(AnimatorParameterType::Trigger)) << tr;
  EXPECT_GE(animator->GetLayerIndex("Hurt"), 1);
  for (const char* state : {"Idle", "Walk", "Run", "Eat", "Attack", "Die"})
    EXPECT_TRUE(animator->HasState(0, state)) << state;

  // The attack state's clip calls the bite and the attack sounds while the clip plays.
  std::shared_ptr<const AnimationClip> attack;
  for (const AnimatorState& s : animator->Controller()->Layers()[0].states)
    if (s.name == "Attack") attack = s.clip;
  ASSERT_NE(attack, nullptr);
  std::vector<std::string> events;
  for (const AnimationEvent& e : attack->Events()) {
    EXPECT_GT(e.time, 0.f);
    EXPECT_LT(e.time, attack->Length());
    events.push_back(e.functionName);
  }
  EXPECT_NE(std::find(events.begin(), events.end(), "OnAnimationDamage"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "PlayAttackSounds"), events.end());

  // Walking swings the legs.
  Transform* leg = root->GetTransform().Find(
      GetParam() == "Diplodocus" || GetParam() == "Stegosaurus" ? "Model/Legs/Leg_FL" : "Model/Legs/Leg_L");
  ASSERT_NE(leg, nullptr);
  animator->SetBool("Walk", true);
  float widest = 0;
  for (int i = 0; i < 90; ++i) {
    world.Step();
    widest = std::max(widest, std::abs(glm::degrees(glm::angle(leg->LocalRotation()))));
  }
  EXPECT_GT(widest, 10.f);
}

INSTANTIATE_TEST_SUITE_P(Creatures, CreatureTemplate, ::testing::ValuesIn(CREATURES));

// The sizes tell the creatures apart: the giant is the tallest, the pack hunter the smallest.
TEST(CreatureBodies, SizesMatchTheirKinds) {
  testing::TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  auto height = [&](const std::string& name) {
    GameObject* root = world->Scenes().Instantiate(name);
    return root ? root->GetTransform().Find("Eyes")->Position().y : 0.f;
  };
  const float diplodocus = height("Diplodocus"), compy = height("Compsognathus"), rex = height("TRex"),
              raptor = height("Velociraptor");
  EXPECT_GT(diplodocus, rex);
  EXPECT_GT(rex, raptor);
  EXPECT_GT(raptor, compy);
  EXPECT_LT(compy, 0.8f);
}

}  // namespace
}  // namespace drovanel
