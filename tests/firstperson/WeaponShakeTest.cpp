/*
 * Checks that a WeaponShake yields a camera shake weakened by mastery, and that it can be filled
 * from scene data without losing members that are not given.
 */
#include "firstperson/WeaponShake.h"

#include <gtest/gtest.h>

namespace drovanel::testing {
namespace {

TEST(WeaponShakeTest, MasteryScalesMagnitudeAndInfluencesButNotTiming) {
  const WeaponShake shake;
  const CameraShakeInstance plain = shake.GetShakeInstance(0, 0.5f);
  EXPECT_FLOAT_EQ(plain.Magnitude, 15);
  EXPECT_FLOAT_EQ(plain.RotationInfluence.x, 0.8f);
  // At mastery 1 the second argument applies in full: 15 * 0.5 = 7.5. At mastery 0 above it
  // changed nothing.
  const CameraShakeInstance master = shake.GetShakeInstance(1, 0.5f);
  EXPECT_FLOAT_EQ(master.Magnitude, 7.5f);
  EXPECT_FLOAT_EQ(master.PositionInfluence.y, 0.005f);
  EXPECT_FLOAT_EQ(master.RotationInfluence.z, 0.25f);
  EXPECT_FLOAT_EQ(master.Roughness, 3);
  EXPECT_FLOAT_EQ(master.FadeInTime, 0.2f);
  EXPECT_FLOAT_EQ(master.FadeOutTime, 0.3f);
}

TEST(WeaponShakeTest, SceneDataSetsTheMembersGivenAndRejectsWrongTypes) {
  struct NoContext : FieldContext {
    GameObject* ResolveObject(const std::string&) const override { return nullptr; }
  } context;
  FieldValue value;
  value.kind = FieldValue::Kind::Object;
  FieldValue magnitude;
  magnitude.kind = FieldValue::Kind::Number;
  magnitude.number = 4;
  // memberNames and memberValues run in parallel, so index 0 of one belongs to index 0 of the
  // other.
  value.memberNames = {"m_Magnitude"};
  value.memberValues = {magnitude};
  WeaponShake shake;
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // argument.
  ASSERT_TRUE((FieldConvert<WeaponShake, void>::From(value, context, shake)));
  EXPECT_FLOAT_EQ(shake.m_Magnitude, 4);
  EXPECT_FLOAT_EQ(shake.m_Roughness, 3);

  FieldValue text;
  text.kind = FieldValue::Kind::String;
  value.memberValues = {text};
  EXPECT_FALSE((FieldConvert<WeaponShake, void>::From(value, context, shake)));
  EXPECT_FLOAT_EQ(shake.m_Magnitude, 4);
}

}  // namespace
}  // namespace drovanel::testing
