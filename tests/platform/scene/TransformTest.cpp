#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace drovanel {
namespace {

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
  ASSERT_TRUE(c.SetParent(&a, true));
  ExpectNear(c.Position(), {1, 1, 1});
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

TEST(TransformTest, NonFiniteInputLeavesThePoseAlone) {
  World world;
  Transform& t = world.CreateObject("A").GetTransform();
  t.SetPosition({1, 2, 3});
  t.SetPosition({std::nanf(""), 0, 0});
  ExpectNear(t.Position(), {1, 2, 3});
  t.LookAt(t.Position());  // no direction: nothing happens
  ExpectNear(t.Forward(), {0, 0, 1});
  t.LookAt({1, 2, 10});
  ExpectNear(t.Forward(), {0, 0, 1});
  t.LookAt({11, 2, 3});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(t.Up(), {0, 1, 0});
}

}  // namespace
}  // namespace drovanel
