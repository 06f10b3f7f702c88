/*
 * Picks one clip from a set and starts it at a random volume, either on a given source with a
 * random pitch or at a point in the world. Both play methods go through Select, which moves the
 * remembered index, and then Draw. The random numbers come from Bits, so a seeded generator given
 * to SetRandom makes a run repeatable as long as the order of the draws stays the same: clip,
 * pitch, volume on a source, and clip, volume at a point.
 */
#include "platform/audio/SoundPlayer.h"

#include <pcg_random.hpp>
#include <random>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/log/Console.h"

namespace drovanel {
namespace {
pcg32& SharedGenerator() {
  static pcg32 generator{pcg_extras::seed_seq_from<std::random_device>()};
  return generator;
}
}  // namespace

uint32_t SoundPlayer::Bits() { return _random ? _random() : static_cast<uint32_t>(SharedGenerator()()); }

int32_t SoundPlayer::Below(int32_t lower, int32_t upper) {
  if (upper <= lower) return lower;
  // Subtracted in 64 bits, because the distance from a very low to a very high bound does not fit
  // an int32_t.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(upper) - lower);
  const uint32_t threshold = (0u - span) % span;  // 2^32 mod span: draws below it would favour small results
  // With a span of 3 the threshold is 1: only the draw 0 is thrown away, and the other 4294967295
  // values split evenly into three.
  uint32_t bits = Bits();
  while (bits < threshold) bits = Bits();
  return static_cast<int32_t>(static_cast<int64_t>(lower) + bits % span);
}

float SoundPlayer::Draw(const Vector2& range) {
  // 0 maps to the first end and all ones to the second: both ends can come up.
  const double u = static_cast<double>(Bits()) / 4294967295.0;
  return static_cast<float>(range.x + (static_cast<double>(range.y) - range.x) * u);
}

int32_t SoundPlayer::Select(ItemSelectionMethod selectionMethod) {
  const int32_t count = static_cast<int32_t>(m_Sounds.size());
  if (count == 0) return -1;
  // m_Sounds is public and may have shrunk since the last play, so an index past its end falls
  // back to 0.
  const int32_t last = m_LastPlayedIndex >= 0 && m_LastPlayedIndex < count ? m_LastPlayedIndex : 0;
  int32_t index = 0;
  switch (selectionMethod) {
    case ItemSelectionMethod::RandomlyButExcludeLast:
      if (count > 1) {
        // With four clips and last = 2, clips 0 and 2 trade places and the draw gives 1, 2 or 3,
        // so no retry is needed. The list itself stays reordered.
        std::swap(m_Sounds[0], m_Sounds[static_cast<size_t>(last)]);
        index = Below(1, count);
      }
      break;
    case ItemSelectionMethod::InSequence:
      index = (last + 1) % count;
      break;
    case ItemSelectionMethod::Randomly:
    default:
      index = Below(0, count);
      break;
  }
  m_LastPlayedIndex = index;
  return index;
}

void SoundPlayer::Play(ItemSelectionMethod selectionMethod, AudioSource* audioSource, float volumeFactor) {
  if (!audioSource || m_Sounds.empty()) return;
  const int32_t index = Select(selectionMethod);
  audioSource->SetPitch(Draw(m_PitchRange));
  const float volume = Draw(m_VolumeRange) * volumeFactor;
  const AudioClipPtr& clip = m_Sounds[static_cast<size_t>(index)];
  if (!clip) {
    Console::Write(Console::Level::Warning, "SoundPlayer on \"" + audioSource->Name() + "\": clip " +
                                                std::to_string(index) + " of the sound set is missing");
    return;
  }
  audioSource->PlayOneShot(clip, volume);
}

void SoundPlayer::PlayAtPosition(ItemSelectionMethod selectionMethod, const Vector3& position, float volumeFactor) {
  if (m_Sounds.empty()) return;
  const int32_t index = Select(selectionMethod);
  const float volume = Draw(m_VolumeRange) * volumeFactor;
  if (const AudioClipPtr& clip = m_Sounds[static_cast<size_t>(index)])
    AudioSource::PlayClipAtPoint(clip, position, volume);
}

}  // namespace drovanel
