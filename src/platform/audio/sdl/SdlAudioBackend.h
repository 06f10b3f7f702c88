#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace drovanel {

// Plays the game's voices on the default sound device through SDL2: 32-bit float stereo, each
// voice resampled by its pitch (linear interpolation) and scaled by its gain, mono clips on
// both sides. Only the windowed game opens one; headless runs stay silent.
class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the device (SDL's audio part is started here). Null, with the reason logged, when
  // there is no usable device (SDL_AUDIODRIVER=dummy gives one that discards the sound).
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop) override;
  void Set(uint64_t voice, float gain, float pitch, bool paused) override;
  void Stop(uint64_t voice) override;

  // A paused device is silent and leaves every voice where it was (the game in the background).
  void PauseDevice(bool paused);
  int32_t DeviceFrequency() const { return _frequency; }
  // Voices still sounding (ended ones are dropped by the mixer).
  size_t VoiceCount() const;
  // Mixes the next `frames` stereo frames into `out` as the device would, moving the voices on
  // (tests listen through this; the device's thread calls the same mixer).
  void Mix(float* out, int32_t frames);

 private:
  SdlAudioBackend() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);
  void MixLocked(float* out, int32_t frames);
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip frames
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };
  uint32_t _device = 0;
  int32_t _frequency = 48000;
  std::vector<Voice> _voices;  // shared with the device thread: touched only under the device lock
};

}  // namespace drovanel
