// The sounds the shipped surface database names: every one has its own wave file in the content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "firstperson/SurfaceData.h"
#include "firstperson/SurfaceDatabase.h"
#include "firstperson/SurfaceDatabaseLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/system/AppInfo.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

TEST(SurfaceSoundsTest, EveryClipOfEverySurfaceIsAnAudibleFileOfItsOwn) {
  // The content path is a program-wide setting and must name the shipped content before BuiltIn is
  // called.
  AppInfo::SetContentPath(DROVANEL_GAME_CONTENT_DIR);
  // Clips cached by an earlier test could stand in for missing files, so the cache is emptied
  // first.
  AudioClip::ClearCache();
  testing::LogCapture log;
  const std::shared_ptr<SurfaceDatabase> db = SurfaceDatabaseLoader::BuiltIn();
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(log.Contains("placeholder")) << "a clip without a file: " << log.Entries().front().text;

  std::set<std::string> names;
  std::vector<std::vector<float>> sounds;
  for (const SurfaceData& surface : db->Surfaces()) {
    for (const SoundPlayer* set : {&surface.m_FootstepSounds, &surface.m_JumpSounds, &surface.m_LandSounds,
                                   &surface.m_BulletImpactSounds, &surface.m_ChopSounds, &surface.m_HitSounds,
                                   &surface.m_SpearPenetrationSounds, &surface.m_ArrowPenetrationSounds}) {
      for (const AudioClipPtr& clip : set->m_Sounds) {
        ASSERT_NE(clip, nullptr) << surface.m_Name;
        // insert gives false in second for a name already seen. Without this skip, a clip shared
        // by two surfaces would be added to sounds twice and fail the duplicate check below.
        if (!names.insert(clip->Name()).second) continue;  // surfaces may share a clip
        // Frames divided by frames per second: 22050 frames at 44100 Hz last 0.5 s, inside the
        // allowed 0.05 to 1.5 s.
        const float seconds = static_cast<float>(clip->Frames()) / static_cast<float>(clip->Frequency());
        EXPECT_GT(seconds, 0.05f) << clip->Name();
        EXPECT_LT(seconds, 1.5f) << clip->Name();
        float peak = 0;
        for (float v : clip->Samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << clip->Name() << " is silent";
        EXPECT_LE(peak, 1.f) << clip->Name();
        sounds.push_back(clip->Samples());
      }
    }
  }
  EXPECT_GT(names.size(), 100u) << "the database names its footsteps and impacts";
  // Sorting puts identical sample lists side by side, so comparing neighbours is enough. Only
  // exact copies are caught; one differing sample makes two clips distinct.
  std::sort(sounds.begin(), sounds.end());
  EXPECT_EQ(std::adjacent_find(sounds.begin(), sounds.end()), sounds.end()) << "two clips sound exactly alike";
  AudioClip::ClearCache();
  AppInfo::SetContentPath("");
}

}  // namespace
}  // namespace drovanel
