/*
 * Checks what a listener hears from audio sources and what reaches the sound device. The fixture
 * supplies a listener and a source in one world; tests move them, play clips and read the results
 * from the source, from AudioSystem's log of played sounds, or from a backend that records its
 * calls. AudioSystem is static and shared, so the base fixture resets it before and after each
 * test. Sounds advance with world ticks, but by real and not by scaled game time. The last test
 * sets up sources and sound sets from scene data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::AudioFixture;
using testing::LogCapture;

// A listener on the camera at the origin, and a source on "Radio".
class AudioSourceTest : public AudioFixture {
 protected:
  AudioSourceTest() {
    // The world owns both components; the pointers are only for the tests to reach them.
    listener = &world.CreateObject("Camera").AddComponent<AudioListener>();
    source = &world.CreateObject("Radio").AddComponent<AudioSource>();
  }
  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
  // Made in code, so no sound file is needed. At 60 frames a second its 0.1 s last six frames,
  // which the step counts below are chosen around.
  AudioClipPtr beep = AudioClip::Tone("beep", 880, 0.1f);
};

struct RolloffCase {
  AudioRolloffMode mode;
  float distance, expected;
};

TEST_F(AudioSourceTest, PositionalSoundsFadeBetweenTheMinimumAndMaximumDistance) {
  // Minimum 2, maximum 12.
  const RolloffCase cases[] = {
      {AudioRolloffMode::Linear, 1, 1},
      {AudioRolloffMode::Linear, 2, 1},
      {AudioRolloffMode::Linear, 7, 0.5f},
      {AudioRolloffMode::Linear, 12, 0},
      {AudioRolloffMode::Linear, 30, 0},
      {AudioRolloffMode::Logarithmic, 1, 1},
      {AudioRolloffMode::Logarithmic, 4, 0.5f},
      {AudioRolloffMode::Logarithmic, 8, 0.25f},
      {AudioRolloffMode::Logarithmic, 12, 1.f / 6},
      {AudioRolloffMode::Logarithmic, 30, 1.f / 6},
  };
  // Linear falls evenly between the two distances: at 7 it is (12 - 7) / (12 - 2) = 0.5.
  // Logarithmic is minimum over distance, 2 / 4 = 0.5, and past the maximum it holds 2 / 12
  // instead of reaching silence.
  for (const RolloffCase& c : cases)
    EXPECT_FLOAT_EQ(AudioSystem::Rolloff(c.mode, c.distance, 2, 12), c.expected)
        << (c.mode == AudioRolloffMode::Linear ? "linear" : "logarithmic") << " at " << c.distance;

  // What the player hears from a source 4 m away.
  source->GetTransform().SetPosition({0, 0, 4});
  source->SetMinDistance(2);
  source->SetMaxDistance(12);
  source->SetVolume(0.8f);
  // No rolloff mode has been set yet, so the default, logarithmic, applies: 2 / 4 = 0.5 of the
  // volume 0.8 is 0.4.
  source->SetSpatialBlend(1);
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.4f);
  source->SetSpatialBlend(0.5f);  // half positional: 0.8 x (0.5 + 0.5 x 0.5)
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.6f);
  source->SetSpatialBlend(0);
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.8f);
  source->SetSpatialBlend(1);
  // Linear at 4 m gives (12 - 4) / (12 - 2) = 0.8, on top of the source's own volume of 0.8.
  source->SetRolloffMode(AudioRolloffMode::Linear);
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.8f * 0.8f);
  AudioSystem::SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.8f * 0.8f * 0.5f);
  // The distance is now 1, inside the minimum, so the rolloff factor is 1 and only the source and
  // master volumes remain.
  listener->GetTransform().SetPosition({0, 0, 3});  // the listener walks up to it
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0.8f * 0.5f);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0);
  source->SetMute(false);
  listener->SetEnabled(false);  // nobody listening
  EXPECT_FLOAT_EQ(source->HeardVolume(), 0);
}

TEST_F(AudioSourceTest, OneShotsAreLoggedAndEndInRealTimeAtTheirPitch) {
  source->GetTransform().SetPosition({1, 2, 3});
  source->SetVolume(0.8f);
  // Moves the clock away from zero, so the recorded time compared below cannot match by being
  // unset.
  Step(3);
  source->PlayOneShot(beep, 0.5f);
  ASSERT_EQ(AudioSystem::Played().size(), 1u);
  const PlayedSound& played = AudioSystem::Played().back();
  EXPECT_EQ(played.sourceObject, "Radio");
  EXPECT_EQ(played.clip, "beep");
  EXPECT_FLOAT_EQ(played.volume, 0.4f);
  EXPECT_FLOAT_EQ(played.pitch, 1);
  EXPECT_EQ(played.position, Vector3(1, 2, 3));
  EXPECT_TRUE(played.oneShot);
  EXPECT_FLOAT_EQ(played.time, world.GetClock().Time());
  EXPECT_FLOAT_EQ(played.heardVolume, 0.4f);  // a plain (not positional) sound
  EXPECT_FALSE(source->IsPlaying());          // one-shots are not the main clip
  EXPECT_EQ(source->OneShotsPlaying(), 1u);

  world.GetClock().SetTimeScale(0);  // a paused game does not hold sounds
  Step(5);                           // 0.083 s of a 0.1 s sound
  EXPECT_EQ(source->OneShotsPlaying(), 1u);
  // Seven frames in all, about 0.117 s, so the sound is over although game time stands still.
  Step(2);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);

  source->SetPitch(2);  // twice as fast: over in 0.05 s
  source->PlayOneShot(beep);
  // One-shots overlap: the second does not replace the first. After two frames (0.033 s) both
  // still play, after four (0.067 s) both are past their 0.05 s.
  source->PlayOneShot(beep);
  EXPECT_EQ(source->OneShotsPlaying(), 2u);
  EXPECT_FLOAT_EQ(AudioSystem::Played().back().pitch, 2);
  Step(2);
  EXPECT_EQ(source->OneShotsPlaying(), 2u);
  Step(2);
  EXPECT_EQ(source->OneShotsPlaying(), 0u);
  source->PlayOneShot(nullptr);
  // The one sound at the start and the two at double pitch; a null clip adds no entry.
  EXPECT_EQ(AudioSystem::Played().size(), 3u);
}

TEST_F(AudioSourceTest, TheMainClipPlaysPausesLoopsAndStops) {
  source->SetClip(beep);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(AudioSystem::Played().back().oneShot);
  Step(7);
  EXPECT_FALSE(source->IsPlaying());  // 0.1 s clip, played once

  source->SetLoop(true);
  source->Play();
  // Half a second is about five passes of the clip; Time reports the place within the current
  // pass, hence less than 0.1.
  Step(30);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_LT(source->Time(), 0.1f);
  source->Pause();
  // Pausing must hold the play head for as long as it lasts, and unpausing goes on without a new
  // Play.
  const float at = source->Time();
  Step(10);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), at);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  source->PlayOneShot(beep);
  // Stop ends the one-shots along with the main clip.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->OneShotsPlaying(), 0u);

  // Play on awake: whenever the source is enabled with a clip.
  GameObject& speaker = world.CreateObject("Speaker");
  // Switched off before the source is added, so that the clip is in place by the time the object
  // becomes active and the source wakes. Playing on awake is the default here.
  speaker.SetActive(false);
  AudioSource& onAwake = speaker.AddComponent<AudioSource>();
  onAwake.SetClip(beep);
  const size_t before = AudioSystem::Played().size();
  speaker.SetActive(true);
  EXPECT_TRUE(onAwake.IsPlaying());
  ASSERT_EQ(AudioSystem::Played().size(), before + 1);
  EXPECT_EQ(AudioSystem::Played().back().sourceObject, "Speaker");

  // A disabled source plays nothing and says so once.
  LogCapture log;
  source->SetEnabled(false);
  // Both calls are refused and neither enters the log of played sounds, but they share a single
  // message.
  source->Play();
  source->PlayOneShot(beep);
  EXPECT_EQ(AudioSystem::Played().size(), before + 1);
  EXPECT_EQ(log.CountContaining("disabled source"), 1u);
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointComesFromATemporaryObjectThatGoesWhenItEnds) {
  AudioSource::PlayClipAtPoint(AudioClip::Tone("crash", 100, 0.2f), {0, 0, 10}, 0.9f);
  ASSERT_EQ(AudioSystem::Played().size(), 1u);
  const PlayedSound& played = AudioSystem::Played().back();
  EXPECT_EQ(played.sourceObject, "One shot audio");
  EXPECT_EQ(played.position, Vector3(0, 0, 10));
  EXPECT_FLOAT_EQ(played.spatialBlend, 1);
  EXPECT_FLOAT_EQ(played.volume, 0.9f);
  EXPECT_FLOAT_EQ(played.heardVolume, 0.09f);  // logarithmic from 1 m: a tenth at 10 m
  EXPECT_NE(world.Find("One shot audio"), nullptr);
  // Ten frames are 0.167 s of a 0.2 s sound, so the object must still exist. Six more make 0.267
  // s, by which time it has removed itself.
  Step(10);
  EXPECT_NE(world.Find("One shot audio"), nullptr);
  Step(6);
  EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

// What a sound device is told.
class RecordingBackend : public AudioBackend {
 public:
  struct Call {
    std::string what;
    uint64_t voice;
    float gain;
  };
  explicit RecordingBackend(std::vector<Call>& calls) : _calls(calls) {}
  void Start(uint64_t voice, std::shared_ptr<const AudioClip>, float gain, float, bool) override {
    _calls.push_back({"start", voice, gain});
  }
  // Pausing has no call of its own on a backend: it arrives here as a flag, and is recorded under
  // its own name so that tests can tell it from a change of gain.
  void Set(uint64_t voice, float gain, float, bool paused) override {
    _calls.push_back({paused ? "pause" : "set", voice, gain});
  }
  void Stop(uint64_t voice) override { _calls.push_back({"stop", voice, 0}); }

 private:
  // A reference to the test's own list, which stays readable after the backend has been handed to
  // AudioSystem. The list must live for as long as the backend is called.
  std::vector<Call>& _calls;
};

TEST_F(AudioSourceTest, AnOpenDeviceHearsEachVoiceAtTheVolumeHeardAsThingsMove) {
  std::vector<RecordingBackend::Call> calls;
  // AudioSystem takes ownership. The backend is set before Play so that it receives the start of
  // the voice.
  AudioSystem::SetBackend(std::make_unique<RecordingBackend>(calls));
  source->GetTransform().SetPosition({0, 0, 5});
  source->SetSpatialBlend(1);
  source->SetRolloffMode(AudioRolloffMode::Linear);
  source->SetMinDistance(0);
  source->SetMaxDistance(10);
  source->SetClip(beep);
  source->SetLoop(true);
  source->Play();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "start");
  // At 5 m with a range of 0 to 10 the linear factor is (10 - 5) / 10 = 0.5, with the source's
  // volume left at its default of 1.
  EXPECT_FLOAT_EQ(calls[0].gain, 0.5f);
  const uint64_t voice = calls[0].voice;

  // Moving the listener sends nothing by itself; the next tick works out the new gain, (10 - 2.5)
  // / 10 = 0.75, and passes it to the same voice.
  listener->GetTransform().SetPosition({0, 0, 2.5f});
  Step(1);
  EXPECT_EQ(calls.back().what, "set");
  EXPECT_EQ(calls.back().voice, voice);
  EXPECT_FLOAT_EQ(calls.back().gain, 0.75f);
  // Pause and Stop reach the device at once, with no tick in between.
  source->Pause();
  EXPECT_EQ(calls.back().what, "pause");
  source->Stop();
  EXPECT_EQ(calls.back().what, "stop");
  EXPECT_EQ(calls.back().voice, voice);

  source->PlayOneShot(beep);  // a one-shot is a voice of its own, stopped when it ends
  const uint64_t shot = calls.back().voice;
  EXPECT_NE(shot, voice);
  // Eight frames, about 0.133 s, outlast the 0.1 s sound, and its end is reported to the device as
  // a stop.
  Step(8);
  EXPECT_EQ(calls.back().what, "stop");
  EXPECT_EQ(calls.back().voice, shot);
}

// A component of the game with a sound set and a source, as scene data sets them.
struct Footsteps : Component {
  SoundPlayer m_Steps;
  Ref<AudioSource> m_Source;
};

TEST_F(AudioSourceTest, SceneDataSetsSourcesAndSoundSetsByClipName) {
  ComponentRegistry registry;
  AudioSource::Register(registry);
  // The component and field names given here are the ones the scene text must use. All types are
  // registered before the scene is built.
  registry.Register<Footsteps>("Footsteps")
      .Field("m_Steps", &Footsteps::m_Steps)
      .Field("m_Source", &Footsteps::m_Source);
  World scene(&registry);
  LogCapture log;
  // "ref" takes an object's "id", not its name, and the field then points at the AudioSource on
  // that object. The number 1 for "rolloffMode" selects Linear.
  std::vector<GameObject*> roots = scene.Scenes().BuildFromText(R"({"objects": [
    {"id": "p", "name": "Player", "components": [
      {"type": "AudioSource", "fields": {"clip": "step", "volume": 0.5, "spatialBlend": 1, "minDistance": 3,
                                         "rolloffMode": 1, "playOnAwake": false, "loop": true}},
      {"type": "Footsteps", "fields": {"m_Steps": {"m_Sounds": ["step", "step_2"], "m_VolumeRange": [0.2, 0.3],
                                                   "m_PitchRange": [0.9, 1]},
                                       "m_Source": {"ref": "p"}}}]},
    {"name": "Typo", "components": [{"type": "Footsteps", "fields": {"m_Steps": {"m_Volume": [1, 1]}}}]}]})",
                                                                "test scene");
  ASSERT_EQ(roots.size(), 2u);
  auto* src = roots[0]->GetComponent<AudioSource>();
  auto* steps = roots[0]->GetComponent<Footsteps>();
  ASSERT_TRUE(src && steps);
  // No sound files are written in this test, so the clips can be told apart by the names they were
  // asked for, not by their contents.
  ASSERT_NE(src->Clip(), nullptr);
  EXPECT_EQ(src->Clip()->Name(), "step");
  EXPECT_FLOAT_EQ(src->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(src->SpatialBlend(), 1);
  EXPECT_FLOAT_EQ(src->MinDistance(), 3);
  EXPECT_EQ(src->RolloffMode(), AudioRolloffMode::Linear);
  EXPECT_TRUE(src->Loop());
  EXPECT_FALSE(src->IsPlaying());  // not on awake
  ASSERT_EQ(steps->m_Steps.m_Sounds.size(), 2u);
  EXPECT_EQ(steps->m_Steps.m_Sounds[1]->Name(), "step_2");
  EXPECT_EQ(steps->m_Steps.m_VolumeRange, Vector2(0.2f, 0.3f));
  EXPECT_EQ(steps->m_Steps.m_PitchRange, Vector2(0.9f, 1));
  EXPECT_EQ(steps->m_Source.Get(), src);
  // A sound set with a member it does not have is reported by the scene and left as it was.
  EXPECT_TRUE(log.Contains("m_Steps"));
  // The component itself is still created on "Typo"; just the faulty field keeps its initial,
  // empty value.
  EXPECT_TRUE(roots[1]->GetComponent<Footsteps>()->m_Steps.m_Sounds.empty());
}

}  // namespace
}  // namespace drovanel
