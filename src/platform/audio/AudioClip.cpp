/*
 * Turns wave files into shared clips of float samples, and makes tones for sounds without a usable
 * file. Load looks in the cache, then locates and reads the file and passes its bytes to FromWav,
 * which turns a refusal thrown by DecodeWav into a logged error and null. A failure at any of
 * these steps ends in a placeholder. One mutex guards the cache and the count of missing files; it
 * is not held while a file is read or decoded.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>

#include "platform/log/Console.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Files.h"
#include "platform/system/Resources.h"

namespace drovanel {

namespace {
constexpr int MISSING_CLIPS_NAMED = 3;
}  // namespace
namespace {

constexpr size_t MAX_WAV_BYTES = 64u << 20;  // a longer sound would be music streamed from disk

// Little-endian, whatever the machine's byte order. Each byte passes through uint8_t first, since
// a negative char would set the higher bits too. The caller makes sure that 4 bytes exist from
// `at` on.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// Thrown by DecodeWav to refuse a file. FromWav puts `what` in the middle of its log line, so it
// is a phrase, not a sentence.
struct WavError {
  std::string what;
};

// Reads one sample of `bits` at `p` as -1..1.
float Sample(const char* p, int bits, bool isFloat) {
  const auto* u = reinterpret_cast<const uint8_t*>(p);
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // Clamping alone would let NaN through, so non-finite samples become silence.
    return std::isfinite(f) ? std::clamp(f, -1.f, 1.f) : 0.f;
  }
  switch (bits) {
    case 8:
      // Eight-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
      return (static_cast<float>(u[0]) - 128.f) / 128.f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(u[0] | u[1] << 8)) / 32768.f;
    case 24: {
      int32_t v = u[0] | u[1] << 8 | u[2] << 16;
      // Carries the sign from bit 23 to the whole int: bytes FF FF FF read as 16777215, and less
      // 16777216 that is -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.f;
    }
    default: {
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(u[0]) | static_cast<uint32_t>(u[1]) << 8 |
                                             static_cast<uint32_t>(u[2]) << 16 | static_cast<uint32_t>(u[3]) << 24);
      return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
  }
}

std::shared_ptr<const AudioClip> DecodeWav(std::string_view b, const std::string& name) {
  if (b.size() > MAX_WAV_BYTES) throw WavError{"larger than " + std::to_string(MAX_WAV_BYTES >> 20) + " MiB"};
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") throw WavError{"not a RIFF/WAVE file"};
  std::optional<std::string_view> fmt, data;
  size_t at = 12;
  // Unknown chunks are skipped, and a later chunk with the same id replaces the earlier one.
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const size_t declared = U32(b, at + 4);
    const size_t size = std::min(declared, b.size() - (at + 8));  // a cut-off last chunk keeps what is there
    if (id == "fmt ") fmt = b.substr(at + 8, size);
    if (id == "data") data = b.substr(at + 8, size);
    if (declared > b.size() - (at + 8)) break;
    // A chunk of 5 bytes moves on by 14: 8 of header, 5 of content and 1 of padding.
    at += 8 + declared + (declared & 1);  // chunks are padded to even sizes
  }
  if (!fmt || fmt->size() < 16) throw WavError{"no \"fmt \" chunk"};
  if (!data) throw WavError{"no \"data\" chunk"};
  uint16_t format = U16(*fmt, 0);
  const int channels = U16(*fmt, 2);
  const uint32_t rate = U32(*fmt, 4);
  const int blockAlign = U16(*fmt, 12);
  const int bits = U16(*fmt, 14);
  if (format == 0xFFFE && fmt->size() >= 26) format = U16(*fmt, 24);  // extensible: the sub-format's tag
  const bool isFloat = format == 3;
  if (format != 1 && !isFloat) throw WavError{"format " + std::to_string(format) + " is not PCM or float"};
  if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw WavError{std::to_string(bits) + "-bit samples are not supported"};
  if (channels < 1 || channels > 8) throw WavError{std::to_string(channels) + " channels"};
  if (rate < 1000 || rate > 384000) throw WavError{"a rate of " + std::to_string(rate) + " Hz"};
  // With at least 1 channel and 8 bits, this check also keeps the divisor below from being 0.
  // Stereo at 16 bits needs 2 * 16 / 8 = 4.
  if (blockAlign != channels * bits / 8)
    throw WavError{"a block size that does not match the channels and sample size"};
  // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
  const size_t frames = data->size() / static_cast<size_t>(blockAlign);
  if (frames == 0) throw WavError{"no samples"};
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  const int bytes = bits / 8;
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = Sample(data->data() + i * static_cast<size_t>(bytes), bits, isFloat);
  return std::make_shared<AudioClip>(name, static_cast<int32_t>(rate), channels, std::move(samples));
}

struct AudioClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AudioClip>> byFile;
  int missing = 0;  // clips without a file so far
};
AudioClipCache& AudioClips() {
  static AudioClipCache cache;
  return cache;
}

// Tone returns a const clip without the placeholder flag, so its samples are copied into a new
// clip that has it. At the default 22050 Hz, 0.25 seconds come to 5512 frames.
std::shared_ptr<const AudioClip> Placeholder(const std::string& name) {
  auto tone = AudioClip::Tone(name, 440, AudioClip::PLACEHOLDER_SECONDS);
  return std::make_shared<AudioClip>(name, tone->Frequency(), tone->Channels(), tone->Samples(), true);
}

}  // namespace

// A frequency or channel count below 1 becomes 1, because Length and Frames divide by them.
// Samples past the last whole frame are cut: 7 in stereo become 6.
AudioClip::AudioClip(std::string name, int32_t frequency, int32_t channels, std::vector<float> samples,
                     bool placeholder)
    : _name(std::move(name)),
      _frequency(std::max(frequency, 1)),
      _channels(std::max(channels, 1)),
      _samples(std::move(samples)),
      _placeholder(placeholder) {
  _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(_frequency); }

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, float hertz, float seconds, int32_t frequency,
                                                 float amplitude) {
  frequency = std::clamp(frequency, 1000, 384000);
  // Negative or NaN seconds give an empty clip.
  const size_t frames = static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(frequency));
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i)
    samples[i] =
        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / frequency));
  return std::make_shared<AudioClip>(std::move(name), frequency, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string_view bytes, const std::string& name,
                                                    const std::string& source) {
  try {
    return DecodeWav(bytes, name);
  } catch (const WavError& e) {
    Console::Write(Console::Level::Error,
                   "Audio clip \"" + source + "\": " + e.what + "; expected a PCM or float wave file");
    return nullptr;
  }
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) {
  const std::string resource = "audio/" + name + ".wav";
  // The content path is part of the key, so the same name under another content folder gets its
  // own entry.
  const std::string key = AppInfo::ContentPath() + "/" + resource;
  AudioClipCache& cache = AudioClips();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.byFile.find(key); it != cache.byFile.end()) return it->second;
  }
  std::shared_ptr<const AudioClip> clip;
  if (std::optional<std::string> file = Resources::Locate(resource)) {
    if (std::optional<std::string> bytes = files::ReadText(*file)) clip = FromWav(*bytes, name, *file);
  } else {
    // The first few missing clips are named; content without its sound files would otherwise
    // fill the log with one line per clip.
    int missing = 0;
    {
      std::lock_guard lock(cache.mutex);
      missing = ++cache.missing;
    }
    if (missing <= MISSING_CLIPS_NAMED) {
      Console::Write(Console::Level::Warning, "Audio clip \"" + name + "\": no file " + resource +
                                                  " in the content folder; a placeholder tone plays instead");
    } else if (missing == MISSING_CLIPS_NAMED + 1) {
      Console::Write(Console::Level::Warning,
                     "More audio clips have no file; they play the placeholder tone too "
                     "and are not named one by one");
    }
  }
  // A file that exists but cannot be read or decoded ends up here too. The placeholder is cached
  // like a real clip, so the name is not tried again until ClearCache.
  if (!clip) clip = Placeholder(name);
  std::lock_guard lock(cache.mutex);
  // Two threads may have loaded the same name at once; emplace keeps the first clip and both
  // callers get that one.
  return cache.byFile.emplace(key, std::move(clip)).first->second;
}

// Clips held elsewhere live on through their shared pointers. With the count at 0, Load names
// missing files again.
void AudioClip::ClearCache() {
  AudioClipCache& cache = AudioClips();
  std::lock_guard lock(cache.mutex);
  cache.byFile.clear();
  cache.missing = 0;
}

}  // namespace drovanel
