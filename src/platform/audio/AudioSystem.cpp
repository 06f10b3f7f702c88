/*
 * Holds the sound state shared by the whole process: volumes, the log of started sounds, the
 * enabled listeners and the backend. Sources read the volumes, rolloff and listener to work out
 * what is heard, then start voices under ids from NewVoice and log them with Record. Nothing here
 * locks.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/World.h"

namespace drovanel {
namespace {

struct State {
  float masterVolume = 1;
  // Indexed by the value of AudioGroup; a group outside the array is heard at 1 and cannot be set.
  float groupVolumes[2] = {1, 1};
  std::vector<PlayedSound> played;
  std::vector<AudioListener*> listeners;  // enabled ones, added and removed by themselves
  std::unique_ptr<AudioBackend> backend;
  uint64_t nextVoice = 1;
};
State& S() {
  static State state;
  return state;
}

}  // namespace

float AudioSystem::MasterVolume() { return S().masterVolume; }

void AudioSystem::SetMasterVolume(float volume) {
  if (!std::isnan(volume)) S().masterVolume = std::clamp(volume, 0.f, 1.f);
}

float AudioSystem::GroupVolume(AudioGroup group) {
  const auto index = static_cast<size_t>(group);
  return index < std::size(S().groupVolumes) ? S().groupVolumes[index] : 1;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  const auto index = static_cast<size_t>(group);
  if (index < std::size(S().groupVolumes) && !std::isnan(volume))
    S().groupVolumes[index] = std::clamp(volume, 0.f, 1.f);
}

const std::vector<PlayedSound>& AudioSystem::Played() { return S().played; }
void AudioSystem::ClearPlayed() { S().played.clear(); }

void AudioSystem::Record(PlayedSound sound) {
  std::vector<PlayedSound>& played = S().played;
  // Drops the oldest entries to make room for one: a full log loses exactly 1.
  if (played.size() >= MAX_PLAYED)
    played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(played.size() - MAX_PLAYED + 1));
  played.push_back(std::move(sound));
}

// For a minimum of 1 and a maximum of 5, Linear at distance 2 gives 1 - 1/4 = 0.75. Logarithmic
// gives 1/4 at distance 4 and stays at 1/5 beyond the maximum instead of reaching 0.
float AudioSystem::Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  if (!(distance > minDistance)) return 1;  // NaN distances count as near
  if (mode == AudioRolloffMode::Linear) {
    if (distance >= maxDistance || maxDistance <= minDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
  }
  if (minDistance <= 0) return 0;
  return minDistance / std::min(distance, std::max(maxDistance, minDistance));
}

// The listener that was enabled first wins; those of other worlds are passed over.
AudioListener* AudioSystem::Listener() {
  const World* world = World::Current();
  for (AudioListener* l : S().listeners)
    if (&l->GetWorld() == world && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
  auto& listeners = S().listeners;
  if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(S().listeners, &listener); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) { S().backend = std::move(backend); }
AudioBackend* AudioSystem::Backend() { return S().backend.get(); }
uint64_t AudioSystem::NewVoice() { return S().nextVoice++; }

// The voice counter runs on, so ids from before the reset are not given out again.
void AudioSystem::ResetForTests() {
  State& s = S();
  s.masterVolume = 1;
  s.groupVolumes[0] = s.groupVolumes[1] = 1;
  s.played.clear();
  s.listeners.clear();
  s.backend.reset();
}

}  // namespace drovanel
