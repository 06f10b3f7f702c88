/*
 * Turns picture names into OpenGL textures, reading the disk only the first time a name is asked
 * for. A lookup tries candidate paths until one decodes and uploads, then keeps the outcome, hit
 * or miss, under the name alone, so the folders matter only on that first call. Uploads and the
 * final deletion issue GL calls, so both need the context current.
 */
#include "platform/render/TextureCache.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/log/Console.h"
#include "platform/system/Resources.h"

namespace drovanel {

TextureCache::~TextureCache() {
  for (auto& [name, t] : _textures)
    if (t.id) glDeleteTextures(1, &t.id);
}

const GpuTexture* TextureCache::Find(const std::string& name, std::initializer_list<const char*> folders) {
  if (name.empty()) return nullptr;
  auto it = _textures.find(name);
  if (it == _textures.end()) {
    GpuTexture t;
    std::string tried;
    auto attempt = [&](const std::string& path) {
      tried += (tried.empty() ? "" : ", ") + path;
      std::optional<std::string> file = Resources::Locate(path);
      // A file that is located but can't be decoded also counts as a failed attempt, so the next
      // folder still gets its turn.
      return file && Load(*file, t);
    };
    bool found = attempt(name + ".png");
    for (const char* folder : folders)
      if (!found) found = attempt(std::string(folder) + "/" + name + ".png");
    if (!found)
      Console::Write(Console::Level::Warning,
                     "Picture \"" + name + "\" not found in the content (tried " + tried + ")");
    // A miss is stored too, with id 0, which spares later calls the search and the warning.
    // Pointers handed out survive later insertions, since unordered_map never moves its elements.
    it = _textures.emplace(name, t).first;
  }
  return it->second.id ? &it->second : nullptr;
}

bool TextureCache::Load(const std::string& file, GpuTexture& out) const {
  int w = 0, h = 0, channels = 0;
  // The 4 forces RGBA whatever the file holds, which the row size below relies on.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Console::Write(Console::Level::Error, "Picture " + file + " can't be read: " + stbi_failure_reason());
    return false;
  }
  glGenTextures(1, &out.id);
  glBindTexture(GL_TEXTURE_2D, out.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Picture files start at the top row; texture coordinates start at the bottom.
  std::vector<stbi_uc> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 4, output row 0 takes file row 3.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * row, row, flipped.data() + static_cast<size_t>(y) * row);
  stbi_image_free(pixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // The minifying filter below reads mipmap levels; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Bilinear within the nearest level: half the texel reads of blending two levels, which a
  // software renderer feels on the ground and the sea that fill most of the screen.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = _wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The active unit's 2D binding ends at 0, so callers bind after a lookup, not before.
  glBindTexture(GL_TEXTURE_2D, 0);
  out.width = w;
  out.height = h;
  return true;
}

}  // namespace drovanel
