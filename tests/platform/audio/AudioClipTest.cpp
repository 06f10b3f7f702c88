/*
 * Builds wave files byte by byte and checks what AudioClip::Load makes of them. Samples of several
 * widths must decode to one float scale with the right rate, channels and length; a missing or
 * unreadable sound must yield a named placeholder tone and a logged error instead of null. Loaded
 * clips are cached by name, so a test either clears the cache or uses a new name before it expects
 * a file to be read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFixture.h"
#include "testkit/LogCapture.h"

namespace drovanel {
namespace {

using testing::AudioFixture;
using testing::LogCapture;

using AudioClipTest = AudioFixture;

// Low byte first, the order that RIFF files use for their numbers: 0x1234 is written as 34 12.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
// A wave file: `format` 1 (PCM) or 3 (float), with the sample bytes given.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
  std::string s = "RIFF";
  // The RIFF size covers everything after itself: "WAVE" (4), the format chunk's header and body
  // (8 + 16), the data chunk's header (8) and the samples. Two bytes of samples give 38.
  Put32(s, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
  s += "WAVE";
  s += "fmt ";
  Put32(s, 16);
  Put16(s, format);
  Put16(s, channels);
  Put32(s, rate);
  // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
  Put32(s, rate * channels * bits / 8);
  Put16(s, static_cast<uint16_t>(channels * bits / 8));
  Put16(s, bits);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  return s + data;
}

struct WavCase {
  const char* what;
  std::string bytes;
  // A frame holds one sample for each channel, so the four values of the stereo case are two
  // frames.
  int32_t frequency, channels, frames;
  std::vector<float> first;  // the first samples, interleaved
};

TEST_F(AudioClipTest, WaveFilesOfEachSampleKindDecodeToTheSameScale) {
  std::string pcm16, pcm8, f32, pcm24;
  // Signed 16-bit values are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1. The
  // 8-bit samples are unsigned around 128: (192 - 128) / 128 is 0.5 and 0 is -1.
  for (int16_t v : {int16_t(16384), int16_t(-32768), int16_t(0), int16_t(8192)}) Put16(pcm16, static_cast<uint16_t>(v));
  for (uint8_t v : {uint8_t(192), uint8_t(0), uint8_t(128)}) pcm8 += static_cast<char>(v);
  for (float v : {0.5f, -0.25f}) {
    char b[4];
    std::memcpy(b, &v, 4);
    f32.append(b, 4);
  }
  // The length is passed because the bytes contain zeros, at which a plain C string would end.
  pcm24 = std::string("\x00\x00\x40\x00\x00\xc0", 6);  // 0.5, -0.5
  const WavCase cases[] = {
      {"16-bit stereo", Wav(1, 2, 22050, 16, pcm16), 22050, 2, 2, {0.5f, -1.f, 0.f, 0.25f}},
      {"8-bit mono", Wav(1, 1, 8000, 8, pcm8), 8000, 1, 3, {0.5f, -1.f, 0.f}},
      {"float mono", Wav(3, 1, 48000, 32, f32), 48000, 1, 2, {0.5f, -0.25f}},
      {"24-bit mono", Wav(1, 1, 44100, 24, pcm24), 44100, 1, 2, {0.5f, -0.5f}},
  };
  for (const WavCase& c : cases) {
    ASSERT_TRUE(files::WriteTextAtomic(AudioFile("clip"), c.bytes));
    // All cases write the same file name; without this the second case would get the first one's
    // clip back.
    AudioClip::ClearCache();
    auto clip = AudioClip::Load("clip");
    ASSERT_NE(clip, nullptr) << c.what;
    EXPECT_FALSE(clip->IsPlaceholder()) << c.what;
    EXPECT_EQ(clip->Frequency(), c.frequency) << c.what;
    EXPECT_EQ(clip->Channels(), c.channels) << c.what;
    EXPECT_EQ(clip->Frames(), c.frames) << c.what;
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.frames) / c.frequency) << c.what;
    ASSERT_EQ(clip->Samples().size(), c.first.size()) << c.what;
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_NEAR(clip->Samples()[i], c.first[i], 1e-6f) << c.what << " sample " << i;
  }
}

TEST_F(AudioClipTest, AMissingOrBrokenSoundIsReportedOnceAndATonePlaysInstead) {
  LogCapture log;
  auto missing = AudioClip::Load("footsteps/grass_1");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->IsPlaceholder());
  EXPECT_EQ(missing->Name(), "footsteps/grass_1");
  EXPECT_NEAR(missing->Length(), AudioClip::PLACEHOLDER_SECONDS, 1e-3f);
  // The same pointer comes back: the placeholder is cached like a real clip, which is why the
  // error is logged once.
  EXPECT_EQ(AudioClip::Load("footsteps/grass_1"), missing);
  EXPECT_EQ(log.CountContaining("footsteps/grass_1"), 1u);

  // The last entry keeps 20 bytes: 12 of the RIFF header and 8 of the format chunk's header, with
  // none of its 16-byte body.
  const std::string broken[] = {
      "not a wave file at all",
      Wav(2, 1, 22050, 4, "\x01\x02"),                 // ADPCM
      Wav(1, 1, 22050, 16, ""),                        // no samples
      Wav(1, 0, 22050, 16, "\x01\x02"),                // no channels
      Wav(1, 1, 22050, 16, "\x01\x02").substr(0, 20),  // cut inside the format chunk
  };
  int n = 0;
  for (const std::string& bytes : broken) {
    const std::string name = "broken" + std::to_string(n++);
    ASSERT_TRUE(files::WriteTextAtomic(AudioFile(name), bytes));
    // Drops the messages of the previous case, so the error found below belongs to this file.
    log.Clear();
    auto clip = AudioClip::Load(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_TRUE(clip->IsPlaceholder()) << name;
    EXPECT_TRUE(log.Contains(Console::Level::Error, AudioFile(name))) << name;
  }
}

}  // namespace
}  // namespace drovanel
