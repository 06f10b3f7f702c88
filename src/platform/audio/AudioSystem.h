#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class AudioBackend;
class AudioListener;

// How a positional sound fades between its source's minimum and maximum distance.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };
DROVANEL_ENUM_NAMES(AudioRolloffMode, Logarithmic, Linear)

// The volume group a sound belongs to; the player sets each group's volume apart.
enum class AudioGroup { Effects = 0, Music = 1 };
DROVANEL_ENUM_NAMES(AudioGroup, Effects, Music)

// One sound that started, as the log of AudioSystem keeps it.
struct PlayedSound {
  std::string sourceObject;  // name of the object whose audio source played it
  std::string clip;
  float volume = 0;  // the source's volume (times the scale of a one-shot)
  float pitch = 1;
  Vector3 position{0};  // of the source, in the world
  bool oneShot = false;
  float time = 0;          // game time it started
  float spatialBlend = 0;  // 0 plain, 1 fully positional
  float heardVolume = 0;   // at the listener: master x volume x distance fade (0 muted or unheard)
};

// The game's sound as a whole: the master volume, the listener, the sound device (when one is
// open) and a log of every sound started, which headless runs and tests read.
class AudioSystem {
 public:
  // Multiplies every sound; 0..1.
  static float MasterVolume();
  static void SetMasterVolume(float volume);
  // Multiplies every sound of the group (with the master volume); 0..1, each 1 at the start.
  // Not-a-number is ignored.
  static float GroupVolume(AudioGroup group);
  static void SetGroupVolume(AudioGroup group, float volume);

  // Sounds started, oldest first. Only the latest MAX_PLAYED are kept.
  static const std::vector<PlayedSound>& Played();
  static void ClearPlayed();
  static constexpr size_t MAX_PLAYED = 1024;

  // Share of a positional sound's volume left at `distance`. Linear: 1 up to the minimum
  // distance, falling in a straight line to 0 at the maximum. Logarithmic: 1 up to the minimum,
  // then minimum / distance, no lower than its value at the maximum distance.
  static float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

  // The listener the player hears through (the first enabled one), or null.
  static AudioListener* Listener();

  // Where sounds are played; null (the start) keeps the game silent.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend* Backend();

  // Plumbing for sources and listeners.
  static void Record(PlayedSound sound);
  static uint64_t NewVoice();
  static void AddListener(AudioListener& listener);
  static void RemoveListener(AudioListener& listener);

  // Tests: an empty log, master and group volumes 1, no backend.
  static void ResetForTests();
};

}  // namespace drovanel
