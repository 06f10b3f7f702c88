/*
 * Checks the life of objects and components in a world, frame by frame. A recording component
 * writes each call it gets into one shared list, and the tests compare that list after steps such
 * as Tick, SetActive or SetEnabled. Activating an object wakes its components at once, while
 * starting, updating and the end of objects marked by Destroy wait for Tick. Because the list is
 * shared and keeps growing, tests empty it before the step they want to look at.
 */
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

std::vector<std::string> g_calls;

// Writes every lifecycle call as "<name>.<call>".
class Recorder : public Component {
 public:
  std::string tag = "r";
  bool throwInUpdate = false;

 protected:
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
  void Update() override {
    g_calls.push_back(tag + ".Update");
    // Thrown after the call is written, so the list still shows that Update ran.
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_calls.push_back(tag + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_calls.push_back(tag + ".Quit"); }
};

// On an active object AddComponent runs Awake and OnEnable before the tag is set, so those calls
// are written under "r". The list is emptied to drop them, along with anything recorded earlier.
Recorder& AddRecorder(GameObject& go, const std::string& tag) {
  auto& r = go.AddComponent<Recorder>();
  r.tag = tag;
  g_calls.clear();
  return r;
}

class WorldTest : public ::testing::Test {
 protected:
  // The list outlives each test's world, so what an earlier test left in it has to go.
  void SetUp() override { g_calls.clear(); }
  World world;
};

TEST_F(WorldTest, LifecycleRunsInOrderAcrossFrames) {
  GameObject& go = world.CreateObject("A");
  // A fixed step as long as the frame puts exactly one FixedUpdate in the Tick below.
  world.GetClock().SetFixedDeltaTime(1.f / 60.f);
  go.AddComponent<Recorder>();  // tag "r": wakes at once on an active object
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_calls.clear();
  world.Tick(1.f / 60.f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  go.Destroy();
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  world.Tick(1.f / 60.f);
  // No Update in this frame: an object marked by Destroy gets only its closing calls.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(WorldTest, HandlesGoEmptyOnlyAfterTheFrameEnds) {
  GameObject& go = world.CreateObject("A");
  Recorder& r = AddRecorder(go, "a");
  Ref<Recorder> comp(&r);
  Ref<GameObject> obj(&go);
  go.Destroy();
  EXPECT_TRUE(comp) << "still there until the end of the frame";
  EXPECT_EQ(world.Find("A"), nullptr) << "but no longer found";
  world.Tick(0.01f);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(obj);
  // A new object may reuse the slot; the old handle must not find it.
  world.CreateObject("B").AddComponent<Recorder>();
  EXPECT_FALSE(comp);
  EXPECT_FALSE(obj);
}

TEST_F(WorldTest, HandleOfAnotherWorldNeverResolves) {
  Ref<Recorder> stale;
  {
    World first;
    stale = &first.CreateObject("A").AddComponent<Recorder>();
    EXPECT_TRUE(stale);
  }
  World second;
  // The same object and component are built in the same order, so a handle that went by position
  // alone would find this one.
  second.CreateObject("A").AddComponent<Recorder>();
  EXPECT_FALSE(stale);
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildrenAndStartRunsOnce) {
  GameObject& parent = world.CreateObject("P");
  GameObject& child = world.CreateObject("C", &parent);
  AddRecorder(child, "c");
  // Start is used up here, so a second one would show in the last list.
  world.Tick(0.01f);
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
  g_calls.clear();
  world.Tick(0.01f);
  EXPECT_TRUE(g_calls.empty()) << "inactive objects are not updated";
  parent.SetActive(true);
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(WorldTest, ComponentAddedToInactiveObjectWakesWhenActivated) {
  GameObject& go = world.CreateObject("A");
  go.SetActive(false);
  AddRecorder(go, "a");
  EXPECT_TRUE(g_calls.empty());
  go.SetActive(true);
  // Awake appears under "a", a tag set after AddComponent returned, so it ran at the activation
  // and not at the add.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(WorldTest, DisabledComponentIsAwakeButNotEnabled) {
  // A step of one second keeps FixedUpdate out of the two frames of 0.01.
  world.GetClock().SetFixedDeltaTime(1.f);
  GameObject& go = world.CreateObject("A");
  go.SetActive(false);
  Recorder& r = AddRecorder(go, "a");
  // Switched off before the object becomes active again: Awake still runs then, but OnEnable and
  // Start wait until the component is switched on.
  r.SetEnabled(false);
  go.SetActive(true);
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
  g_calls.clear();
  r.SetEnabled(true);
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, AnErrorInOneComponentIsLoggedAndOthersRunOn) {
  testing::LogCapture log;
  Recorder& bad = AddRecorder(world.CreateObject("Bad"), "bad");
  bad.throwInUpdate = true;
  AddRecorder(world.CreateObject("Good"), "good");
  g_calls.clear();
  world.Tick(0.01f);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "good.Update"), g_calls.end());
  EXPECT_TRUE(log.Contains(Console::Level::Error, "boom"));
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildren) {
  GameObject& parent = world.CreateObject("P");
  GameObject& child = world.CreateObject("C", &parent);
  Ref<GameObject> childRef(&child);
  AddRecorder(child, "c");
  // Only the parent is marked; the child must go with it in the same Tick.
  parent.Destroy();
  world.Tick(0.01f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(g_calls.back(), "c.OnDestroy");
}

TEST_F(WorldTest, PauseAndQuitReachEveryAwakeComponent) {
  AddRecorder(world.CreateObject("A"), "a");
  GameObject& inactive = world.CreateObject("B");
  inactive.SetActive(false);
  inactive.AddComponent<Recorder>().tag = "b";  // never awoken: not told
  g_calls.clear();
  world.SetPaused(true);
  world.SetPaused(false);
  world.Quit();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
  EXPECT_TRUE(world.QuitRequested());
}

TEST_F(WorldTest, FindsByNameTagAndType) {
  GameObject& a = world.CreateObject("A");
  a.SetTag("Player");
  GameObject& b = world.CreateObject("B");
  b.SetTag("Player");
  b.AddComponent<Recorder>();
  EXPECT_EQ(world.Find("B"), &b);
  // Two objects carry the tag, and the one created first is answered.
  EXPECT_EQ(world.FindWithTag("Player"), &a);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_EQ(&world.FindObjectOfType<Recorder>()->Object(), &b);
  b.SetActive(false);
  // Components of inactive objects are passed over unless true asks for them too.
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

// Switches another component off or on from its own Update.
class Switcher : public Component {
 public:
  Component* target = nullptr;
  bool enable = false;

 protected:
  void Update() override {
    if (target) target->SetEnabled(enable);
  }
};

// The frame's steps pass over sleeping components by a mark kept beside each component's slot;
// the mark must follow every switch, made at any point of the frame.
TEST_F(WorldTest, AComponentSwitchedInTheFrameIsUpdatedOrNotFromItsTurnOn) {
  world.GetClock().SetFixedDeltaTime(1000.f);
  GameObject& go = world.CreateObject("A");
  // Added before the recorder, so its Update comes first and switches the recorder ahead of the
  // recorder's own turn.
  Switcher& first = go.AddComponent<Switcher>();
  Recorder& r = AddRecorder(go, "r");
  world.Tick(0.01f);  // Start
  first.target = &r;
  g_calls.clear();
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"})) << "switched off before its turn: no Update";
  first.enable = true;
  g_calls.clear();
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Update", "r.LateUpdate"}))
      << "switched back on before its turn: updated in the same frame";
  // The switcher is idle from here on, so only the object's own switching off and on is tested.
  first.target = nullptr;
  go.SetActive(false);
  go.SetActive(true);
  g_calls.clear();
  world.Tick(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"})) << "the object switched off and on";
}

TEST_F(WorldTest, FixedStepsFollowGameTimeNotFrames) {
  world.GetClock().SetFixedDeltaTime(0.02f);
  AddRecorder(world.CreateObject("A"), "a");
  world.Tick(0.01f);  // Start frame: half a step
  world.Tick(0.05f);  // two and a half steps more
  auto steps = std::count(g_calls.begin(), g_calls.end(), "a.FixedUpdate");
  // 0.01 and 0.05 make 0.06, three steps of 0.02. The half step left from the first frame has to
  // be carried over, or there would be only two.
  EXPECT_EQ(steps, 3);
}

}  // namespace
}  // namespace drovanel
