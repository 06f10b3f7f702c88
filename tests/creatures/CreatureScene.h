/*
 * Builds the small world that creature tests run in: a flat navigation mesh, an inventory service,
 * a player and creatures made from the generator's rig. RigValues is written into the rig's text,
 * that text becomes part of a scene document, and the scene loader turns it into objects, to which
 * an animator is added last. The animals configuration is shared by the whole program, so the
 * scene saves it on construction and restores it on destruction. Records for a test therefore go
 * in after the scene exists.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppModel.h"
#include "config/AnimalsConfigDto.h"
#include "core/RandomBits.h"
#include "creatures/AIEventHandler.h"
#include "creatures/AISettings.h"
#include "creatures/brain/AIBrain.h"
#include "entities/GenericVitals.h"
#include "entities/PlayerEventHandler.h"
#include "items/InventoryController.h"
#include "items/TestItems.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Files.h"
#include "testkit/TestWorld.h"

namespace drovanel::testing {

// The creature's values the generator puts in place of the rig's placeholders.
struct RigValues {
  std::string name = "Velociraptor";
  float walkSpeed = 1.5f, runSpeed = 5, viewRadius = 12, viewAngle = 120, hearRange = 50;
  float agentRadius = 0.5f, agentHeight = 1.5f, maxAttackDistance = 3, hitDamage = 10;
  bool predator = true;
  std::vector<std::string> goals = {"KillPlayer", "SatisfyHunger"};
};

// content/creatures/CreatureRig.json with the placeholders replaced, as the generator does.
inline std::string RigText(const RigValues& v) {
  std::string text =
      files::ReadText(std::string(DROVANEL_GAME_CONTENT_DIR) + "/creatures/CreatureRig.json").value_or("");
  // Replaces the key together with its quotes, so numbers, booleans and arrays enter the JSON
  // bare; a text value must bring its own quotes, as the name does.
  auto put = [&text](const std::string& key, const std::string& value) {
    const std::string quoted = "\"" + key + "\"";
    // The search goes on behind the inserted value, so a value that held the key itself would not
    // be replaced again without end.
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + value.size()))
      text.replace(at, quoted.size(), value);
  };
  auto number = [](float f) {
    // Gives six decimals, so 1.5 becomes 1.500000, which JSON reads as a number.
    std::string s = std::to_string(f);
    return s;
  };
  std::string goals = "[";
  // The separator goes before every goal but the first: two goals give ["KillPlayer",
  // "SatisfyHunger"], and an empty list gives [].
  for (size_t i = 0; i < v.goals.size(); ++i) goals += (i ? ", \"" : "\"") + v.goals[i] + "\"";
  goals += "]";
  put("$name", "\"" + v.name + "\"");
  put("$walkSpeed", number(v.walkSpeed));
  put("$runSpeed", number(v.runSpeed));
  put("$viewRadius", number(v.viewRadius));
  put("$viewAngle", number(v.viewAngle));
  put("$hearRange", number(v.hearRange));
  put("$agentRadius", number(v.agentRadius));
  put("$agentHeight", number(v.agentHeight));
  put("$maxAttackDistance", number(v.maxAttackDistance));
  put("$hitDamage", number(v.hitDamage));
  put("$predator", v.predator ? "true" : "false");
  put("$goals", goals);
  return text;
}

// A creature's animator: the flags and triggers the creature uses, a base layer whose "Attack"
// state plays a short bite clip (with its events, or without them) and a hurt layer.
inline std::shared_ptr<const AnimatorController> CreatureController(bool biteEvents) {
  // Both clips last equally long, so the only difference between the two cases is whether the
  // events fire.
  auto clip =
      AnimationClip::Parse(biteEvents ? R"({"length": 0.5, "events": [{"time": 0.1, "function": "PlayAttackSounds"},
                                                    {"time": 0.3, "function": "OnAnimationDamage"}]})"
                                      : R"({"length": 0.5})",
                           "Bite", "test");
  // The order matters, because the transition below names its parameter by index.
  std::vector<AnimatorParameter> parameters;
  for (const char* flag : {"Walk", "Run", "Eat"}) parameters.push_back({flag, AnimatorParameterType::Bool});
  for (const char* trigger : {"Attack", "Die", "Get Hit"})
    parameters.push_back({trigger, AnimatorParameterType::Trigger});
  AnimatorLayer base;
  base.name = "Base";
  base.states.push_back({"Idle", "", nullptr});
  base.states.push_back({"Attack", "Bite", clip});
  AnimatorTransition toAttack;
  toAttack.from = 0;
  toAttack.to = 1;
  // Index 3 is the "Attack" trigger: the flags Walk, Run and Eat take 0 to 2.
  toAttack.conditions.push_back({3, AnimatorConditionMode::If, 0});
  AnimatorTransition back;
  back.from = 1;
  back.to = 0;
  // This transition has no condition; the exit time alone leads from the bite back to Idle.
  back.exitTime = 1.f;
  base.transitions = {toAttack, back};
  AnimatorLayer hurt;
  hurt.name = "Hurt";
  hurt.weight = 0;
  hurt.states.push_back({"Flinch", "", nullptr});
  return std::make_shared<AnimatorController>("Creature", parameters, std::vector<AnimatorLayer>{base, hurt});
}

// A flat 80 x 80 m navigation mesh, shared by the tests of a program.
inline const std::shared_ptr<NavMesh>& PlaneMesh() {
  // A function's static is initialised on the first call only, so the mesh is built once and later
  // scenes reuse it.
  static std::shared_ptr<NavMesh> mesh = [] {
    NavMeshBuilder builder;
    builder.AddGround({0, 0, 0}, 80, 80, NavMeshAreas::WALKABLE, "plane");
    return std::shared_ptr<NavMesh>(builder.Build());
  }();
  return mesh;
}

// A plane with a navigation mesh, the inventory service (for bodies' loot), a player standing
// somewhere, and creatures built from the rig with a small body: an "Eyes" child and a "Model"
// child carrying the animator.
class CreatureScene {
 public:
  CreatureScene() {
    // A fixed seed makes the random choices repeat from run to run.
    SeedGameRandom(world.GetWorld(), 11);
    NavigationWorld::Of(world.GetWorld()).SetNavMesh(PlaneMesh());
    GameObject& game = world.Create("Game");
    inventory = &game.AddComponent<InventoryController>();
    inventory->SetDatabase(SmallDatabase());
    // Kept as a whole copy, so that whatever a test adds or changes can be undone.
    saved = AppModel::GameState().AnimalsConfig();
  }
  // The body runs before the members are destroyed, so the saved copy is still there to be
  // assigned.
  ~CreatureScene() { AppModel::GameState().AnimalsConfig() = saved; }

  PlayerEventHandler& AddPlayer(const Vector3& at) {
    GameObject& go = world.Create("Player");
    go.SetLayer(LayerMask::NameToLayer("Player"));
    go.GetTransform().SetPosition(at);
    player = &go.AddComponent<PlayerEventHandler>();
    GenericVitals& vitals = go.AddComponent<GenericVitals>();
    // Without resistance a hit takes its full damage, so tests can expect exact numbers: 20 from
    // 100 leaves 80.
    vitals.SetResistance(0);
    SphereCollider& body = go.AddComponent<SphereCollider>();
    body.SetRadius(0.4f);
    // With the radius of 0.4 the sphere reaches from 0.5 to 1.3 m above the player's position.
    body.SetCenter({0, 0.9f, 0});
    return *player;
  }

  // A creature of the rig at `at`, facing +z (or `yawDegrees` about the vertical).
  AIBrain& AddCreature(const RigValues& values, const Vector3& at, bool biteEvents = true, float yawDegrees = 0) {
    // The rig's text is the value of "components" and goes in unquoted. The name is pasted in
    // without escaping, so it must not hold quotes or backslashes.
    const std::string doc = R"({"objects": [{"id": "creature", "name": ")" + values.name +
                            R"(", "layer": "Creature", "position": [)" + std::to_string(at.x) + ", " +
                            std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "rotation": [0, )" +
                            std::to_string(yawDegrees) + R"(, 0], "components": )" + RigText(values) +
                            R"(, "children": [{"id": "eyes", "name": "Eyes", "position": [0, 1.2, 0.4]},
                                              {"id": "model", "name": "Model"}]}]})";
    std::vector<SceneProblem> problems;
    std::vector<GameObject*> roots = world->Scenes().BuildFromText(doc, "creature", nullptr, &problems);
    // The first problem is printed with the failure, since a mistake in the rig or in a replaced
    // value would otherwise be hard to find.
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front().ToString());
    EXPECT_EQ(roots.size(), 1u);
    GameObject& creature = *roots.front();
    // The document creates "Model" as a bare object; its animator is added here because the
    // controller is made in code.
    Animator& animator = creature.GetTransform().Find("Model")->Object().AddComponent<Animator>();
    animator.SetController(CreatureController(biteEvents));
    return *creature.GetComponent<AIBrain>();
  }

  // A record of the configuration for the test's creatures (the document is restored afterwards).
  void AddRecord(AnimalDto record) { AppModel::GameState().AnimalsConfig().animals.push_back(std::move(record)); }

  static AISettings& Settings(AIBrain& brain) { return *brain.GetComponent<AISettings>(); }
  static float Health(const EntityEventHandler& hub) { return hub.Health.Current(); }
  static AIEventHandler& Hub(AIBrain& brain) { return *brain.Object().GetComponent<AIEventHandler>(); }
  static Animator& AnimatorOf(AIBrain& brain) {
    return *brain.GetTransform().Find("Model")->Object().GetComponent<Animator>();
  }
  static std::string Head(const AIBrain& brain) {
    // An empty queue gives an empty text, so a test can compare the head at any moment, even
    // between plans.
    return brain.ActionQueue().empty() ? "" : brain.ActionQueue().front()->TypeName();
  }
  // Empty when the brain has no current goal, as when it runs its fallback.
  static std::string Goal(const AIBrain& brain) { return brain.CurrentGoal() ? brain.CurrentGoal()->TypeName() : ""; }

  TestWorld world{DROVANEL_GAME_CONTENT_DIR};
  InventoryController* inventory = nullptr;
  PlayerEventHandler* player = nullptr;
  AnimalsConfigDto saved;
};

}  // namespace drovanel::testing
