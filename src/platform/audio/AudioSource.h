#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace drovanel {

class ComponentRegistry;

// Plays sounds from its object: one main clip (Play, Stop, Pause, loop) and any number of
// one-shots on top. Playback runs in real time (not slowed by the game's time scale) at the rate
// |pitch|. Everything started is logged in AudioSystem::Played(); with a sound device open the
// voices are heard at HeardVolume, updated every frame as the source and the listener move.
class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return _clip; }
  // Changing the clip stops the main clip.
  void SetClip(AudioClipPtr clip);
  float Volume() const { return _volume; }
  void SetVolume(float volume);  // kept within 0..1
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);  // kept within -3..3
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // Plays the clip whenever the source is enabled (on by default).
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  bool Mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }
  // The volume group it is heard in (effects unless the scene says music).
  AudioGroup Group() const { return _group; }
  void SetGroup(AudioGroup group) { _group = group; }
  // 0: heard the same everywhere; 1: fades fully with the distance to the listener.
  float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float blend);  // kept within 0..1
  float MinDistance() const { return _minDistance; }
  void SetMinDistance(float distance);  // 0 or more; the maximum grows to stay above it
  float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float distance);  // never below the minimum
  AudioRolloffMode RolloffMode() const { return _rolloff; }
  void SetRolloffMode(AudioRolloffMode mode);

  // Starts the clip from its beginning (nothing without a clip or while disabled: logged once).
  void Play();
  // Stops the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // The main clip is playing (not paused, not ended). One-shots do not count.
  bool IsPlaying() const { return _playing && !_paused; }
  // Seconds into the main clip.
  float Time() const { return static_cast<float>(_main.time); }
  // Plays `clip` once over whatever plays, at Volume x `volumeScale`.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
  size_t OneShotsPlaying() const { return _oneShots.size(); }

  // Plays `clip` once at a point of the world from a temporary object ("One shot audio"), fully
  // positional, which removes itself when the sound ends.
  static void PlayClipAtPoint(AudioClipPtr clip, const Vector3& position, float volume = 1);

  // What the listener hears now of a sound of `volume` from this source: master volume x
  // `volume` x the distance fade blended by SpatialBlend; 0 when muted or there is no listener.
  float HeardVolume(float volume) const;
  float HeardVolume() const { return HeardVolume(_volume); }

  static void Register(ComponentRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    float volumeScale = 1;
    double time = 0;
  };
  bool CanPlay(const char* what);
  void StartVoice(Voice& voice, float volume, bool oneShot, bool loop);
  void StopMain();

  AudioClipPtr _clip;
  float _volume = 1;
  float _pitch = 1;
  bool _loop = false;
  bool _playOnAwake = true;
  bool _mute = false;
  AudioGroup _group = AudioGroup::Effects;
  float _spatialBlend = 0;
  float _minDistance = 1;
  float _maxDistance = 500;
  AudioRolloffMode _rolloff = AudioRolloffMode::Logarithmic;

  bool _playing = false;
  bool _paused = false;
  Voice _main;
  std::vector<Voice> _oneShots;
  bool _destroyWhenDone = false;
  bool _reportedDisabled = false;
};

}  // namespace drovanel
