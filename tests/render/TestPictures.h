#pragma once
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>

namespace drovanel::testing {

// Writes a 2 x 2 picture to `file`: red and green on the top row, blue and white below.
inline bool WriteQuadrantPicture(const std::string& file) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return stbi_write_png(file.c_str(), 2, 2, 4, rgba, 8) != 0;
}

// Writes an 8 x 8 picture to `file`: a red frame two pixels wide around a green middle.
inline bool WriteFramedPicture(const std::string& file) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  unsigned char rgba[8 * 8 * 4];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool frame = x < 2 || y < 2 || x > 5 || y > 5;
      unsigned char* p = &rgba[(y * 8 + x) * 4];
      p[0] = frame ? 255 : 0;
      p[1] = frame ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  return stbi_write_png(file.c_str(), 8, 8, 4, rgba, 32) != 0;
}

}  // namespace drovanel::testing
