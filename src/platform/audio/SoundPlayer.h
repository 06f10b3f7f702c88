#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/scene/EnumNames.h"

namespace drovanel {

class AudioSource;

// How a sound set picks its next clip.
enum class ItemSelectionMethod { Randomly = 0, RandomlyButExcludeLast = 1, InSequence = 2 };
DROVANEL_ENUM_NAMES(ItemSelectionMethod, Randomly, RandomlyButExcludeLast, InSequence)

// A set of interchangeable sounds (footsteps, swings, screams) played with a little variety:
// each play picks a clip, a pitch and a volume within the set's ranges (both ends included).
class SoundPlayer {
 public:
  std::vector<AudioClipPtr> m_Sounds;
  Vector2 m_VolumeRange{1, 1};
  Vector2 m_PitchRange{1, 1};

  // Picks a clip by `selectionMethod`, sets the source's pitch to a draw from the pitch range and
  // plays the clip on it once at a draw from the volume range times `volumeFactor`. Nothing
  // happens without a source or without clips.
  //   Randomly: any clip. RandomlyButExcludeLast: with more than one clip, the last one played is
  //   swapped to the front of the list and one of the others is picked. InSequence: the one after
  //   the last played, wrapping.
  void Play(ItemSelectionMethod selectionMethod, AudioSource* audioSource, float volumeFactor = 1);
  // As Play, at a point of the world (AudioSource::PlayClipAtPoint) and without touching any pitch.
  void PlayAtPosition(ItemSelectionMethod selectionMethod, const Vector3& position, float volumeFactor = 1);

  // The index of the clip played last (0 before the first play).
  int32_t LastIndex() const { return m_LastPlayedIndex; }

  // Where the draws come from: any source of uniform 32-bit numbers (a seeded pcg32 in tests).
  // Unset, every sound set shares one generator seeded at start-up.
  void SetRandom(std::function<uint32_t()> bits) { _random = std::move(bits); }

 private:
  // Picks and remembers the next clip; -1 without clips.
  int32_t Select(ItemSelectionMethod selectionMethod);
  float Draw(const Vector2& range);
  uint32_t Bits();
  int32_t Below(int32_t lower, int32_t upper);  // lower included, upper excluded

  int32_t m_LastPlayedIndex = 0;
  std::function<uint32_t()> _random;
};

}  // namespace drovanel
