// Draws the screens' pictures (windows, buttons, slots, the HUD's blood overlay, damage arrow,
// crosshairs and the icons of the hunger and thirst notices, the touch controls' discs) and writes them as PNG
// files under <content>/ui/:
//   generate_ui_sprites <content dir>
// Most are white shapes on transparency, tinted by the colour the screens give them; the button
// carries its own colours so that white labels read on it untinted, and so do the two notice
// icons, which the HUD shows untinted beside a coloured text. The same run always writes
// the same bytes.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Shapes.h"

namespace {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 0;
};

using drovanel::tools::Cover;
using drovanel::tools::RoundedBox;

// Coverage by the band `width` pixels wide just inside the edge.
float Rim(float distance, float width) { return Cover(distance) - Cover(distance + width); }

using Shader = std::function<Rgba(float x, float y)>;  // x, y: pixel centre from the picture's centre

bool Write(const std::filesystem::path& file, int w, int h, const Shader& shade) {
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = shade(static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2,
                           static_cast<float>(h) / 2 - (static_cast<float>(y) + 0.5f));
      unsigned char* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(std::lround(std::clamp(channels[i], 0.f, 1.f) * 255));
    }
  std::filesystem::create_directories(file.parent_path());
  if (!stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4)) {
    std::fprintf(stderr, "can't write %s\n", file.string().c_str());
    return false;
  }
  std::printf("wrote %s\n", file.string().c_str());
  return true;
}

Rgba White(float alpha) { return {1, 1, 1, alpha}; }

// Distance to the segment from a to b, less `radius`: a capsule.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float radius) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return std::hypot(px - dx * t, py - dy * t) - radius;
}

// Roughly the distance to an ellipse of radii (rx, ry) about (cx, cy), turned by `degrees`.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry, float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
  return (std::hypot(u / rx, v / ry) - 1) * std::min(rx, ry);
}

// `top` laid over `under` by its coverage.
Rgba Over(const Rgba& top, const Rgba& under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {1, 1, 1, 0};
  const auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// A shape of distance `d` filled with `fill`, with a dark rim two pixels wide so it reads on
// sand and sky alike.
Rgba Outlined(float d, const Rgba& fill) {
  const float rim = Rim(d, 2.5f);
  return {fill.r * (1 - rim) + 0.18f * rim, fill.g * (1 - rim) + 0.12f * rim, fill.b * (1 - rim) + 0.1f * rim,
          Cover(d)};
}

// A crosshair part of distance `d`: white, tinted by the HUD, inside a thin dark edge that keeps
// it readable on the bright sand and sky as on the dark forest.
Rgba Marked(float d, float edgeWidth = 2) {
  const float edge = Rim(d, edgeWidth);
  const float shade = 1 - 0.92f * edge;
  return {shade, shade, shade, Cover(d) * (1 - 0.35f * edge)};
}

// One arm of a four-armed crosshair, `length` x 8 pixels (drawn at half size, so that it sits
// on whole pixels of a 1280 x 720 screen), lying along x (or along y when `upright`).
bool WriteArm(const std::filesystem::path& file, int length, bool upright) {
  const float half = static_cast<float>(length) / 2 - 0.5f;
  return Write(file, upright ? 8 : length, upright ? length : 8, [half, upright](float x, float y) {
    if (upright) std::swap(x, y);
    return Marked(RoundedBox(x, y, half, 3.5f, 3), 1.6f);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_ui_sprites <content dir>\n");
    return 2;
  }
  const std::filesystem::path ui = std::filesystem::path(argv[1]) / "ui";
  bool ok = true;
  // Windows, buttons and slots are drawn sliced: their corners stay as drawn here (the screens
  // give the border: 16, 14 and 10 pixels) and only the middle stretches.
  // A window: a filled rounded panel with a lighter rim.
  ok &= Write(ui / "window.png", 64, 64, [](float x, float y) {
    const float d = RoundedBox(x, y, 32, 32, 14);
    const float shade = 0.86f + 0.14f * Rim(d, 2);
    return Rgba{shade, shade, shade, Cover(d)};
  });
  // A button: slate blue, lighter at the top, with a thin bright edge.
  ok &= Write(ui / "button.png", 64, 48, [](float x, float y) {
    const float d = RoundedBox(x, y, 32, 24, 12);
    const float t = (y + 24) / 48;  // 0 bottom .. 1 top
    const float edge = Rim(d, 2);
    const float r = 0.20f + 0.10f * t + 0.25f * edge, g = 0.28f + 0.12f * t + 0.25f * edge,
                b = 0.36f + 0.14f * t + 0.25f * edge;
    return Rgba{r, g, b, Cover(d) * 0.95f};
  });
  // A slot: a rounded square, its frame a rim on transparency, the selection a thick rim.
  ok &= Write(ui / "slot_background.png", 64, 64, [](float x, float y) { return White(Cover(RoundedBox(x, y, 32, 32, 7))); });
  ok &= Write(ui / "slot_frame.png", 64, 64, [](float x, float y) {
    const float d = RoundedBox(x, y, 32, 32, 7);
    return White(0.45f * Rim(d, 2));
  });
  ok &= Write(ui / "slot_selected.png", 64, 64, [](float x, float y) {
    const float d = RoundedBox(x, y, 32, 32, 7);
    return White(Rim(d, 4));
  });
  // The blood overlay: clear in the middle, darkening towards the edges of the screen.
  ok &= Write(ui / "hud" / "blood.png", 128, 128, [](float x, float y) {
    const float r = std::hypot(x / 64, y / 64);
    const float a = std::clamp((r - 0.55f) / 0.6f, 0.f, 1.f);
    return Rgba{1, 0.15f, 0.1f, a * a};
  });
  // The damage indicator: an arrowhead pointing up.
  ok &= Write(ui / "hud" / "damage_arrow.png", 64, 64, [](float x, float y) {
    // Inside the triangle (0, 28), (-24, -20), (24, -20), less a notch at the bottom.
    const float left = (x + 24) * 48 - (y + 20) * 24, right = (24 - x) * 48 - (y + 20) * 24;
    const float bottom = y + 20, notch = std::abs(x) * 1.2f - (y + 6);
    const float inside = std::min({left / 53.7f, right / 53.7f, bottom, notch});
    return White(Cover(-inside));
  });
  // The hunger notice: a drumstick, the meat the colour of the hunger bar, the bone pale.
  ok &= Write(ui / "hud" / "hunger.png", 64, 64, [](float x, float y) {
    const float meat = Ellipse(x, y, -6, 6, 19, 14, 45);
    const float bone = std::min(
        {Capsule(x, y, 0, 0, 16, -16, 4.5f), std::hypot(x - 14, y + 23) - 5.5f, std::hypot(x - 23, y + 14) - 5.5f});
    const float shade = 0.85f + 0.15f * std::clamp((y + x) / 40, -1.f, 1.f);
    const Rgba meatColour = Outlined(meat, {0.86f * shade, 0.46f * shade, 0.18f * shade, 1});
    return Over(meatColour, Outlined(bone, {0.96f, 0.93f, 0.84f, 1}));
  });
  // The thirst notice: a drop of water, blue, lighter towards its tip, with a glint.
  ok &= Write(ui / "hud" / "thirst.png", 64, 64, [](float x, float y) {
    // A ball of radius 18 under a cone from the tip (0, 28) whose sides touch it (30 degrees).
    const float ball = std::hypot(x, y + 8) - 18;
    const float cone = std::fabs(x) * 0.8660254f - (28 - y) * 0.5f;
    const float drop = y > 1 ? cone : ball;
    const float t = std::clamp((y + 26) / 54, 0.f, 1.f);  // 0 bottom .. 1 tip
    const Rgba water = Outlined(drop, {0.18f + 0.25f * t, 0.48f + 0.25f * t, 0.9f + 0.08f * t, 1});
    const float glint = Ellipse(x, y, -7, -4, 3.5f, 7, -20);
    return Over(Rgba{1, 1, 1, 0.8f * Cover(glint) * water.a}, water);
  });
  // The crosshairs: the arms of the four-armed ones (short for hands and tools, long for
  // firearms), a dot for blows at arm's length and a ring round a dot for the bow and spears.
  ok &= WriteArm(ui / "hud" / "crosshair_arm_h.png", 28, false);
  ok &= WriteArm(ui / "hud" / "crosshair_arm_v.png", 28, true);
  ok &= WriteArm(ui / "hud" / "crosshair_arm_long_h.png", 40, false);
  ok &= WriteArm(ui / "hud" / "crosshair_arm_long_v.png", 40, true);
  ok &= Write(ui / "hud" / "crosshair_dot.png", 16, 16, [](float x, float y) { return Marked(std::hypot(x, y) - 7); });
  ok &= Write(ui / "hud" / "crosshair_circle.png", 64, 64, [](float x, float y) {
    const float r = std::hypot(x, y);
    return Marked(std::min(std::abs(r - 25) - 3.5f, r - 5));
  });
  // The touch controls: a disc for buttons and the stick's thumb, a ring for the stick's base.
  ok &= Write(ui / "touch_disc.png", 96, 96, [](float x, float y) { return White(Cover(std::hypot(x, y) - 47)); });
  ok &= Write(ui / "touch_ring.png", 128, 128, [](float x, float y) {
    const float r = std::hypot(x, y);
    return White(std::max(Cover(std::abs(r - 58) - 4), 0.25f * Cover(r - 58)));
  });
  return ok ? 0 : 1;
}
