/*
 * Checks when a shadow map that was already drawn may be kept for a later frame. The tests store a
 * view and a list of casters, alter a copy the way the next frame might, and ask the cache two
 * separate questions: whether the area still holds and whether the casters still match. The
 * starting values are built afresh on each call, so a change made in one case can't leak into
 * another.
 */
#include "platform/render/ShadowMapCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace drovanel {
namespace {

// Two things that draw: a crate (a 1 m box) and a palm's trunk (reaching 3 m
// from its origin).
const int CRATE = 0, PALM = 0;

ShadowMapCache::View Noon() {
  ShadowMapCache::View v;
  v.sunDirection = glm::normalize(Vector3(0.3f, -1, 0.2f));
  v.eye = {10, 1.7f, 10};
  v.reach = 40;
  v.mapSize = 768;
  return v;
}

// The palm is one source with two parts at the same place, told apart by part and shape. CRATE and
// PALM hold the same value, so only their addresses identify them. The crate's 0.87 is half the
// diagonal of a 1 m box.
std::vector<ShadowCaster> Casters() {
  return {{&CRATE, 0, 11, glm::translate(Matrix4(1), Vector3(12, 0, 14)), 0.87f},
          {&PALM, 0, 12, glm::translate(Matrix4(1), Vector3(5, 0, 3)), 3.f},
          {&PALM, 1, 13, glm::translate(Matrix4(1), Vector3(5, 0, 3)), 3.f}};
}

// The zero in the fourth component keeps this a pure rotation, as a direction needs. It turns
// about the z axis, so the noon sun, which leans slightly along z, swings by a little less than
// `degrees`.
Vector3 Turned(const Vector3& direction, float degrees) {
  return Vector3(glm::rotate(Matrix4(1), glm::radians(degrees), Vector3(0, 0, 1)) * Vector4(direction, 0));
}

TEST(ShadowMapCacheTest, NothingHoldsBeforeTheFirstMapOrAfterItIsInvalidated) {
  ShadowMapCache cache;
  EXPECT_FALSE(cache.Valid());
  EXPECT_FALSE(cache.AreaHolds(Noon()));
  EXPECT_FALSE(cache.CastersMatch({})) << "not even an empty map is there to keep";
  cache.Store(Noon(), Casters());
  EXPECT_TRUE(cache.AreaHolds(Noon()));
  EXPECT_TRUE(cache.CastersMatch(Casters()));
  cache.Invalidate();
  EXPECT_FALSE(cache.AreaHolds(Noon()));
  EXPECT_FALSE(cache.CastersMatch(Casters()));
}

// What the frame after the map was drawn looks like, and whether the map still
// holds.
struct ViewCase {
  // Printed when the case fails, as the generated test names carry just an index.
  std::string what;
  std::function<void(ShadowMapCache::View&)> change;
  bool holds;
};

class ShadowMapAreaTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ShadowMapAreaTest, TheMapHoldsWhileSunSizeReachAndCameraStayWithinBounds) {
  ShadowMapCache cache;
  cache.Store(Noon(), Casters());
  ShadowMapCache::View now = Noon();
  GetParam().change(now);
  EXPECT_EQ(cache.AreaHolds(now), GetParam().holds) << GetParam().what;
  EXPECT_EQ(cache.Drawn().eye, Noon().eye) << "the square stays where it was drawn";
}

// The 40 repeats the reach set in Noon(), so the two have to change together.
const float MARGIN = 40 * ShadowMapCache::FOLLOW_MARGIN;  // 6 m for a reach of 40 m

// The eye starts at z 10, so the two margin cases put it at 15.94 and 16.06, either side of the
// limit at 16. The jump raises it by 9 m, which shows that height counts as well as ground
// distance.
INSTANTIATE_TEST_SUITE_P(
    Views, ShadowMapAreaTest,
    ::testing::Values(
        ViewCase{"the same frame", [](ShadowMapCache::View&) {}, true},
        ViewCase{"the sun turned a little",
                 [](ShadowMapCache::View& v) { v.sunDirection = Turned(v.sunDirection, 0.1f); }, true},
        ViewCase{"the sun turned a degree", [](ShadowMapCache::View& v) { v.sunDirection = Turned(v.sunDirection, 1); },
                 false},
        ViewCase{"the camera took a step", [](ShadowMapCache::View& v) { v.eye.x += 1; }, true},
        ViewCase{"the camera at the margin's edge", [](ShadowMapCache::View& v) { v.eye.z += MARGIN * 0.99f; }, true},
        ViewCase{"the camera beyond the margin", [](ShadowMapCache::View& v) { v.eye.z += MARGIN * 1.01f; }, false},
        ViewCase{"the camera jumped high", [](ShadowMapCache::View& v) { v.eye.y += MARGIN * 1.5f; }, false},
        ViewCase{"a bigger map", [](ShadowMapCache::View& v) { v.mapSize = 1024; }, false},
        ViewCase{"a shorter reach", [](ShadowMapCache::View& v) { v.reach = 20; }, false}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return "Case" + std::to_string(info.index); });

// The casters of the next frame, and whether the map still shows them.
struct CasterCase {
  std::string what;
  std::function<void(std::vector<ShadowCaster>&)> change;
  bool matches;
};

class ShadowCastersTest : public ::testing::TestWithParam<CasterCase> {};

TEST_P(ShadowCastersTest, TheMapIsRedrawnWhenACasterComesGoesOrMovesVisibly) {
  ShadowMapCache cache;
  cache.Store(Noon(), Casters());
  std::vector<ShadowCaster> now = Casters();
  GetParam().change(now);
  EXPECT_EQ(cache.CastersMatch(now), GetParam().matches) << GetParam().what;
}

const float STEP = ShadowMapCache::CASTER_MOVE_METRES;

// Column 3 of a glm matrix is the translation and column 1 the y axis. Growing the palm by 5%
// therefore leaves its foot in place but lifts a point 3 m up by 15 cm.
INSTANTIATE_TEST_SUITE_P(
    Casters, ShadowCastersTest,
    ::testing::Values(
        CasterCase{"nothing changed", [](std::vector<ShadowCaster>&) {}, true},
        CasterCase{"the crate shifted by less than the threshold",
                   [](std::vector<ShadowCaster>& c) { c[0].model[3].x += STEP * 0.5f; }, true},
        CasterCase{"the crate moved", [](std::vector<ShadowCaster>& c) { c[0].model[3].x += STEP * 2; }, false},
        // Half a degree moves the trunk's top (3 m out) by about 2.6 cm.
        CasterCase{"the palm leant half a degree about its foot",
                   [](std::vector<ShadowCaster>& c) {
                     // glm::rotate applies the turn before the existing translation, so the foot
                     // stays put. Comparing positions alone would miss this move.
                     c[1].model = glm::rotate(c[1].model, glm::radians(0.5f), Vector3(1, 0, 0));
                   },
                   false},
        CasterCase{"the palm grew", [](std::vector<ShadowCaster>& c) { c[1].model[1] *= 1.05f; }, false},
        CasterCase{"a caster came", [](std::vector<ShadowCaster>& c) { c.push_back(c[0]); }, false},
        CasterCase{"a caster went (destroyed, disabled, out of the square, "
                   "stopped casting)",
                   [](std::vector<ShadowCaster>& c) { c.pop_back(); }, false},
        CasterCase{"another renderer in the crate's place", [](std::vector<ShadowCaster>& c) { c[0].source = &PALM; },
                   false},
        CasterCase{"the crate drawn at another level of detail", [](std::vector<ShadowCaster>& c) { c[0].shape = 99; },
                   false},
        CasterCase{"another part of the palm", [](std::vector<ShadowCaster>& c) { c[2].part = 0; }, false},
        CasterCase{"the casters in another order (one was enabled again)",
                   [](std::vector<ShadowCaster>& c) { std::swap(c[0], c[1]); }, false}),
    [](const ::testing::TestParamInfo<CasterCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ShadowMapCacheTest, SmallMovesAddUpAgainstTheMapAsDrawn) {
  // A caster creeping by less than the threshold each frame still gets the map
  // redrawn once it has gone far enough from where the map shows it.
  ShadowMapCache cache;
  std::vector<ShadowCaster> casters = Casters();
  cache.Store(Noon(), casters);
  int frames = 0;
  // Store isn't called again, so the offset grows from the stored place: 0.3, 0.6, 0.9, then 1.2
  // thresholds, which ends the loop at four. The limit of 100 stops it if the cache keeps
  // matching.
  while (cache.CastersMatch(casters) && frames < 100) {
    casters[0].model[3].x += ShadowMapCache::CASTER_MOVE_METRES * 0.3f;
    ++frames;
  }
  EXPECT_EQ(frames, 4) << "redrawn on the frame the crate is more than the "
                          "threshold from where it was drawn";
}

}  // namespace
}  // namespace drovanel
