/*
 * Mixes the game's voices into stereo float sound for an SDL device. Open starts SDL's audio,
 * opens the device and lets it run; from then on SDL calls Callback from its own thread, which
 * runs MixLocked over _voices. The methods that touch that list from the game's side take the
 * device lock first. A voice enters with Start and leaves through Stop, or when the mixer finds
 * that it has run past its end without looping.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/Console.h"

namespace drovanel {
namespace {
// Holds the device's lock for a scope, so the mixer never sees a voice half changed.
class DeviceLock {
 public:
  explicit DeviceLock(uint32_t device) : _device(device) {
    if (_device) SDL_LockAudioDevice(_device);
  }
  ~DeviceLock() {
    if (_device) SDL_UnlockAudioDevice(_device);
  }
  // A copy would unlock the device a second time.
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  uint32_t _device;
};
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Console::Write(Console::Level::Warning, std::string("Audio: no sound (") + SDL_GetError() + ")");
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  // The callback gets this bare pointer, so the backend has to stay at one address for as long as
  // the device is open.
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // The device converts to whatever it really runs at, except the rate, which the mixer follows.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    Console::Write(Console::Level::Warning,
                   std::string("Audio: no sound device could be opened (") + SDL_GetError() + ")");
    // The backend is destroyed with _device still 0, so its destructor skips the shutdown and it
    // has to happen here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused, so both values are in place before the first callback can read
  // them.
  backend->_device = device;
  backend->_frequency = have.freq > 0 ? have.freq : want.freq;
  SDL_PauseAudioDevice(device, 0);
  Console::Write(Console::Level::Info, std::string("Audio: playing through \"") + SDL_GetCurrentAudioDriver() +
                                           "\" at " + std::to_string(backend->_frequency) + " Hz");
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (_device) {
    // Closing waits for the device's thread to finish, so no callback can reach _voices while the
    // members are destroyed.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
  // SDL holds the device lock while it asks for sound.
  static_cast<SdlAudioBackend*>(self)->MixLocked(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::Mix(float* out, int32_t frames) {
  DeviceLock lock(_device);
  MixLocked(out, frames);
}

void SdlAudioBackend::MixLocked(float* out, int32_t frames) {
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
  for (Voice& v : _voices) {
    if (v.paused || !v.clip || v.clip->Frames() == 0) continue;
    const auto& samples = v.clip->Samples();
    const int32_t channels = v.clip->Channels();
    const int32_t clipFrames = v.clip->Frames();
    // Clip frames to move per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz device moves
    // 0.5, so each clip frame lasts two output frames.
    const double step = static_cast<double>(v.pitch) * v.clip->Frequency() / _frequency;
    for (int32_t f = 0; f < frames; ++f) {
      if (v.position >= clipFrames) {
        if (!v.loop) break;
        // The remainder keeps the fraction, so the loop stays in time: in a clip of 100 frames,
        // position 100.5 goes on at 0.5.
        v.position = std::fmod(v.position, clipFrames);
      }
      const int32_t i = static_cast<int32_t>(v.position);
      const float t = static_cast<float>(v.position - i);
      // The frame to blend towards. At the end of the clip a looping voice blends into its first
      // frame, and any other holds its last one.
      const int32_t j = i + 1 < clipFrames ? i + 1 : (v.loop ? 0 : i);
      for (int32_t c = 0; c < 2; ++c) {
        // A mono clip feeds channel 0 to both sides; of a clip with more than two channels, only
        // the first two are heard.
        const int32_t from = std::min(c, channels - 1);
        const float a = samples[static_cast<size_t>(i * channels + from)];
        const float b = samples[static_cast<size_t>(j * channels + from)];
        out[2 * f + c] += (a + (b - a) * t) * v.gain;
      }
      v.position += step;
    }
  }
  // Done after the loop, as erasing inside it would invalidate the iteration. A voice with an
  // empty clip goes too unless it loops, since its position 0 already counts as the end.
  std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.clip && v.position >= v.clip->Frames(); });
  // Voices add up and can pass full scale together, so the limit is applied to the sum and not to
  // each voice.
  for (int32_t s = 0; s < frames * 2; ++s) out[s] = std::clamp(out[s], -1.f, 1.f);
}

void SdlAudioBackend::Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop) {
  if (!clip) return;
  DeviceLock lock(_device);
  Voice v;
  v.id = voice;
  v.clip = std::move(clip);
  v.gain = gain;
  // Pitch 0 holds the voice in place. A negative one would walk the position below 0 and make the
  // mixer read before the clip's first sample.
  v.pitch = std::max(pitch, 0.f);
  v.loop = loop;
  _voices.push_back(std::move(v));
}

void SdlAudioBackend::Set(uint64_t voice, float gain, float pitch, bool paused) {
  DeviceLock lock(_device);
  // An id the mixer has already dropped matches nothing, so a call for a finished voice has no
  // effect.
  for (Voice& v : _voices)
    if (v.id == voice) {
      v.gain = gain;
      v.pitch = std::max(pitch, 0.f);
      v.paused = paused;
    }
}

void SdlAudioBackend::Stop(uint64_t voice) {
  DeviceLock lock(_device);
  std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void SdlAudioBackend::PauseDevice(bool paused) {
  if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

size_t SdlAudioBackend::VoiceCount() const {
  DeviceLock lock(_device);
  return _voices.size();
}

}  // namespace drovanel
