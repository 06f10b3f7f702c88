#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drovanel {

// A sound: samples in -1..1, interleaved by channel, at `Frequency` frames per second.
// Sounds are content/audio/NAME.wav (PCM of 8, 16, 24 or 32 bits, or 32-bit float).
class AudioClip {
 public:
  AudioClip(std::string name, int32_t frequency, int32_t channels, std::vector<float> samples,
            bool placeholder = false);

  const std::string& Name() const { return _name; }
  // Seconds of one play at pitch 1.
  float Length() const;
  int32_t Frequency() const { return _frequency; }
  int32_t Channels() const { return _channels; }
  int32_t Frames() const { return static_cast<int32_t>(_samples.size() / static_cast<size_t>(_channels)); }
  const std::vector<float>& Samples() const { return _samples; }
  // A stand-in tone made because the sound's file was missing or unreadable.
  bool IsPlaceholder() const { return _placeholder; }

  // The sound of content/audio/NAME.wav, read once and shared. When the file is missing or not a
  // readable wave file, a short quiet tone of that name stands in (logged once per name), so game
  // code always gets a clip it can play.
  static std::shared_ptr<const AudioClip> Load(const std::string& name);
  // Decodes a wave file held in memory; null (error naming `source` logged) when it is not one.
  static std::shared_ptr<const AudioClip> FromWav(std::string_view bytes, const std::string& name,
                                                  const std::string& source);
  // A sine tone (clips made in code and stand-ins).
  static std::shared_ptr<const AudioClip> Tone(std::string name, float hertz, float seconds, int32_t frequency = 22050,
                                               float amplitude = 0.2f);
  static void ClearCache();

  // Stand-in tones last this long.
  static constexpr float PLACEHOLDER_SECONDS = 0.25f;

 private:
  std::string _name;
  int32_t _frequency;
  int32_t _channels;
  std::vector<float> _samples;
  bool _placeholder;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace drovanel
