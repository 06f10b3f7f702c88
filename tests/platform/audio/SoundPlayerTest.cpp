/*
 * Checks how a set of clips chooses what to play, draws a pitch and a volume for each play, and
 * sends the sound to an audio source or to a point in space. The fixture supplies a listener, a
 * source and seeded sets; the tests play and then read back what the static AudioSystem recorded.
 * That record grows until it is cleared, so a test drains it before counting afresh. Random
 * numbers reach the set through a replaceable function, which lets a test fix a seed or script the
 * draws one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <pcg_random.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"

namespace drovanel {
namespace {

using testing::AudioFixture;

// A player's audio source, a listener, and a sound set of `count` clips named a, b, c ...
class SoundPlayerTest : public AudioFixture {
 protected:
  SoundPlayerTest() {
    world.CreateObject("Camera").AddComponent<AudioListener>();
    source = &world.CreateObject("Player").AddComponent<AudioSource>();
  }
  SoundPlayer Set(int count, uint64_t seed = 42) {
    SoundPlayer set;
    for (int i = 0; i < count; ++i) set.m_Sounds.push_back(AudioClip::Tone(std::string(1, char('a' + i)), 440, 0.05f));
    // The lambda holds the generator by shared pointer, so it outlives this function, and copies
    // of the lambda go on drawing from one sequence instead of restarting it.
    auto rng = std::make_shared<pcg32>(seed);
    set.SetRandom([rng] { return static_cast<uint32_t>((*rng)()); });
    return set;
  }
  // Names of the clips played since the last call.
  std::vector<std::string> Played() {
    // Reading also empties the record, so two calls in a row give the names and then an empty
    // list.
    std::vector<std::string> names;
    for (const PlayedSound& p : AudioSystem::Played()) names.push_back(p.clip);
    AudioSystem::ClearPlayed();
    return names;
  }
  AudioSource* source = nullptr;
};

TEST_F(SoundPlayerTest, RandomlyButExcludeLastNeverRepeatsAndMovesTheLastClipToTheFront) {
  SoundPlayer set = Set(4);
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    set.Play(ItemSelectionMethod::RandomlyButExcludeLast, source);
    names.push_back(Played().at(0));
    // Playing reorders m_Sounds, so LastIndex has to be read against the list as it stands after
    // the play.
    EXPECT_EQ(set.m_Sounds[static_cast<size_t>(set.LastIndex())]->Name(), names.back());
    if (i > 0) {
      ASSERT_NE(names[i], names[i - 1]) << "play " << i;
      EXPECT_EQ(set.m_Sounds[0]->Name(), names[i - 1]) << "play " << i;  // the one before went to the front
    }
  }
  // Avoiding the last clip must not shut out others: over 300 plays all four names have to turn
  // up.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 4u);

  // With one clip there is nothing else to choose, so the repeat is allowed instead of falling
  // silent.
  SoundPlayer single = Set(1);
  single.Play(ItemSelectionMethod::RandomlyButExcludeLast, source);
  single.Play(ItemSelectionMethod::RandomlyButExcludeLast, source);
  EXPECT_EQ(Played(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(SoundPlayerTest, InSequencePlaysTheNextClipAndWraps) {
  SoundPlayer set = Set(3);
  for (int i = 0; i < 7; ++i) set.Play(ItemSelectionMethod::InSequence, source);
  // LastIndex starts at 0 and moves on before playing, so the first clip is b. The seven plays use
  // indices 1, 2, 0, 1, 2, 0, 1.
  EXPECT_EQ(Played(), (std::vector<std::string>{"b", "c", "a", "b", "c", "a", "b"}));
  EXPECT_EQ(set.LastIndex(), 1);
}

TEST_F(SoundPlayerTest, RandomlyPicksAnyClipAndTheSameSeedGivesTheSameSounds) {
  SoundPlayer first = Set(3, 7), second = Set(3, 7);
  for (int i = 0; i < 200; ++i) first.Play(ItemSelectionMethod::Randomly, source);
  const std::vector<std::string> a = Played();
  for (int i = 0; i < 200; ++i) second.Play(ItemSelectionMethod::Randomly, source);
  EXPECT_EQ(Played(), a);
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 3u);
  EXPECT_NE(std::adjacent_find(a.begin(), a.end()), a.end());  // repeats are allowed
}

TEST_F(SoundPlayerTest, PitchAndVolumeAreDrawnFromTheirRangesBothEndsIncluded) {
  SoundPlayer set = Set(1);
  set.m_PitchRange = {0.9f, 1.1f};
  set.m_VolumeRange = {0.2f, 0.4f};
  source->SetVolume(1);
  // The draws in order: the clip, the pitch, the volume. 0 is a range's first end, all ones its second.
  std::deque<uint32_t> script = {0, 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0};
  // The script is captured by reference and holds exactly three draws for each of the two plays. A
  // further draw would call front on an empty deque, which is undefined.
  set.SetRandom([&script] {
    const uint32_t bits = script.front();
    script.pop_front();
    return bits;
  });
  set.Play(ItemSelectionMethod::Randomly, source, 0.5f);
  set.Play(ItemSelectionMethod::Randomly, source, 0.5f);
  ASSERT_EQ(AudioSystem::Played().size(), 2u);
  // The first play draws 0 for the pitch, giving 0.9, and all ones for the volume, giving 0.4,
  // which the scale of 0.5 turns into 0.2. The second play swaps the ends.
  EXPECT_FLOAT_EQ(AudioSystem::Played()[0].pitch, 0.9f);
  EXPECT_FLOAT_EQ(AudioSystem::Played()[0].volume, 0.4f * 0.5f);
  EXPECT_FLOAT_EQ(AudioSystem::Played()[1].pitch, 1.1f);
  EXPECT_FLOAT_EQ(AudioSystem::Played()[1].volume, 0.2f * 0.5f);
  EXPECT_FLOAT_EQ(source->Pitch(), 1.1f);  // the pitch stays on the source
  AudioSystem::ClearPlayed();

  SoundPlayer seeded = Set(2, 99);
  seeded.m_PitchRange = {0.9f, 1.1f};
  seeded.m_VolumeRange = {0.2f, 0.4f};
  // The starting values lie outside the possible results, so the first sound replaces all four.
  float lowPitch = 9, highPitch = 0, lowVolume = 9, highVolume = 0;
  for (int i = 0; i < 500; ++i) seeded.Play(ItemSelectionMethod::Randomly, source, 2);
  for (const PlayedSound& p : AudioSystem::Played()) {
    lowPitch = std::min(lowPitch, p.pitch);
    highPitch = std::max(highPitch, p.pitch);
    lowVolume = std::min(lowVolume, p.volume);
    highVolume = std::max(highVolume, p.volume);
  }
  EXPECT_GE(lowPitch, 0.9f);
  EXPECT_LE(highPitch, 1.1f);
  // The volume scale of 2 stretches the range 0.2 to 0.4 into 0.4 to 0.8.
  EXPECT_GE(lowVolume, 0.4f);
  EXPECT_LE(highVolume, 0.8f);
  EXPECT_LT(lowPitch, 0.91f);  // spread over the whole range
  EXPECT_GT(highPitch, 1.09f);
  EXPECT_LT(lowVolume, 0.42f);
  EXPECT_GT(highVolume, 0.78f);
}

TEST_F(SoundPlayerTest, NothingPlaysWithoutASourceOrWithoutClips) {
  SoundPlayer set = Set(3);
  set.Play(ItemSelectionMethod::InSequence, nullptr);
  EXPECT_TRUE(AudioSystem::Played().empty());
  EXPECT_EQ(set.LastIndex(), 0);
  set.Play(ItemSelectionMethod::InSequence, source);  // the sequence did not move on
  EXPECT_EQ(Played(), (std::vector<std::string>{"b"}));

  SoundPlayer empty = Set(0);
  // Had the empty set still applied its pitch, the source would read 2 below and not 1.3.
  empty.m_PitchRange = {2, 2};
  source->SetPitch(1.3f);
  empty.Play(ItemSelectionMethod::Randomly, source);
  empty.PlayAtPosition(ItemSelectionMethod::Randomly, {1, 0, 0});
  EXPECT_TRUE(AudioSystem::Played().empty());
  EXPECT_FLOAT_EQ(source->Pitch(), 1.3f);
}

TEST_F(SoundPlayerTest, APlayAtAPointIsPositionalKeepsPitchAndMovesTheSequenceOn) {
  SoundPlayer set = Set(3);
  set.m_PitchRange = {2, 2};
  set.m_VolumeRange = {0.5f, 0.5f};
  set.PlayAtPosition(ItemSelectionMethod::InSequence, {0, 0, 5}, 0.5f);
  ASSERT_EQ(AudioSystem::Played().size(), 1u);
  const PlayedSound& p = AudioSystem::Played()[0];
  EXPECT_EQ(p.clip, "b");
  EXPECT_EQ(p.position, Vector3(0, 0, 5));
  EXPECT_FLOAT_EQ(p.spatialBlend, 1);
  // The drawn volume 0.5 times the scale 0.5 gives 0.25, while the pitch stays 1 although the
  // set's range asks for 2.
  EXPECT_FLOAT_EQ(p.volume, 0.25f);
  EXPECT_FLOAT_EQ(p.pitch, 1);
  EXPECT_EQ(set.LastIndex(), 1);
}

}  // namespace
}  // namespace drovanel
