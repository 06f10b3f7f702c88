#pragma once
#include <epoxy/gl.h>

#include <initializer_list>
#include <string>
#include <unordered_map>

namespace drovanel {

// A picture uploaded to the GPU.
struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

// PNG pictures of the content folder by name, loaded on first use and kept. A name is looked up
// as the path itself, then in each of the folders given (for "Stone" and {"icons"}:
// "Stone.png", "icons/Stone.png"); a name found nowhere is reported once and answers null.
class TextureCache {
 public:
  // Surface pictures repeat across their surface; screen pictures stop at their edge.
  enum class Wrap { Repeat, Clamp };
  explicit TextureCache(Wrap wrap) : _wrap(wrap) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const GpuTexture* Find(const std::string& name, std::initializer_list<const char*> folders);

 private:
  bool Load(const std::string& file, GpuTexture& out) const;
  Wrap _wrap;
  std::unordered_map<std::string, GpuTexture> _textures;  // id 0: looked for and not found
};

}  // namespace drovanel
