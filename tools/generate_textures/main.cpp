// Draws the island's surface textures into content/textures/: sand ripples, grass, bark and
// stone, each 128 x 128 RGB, tiling seamlessly in both directions (every noise lattice wraps at
// the picture's edge). They are light (about 0.6..1.0 of white) because the renderer multiplies
// them with the surface's own colour: they add grain, not colour. Beside them "ground_detail"
// packs the grain of the ground into one RGBA picture for the terrain: sand ripples in red, grass
// in green, stone in blue (each about 0.5 on average, where the ground keeps its colour) and in
// alpha the noise that breaks the surf on the shore into patches. Everything comes from a fixed
// seed, so running the tool twice gives the same bytes.
//   generate_textures CONTENT_DIR [SEED]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int SIZE = 128;
constexpr float TAU = 6.28318531f;

struct Rgb {
  float r, g, b;
};

// A hash of a lattice point and the seed, 0..1.
float Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

int32_t Wrap(int32_t v, int32_t period) { return ((v % period) + period) % period; }

float Smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise over a lattice of `cells` x `cells` that wraps, at u, v in 0..1.
float Noise(float u, float v, int32_t cellsX, int32_t cellsY, uint32_t seed) {
  const float x = u * static_cast<float>(cellsX), y = v * static_cast<float>(cellsY);
  const auto x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
  const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
  auto at = [&](int32_t dx, int32_t dy) { return Hash(Wrap(x0 + dx, cellsX), Wrap(y0 + dy, cellsY), seed); };
  const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
  const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return a + (b - a) * fy;
}

// Octaves of noise, each twice as fine and half as strong, 0..1.
float Fractal(float u, float v, int32_t cellsX, int32_t cellsY, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(u, v, cellsX << o, cellsY << o, seed + static_cast<uint32_t>(o) * 101u) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
  }
  return sum / weight;
}

// Distance to the nearest of one jittered point per cell (cells x cells, wrapping), in cells.
float Cells(float u, float v, int32_t cells, uint32_t seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const auto cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
  float best = 10;
  for (int32_t dy = -1; dy <= 1; ++dy)
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t px = cx + dx, py = cy + dy;
      const float jx = Hash(Wrap(px, cells), Wrap(py, cells), seed);
      const float jy = Hash(Wrap(px, cells), Wrap(py, cells), seed + 7u);
      const float ox = static_cast<float>(px) + jx - x, oy = static_cast<float>(py) + jy - y;
      best = std::min(best, std::sqrt(ox * ox + oy * oy));
    }
  return best;
}

Rgb Shade(float light, Rgb tint) {
  return {std::clamp(light * tint.r, 0.f, 1.f), std::clamp(light * tint.g, 0.f, 1.f),
          std::clamp(light * tint.b, 0.f, 1.f)};
}

// Wind ripples: crests across the picture, bent by a slow noise, with fine grain.
Rgb SandRipples(float u, float v, uint32_t seed) {
  const float bend = Fractal(u, v, 3, 3, 3, seed) * 3.f;
  const float phase = (v * 7 + bend) * TAU;
  const float crest = 0.5f + 0.5f * std::sin(phase + 0.6f * std::sin(phase));
  // The ripples come and go in patches, as the wind left them.
  const float patches = Fractal(u, v, 4, 4, 2, seed + 1u);
  const float grain = Fractal(u, v, 32, 32, 2, seed + 3u);
  return Shade(0.86f + 0.08f * crest * patches + 0.08f * grain, {1, 0.98f, 0.95f});
}

// Grass: patches of lighter and darker growth, with short blades' speckle.
Rgb Grass(float u, float v, uint32_t seed) {
  const float patches = Fractal(u, v, 4, 4, 3, seed);
  const float tufts = Fractal(u, v, 32, 32, 2, seed + 11u);
  return Shade(0.74f + 0.16f * patches + 0.1f * tufts, {0.97f, 1, 0.95f});
}

// Bark: fibres running along the trunk (v), broken by dark cracks.
Rgb Bark(float u, float v, uint32_t seed) {
  const float fibres = Fractal(u, v, 16, 2, 3, seed);
  const float ridge = std::fabs(Fractal(u, v, 8, 1, 2, seed + 5u) * 2 - 1);
  const float crack = ridge < 0.08f ? 0.55f + ridge * 5 : 1.f;
  return Shade((0.7f + 0.28f * fibres) * crack, {1, 0.97f, 0.94f});
}

// Stone: irregular facets with darker seams and a speckled surface.
Rgb Stone(float u, float v, uint32_t seed) {
  const float seam = std::clamp(Cells(u, v, 6, seed) * 1.6f, 0.f, 1.f);
  const float speckle = Fractal(u, v, 16, 16, 3, seed + 9u);
  return Shade(0.66f + 0.16f * seam + 0.18f * speckle, {1, 1, 0.98f});
}

// One channel of the ground's grain: a texture's lightness spread around 0.5.
uint8_t Grain(float lightness, float mean, float spread) {
  return static_cast<uint8_t>(std::lround(std::clamp(0.5f + (lightness - mean) / spread, 0.f, 1.f) * 255));
}

bool WriteGroundDetail(const std::filesystem::path& file, uint32_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(SIZE) * SIZE * 4);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / SIZE, v = (static_cast<float>(y) + 0.5f) / SIZE;
      uint8_t* p = &pixels[(static_cast<size_t>(y) * SIZE + static_cast<size_t>(x)) * 4];
      p[0] = Grain(SandRipples(u, v, seed).g, 0.93f, 0.28f);
      p[1] = Grain(Grass(u, v, seed).g, 0.87f, 0.4f);
      p[2] = Grain(Stone(u, v, seed).g, 0.86f, 0.45f);
      const float foam = Fractal(u, v, 8, 8, 3, seed + 17u);
      p[3] = static_cast<uint8_t>(std::lround(std::clamp((foam - 0.25f) * 1.8f, 0.f, 1.f) * 255));
    }
  if (!stbi_write_png(file.string().c_str(), SIZE, SIZE, 4, pixels.data(), SIZE * 4)) {
    std::fprintf(stderr, "can't write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s\n", file.string().c_str());
  return true;
}

bool Write(const std::filesystem::path& file, const std::function<Rgb(float, float)>& shade) {
  std::vector<uint8_t> pixels(static_cast<size_t>(SIZE) * SIZE * 3);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const Rgb c = shade((static_cast<float>(x) + 0.5f) / SIZE, (static_cast<float>(y) + 0.5f) / SIZE);
      uint8_t* p = &pixels[(static_cast<size_t>(y) * SIZE + static_cast<size_t>(x)) * 3];
      p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
    }
  if (!stbi_write_png(file.string().c_str(), SIZE, SIZE, 3, pixels.data(), SIZE * 3)) {
    std::fprintf(stderr, "can't write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s\n", file.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_textures CONTENT_DIR [SEED]\n");
    return 2;
  }
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 21u;
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "textures";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::array<std::pair<const char*, Rgb (*)(float, float, uint32_t)>, 4> textures = {{
      {"sand_ripples", SandRipples},
      {"grass_noise", Grass},
      {"bark", Bark},
      {"stone", Stone},
  }};
  bool ok = true;
  for (const auto& texture : textures) {
    auto* shade = texture.second;
    ok = Write(dir / (std::string(texture.first) + ".png"), [&](float u, float v) { return shade(u, v, seed); }) && ok;
  }
  ok = WriteGroundDetail(dir / "ground_detail.png", seed) && ok;
  return ok ? 0 : 1;
}
