/*
 * Checks how controller JSON is turned into a running animator. Text is written into the fixture's
 * temporary content folder, loaded by name, and the outcome is read from the captured log and from
 * the animator's state. Malformed controllers must be refused with a message that points at the
 * offending key, while a missing clip costs a state its animation but not the controller. The last
 * test reaches the same loading through scene data instead of direct calls. A controller must be
 * written before it is set or loaded, and the log capture must exist before that moment too.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::AnimationFixture;
using testing::LogCapture;

using AnimatorControllerTest = AnimationFixture;

// A bare member without braces or a trailing comma, so whoever splices it into a layer object adds
// the comma before the next member.
constexpr const char* TWO_STATES = R"("states": [{"name": "A"}, {"name": "B"}])";

// A controller with parameters `params` and one layer of states A and B joined by `transition`.
std::string WithTransition(const std::string& params, const std::string& transition) {
  // With empty `params` and `{"from": "A", "to": "B"}` this gives an empty parameter list and one
  // layer "Base" whose transition is layers[0].transitions[0], the path that the expected messages
  // name.
  return R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base", )" + TWO_STATES + R"(, "transitions": [)" +
         transition + "]}]}";
}

// `key` is a part of the expected message, not all of it: usually the JSON path with zero-based
// indices, sometimes with the reason after it.
struct BadController {
  std::string text;
  const char* key;
};

TEST_F(AnimatorControllerTest, ABadControllerIsReportedWithItsFileAndKeyAndTheAnimatorStaysIdle) {
  const BadController cases[] = {
      {R"({"layers": []})", "layers: expected at least one layer"},
      {R"({"layer": [{"name": "Base", "states": [{"name": "A"}]}]})", "layer: unknown key"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "clipp": "x"}]}]})",
       "layers[0].states[0].clipp: unknown key"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1].name"},
      {R"({"layers": [{"name": "Base", "defaultState": "Z", "states": [{"name": "A"}]}]})", "layers[0].defaultState"},
      {R"({"layers": [{"name": "Base", "states": [{"name": "A", "speed": -1}]}]})", "layers[0].states[0].speed"},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
       "parameters[0].type"},
      {R"({"parameters": [{"name": "P", "type": "int", "default": 0.5}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
       "parameters[0].default"},
      {WithTransition("", R"({"from": "A", "to": "C", "exitTime": 1})"), "layers[0].transitions[0].to"},
      {WithTransition("", R"({"from": "A", "to": "B"})"), "needs conditions or an exit time"},
      {WithTransition("", R"({"from": "A", "to": "B", "conditions": [{"parameter": "Q"}]})"),
       "layers[0].transitions[0].conditions[0].parameter"},
      {WithTransition(R"({"name": "T", "type": "trigger"})",
                      R"({"from": "*", "to": "B", "conditions": [{"parameter": "T", "mode": "ifNot"}]})"),
       "layers[0].transitions[0].conditions[0].mode"},
      {WithTransition(R"({"name": "F", "type": "float"})",
                      R"({"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "greater"}]})"),
       "layers[0].transitions[0].conditions[0].threshold: missing"},
      {WithTransition(
           R"({"name": "F", "type": "float"})",
           R"({"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "equals", "threshold": 1}]})"),
       "layers[0].transitions[0].conditions[0].mode"},
      {WithTransition("", R"({"from": "A", "to": "B", "exitTime": 1, "canTransitionToSelf": false})"),
       "layers[0].transitions[0].canTransitionToSelf"},
  };
  // A new name per case gives each its own file and object, and keeps it clear of the controller
  // cache, which the fixture clears only when the test ends.
  int n = 0;
  for (const BadController& c : cases) {
    const std::string name = "Bad" + std::to_string(n++);
    WriteController(name, c.text);
    // Made anew for each case, so a message from an earlier controller cannot satisfy the checks
    // below.
    LogCapture log;
    Animator& animator = world.CreateObject(name).AddComponent<Animator>();
    animator.SetController(name);
    EXPECT_FALSE(animator.HasController()) << c.text;
    EXPECT_TRUE(log.Contains(Console::Level::Error, "animation/controllers/" + name + ".json")) << c.text;
    EXPECT_TRUE(log.Contains(c.key)) << (log.Entries().empty() ? "nothing logged" : log.Entries()[0].text);
    // A frame is run on the refused controller to show that ticking an idle animator works and
    // that its state name stays empty.
    world.Tick(1.f / 60);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "");
  }
}

TEST_F(AnimatorControllerTest, AStateWhoseClipIsMissingPlaysNothingButTheControllerStillRuns) {
  WriteController("Patchy", R"({"parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "missing_clip"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]}]})");
  // The missing clip is reported while the controller loads, so the capture has to start before
  // Load.
  LogCapture log;
  auto controller = AnimatorController::Load("Patchy");
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(log.Contains(Console::Level::Error, "missing_clip"));
  EXPECT_EQ(controller->Layers()[0].states[0].clip, nullptr);
  EXPECT_FLOAT_EQ(controller->Layers()[0].states[0].Length(), 1);  // a state without a clip lasts a second

  Animator& animator = world.CreateObject("Door").AddComponent<Animator>();
  animator.SetController(controller);
  // The condition gives no mode, and for a trigger the default is met when it is set. One frame is
  // then enough to leave "A", even though that state has no clip.
  animator.SetTrigger("Go");
  world.Tick(1.f / 60);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorControllerTest, SceneDataNamesTheControllerAnAnimatorPlays) {
  WriteController(
      "Door",
      R"({"layers": [{"name": "Base", "defaultState": "Shut", "states": [{"name": "Open"}, {"name": "Shut"}]}]})");
  // Declared before the scene that receives its address, so it is destroyed after it. Animator has
  // to be registered before the scene text that names the type is built.
  ComponentRegistry registry;
  Animator::Register(registry);
  World scene(&registry);
  std::vector<GameObject*> roots = scene.Scenes().BuildFromText(R"({"objects": [
    {"name": "Door", "components": [{"type": "Animator", "fields": {"controller": "Door", "speed": 2}}]}]})",
                                                                "test scene");
  ASSERT_EQ(roots.size(), 1u);
  Animator* animator = roots[0]->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->HasController());
  EXPECT_EQ(animator->Controller()->Name(), "Door");
  EXPECT_FLOAT_EQ(animator->Speed(), 2);
  // "Shut" is listed second, so a layer that simply began in its first state would fail here. No
  // frame has run yet: the state is already in place once the scene is built.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));  // the layer's default state
}

}  // namespace
}  // namespace drovanel
