#pragma once
// Reads and writes files byte for byte, independently of the engine's own file helpers, so that
// tests can check what those helpers and the store leave on disk.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace drovanel::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace drovanel::testing
