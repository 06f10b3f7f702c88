/*
 * Checks how a SurfaceData turns a request into a recorded sound or a spawned effect. The sound
 * test gives each sound type a clip of its own and reads back what AudioSystem recorded, so a type
 * wired to the wrong set shows up by clip name. The effect tests write two small templates to a
 * temporary content folder, build a world on it and fix the random pick through SetRandom, which
 * makes the chosen list entry predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "firstperson/SurfaceData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/GameObject.h"
#include "testkit/LogCapture.h"
#include "testkit/TempDir.h"
#include "testkit/TestWorld.h"

namespace drovanel {
namespace {

// A sound set of one clip named `clip`, at a fixed volume and pitch.
SoundPlayer OneClip(const std::string& clip, float volume = 0.5f, float pitch = 2) {
  SoundPlayer set;
  set.m_Sounds = {AudioClip::Tone(clip, 440, 0.1f)};
  // Equal ends leave the random range a single value, so tests can compare exact volumes and
  // pitches.
  set.m_VolumeRange = {volume, volume};
  set.m_PitchRange = {pitch, pitch};
  return set;
}

// Each sound set holds one clip named after its kind.
SurfaceData EverySet() {
  SurfaceData s;
  s.m_Name = "Stone";
  s.m_FootstepSounds = OneClip("step");
  s.m_BulletImpactSounds = OneClip("bullet");
  s.m_ChopSounds = OneClip("chop");
  s.m_HitSounds = OneClip("hit");
  s.m_JumpSounds = OneClip("jump");
  s.m_LandSounds = OneClip("land");
  s.m_SpearPenetrationSounds = OneClip("spear");
  s.m_ArrowPenetrationSounds = OneClip("arrow");
  return s;
}

class SurfaceDataTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioSystem::ResetForTests(); }
  testing::TestWorld world;
  // Must stay below world: members are initialised in declaration order, and this one creates its
  // object in world.
  AudioSource& source = world.Create("Mouth").AddComponent<AudioSource>();
};

TEST_F(SurfaceDataTest, EachSoundTypePlaysItsOwnSetOnTheSourceOrAtAPoint) {
  SurfaceData surface = EverySet();
  const struct {
    SoundType type;
    const char* clip;
  } cases[] = {{SoundType::Footstep, "step"},
               {SoundType::BulletImpact, "bullet"},
               {SoundType::Chop, "chop"},
               {SoundType::Hit, "hit"},
               {SoundType::Jump, "jump"},
               {SoundType::Land, "land"},
               {SoundType::SpearPenetration, "spear"},
               {SoundType::ArrowPenetration, "arrow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    AudioSystem::ClearPlayed();
    surface.PlaySound(ItemSelectionMethod::Randomly, c.type, 0.5f, &source);
    ASSERT_EQ(AudioSystem::Played().size(), 1u);
    const PlayedSound& played = AudioSystem::Played().back();
    EXPECT_EQ(played.clip, c.clip);
    EXPECT_EQ(played.sourceObject, "Mouth");
    EXPECT_FLOAT_EQ(played.volume, 0.25f) << "the set's volume times the factor";
    EXPECT_FLOAT_EQ(source.Pitch(), 2.f);

    // The play above left the pitch at 2, which is also the set's pitch. Back at 1, a change made
    // by the positional overload would be seen.
    source.SetPitch(1);
    surface.PlaySound(ItemSelectionMethod::Randomly, c.type, 1, Vector3(4, 5, 6));
    ASSERT_EQ(AudioSystem::Played().size(), 2u);
    EXPECT_EQ(AudioSystem::Played().back().clip, c.clip);
    EXPECT_EQ(AudioSystem::Played().back().position, Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(AudioSystem::Played().back().volume, 0.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.f) << "a sound at a point changes no pitch";
  }
  AudioSystem::ClearPlayed();
  // 8 and -1 match no sound type; one goes through the source overload and the other through the
  // positional one.
  surface.PlaySound(ItemSelectionMethod::Randomly, static_cast<SoundType>(8), 1, &source);
  surface.PlaySound(ItemSelectionMethod::Randomly, static_cast<SoundType>(-1), 1, Vector3(0));
  surface.PlaySound(ItemSelectionMethod::Randomly, SoundType::Footstep, 1, nullptr);
  // The source is valid here, so only the empty set accounts for the silence.
  SurfaceData silent;
  silent.PlaySound(ItemSelectionMethod::Randomly, SoundType::Hit, 1, &source);
  EXPECT_TRUE(AudioSystem::Played().empty()) << "an unknown type, no source, or a set without clips";
}

// A content folder with two effect templates.
class SurfaceEffectsTest : public ::testing::Test {
 protected:
  // Static because it runs while the fixture's members are still being initialised. Each temporary
  // stream closes at the end of its statement, so both files are complete before the world that
  // reads them is built.
  static std::string MakeContent(const testing::TempDir& dir) {
    std::filesystem::create_directories(dir.Path() + "/templates");
    std::ofstream(dir.File("templates/Chips.json")) << R"({"objects": [{"name": "Chips"}]})";
    std::ofstream(dir.File("templates/Dust.json")) << R"({"objects": [{"name": "Dust"}]})";
    return dir.Path();
  }
  // Must stay above world, whose initialiser writes into this folder.
  testing::TempDir content;
  testing::TestWorld world{MakeContent(content)};
};

TEST_F(SurfaceEffectsTest, AnEffectIsARandomEntrySpawnedAtThePoseUnderTheParent) {
  SurfaceData surface;
  surface.m_Name = "Stone";
  surface.m_HitFX = {"Chips", "Dust"};
  uint32_t next = 0;
  // The lambda reads next by reference, so assigning next later picks another entry: 0 gives
  // Chips, 1 gives Dust.
  surface.SetRandom([&next] { return next; });
  GameObject& rock = world.Create("Rock");
  // With the parent away from the origin, a position wrongly taken as local would end at (11, 2,
  // 3) instead of (1, 2, 3).
  rock.GetTransform().SetPosition({10, 0, 0});
  const Quaternion turned = glm::angleAxis(glm::radians(90.f), Vector3(0, 1, 0));

  GameObject* chips = surface.CreateHitFX({1, 2, 3}, turned, &rock.GetTransform());
  ASSERT_NE(chips, nullptr);
  EXPECT_EQ(chips->Name(), "Chips");
  EXPECT_EQ(chips->GetTransform().Parent(), &rock.GetTransform());
  EXPECT_NEAR(glm::length(chips->GetTransform().Position() - Vector3(1, 2, 3)), 0, 1e-5f);
  // A quaternion and its negation are the same rotation, so a dot product of 1 or -1 counts as
  // equal.
  EXPECT_NEAR(std::abs(glm::dot(chips->GetTransform().Rotation(), turned)), 1, 1e-5f);

  next = 1;
  GameObject* dust = surface.CreateHitFX({0, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->Name(), "Dust");
  EXPECT_EQ(dust->GetTransform().Parent(), nullptr);
  // Each operation has its own list: the others are empty here and spawn nothing, silently.
  testing::LogCapture log;
  EXPECT_EQ(surface.CreateChopFX({}, {}), nullptr);
  EXPECT_EQ(surface.CreateBulletDecal({}, {}), nullptr);
  EXPECT_EQ(surface.CreateBulletImpactFX({}, {}), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SurfaceEffectsTest, AMissingEntryIsReportedWithTheSurfacesNameAndSpawnsNothing) {
  // Member pointers pair each create method with the list it draws from, so one loop covers all
  // four.
  struct Case {
    GameObject* (SurfaceData::*create)(const Vector3&, const Quaternion&, Transform*);
    std::vector<std::string> SurfaceData::*list;
    const char* warning;
  };
  const Case cases[] = {
      {&SurfaceData::CreateBulletDecal, &SurfaceData::m_BulletDecals,
       "[(Sand) SurfaceData] - A decal object was found null, please check the surface database for missing decals."},
      {&SurfaceData::CreateBulletImpactFX, &SurfaceData::m_BulletImpactFX, "A bullet impact effect was found null"},
      {&SurfaceData::CreateChopFX, &SurfaceData::m_ChopFX, "A chop effect was found null"},
      {&SurfaceData::CreateHitFX, &SurfaceData::m_HitFX, "A hit effect was found null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    SurfaceData surface;
    surface.m_Name = "Sand";
    // Index 1 picks the empty entry. Entry 0 is a template that exists, so falling back to it
    // would raise the object count checked below.
    surface.*c.list = {"Dust", ""};
    surface.SetRandom([] { return 1u; });
    testing::LogCapture log;
    const size_t before = world->Objects().size();
    EXPECT_EQ((surface.*c.create)({}, Quaternion(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_TRUE(log.Contains(Console::Level::Warning, c.warning));
    EXPECT_TRUE(log.Contains("(Sand)"));
    EXPECT_EQ(world->Objects().size(), before);
  }
}

}  // namespace
}  // namespace drovanel
