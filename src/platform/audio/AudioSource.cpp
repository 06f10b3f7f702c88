/*
 * Plays a main clip and one-shots by keeping its own clock for each voice and mirroring the result
 * to the backend, if there is one. Play and PlayOneShot go through CanPlay to StartVoice, which
 * draws an id, starts the backend voice and logs the sound. Update then advances the clocks, ends
 * or wraps voices and sends new volumes. Since the clocks decide when a sound ends, everything
 * works the same without a backend.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioFields.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Console.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/World.h"

namespace drovanel {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// Setting the clip it already has leaves the playback running.
void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == _clip) return;
  StopMain();
  _clip = std::move(clip);
}

// NaN is ignored here and in the setters below, because clamp would pass it through; an infinite
// volume lands on the nearest limit.
void AudioSource::SetVolume(float volume) {
  if (!std::isnan(volume)) _volume = std::clamp(volume, 0.f, 1.f);
}
void AudioSource::SetPitch(float pitch) {
  if (!std::isnan(pitch)) _pitch = std::clamp(pitch, -3.f, 3.f);
}
void AudioSource::SetSpatialBlend(float blend) {
  if (!std::isnan(blend)) _spatialBlend = std::clamp(blend, 0.f, 1.f);
}
// Raising the minimum to 600 while the maximum is 500 moves the maximum to about 600.01.
void AudioSource::SetMinDistance(float distance) {
  if (!std::isfinite(distance)) return;
  _minDistance = std::max(distance, 0.f);
  _maxDistance = std::max(_maxDistance, _minDistance + 0.01f);
}
void AudioSource::SetMaxDistance(float distance) {
  if (std::isfinite(distance)) _maxDistance = std::max(distance, _minDistance + 0.01f);
}
void AudioSource::SetRolloffMode(AudioRolloffMode mode) {
  if (mode == AudioRolloffMode::Logarithmic || mode == AudioRolloffMode::Linear) _rolloff = mode;
}

float AudioSource::HeardVolume(float volume) const {
  if (_mute) return 0;
  AudioListener* listener = AudioSystem::Listener();
  if (!listener) return 0;
  float fade = 1;
  if (_spatialBlend > 0) {
    const float distance = glm::length(GetTransform().Position() - listener->GetTransform().Position());
    fade = (1 - _spatialBlend) + _spatialBlend * AudioSystem::Rolloff(_rolloff, distance, _minDistance, _maxDistance);
  }
  return AudioSystem::MasterVolume() * AudioSystem::GroupVolume(_group) * volume * fade;
}

// The flag is not cleared again, so a source warns once in its life, for Play and PlayOneShot
// together.
bool AudioSource::CanPlay(const char* what) {
  if (IsActiveAndEnabled()) return true;
  if (!_reportedDisabled) {
    _reportedDisabled = true;
    Console::Write(Console::Level::Warning,
                   std::string("AudioSource on \"") + Name() + "\": " + what + " on a disabled source is ignored");
  }
  return false;
}

// The voice's clip must be set before the call. The log keeps the signed pitch and the backend
// gets its absolute value; the sound is logged even without a backend.
void AudioSource::StartVoice(Voice& voice, float volume, bool oneShot, bool loop) {
  voice.id = AudioSystem::NewVoice();
  voice.time = 0;
  PlayedSound record;
  record.sourceObject = Object().Name();
  record.clip = voice.clip->Name();
  record.volume = volume;
  record.pitch = _pitch;
  record.position = GetTransform().Position();
  record.oneShot = oneShot;
  record.time = GetWorld().GetClock().Time();
  record.spatialBlend = _spatialBlend;
  record.heardVolume = HeardVolume(volume);
  if (AudioBackend* backend = AudioSystem::Backend())
    backend->Start(voice.id, voice.clip, record.heardVolume, std::abs(_pitch), loop);
  AudioSystem::Record(std::move(record));
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!_clip) {
    Console::Write(Console::Level::Warning, "AudioSource on \"" + Name() + "\": Play without a clip");
    return;
  }
  // The old voice must be stopped before _main is refilled, or its id would be lost and the
  // backend could not be told. One-shots play on.
  StopMain();
  _main.clip = _clip;
  _main.volumeScale = 1;
  _playing = true;
  _paused = false;
  StartVoice(_main, _volume, false, _loop);
}

// Id 0 marks a voice that was not started, as NewVoice counts from 1.
void AudioSource::StopMain() {
  if (_main.id)
    if (AudioBackend* backend = AudioSystem::Backend()) backend->Stop(_main.id);
  _main = {};
  _playing = false;
  _paused = false;
}

void AudioSource::Stop() {
  StopMain();
  AudioBackend* backend = AudioSystem::Backend();
  for (const Voice& v : _oneShots)
    if (backend) backend->Stop(v.id);
  _oneShots.clear();
}

void AudioSource::Pause() {
  if (!_playing || _paused) return;
  _paused = true;
  if (AudioBackend* backend = AudioSystem::Backend())
    backend->Set(_main.id, HeardVolume(_volume), std::abs(_pitch), true);
}

void AudioSource::UnPause() {
  if (!_playing || !_paused) return;
  _paused = false;
  if (AudioBackend* backend = AudioSystem::Backend())
    backend->Set(_main.id, HeardVolume(_volume), std::abs(_pitch), false);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Console::Write(Console::Level::Warning, "AudioSource on \"" + Name() + "\": PlayOneShot without a clip");
    return;
  }
  // A scale that is not finite counts as 1, and a negative one as 0.
  if (!std::isfinite(volumeScale)) volumeScale = 1;
  volumeScale = std::max(volumeScale, 0.f);
  // The reference stays valid because StartVoice does not touch _oneShots.
  Voice& voice = _oneShots.emplace_back();
  voice.clip = std::move(clip);
  voice.volumeScale = volumeScale;
  StartVoice(voice, _volume * volumeScale, true, false);
}

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, const Vector3& position, float volume) {
  World* world = World::Current();
  if (!clip || !world) {
    Console::Write(Console::Level::Warning,
                   clip ? "PlayClipAtPoint: no world to play in" : "PlayClipAtPoint without a clip");
    return;
  }
  GameObject& go = world->CreateObject("One shot audio");
  go.GetTransform().SetPosition(position);
  AudioSource& source = go.AddComponent<AudioSource>();
  // Leaves the explicit Play below as the one start. Play comes last because StartVoice logs and
  // sends the position, blend and volume as they are then.
  source.SetPlayOnAwake(false);
  source.SetSpatialBlend(1);
  source.SetVolume(volume);
  source.SetClip(std::move(clip));
  source._destroyWhenDone = true;
  source.Play();
}

void AudioSource::OnEnable() {
  // The clip check spares sources without a clip the warning in Play.
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  // The clocks count seconds of the clip, not of the world: a frame of 0.02 s at pitch -2 adds
  // 0.04.
  const double dt = static_cast<double>(GetWorld().GetClock().UnscaledDeltaTime()) * std::abs(_pitch);
  AudioBackend* backend = AudioSystem::Backend();
  if (_playing && !_paused) {
    _main.time += dt;
    const double length = _main.clip->Length();
    if (_main.time >= length) {
      // Keeps the overshoot when looping: 0.52 s into a clip of 0.5 s becomes 0.02. An empty clip
      // stops even when looping, as fmod by 0 gives NaN.
      if (_loop && length > 0)
        _main.time = std::fmod(_main.time, length);
      else
        StopMain();
    }
    // Checked again because StopMain may just have ended the clip.
    if (_playing && backend) backend->Set(_main.id, HeardVolume(_volume), std::abs(_pitch), false);
  }
  for (Voice& v : _oneShots) v.time += dt;
  // Ended one-shots go before the volumes are sent, so the backend gets updates for the remaining
  // ones only.
  std::erase_if(_oneShots, [&](const Voice& v) {
    if (v.time < v.clip->Length()) return false;
    if (backend) backend->Stop(v.id);
    return true;
  });
  if (backend)
    for (const Voice& v : _oneShots) backend->Set(v.id, HeardVolume(_volume * v.volumeScale), std::abs(_pitch), false);
  // Comes last, so that nothing here uses the object after Destroy.
  if (_destroyWhenDone && !_playing && _oneShots.empty()) Object().Destroy();
}

// Values with limits go through their setters, so scene data is clamped like values from code; the
// plain fields are written directly.
void AudioSource::Register(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource")
      .Setter("clip", &AudioSource::SetClip)
      .Setter("volume", &AudioSource::SetVolume)
      .Setter("pitch", &AudioSource::SetPitch)
      .Field("loop", &AudioSource::_loop)
      .Field("playOnAwake", &AudioSource::_playOnAwake)
      .Field("mute", &AudioSource::_mute)
      .Field("group", &AudioSource::_group)
      .Setter("spatialBlend", &AudioSource::SetSpatialBlend)
      .Setter("minDistance", &AudioSource::SetMinDistance)
      .Setter("maxDistance", &AudioSource::SetMaxDistance)
      .Setter("rolloffMode", &AudioSource::SetRolloffMode);
}

}  // namespace drovanel
