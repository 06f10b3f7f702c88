#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace drovanel {

// Where sounds become audible: a sound device, or nothing at all (the headless game keeps only
// the bookkeeping of AudioSystem). Audio sources tell the backend about each voice they start,
// every frame's volume and pitch, and when it stops. Called on the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // One voice plays `clip` from its start at `gain` (the volume heard, 0..1) and play rate `pitch`.
  virtual void Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop) = 0;
  virtual void Set(uint64_t voice, float gain, float pitch, bool paused) = 0;
  // Stopping a voice that already ended, or never started, does nothing.
  virtual void Stop(uint64_t voice) = 0;
};

}  // namespace drovanel
