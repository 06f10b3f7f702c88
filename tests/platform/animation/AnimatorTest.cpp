/*
 * Plays small clips and controllers in a world stepped by hand and checks what an animator does
 * over time: transitions, exit times, layer weights, fades, events and animated properties. Each
 * test writes its clips first, then the controller that names them, and then creates the animated
 * object, because the controller is loaded when it is set. Time moves only through the ticks,
 * mostly of 1/60 s, so frame counts in the tests stand for exact positions in a clip. Checks near
 * a boundary stay a frame or more to either side of it where rounding could matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/AnimationFixture.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Label.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::AnimationFixture;
using testing::LogCapture;

// Writes down every animation event it is given, in order.
class EventLog : public Component, public AnimationEventReceiver {
 public:
  // These names are what a clip's "function" is matched against. The three methods cover an event
  // without an argument, one with an "int" and one with a "string".
  EventLog() {
    AddAnimationEvent("Start", &EventLog::OnStart);
    AddAnimationEvent("Step", &EventLog::OnStep);
    AddAnimationEvent("Say", &EventLog::OnSay);
  }
  void OnStart() { calls.push_back("Start"); }
  void OnStep(int32_t foot) { calls.push_back("Step " + std::to_string(foot)); }
  void OnSay(const std::string& what) { calls.push_back("Say " + what); }
  std::vector<std::string> calls;
};

class AnimatorTest : public AnimationFixture {
 protected:
  // The controller file must already be written. `events` is overwritten by each call, so it
  // follows the object made last; the world owns the objects and components behind the pointer and
  // the returned reference.
  Animator& Animate(const std::string& controller, const std::string& objectName = "Hero") {
    GameObject& go = world.CreateObject(objectName);
    events = &go.AddComponent<EventLog>();
    Animator& animator = go.AddComponent<Animator>();
    animator.SetController(controller);
    return animator;
  }
  // Gives an empty string for an animator without a controller.
  static std::string State(const Animator& a, int32_t layer = 0) { return a.GetCurrentAnimatorStateInfo(layer).name; }
  EventLog* events = nullptr;
};

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnceAndStaysSetUntilATransitionUsesIt) {
  WriteClip("idle", R"({"length": 1, "loop": true})");
  // The event at time 0 fires on entering the state, so the number of "Start" calls counts how
  // often "Hit" was entered.
  WriteClip("hit", R"({"length": 0.5, "events": [{"time": 0, "function": "Start"}]})");
  WriteController("Fighter", R"({
    "parameters": [{"name": "Hit", "type": "trigger"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Hit", "clip": "hit"}],
      "transitions": [{"from": "Idle", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
                      {"from": "Hit", "to": "Idle", "exitTime": 1}]}]})");
  Animator& a = Animate("Fighter");
  Step(3);
  EXPECT_EQ(State(a), "Idle");

  a.SetTrigger("Hit");
  Step(1);
  EXPECT_EQ(State(a), "Hit");
  EXPECT_FALSE(a.IsTriggerSet("Hit"));  // consumed by the transition
  Step(10);
  // Nothing leaves "Hit" on the trigger, so a second one waits for the way back to "Idle".
  a.SetTrigger("Hit");
  // Twenty frames since "Hit" was entered are about 0.33 s, short of the exit at 0.5 s, so the
  // second trigger must still be waiting.
  Step(10);
  EXPECT_EQ(State(a), "Hit");
  EXPECT_TRUE(a.IsTriggerSet("Hit"));
  // The limit of 60 frames makes a state that never ends fail the check below instead of hanging
  // the test.
  int frames = 0;
  while (State(a) == "Hit" && frames++ < 60) Step(1);
  EXPECT_EQ(State(a), "Idle");
  // The way back to "Idle" and the waiting trigger's transition are taken in separate frames,
  // which is why "Idle" could be seen above before this step leaves it.
  Step(1);
  EXPECT_EQ(State(a), "Hit");
  EXPECT_FALSE(a.IsTriggerSet("Hit"));
  // One second, twice the clip's length, so "Hit" has run out and no leftover trigger may enter it
  // again.
  Step(60);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Start", "Start"}));  // entered "Hit" twice, no more
}

// Each case: a parameter, one condition on it, the value given, whether "A" moves on to "B".
struct ConditionCase {
  const char* parameter;  // JSON of the parameter named "P"
  const char* condition;  // JSON of the condition on "P"
  // Called after a first frame in "A", so the parameter's default has been tested once before the
  // new value arrives.
  std::function<void(Animator&)> set;
  bool moves;
};

TEST_F(AnimatorTest, ConditionsTestTheirParameterByMode) {
  // Defaults are chosen so that no condition holds in the first frame: a bool tested with ifNot
  // starts true, and an int tested with notEqual 2 starts at 2. The value 0.5 against a threshold
  // of 0.5 shows that "greater" is strict.
  const ConditionCase cases[] = {
      {R"({"name": "P", "type": "bool"})", R"({"parameter": "P"})", [](Animator& a) { a.SetBool("P", true); }, true},
      {R"({"name": "P", "type": "bool"})", R"({"parameter": "P"})", [](Animator& a) { a.SetBool("P", false); }, false},
      {R"({"name": "P", "type": "bool", "default": true})", R"({"parameter": "P", "mode": "ifNot"})",
       [](Animator& a) { a.SetBool("P", false); }, true},
      {R"({"name": "P", "type": "bool", "default": true})", R"({"parameter": "P", "mode": "ifNot"})", [](Animator&) {},
       false},
      {R"({"name": "P", "type": "float"})", R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
       [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
      {R"({"name": "P", "type": "float"})", R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
       [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
      {R"({"name": "P", "type": "float", "default": 1})", R"({"parameter": "P", "mode": "less", "threshold": 0.5})",
       [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
      {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "equals", "threshold": 2})",
       [](Animator& a) { a.SetInteger("P", 2); }, true},
      {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "equals", "threshold": 2})",
       [](Animator& a) { a.SetInteger("P", 3); }, false},
      {R"({"name": "P", "type": "int", "default": 2})", R"({"parameter": "P", "mode": "notEqual", "threshold": 2})",
       [](Animator& a) { a.SetInteger("P", -1); }, true},
  };
  int n = 0;
  for (const ConditionCase& c : cases) {
    const std::string name = "Case" + std::to_string(n++);
    WriteController(name, std::string(R"({"parameters": [)") + c.parameter + R"(],
      "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}],
                  "transitions": [{"from": "A", "to": "B", "conditions": [)" +
                              c.condition + "]}]}]}");
    // Every case has its own object and controller. Animators of earlier cases keep ticking in the
    // same world, but their parameters are their own.
    Animator& a = Animate(name, name);
    Step(1);
    ASSERT_EQ(State(a), "A") << name;
    c.set(a);
    Step(1);
    EXPECT_EQ(State(a), c.moves ? "B" : "A") << name << ": " << c.condition;
  }
}

TEST_F(AnimatorTest, ExitTimesWaitForThePlayHeadAndALoopOffersThemOncePerPass) {
  // An exit time is a fraction of the clip's length, not seconds: 1 on "attack" means 0.5 s, and
  // 0.5 on "loop" means 0.5 s into each pass.
  WriteClip("attack", R"({"length": 0.5})");
  WriteClip("loop", R"({"length": 1, "loop": true})");
  WriteController("Exits", R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base",
      "states": [{"name": "Idle"}, {"name": "Attack", "clip": "attack"}, {"name": "Loop", "clip": "loop"}, {"name": "Next"}],
      "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1},
                      {"from": "Loop", "to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "Go"}]}]}]})");
  Animator& a = Animate("Exits");
  a.Play("Attack");
  Step(24);  // 0.4 s of a 0.5 s clip
  EXPECT_EQ(State(a), "Attack");
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, 1e-3f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 0.5f);
  // 31 frames in all, about 0.517 s, which is just past the end of the clip.
  Step(7);
  EXPECT_EQ(State(a), "Idle");

  a.Play("Loop");
  Step(36);  // 0.6 s: this pass's exit point has gone by
  a.SetBool("Go", true);
  // "Go" is true for all of these 51 frames. The transition must still wait for the play head to
  // cross the exit point again at 1.5 s; merely being past 0.5 is not enough.
  Step(51);  // 1.45 s
  EXPECT_EQ(State(a), "Loop");
  Step(6);  // 1.55 s: the next pass reached 0.5
  EXPECT_EQ(State(a), "Next");

  // Already allowed when the pass reaches its exit point: it leaves right there.
  a.Play("Loop", 0, 0);
  // "Go" is still true from above. 29 frames are 0.483 s, and the two after them bring the play
  // head to 0.517 s, across the exit point.
  Step(29);
  EXPECT_EQ(State(a), "Loop");
  Step(2);
  EXPECT_EQ(State(a), "Next");
}

TEST_F(AnimatorTest, UpperLayersBlendOverTheLayersBelowByTheirWeight) {
  // A single key holds its value for the whole clip, so the blended results below depend on the
  // weights alone and not on the play head.
  WriteClip("hold", R"({"length": 1, "loop": true, "curves": [
    {"component": "Transform", "property": "localPosition.x", "keys": [[0, 10]]}]})");
  WriteClip("grow", R"({"length": 1, "loop": true, "curves": [
    {"component": "Transform", "property": "localPosition.x", "keys": [[0, 100]]},
    {"component": "Transform", "property": "localScale.x", "keys": [[0, 3]]}]})");
  WriteController("Layers", R"({"layers": [
    {"name": "Base", "states": [{"name": "Hold", "clip": "hold"}]},
    {"name": "Upper", "weight": 0.25, "states": [{"name": "Grow", "clip": "grow"}]}]})");
  Animator& a = Animate("Layers");
  const Transform& t = a.GetTransform();
  Step(1);
  // Weight 0.25 from the file: position 10 + (100 - 10) x 0.25; the scale, animated by the upper
  // layer alone, blends over the object's own scale of 1.
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 32.5f);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.5f);

  // At weight 0.5 the position is 10 + (100 - 10) x 0.5 = 55 and the scale 1 + (3 - 1) x 0.5 = 2.
  struct WeightCase {
    float weight, position, scale;
  };
  // Weight 0 comes after larger weights on purpose: the scale must return to the object's own 1,
  // so each frame has to blend from that value and not from the result of the frame before.
  for (const WeightCase& c :
       {WeightCase{1, 100, 3}, WeightCase{0.5f, 55, 2}, WeightCase{0, 10, 1}, WeightCase{7, 100, 3}}) {
    a.SetLayerWeight(1, c.weight);
    Step(1);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, c.position) << "weight " << c.weight;
    EXPECT_FLOAT_EQ(t.LocalScale().x, c.scale) << "weight " << c.weight;
  }
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1);  // 7 was kept to 1
  a.SetLayerWeight(0, 0);                   // the base layer always counts in full
  EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
  EXPECT_EQ(a.GetLayerIndex("Upper"), 1);
}

TEST_F(AnimatorTest, CrossFadesBlendTheStateLeftWithTheStateEntered) {
  // Constant curves at 0 and 10 make the position a gauge of the fade: x / 10 is the share of
  // "Right".
  WriteClip("left", R"({"length": 1, "loop": true, "curves": [
    {"component": "Transform", "property": "localPosition.x", "keys": [[0, 0]]}]})");
  WriteClip("right", R"({"length": 1, "loop": true, "curves": [
    {"component": "Transform", "property": "localPosition.x", "keys": [[0, 10]]}]})");
  WriteController("Fades", R"({
    "parameters": [{"name": "Back", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Left", "clip": "left"}, {"name": "Right", "clip": "right"}],
      "transitions": [{"from": "Right", "to": "Left", "duration": 0.5, "conditions": [{"parameter": "Back"}]}]}]})");
  Animator& a = Animate("Fades");
  const Transform& t = a.GetTransform();
  Step(1);
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 0);
  a.CrossFade("Right", 1);
  // Half of the one-second fade: 0 + (10 - 0) x 0.5 = 5. During the fade the state being entered
  // is reported as the next one.
  Step(30);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Right"));
  EXPECT_NEAR(t.LocalPosition().x, 5, 0.01f);
  // 61 frames in all, one more than the fade needs, so rounding in the summed frame times cannot
  // leave it unfinished.
  Step(31);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(State(a), "Right");
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 10);

  a.SetTrigger("Back");  // a transition of the file, fading over 0.5 s
  // This frame takes the transition and the fade advances from the next one. The 15 frames after
  // it are 0.25 s, half of the fade; counting this frame too would give about 4.67 and miss the
  // tolerance.
  Step(1);
  Step(15);
  EXPECT_NEAR(t.LocalPosition().x, 5, 0.01f);
  // 35 frames, about 0.58 s, outlast the 0.5 s fade.
  Step(20);
  EXPECT_EQ(State(a), "Left");
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 0);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAcrossLoopWrapsAndLongFrames) {
  LogCapture log;
  // The events are listed out of time order on purpose; they must still fire by time within a
  // pass.
  WriteClip("walk", R"({"length": 1, "loop": true, "events": [
    {"time": 0.5, "function": "Nobody"}, {"time": 0.25, "function": "Step", "int": 7}, {"time": 0, "function": "Start"}]})");
  WriteController("Walker", R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}]})");
  Animator& a = Animate("Walker");
  // Ten times the speed: one frame of 0.25 s plays 2.5 passes.
  a.SetSpeed(10);
  // 0.25 s x 10 moves the play head from 0 to 2.5, so "Start" is due at 0, 1 and 2 and "Step" at
  // 0.25, 1.25 and 2.25, all in one frame.
  world.Tick(0.25f);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Start", "Step 7", "Start", "Step 7", "Start", "Step 7"}));
  events->calls.clear();
  world.Tick(0.25f);  // 2.5 .. 5: the pass starting exactly at 5 belongs to the next frame
  // "Start" is due at 3 and 4 and "Step" at 3.25 and 4.25. Firing the start at 5 here as well
  // would make it come twice, once in each frame that touches it.
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Start", "Step 7", "Start", "Step 7"}));
  events->calls.clear();
  a.SetSpeed(1);
  Step(45);  // 5 .. 5.75
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Start", "Step 7"}));
  events->calls.clear();
  // 140 frames are about 2.33 s, from 5.75 on: 6, 6.25, 7, 7.25 and 8 are crossed, and 8.25 is not
  // reached.
  Step(140);  // small frames across three wraps, to 8.08
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Start", "Step 7", "Start", "Step 7", "Start"}));
  // No component takes "Nobody": said once, skipped every pass.
  EXPECT_EQ(log.CountContaining("\"Nobody\""), 1u);
}

TEST_F(AnimatorTest, AClipThatPlaysOnceFiresItsEventsOnceIncludingOneAtItsEnd) {
  WriteClip("swing", R"({"length": 0.5, "events": [
    {"time": 0.2, "function": "Say", "string": "woosh"}, {"time": 0.5, "function": "Say", "string": "hit"}]})");
  WriteController("Swinger", R"({"layers": [{"name": "Base", "states": [{"name": "Swing", "clip": "swing"}]}]})");
  Animator& a = Animate("Swinger");
  // Two seconds, four times the clip's length. An event at exactly the end must fire although no
  // later pass follows, and must not repeat while the state stays past its end.
  Step(120);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Say woosh", "Say hit"}));
  EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1);  // stays past its end
  // An explicit start time of 0 restarts the state even though it is already the current one. The
  // list is not cleared, so the second round adds to the first.
  a.Play("Swing", 0, 0);
  Step(60);
  EXPECT_EQ(events->calls, (std::vector<std::string>{"Say woosh", "Say hit", "Say woosh", "Say hit"}));
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreLoggedOnceAndChangeNothing) {
  WriteClip("walk", R"({"length": 1, "loop": true})");
  WriteController("Walker", R"({"parameters": [{"name": "Walk", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}]})");
  Animator& a = Animate("Walker");
  Step(30);
  // Started after the animator is running, so that only the bad requests below are counted.
  LogCapture log;
  a.Play("Run");
  // The state exists, but the controller has just layer 0, so the request must not fall back to
  // that layer and restart the walk.
  a.Play("Walk", 3);
  Step(1);
  EXPECT_EQ(State(a), "Walk");
  // 30 frames before the bad requests and one after them: a restart would show about 1/60 instead.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 31.f / 60, 1e-3f);  // not restarted
  EXPECT_TRUE(log.Contains(Console::Level::Warning, "\"Run\""));

  a.SetBool("Nope", true);
  a.SetBool("Nope", true);
  EXPECT_FALSE(a.GetBool("Nope"));
  EXPECT_EQ(log.CountContaining("\"Nope\""), 1u);
  // The name is known but the type is wrong: nothing may be converted or stored, so reading it as
  // a float gives 0 and the bool stays false.
  a.SetFloat("Walk", 2);  // a bool, not a float
  EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 0);
  EXPECT_FALSE(a.GetBool("Walk"));
  EXPECT_TRUE(log.Contains("float parameter \"Walk\""));
}

TEST_F(AnimatorTest, AMissingControllerLeavesTheAnimatorIdle) {
  LogCapture log;
  Animator& a = Animate("NoSuchController");
  EXPECT_TRUE(log.Contains(Console::Level::Error, "NoSuchController"));
  EXPECT_FALSE(a.HasController());
  // Without a controller, setting a trigger, playing a state and ticking must all be harmless,
  // with an empty state name and no layers.
  a.SetTrigger("Show");
  a.Play("Show");
  Step(5);
  EXPECT_EQ(State(a), "");
  EXPECT_EQ(a.LayerCount(), 0);
}

TEST_F(AnimatorTest, ClipsDriveThePropertiesOfObjectsBelowByPath) {
  // A path names children from the animator's object downwards, here a text and an icon under
  // "Panel". "active" is animated as a number, with 1 for on and 0 for off.
  WriteClip("notice_show", R"({"length": 1, "curves": [
    {"path": "Panel/Text", "component": "Label", "property": "color.a", "keys": [[0, 1], [1, 0]]},
    {"path": "Panel/Icon", "component": "GameObject", "property": "active", "keys": [[0, 1], [0.4, 0]]}]})");
  WriteController("Notice", R"({"parameters": [{"name": "Show", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Show", "clip": "notice_show"}],
      "transitions": [{"from": "Idle", "to": "Show", "conditions": [{"parameter": "Show"}]},
                      {"from": "Show", "to": "Idle", "exitTime": 1}]}]})");
  // The children are created after the controller is set, so their paths cannot be resolved once
  // and for all at that point.
  Animator& a = Animate("Notice");
  GameObject& panel = world.CreateObject("Panel", &a.Object());
  Label& text = world.CreateObject("Text", &panel).AddComponent<Label>();
  GameObject& icon = world.CreateObject("Icon", &panel);
  // An alpha of 0.3 differs from the curve's values at both ends, so any write made during "Idle"
  // would show.
  text.SetColor({1, 1, 0, 0.3f});
  Step(5);
  EXPECT_FLOAT_EQ(text.GetColor().a, 0.3f);  // "Idle" animates nothing

  a.SetTrigger("Show");
  // This frame enters "Show" at its start. The 12 frames after it are 0.2 s, where the alpha has
  // gone from 1 to 0.8.
  Step(1);
  Step(12);  // 0.2 s into "Show"
  EXPECT_NEAR(text.GetColor().a, 0.8f, 0.01f);
  EXPECT_TRUE(icon.ActiveSelf());
  // 30 frames into the state the alpha is 0.5, and the icon's key at 0.4 s has been passed.
  Step(18);  // 0.5 s
  EXPECT_NEAR(text.GetColor().a, 0.5f, 0.01f);
  EXPECT_FALSE(icon.ActiveSelf());
  EXPECT_EQ(text.GetColor().r, 1);  // only the alpha is animated
  // 70 frames are well past the one-second exit, and the last values must have been written before
  // the state was left.
  Step(40);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(text.GetColor().a, 0);  // the end of the fade was reached, and "Idle" leaves it there
}

}  // namespace
}  // namespace drovanel
