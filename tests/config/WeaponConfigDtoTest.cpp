/*
 * Checks that a lookup by name in the melee, spear and hitscan lists compares names exactly and
 * gives the first match, or null if there is none.
 */
#include "config/WeaponConfigDto.h"

#include <gtest/gtest.h>

namespace drovanel {
namespace {

TEST(WeaponConfigDtoTest, GetItemFindsTheFirstExactName) {
  MeleeConfigDto melee;
  // Both entries share a name, so the damage tells which one came back: 12 is the first, 99 the
  // second.
  melee.melees = {{"Knife", 2, 0.75f, 12, 1}, {"Knife", 3, 1, 99, 1}};
  ASSERT_NE(melee.GetItem("Knife"), nullptr);
  EXPECT_EQ(melee.GetItem("Knife")->damagePerHit, 12.f);
  EXPECT_EQ(melee.GetItem("knife"), nullptr);
  EXPECT_EQ(melee.GetItem("Machete"), nullptr);

  SpearConfigDto spears;
  spears.spears = {{"WoodenBow", 23, 1, 12, 0.5f, 0.001f, 70}, {"WoodenBow", 1, 1, 1, 1, 1, 1}};
  ASSERT_NE(spears.GetItem("WoodenBow"), nullptr);
  EXPECT_EQ(spears.GetItem("WoodenBow")->launchSpeed, 70.f);
  EXPECT_EQ(spears.GetItem("WOODENBOW"), nullptr);

  HitscanConfigDto guns;
  guns.hitscans = {{"Revolver", 45, 3, 1, 38, 0.5f, 0.001f}, {"Revolver", 1, 1, 1, 1, 1, 1}};
  ASSERT_NE(guns.GetItem("Revolver"), nullptr);
  EXPECT_EQ(guns.GetItem("Revolver")->damagePerShot, 38.f);
  // The trailing space must make the lookup fail, since names are not trimmed before they are
  // compared.
  EXPECT_EQ(guns.GetItem("Revolver "), nullptr);
}

TEST(WeaponConfigDtoTest, EmptyListsFindNothing) {
  EXPECT_EQ(MeleeConfigDto().GetItem("BareHands"), nullptr);
  // An empty name finds nothing here either, because there is no entry to compare it with.
  EXPECT_EQ(SpearConfigDto().GetItem(""), nullptr);
  EXPECT_EQ(HitscanConfigDto().GetItem("Shotgun"), nullptr);
}

}  // namespace
}  // namespace drovanel
