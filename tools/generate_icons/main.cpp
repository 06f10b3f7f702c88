// Draws the inventory icon of every item in content/items/ItemDatabase.json and writes it as a
// 64x64 RGBA picture to content/icons/<Category>/<Name>.png (or to the item's own "icon" path).
//
// An item with a model (see ModelIcons.h) is drawn from it by the game's renderer, offscreen, over
// its category's silhouette in a muted colour, all in one light from one side. The rest, and every
// item when there is no OpenGL, get a stand-in drawn here:
//
// Each category has a silhouette and a colour family, so the kind of item reads at a glance:
//   Resources   rounded square, earthy brown-grey     Food        round fruit with a leaf, red..green
//   Tools       gear, steel blue                      Weapons     hexagon, crimson
//   Headwear    helmet                                Bodywear    shield
//   Legwear     trousers                              Footwear    boot
//               (wear is wood- or leather-coloured by the name's material, leather otherwise)
//   Backpacks   bag with a handle, olive              Furniture   house, ochre
//   Stations    flame, orange                         (any other category: rounded square)
// The item's initials (its capital letters, up to three; more letters of the first word where
// two items of a category would read the same) are written across the middle in white
// with a dark shadow; digits of the name go into a dark badge in the lower right corner, so
// numbered variants differ. Every item's hue and lightness are nudged by a hash of its name.
// The output depends only on the database: running the tool twice gives the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Shapes.h"
#include "generate_icons/ModelIcons.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int SIZE = 64;
constexpr float OUTLINE = 2.5f;  // width of the dark rim, in pixels
constexpr float PI = 3.14159265f;

struct Vec {
  float x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }

struct Colour {
  float r = 0, g = 0, b = 0;
};
Colour Scaled(Colour c, float s) {
  return {std::clamp(c.r * s, 0.f, 1.f), std::clamp(c.g * s, 0.f, 1.f), std::clamp(c.b * s, 0.f, 1.f)};
}

// Hue in degrees, saturation and lightness in 0..1.
Colour FromHsl(float hue, float saturation, float lightness) {
  hue = std::fmod(std::fmod(hue, 360.f) + 360.f, 360.f);
  const float c = (1 - std::fabs(2 * lightness - 1)) * saturation;
  const float h = hue / 60.f;
  const float x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1));
  Colour rgb;
  if (h < 1)
    rgb = {c, x, 0};
  else if (h < 2)
    rgb = {x, c, 0};
  else if (h < 3)
    rgb = {0, c, x};
  else if (h < 4)
    rgb = {0, x, c};
  else if (h < 5)
    rgb = {x, 0, c};
  else
    rgb = {c, 0, x};
  const float m = lightness - c / 2;
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// FNV-1a: the same on every platform, unlike std::hash.
uint32_t NameHash(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 16777619u;
  }
  return h;
}

// ---- Shapes as signed distances in pixels (negative inside) ----

using Shape = std::function<float(Vec)>;

float Circle(Vec p, Vec centre, float radius) { return Length(p - centre) - radius; }

float RoundedBox(Vec p, Vec centre, Vec half, float radius) {
  return drovanel::tools::RoundedBox(p.x - centre.x, p.y - centre.y, half.x, half.y, radius);
}

// Distance to the nearest edge, negative inside (even-odd rule).
float Polygon(Vec p, const std::vector<Vec>& v) {
  float nearest = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec e = v[j] - v[i];
    const Vec w = p - v[i];
    const Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
    nearest = std::min(nearest, Dot(b, b));
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

// Points of a quadratic curve from a to c pulled towards b, without the start point.
void AddCurve(std::vector<Vec>& points, Vec a, Vec b, Vec c, int steps) {
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    points.push_back(a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t));
  }
}

// The outline wrapped around a circle and a point above it: a drop, or a flame.
std::vector<Vec> Drop(Vec centre, float radius, Vec tip) {
  const Vec toTip = tip - centre;
  const float base = std::atan2(toTip.y, toTip.x);
  const float spread = std::acos(radius / Length(toTip));  // where the sides touch the circle
  std::vector<Vec> points{tip};
  constexpr int STEPS = 48;
  for (int i = 0; i <= STEPS; ++i) {
    const float a = base + spread + (2 * PI - 2 * spread) * static_cast<float>(i) / STEPS;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

std::vector<Vec> RegularPolygon(Vec centre, float radius, int corners, float firstAngle) {
  std::vector<Vec> points;
  for (int i = 0; i < corners; ++i) {
    const float a = firstAngle + 2 * PI * static_cast<float>(i) / static_cast<float>(corners);
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

// A silhouette, the point its label is centred on, and extra pieces drawn behind it.
struct Silhouette {
  Shape body;
  Vec labelCentre{32, 32};
  struct Piece {
    Shape shape;
    Colour colour;
  };
  std::vector<Piece> behind;
};

enum class Form { RoundedSquare, Fruit, Gear, Hexagon, Helmet, Shield, Trousers, Boot, Bag, House, Flame };

Silhouette MakeSilhouette(Form form) {
  Silhouette s;
  switch (form) {
    case Form::RoundedSquare:
      s.body = [](Vec p) { return RoundedBox(p, {32, 32}, {26, 26}, 10); };
      break;
    case Form::Fruit: {
      s.body = [](Vec p) { return Circle(p, {32, 35}, 25); };
      // A leaf on a short stalk, leaning to the right.
      std::vector<Vec> leaf{{33, 13}};
      AddCurve(leaf, {33, 13}, {38, 1}, {52, 4}, 8);
      AddCurve(leaf, {52, 4}, {47, 15}, {33, 13}, 8);
      s.behind.push_back({[leaf](Vec p) { return Polygon(p, leaf) - 0.5f; }, FromHsl(105, 0.55f, 0.42f)});
      s.labelCentre = {32, 36};
      break;
    }
    case Form::Gear:
      s.body = [](Vec p) {
        // Eight rounded teeth around a round body.
        const Vec q = p - Vec{32, 32};
        const float r = Length(q);
        const float sector = 2 * PI / 8;
        float a = std::atan2(q.y, q.x);
        a -= std::round(a / sector) * sector;
        const float tooth = RoundedBox({r * std::cos(a), r * std::sin(a)}, {25, 0}, {6, 5.5f}, 2);
        return std::min(r - 24, tooth);
      };
      break;
    case Form::Hexagon: {
      const std::vector<Vec> hex = RegularPolygon({32, 32}, 28.5f, 6, 0);
      s.body = [hex](Vec p) { return Polygon(p, hex) - 1.5f; };
      break;
    }
    case Form::Helmet:
      s.body = [](Vec p) {
        // A round crown over a brim.
        const float crown = std::max(Circle(p, {32, 42}, 28), p.y - 42);
        const float brim = RoundedBox(p, {32, 45}, {31, 6}, 3);
        return std::min(crown, brim);
      };
      s.labelCentre = {32, 36};
      break;
    case Form::Shield: {
      std::vector<Vec> shield{{10, 6}, {54, 6}, {56, 8}, {56, 28}};
      AddCurve(shield, {56, 28}, {56, 49}, {32, 60}, 14);
      AddCurve(shield, {32, 60}, {8, 49}, {8, 28}, 14);
      shield.push_back({8, 8});
      s.body = [shield](Vec p) { return Polygon(p, shield) - 1.f; };
      s.labelCentre = {32, 28};
      break;
    }
    case Form::Trousers: {
      const std::vector<Vec> trousers{{12, 6}, {52, 6}, {57, 58}, {38, 58}, {32, 35}, {26, 58}, {7, 58}};
      s.body = [trousers](Vec p) { return Polygon(p, trousers) - 1.5f; };
      s.labelCentre = {32, 20};
      break;
    }
    case Form::Boot:
      s.body = [](Vec p) {
        const float shaft = RoundedBox(p, {22, 18}, {13, 15}, 3);
        const float foot = RoundedBox(p, {34, 45}, {26, 15}, 6);
        return std::min(shaft, foot);
      };
      s.labelCentre = {34, 45};
      break;
    case Form::Bag:
      s.body = [](Vec p) {
        const float sack = RoundedBox(p, {32, 39}, {24, 20}, 9);
        const float handle = std::max(std::fabs(Circle(p, {32, 20}, 10)) - 3.f, p.y - 22);
        return std::min(sack, handle);
      };
      s.labelCentre = {32, 40};
      break;
    case Form::House: {
      const std::vector<Vec> house{{32, 5}, {60, 31}, {54, 31}, {54, 58}, {10, 58}, {10, 31}, {4, 31}};
      s.body = [house](Vec p) { return Polygon(p, house) - 1.5f; };
      s.labelCentre = {32, 45};
      break;
    }
    case Form::Flame: {
      const std::vector<Vec> flame = Drop({32, 39}, 24, {32, 2});
      s.body = [flame](Vec p) { return Polygon(p, flame); };
      s.labelCentre = {32, 39};
      break;
    }
  }
  return s;
}

// ---- Colours per category ----

struct Style {
  const char* category;
  Form form;
  float hue, hueSpread, saturation, lightness;
  bool byMaterial = false;  // wear: wood or leather, from the name
};

const std::array<Style, 11> STYLES{{
    {"Resources", Form::RoundedSquare, 30, 18, 0.28f, 0.45f},
    {"Food", Form::Fruit, 50, 50, 0.65f, 0.46f},
    {"Tools", Form::Gear, 210, 12, 0.42f, 0.50f},
    {"Weapons", Form::Hexagon, 355, 10, 0.62f, 0.43f},
    {"Headwear", Form::Helmet, 20, 6, 0.45f, 0.38f, true},
    {"Bodywear", Form::Shield, 20, 6, 0.45f, 0.38f, true},
    {"Legwear", Form::Trousers, 20, 6, 0.45f, 0.38f, true},
    {"Footwear", Form::Boot, 20, 6, 0.45f, 0.38f, true},
    {"Backpacks", Form::Bag, 75, 10, 0.35f, 0.40f},
    {"Furniture", Form::House, 42, 8, 0.62f, 0.46f},
    {"Stations", Form::Flame, 22, 10, 0.80f, 0.50f},
}};

Style StyleOf(const std::string& category, const std::string& name) {
  for (const Style& s : STYLES) {
    if (category != s.category) continue;
    Style style = s;
    if (style.byMaterial && name.rfind("Wooden", 0) == 0) {
      style.hue = 34;
      style.saturation = 0.50f;
      style.lightness = 0.52f;
    }
    return style;
  }
  // A category the tool does not know: a rounded square in a colour of the category's own.
  return {"", Form::RoundedSquare, static_cast<float>(NameHash(category) % 360), 12, 0.40f, 0.45f};
}

// ---- A 5x7 font for the labels ----

struct Glyph {
  char ch;
  std::array<const char*, 7> rows;
};

// clang-format off
const std::array<Glyph, 36> FONT{{
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
}};
// clang-format on

constexpr int GLYPH_W = 5, GLYPH_H = 7;

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : FONT)
    if (g.ch == ch) return &g;
  return nullptr;
}

// What an icon says: letters across the middle and the name's digits (up to two) in a badge.
struct Label {
  std::string letters, digits;
  bool operator==(const Label& o) const { return letters == o.letters && digits == o.digits; }
};

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The initials of a CamelCase name, taking the first `lead` letters of its first word ("Stone"
// 1: "S", 2: "ST"; "IronPickaxe" 1: "IP"), up to three letters in all.
Label LabelOf(const std::string& name, size_t lead) {
  Label label;
  size_t fromFirstWord = 0;
  bool inFirstWord = true;
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (IsDigit(ch)) {
      if (label.digits.size() < 2) label.digits += ch;
      continue;
    }
    if (!IsLetter(ch)) continue;
    const bool startsWord = (ch >= 'A' && ch <= 'Z') || label.letters.empty();
    if (startsWord && !label.letters.empty()) inFirstWord = false;
    const bool take = inFirstWord ? fromFirstWord < lead : startsWord;
    if (take && label.letters.size() < 3) {
      label.letters += Upper(ch);
      if (inFirstWord) ++fromFirstWord;
    }
  }
  return label;
}

// Labels for the items of one category, told apart where initials alone would repeat: items
// that share a label take more letters of their first word until they differ (or run out).
std::vector<Label> LabelsOf(const std::vector<std::string>& names) {
  std::vector<size_t> lead(names.size(), 1);
  std::vector<Label> labels(names.size());
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < names.size(); ++i) labels[i] = LabelOf(names[i], lead[i]);
    for (size_t i = 0; i < names.size(); ++i) {
      bool shared = false;
      for (size_t j = 0; j < names.size(); ++j) shared = shared || (i != j && labels[i] == labels[j]);
      if (shared && lead[i] < 3 && !(LabelOf(names[i], lead[i] + 1) == labels[i])) {
        ++lead[i];
        changed = true;
      }
    }
  }
  return labels;
}

int TextWidth(const std::string& text, int scale) {
  const int n = static_cast<int>(text.size());
  return n == 0 ? 0 : (n * GLYPH_W + (n - 1)) * scale;
}

// ---- The picture ----

// Premultiplied colour and coverage per pixel, painted layer over layer.
class Canvas {
 public:
  void Blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= SIZE || y >= SIZE || alpha <= 0) return;
    float* px = &_pixels[static_cast<size_t>((y * SIZE + x) * 4)];
    const float keep = 1 - alpha;
    px[0] = c.r * alpha + px[0] * keep;
    px[1] = c.g * alpha + px[1] * keep;
    px[2] = c.b * alpha + px[2] * keep;
    px[3] = alpha + px[3] * keep;
  }

  // A shape filled with `fill` (lighter at the top, darker at the bottom) inside a rim of
  // `rim`, both with soft edges.
  void PaintShape(const Shape& shape, Colour fill, Colour rim, float rimWidth = OUTLINE) {
    for (int y = 0; y < SIZE; ++y) {
      const float shade = 1.16f - 0.32f * static_cast<float>(y) / SIZE;
      const Colour lit = Scaled(fill, shade);
      for (int x = 0; x < SIZE; ++x) {
        const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        const float outer = drovanel::tools::Cover(d);
        if (outer <= 0) continue;
        const float inner = drovanel::tools::Cover(d + rimWidth) / outer;
        const Colour c{rim.r + (lit.r - rim.r) * inner, rim.g + (lit.g - rim.g) * inner,
                       rim.b + (lit.b - rim.b) * inner};
        Blend(x, y, c, outer);
      }
    }
  }

  // Text in the font, `scale` pixels per font pixel, its box's top left corner at (left, top),
  // over a dark shadow.
  void PaintText(const std::string& text, int left, int top, int scale, Colour shadow) {
    const int offset = std::max(1, scale - 1);
    for (int pass = 0; pass < 2; ++pass) {
      const Colour c = pass == 0 ? shadow : Colour{1, 1, 1};
      const float alpha = pass == 0 ? 0.85f : 1.f;
      const int shift = pass == 0 ? offset : 0;
      for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = FindGlyph(text[i]);
        if (!g) continue;
        const int gx = left + static_cast<int>(i) * (GLYPH_W + 1) * scale;
        for (int row = 0; row < GLYPH_H; ++row)
          for (int col = 0; col < GLYPH_W; ++col)
            if (g->rows[static_cast<size_t>(row)][col] == '#')
              for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                  Blend(gx + col * scale + dx + shift, top + row * scale + dy + shift, c, alpha);
      }
    }
  }

  // Straight (not premultiplied) 8-bit RGBA, rows from the top.
  std::vector<unsigned char> Rgba() const {
    std::vector<unsigned char> out(static_cast<size_t>(SIZE * SIZE * 4));
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < out.size(); i += 4) {
      const float a = _pixels[i + 3];
      if (a <= 0) continue;
      for (size_t k = 0; k < 3; ++k) out[i + k] = byte(_pixels[i + k] / a);
      out[i + 3] = byte(a);
    }
    return out;
  }

 private:
  std::vector<float> _pixels = std::vector<float>(static_cast<size_t>(SIZE * SIZE * 4), 0.f);
};

// The largest scale at which `text` (with its shadow) lies inside `shape` clear of the rim.
int FitScale(const std::string& text, Vec centre, const Shape& shape) {
  for (int scale : {4, 3}) {
    const float w = static_cast<float>(TextWidth(text, scale) + scale - 1);
    const float h = static_cast<float>(GLYPH_H * scale + scale - 1);
    const float left = centre.x - w / 2, top = centre.y - h / 2;
    bool fits = true;
    for (Vec corner : {Vec{left, top}, Vec{left + w, top}, Vec{left, top + h}, Vec{left + w, top + h}})
      fits = fits && shape(corner) <= -(OUTLINE + 0.5f);
    if (fits) return scale;
  }
  return 2;
}

// Digits of the name in a dark badge in the lower right corner, so numbered variants differ.
void PaintBadge(Canvas& canvas, const Label& label);

std::vector<unsigned char> DrawIcon(const std::string& category, const std::string& name, const Label& label) {
  const Style style = StyleOf(category, name);
  const uint32_t hash = NameHash(name);
  const float hueNudge = (static_cast<float>(hash & 0xFFFFu) / 65535.f * 2 - 1) * style.hueSpread;
  const float lightNudge = (static_cast<float>((hash >> 16) & 0xFFu) / 255.f * 2 - 1) * 0.05f;
  const Colour fill = FromHsl(style.hue + hueNudge, style.saturation, style.lightness + lightNudge);
  const Colour rim = Scaled(fill, 0.42f);
  const Colour shadow = Scaled(fill, 0.22f);

  const Silhouette s = MakeSilhouette(style.form);
  Canvas canvas;
  for (const Silhouette::Piece& piece : s.behind)
    canvas.PaintShape(piece.shape, piece.colour, Scaled(piece.colour, 0.42f));
  canvas.PaintShape(s.body, fill, rim);

  const int scale = FitScale(label.letters, s.labelCentre, s.body);
  const int w = TextWidth(label.letters, scale), h = GLYPH_H * scale;
  const int left = static_cast<int>(std::lround(s.labelCentre.x - static_cast<float>(w + scale - 1) / 2));
  const int top = static_cast<int>(std::lround(s.labelCentre.y - static_cast<float>(h + scale - 1) / 2));
  canvas.PaintText(label.letters, left, top, scale, shadow);

  PaintBadge(canvas, label);
  return canvas.Rgba();
}

// The model's picture over its category's silhouette in a muted shade of the category's colour,
// dark enough for any model to stand out, lighter towards the top: the kind of item still reads
// from the outline before the model does.
std::vector<unsigned char> ComposeModelIcon(const std::string& category, const std::string& name, const Label& label,
                                            const std::vector<unsigned char>& model) {
  const Style style = StyleOf(category, name);
  const Colour fill = FromHsl(style.hue, style.saturation * 0.55f, 0.34f);
  const Silhouette s = MakeSilhouette(style.form);
  Canvas canvas;
  for (const Silhouette::Piece& piece : s.behind)
    canvas.PaintShape(piece.shape, Scaled(fill, 0.8f), Scaled(fill, 0.5f), 2);
  canvas.PaintShape(s.body, fill, Scaled(fill, 0.5f), 2);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const unsigned char* p = &model[static_cast<size_t>((y * SIZE + x) * 4)];
      canvas.Blend(x, y, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f}, p[3] / 255.f);
    }
  PaintBadge(canvas, label);
  return canvas.Rgba();
}

void PaintBadge(Canvas& canvas, const Label& label) {
  if (!label.digits.empty()) {
    constexpr int BADGE_SCALE = 2;
    const int dw = TextWidth(label.digits, BADGE_SCALE);
    const float half = std::max(11.f, static_cast<float>(dw) / 2 + 5);
    const Vec centre{static_cast<float>(SIZE) - 3 - half, 51};
    const Colour dark{0.10f, 0.10f, 0.12f};
    canvas.PaintShape(
        [centre, half](Vec p) {
          return RoundedBox(p, centre, {half, 11}, 11);
        },
        dark, Colour{0.95f, 0.95f, 0.92f}, 1.5f);
    canvas.PaintText(label.digits, static_cast<int>(std::lround(centre.x - static_cast<float>(dw) / 2)),
                     static_cast<int>(std::lround(centre.y - GLYPH_H * BADGE_SCALE / 2.f)), BADGE_SCALE, dark);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generate_icons <content dir>\n");
    return 2;
  }
  const std::filesystem::path content = argv[1];
  const std::filesystem::path databaseFile = content / "items" / "ItemDatabase.json";

  nlohmann::json database;
  try {
    std::ifstream in(databaseFile);
    if (!in) {
      std::fprintf(stderr, "%s: can't be opened\n", databaseFile.string().c_str());
      return 1;
    }
    database = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "%s: not JSON: %s\n", databaseFile.string().c_str(), e.what());
    return 1;
  }
  const auto categories = database.find("categories");
  if (!database.is_object() || categories == database.end() || !categories->is_array()) {
    std::fprintf(stderr, "%s: key \"categories\": expected an array of categories\n", databaseFile.string().c_str());
    return 1;
  }

  icons::ModelIcons models;
  const bool modelsOpen = models.Open(content, SIZE * 4);
  int written = 0, failed = 0, fromModels = 0;
  for (const auto& category : *categories) {
    const auto categoryName = category.find("name");
    const auto items = category.find("items");
    if (!category.is_object() || categoryName == category.end() || !categoryName->is_string() ||
        items == category.end() || !items->is_array()) {
      std::fprintf(stderr, "%s: a category without a \"name\" text or an \"items\" array is skipped\n",
                   databaseFile.string().c_str());
      continue;
    }
    const std::string categoryText = categoryName->get<std::string>();
    struct Entry {
      std::string name, icon;
    };
    std::vector<Entry> entries;
    for (const auto& item : *items) {
      const auto itemName = item.is_object() ? item.find("name") : item.end();
      if (!item.is_object() || itemName == item.end() || !itemName->is_string() ||
          itemName->get_ref<const std::string&>().empty()) {
        std::fprintf(stderr, "%s: category \"%s\": an item without a \"name\" text is skipped\n",
                     databaseFile.string().c_str(), categoryText.c_str());
        continue;
      }
      Entry entry{itemName->get<std::string>(), ""};
      // The same path the item database gives the icon when the item names none.
      entry.icon = "icons/" + categoryText + "/" + entry.name;
      if (const auto own = item.find("icon"); own != item.end() && own->is_string())
        entry.icon = own->get<std::string>();
      entries.push_back(std::move(entry));
    }
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    const std::vector<Label> labels = LabelsOf(names);

    for (size_t i = 0; i < entries.size(); ++i) {
      const std::filesystem::path file = content / (entries[i].icon + ".png");
      std::error_code error;
      std::filesystem::create_directories(file.parent_path(), error);
      std::vector<unsigned char> rgba;
      if (modelsOpen) {
        const std::vector<unsigned char> model = models.Draw(entries[i].name, SIZE);
        if (!model.empty()) {
          rgba = ComposeModelIcon(categoryText, entries[i].name, labels[i], model);
          std::printf("%s: from %s\n", entries[i].name.c_str(), models.LastSource().c_str());
          ++fromModels;
        }
      }
      if (rgba.empty()) rgba = DrawIcon(categoryText, entries[i].name, labels[i]);
      if (error || !stbi_write_png(file.string().c_str(), SIZE, SIZE, 4, rgba.data(), SIZE * 4)) {
        std::fprintf(stderr, "%s: can't be written\n", file.string().c_str());
        ++failed;
        continue;
      }
      ++written;
    }
  }
  std::printf("%d icons written to %s, %d of them from models\n", written, (content / "icons").string().c_str(),
              fromModels);
  return failed == 0 ? 0 : 1;
}
