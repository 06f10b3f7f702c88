#pragma once
// Writes generated sounds as 16-bit mono PCM wave files (the format the game's audio reads).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace drovanel::tools {

namespace wave_detail {
inline void Put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
inline void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace wave_detail

// Writes `samples` (clamped to -1..1) at `rate` samples a second into `file`, making its folder.
// False when the file can't be written.
inline bool WriteWave(const std::filesystem::path& file, const std::vector<float>& samples, uint32_t rate) {
  using wave_detail::Put16;
  using wave_detail::Put32;
  std::string b = "RIFF";
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, dataBytes);
  for (float v : samples)
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}

}  // namespace drovanel::tools
