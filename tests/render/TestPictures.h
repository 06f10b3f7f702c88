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

}  // namespace drovanel::testing
