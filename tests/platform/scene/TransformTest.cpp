/*
 * Checks the transforms of objects in a world: how local poses compose into world poses, how
 * parents change, and who hears of it. Poses are often set on one transform and read on another
 * below it, which tests both the arithmetic and the refreshing of kept values. Change stamps,
 * hierarchy calls and watchers each have a table of actions with the expected outcome. Where a
 * table runs on one shared hierarchy, the order of its rows matters.
 */
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace drovanel {
namespace {

// Each axis may be off by 0.0001, because turns go through float sines and cosines that don't land
// exactly on 0 and 1.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ChildFollowsParentPoseAndScale) {
  World world;
  Transform& parent = world.CreateObject("P").GetTransform();
  Transform& child = world.CreateObject("C", &parent.Object()).GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // +Z of the parent turned 90 degrees about Y points along +X, scaled by 2.
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});
  // Setting a world position works back through the parent: 4 above a parent scaled by 2 is 2 in
  // local units, and the parent's turn about Y leaves the height alone.
  child.SetPosition({10, 4, 0});
  ExpectNear(child.LocalPosition(), {0, 2, 0});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
  World world;
  Transform& a = world.CreateObject("A").GetTransform();
  Transform& b = world.CreateObject("B").GetTransform();
  Transform& c = world.CreateObject("C").GetTransform();
  a.SetPosition({5, 0, 0});
  c.SetPosition({1, 1, 1});
  // With true the world pose stays and the local one is worked out anew: c at (1, 1, 1) under a at
  // (5, 0, 0) gets the local position (-4, 1, 1).
  ASSERT_TRUE(c.SetParent(&a, true));
  ExpectNear(c.Position(), {1, 1, 1});
  // With false the local pose stays; b was never moved, so it lands on its parent.
  ASSERT_TRUE(b.SetParent(&a, false));
  ExpectNear(b.Position(), {5, 0, 0});
  EXPECT_EQ(a.ChildCount(), 2u);
  EXPECT_EQ(a.Find("C"), &c);
  EXPECT_FALSE(a.SetParent(&c)) << "an object can't become its own descendant";
  c.SetAsFirstSibling();
  EXPECT_EQ(a.GetChild(0), &c);
  c.SetAsLastSibling();
  EXPECT_EQ(a.GetChild(1), &c);
  EXPECT_EQ(c.SiblingIndex(), 1u);
  EXPECT_EQ(a.Parent(), nullptr);
}

// World values are kept between reads: after every kind of change on the way up, a grandchild
// read before the change reads what the chain of local poses composes to now.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  World world;
  Transform& top = world.CreateObject("Top").GetTransform();
  Transform& mid = world.CreateObject("Mid", &top.Object()).GetTransform();
  Transform& leaf = world.CreateObject("Leaf", &mid.Object()).GetTransform();
  // Moved and turned, so that taking mid under it with the world pose kept has to give mid a
  // different local pose.
  Transform& other = world.CreateObject("Other").GetTransform();
  other.SetPosition({0, 7, 0});
  other.SetEulerAngles({90, 0, 0});
  mid.SetLocalPosition({0, 0, 2});
  leaf.SetLocalPosition({1, 0, 0});
  // The changes pile up on one hierarchy in this order: the turn of the new parent can reach the
  // leaf only after mid has moved under it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the top moved", [&] { top.SetPosition({3, 0, 0}); }},
      {"the top turned", [&] { top.SetEulerAngles({0, 90, 0}); }},
      {"the middle scaled", [&] { mid.SetLocalScale({2, 1, 1}); }},
      {"the middle moved to another parent, keeping its pose", [&] { mid.SetParent(&other, true); }},
      {"the new parent turned", [&] { other.SetEulerAngles({0, 0, 45}); }},
      {"the middle taken out of every parent, keeping its local pose", [&] { mid.SetParent(nullptr, false); }},
      {"the leaf itself moved", [&] { leaf.SetLocalPosition({0, 1, 0}); }},
  };
  for (const auto& [change, act] : changes) {
    (void)leaf.Position();
    (void)leaf.Rotation();
    act();
    Matrix4 composed(1);
    Quaternion turned(1, 0, 0, 0);
    // Builds the expected pose from the leaf up, each parent multiplied on the left. After the
    // first change the chain is (3, 0, 0), (0, 0, 2) and (1, 0, 0), which puts the leaf at (4, 0,
    // 2); turning the top 90 degrees about Y then brings it to (5, 0, -1).
    for (const Transform* t = &leaf; t; t = t->Parent()) {
      const Matrix4 local = glm::translate(Matrix4(1), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                            glm::scale(Matrix4(1), t->LocalScale());
      composed = local * composed;
      // Turns are gathered apart from the matrix, because mid's uneven scale would skew a
      // direction taken from the matrix.
      turned = t->LocalRotation() * turned;
    }
    SCOPED_TRACE(change);
    ExpectNear(leaf.Position(), Vector3(composed * Vector4(0, 0, 0, 1)));
    ExpectNear(leaf.Forward(), turned * Vector3(0, 0, 1));
    ExpectNear(leaf.TransformPoint({1, 2, 3}), Vector3(composed * Vector4(1, 2, 3, 1)));
  }
}

// The stamp moves on when the object or anything above it changes, and only then.
TEST(TransformTest, TheChangeStampFollowsEveryChangeOnTheWayUp) {
  World world;
  Transform& root = world.CreateObject("Root").GetTransform();
  Transform& mid = world.CreateObject("Mid", &root.Object()).GetTransform();
  Transform& leaf = world.CreateObject("Leaf", &mid.Object()).GetTransform();
  Transform& other = world.CreateObject("Other").GetTransform();
  // One hierarchy serves all rows, in order. Moving mid stops counting only once the leaf has gone
  // under other, and the refused NaN turn is tried on other while it is the leaf's parent, so a
  // stamp moved by mistake would show.
  const struct {
    const char* change;
    std::function<void()> act;
    bool leafChanges;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a reading", [&] { (void)leaf.Position(), (void)leaf.Rotation(), (void)leaf.LossyScale(); }, false},
      {"an unrelated object moved", [&] { other.SetPosition({1, 2, 3}); }, false},
      {"the leaf moved", [&] { leaf.SetLocalPosition({0, 1, 0}); }, true},
      {"the root moved", [&] { root.SetPosition({5, 0, 0}); }, true},
      {"the middle turned", [&] { mid.SetLocalEulerAngles({0, 90, 0}); }, true},
      {"the middle turned by a quaternion", [&] { mid.SetRotation(Quaternion(1, 0, 0, 0)); }, true},
      {"the root scaled", [&] { root.SetLocalScale({2, 2, 2}); }, true},
      {"the leaf re-parented", [&] { leaf.SetParent(&other); }, true},
      {"its old parent moved", [&] { mid.SetPosition({9, 9, 9}); }, false},
      {"its new parent moved", [&] { other.Translate({1, 0, 0}); }, true},
      {"a turn that is not a number", [&] { other.SetLocalRotation(Quaternion(NAN, 0, 0, 0)); }, false},
  };
  for (const auto& c : cases) {
    const uint64_t before = leaf.ChangeStamp();
    c.act();
    EXPECT_EQ(leaf.ChangeStamp() != before, c.leafChanges) << c.change;
  }
}

// Writes "<object>.parent" and "<object>.children" as the hierarchy calls arrive.
class HierarchyListener : public Component {
 public:
  // Not owned, and null until the test sets it, so no hierarchy call may reach a listener before
  // that.
  std::vector<std::string>* heard = nullptr;

 protected:
  void OnTransformParentChanged() override { heard->push_back(Name() + ".parent"); }
  void OnTransformChildrenChanged() override { heard->push_back(Name() + ".children"); }
};

// A has the children B and E, B has the child C; D stands alone. Everyone listens.
TEST(TransformTest, ParentsHearOfTheirChildrenAndMovedObjectsOfTheirParents) {
  using Heard = std::vector<std::string>;
  // Expected calls are compared in sequence. For B going under D, the parent that loses it hears
  // first, then the one that gains it, then B itself and C below it, which is told as well
  // although its direct parent is still B.
  const struct {
    const char* change;
    std::function<void(World&)> act;
    Heard expected;
  } cases[] = {
      {"B moved under D",
       [](World& w) { w.Find("B")->GetTransform().SetParent(&w.Find("D")->GetTransform()); },
       {"A.children", "D.children", "B.parent", "C.parent"}},
      {"B given its own parent again",
       [](World& w) { w.Find("B")->GetTransform().SetParent(&w.Find("A")->GetTransform()); },
       {}},
      {"E moved to the front", [](World& w) { w.Find("E")->GetTransform().SetAsFirstSibling(); }, {"A.children"}},
      {"E moved to where it already is", [](World& w) { w.Find("E")->GetTransform().SetAsLastSibling(); }, {}},
      {"C taken out to the top", [](World& w) { w.Find("C")->GetTransform().SetParent(nullptr); },
       {"B.children", "C.parent"}},
      {"a new object made under B", [](World& w) { w.CreateObject("F", w.Find("B")); }, {"B.children"}},
      {"C destroyed: B hears before the frame ends", [](World& w) { w.Find("C")->Destroy(); }, {"B.children"}},
      {"C destroyed at once", [](World& w) { w.DestroyImmediate(*w.Find("C")); }, {"B.children"}},
      {"A destroyed: nobody inside hears of the children it loses", [](World& w) { w.DestroyImmediate(*w.Find("A")); },
       {}},
      {"D moved: nothing else changes", [](World& w) { w.Find("D")->GetTransform().SetPosition({1, 2, 3}); }, {}},
  };
  for (const auto& c : cases) {
    // Each row gets a fresh world, since the actions destroy or move objects that other rows need.
    World world;
    Heard heard;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B", &a);
    world.CreateObject("E", &a);
    world.CreateObject("C", &b);
    world.CreateObject("D");
    // Listeners go on after the hierarchy is built, so that building it isn't heard. F, made later
    // by one row, has no listener, so only its parent's call arrives.
    for (GameObject* go : world.Objects()) go->AddComponent<HierarchyListener>().heard = &heard;
    c.act(world);
    EXPECT_EQ(heard, c.expected) << c.change;
  }
}

// A watcher hears of every change that may move its transform in the world (its own, or one of
// an object above it, however far up and through re-parenting) and of its object's layer
// changing; of nothing else, and of nothing once it is taken off.
TEST(TransformTest, AWatcherHearsOfChangesOnTheWayUpOnly) {
  struct Recorder final : TransformWatcher {
    int told = 0;
    Transform* last = nullptr;
    void OnTransformChanged(Transform& t) override {
      ++told;
      last = &t;
    }
  };
  World world;
  Transform& root = world.CreateObject("Root").GetTransform();
  Transform& mid = world.CreateObject("Mid", &root.Object()).GetTransform();
  Transform& leaf = world.CreateObject("Leaf", &mid.Object()).GetTransform();
  Transform& sibling = world.CreateObject("Sibling", &mid.Object()).GetTransform();
  Transform& other = world.CreateObject("Other").GetTransform();
  Transform& top = world.CreateObject("Top").GetTransform();
  Recorder watch;
  leaf.SetWatcher(&watch);
  EXPECT_EQ(leaf.Watcher(), &watch);
  // Rows build on each other: the leaf goes from mid to other, then other goes under top and later
  // leaves it. Moves of top count only in between, and the NaN turn is tried there, while top is
  // still above the leaf.
  const struct {
    const char* change;
    std::function<void()> act;
    bool told;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a reading", [&] { (void)leaf.Position(), (void)leaf.Rotation(), (void)leaf.LossyScale(); }, false},
      {"an unrelated object moved", [&] { other.SetPosition({1, 2, 3}); }, false},
      {"a sibling moved", [&] { sibling.SetLocalPosition({0, 1, 0}); }, false},
      {"the leaf moved", [&] { leaf.SetLocalPosition({0, 1, 0}); }, true},
      {"the root moved", [&] { root.SetPosition({5, 0, 0}); }, true},
      {"the middle turned", [&] { mid.SetLocalEulerAngles({0, 90, 0}); }, true},
      {"the root scaled", [&] { root.SetLocalScale({2, 2, 2}); }, true},
      {"the leaf's layer changed", [&] { leaf.Object().SetLayer(3); }, true},
      {"the middle's layer changed", [&] { mid.Object().SetLayer(3); }, false},
      {"the leaf re-parented", [&] { leaf.SetParent(&other); }, true},
      {"its old parent moved", [&] { mid.SetPosition({9, 9, 9}); }, false},
      {"its old root moved", [&] { root.SetPosition({0, 9, 0}); }, false},
      {"its new parent moved", [&] { other.Translate({1, 0, 0}); }, true},
      {"its new parent went under another object", [&] { other.SetParent(&top); }, true},
      {"that object moved", [&] { top.SetPosition({0, 0, 4}); }, true},
      {"a turn that is not a number", [&] { top.SetLocalRotation(Quaternion(NAN, 0, 0, 0)); }, false},
      {"its new parent left that object", [&] { other.SetParent(nullptr); }, true},
      {"that object moved again", [&] { top.SetPosition({0, 0, 8}); }, false},
      {"the watcher taken off and the leaf moved", [&] {
         // The watcher comes off first, so neither the leaf's own move nor its parent's may still
         // reach it.
         leaf.SetWatcher(nullptr);
         leaf.SetLocalPosition({3, 0, 0});
         other.Translate({1, 0, 0});
       }, false},
  };
  for (const auto& c : cases) {
    watch.told = 0;
    watch.last = nullptr;
    c.act();
    EXPECT_EQ(watch.told > 0, c.told) << c.change;
    // The watcher is handed the transform it watches, not the one that was changed: the leaf, even
    // when the root moved.
    if (c.told) EXPECT_EQ(watch.last, &leaf) << c.change;
  }
}

TEST(TransformTest, NonFiniteInputLeavesThePoseAlone) {
  World world;
  Transform& t = world.CreateObject("A").GetTransform();
  t.SetPosition({1, 2, 3});
  // One bad axis refuses the whole vector: y and z stay 2 and 3 rather than becoming 0.
  t.SetPosition({std::nanf(""), 0, 0});
  ExpectNear(t.Position(), {1, 2, 3});
  t.LookAt(t.Position());  // no direction: nothing happens
  ExpectNear(t.Forward(), {0, 0, 1});
  // From (1, 2, 3) this is straight along +Z, where it already faces; the next target, 10 further
  // along x, must turn it.
  t.LookAt({1, 2, 10});
  ExpectNear(t.Forward(), {0, 0, 1});
  t.LookAt({11, 2, 3});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Up(), {0, 1, 0});
}

}  // namespace
}  // namespace drovanel
