#pragma once
// Low-poly meshes for the content generators: faces with their own normals and a colour per
// vertex, built from boxes, slabs (flat outlines with a thickness), wedges, rods and faceted
// lumps, and written as the game's mesh documents. A seeded random source shades each face a
// little, so the same run always writes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#include <utility>
#include <vector>

namespace drovanel::tools {

using glm::vec2;
using glm::vec3;

inline constexpr float PI = 3.14159265f;

// Uniform numbers of our own, so the output is the same with every standard library.
struct Random {
  pcg32 rng;
  explicit Random(uint64_t seed) : rng(seed) {}
  float Unit() { return static_cast<float>(rng() >> 8) / static_cast<float>(1u << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return static_cast<int>(Unit() * static_cast<float>(n)) % n; }
};

struct Rgb {
  float r, g, b;
};

// `a` blended toward `b` by `t` (0: a, 1: b).
inline Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Where a part sits: turned by Euler angles in degrees (as scene data turns objects), then moved.
struct Pose {
  vec3 position{0};
  vec3 rotation{0};
  glm::mat3 Matrix() const { return glm::mat3_cast(glm::quat(glm::radians(rotation))); }
};

struct Mesh {
  std::vector<vec3> positions, normals;
  std::vector<Rgb> colors;
  std::vector<uint32_t> indices;
  Random* random = nullptr;

  // A shade of `c` for one face (a few percent lighter or darker).
  Rgb Shade(Rgb c) const {
    if (!random) return c;
    const float k = random->Range(0.94f, 1.05f);
    return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f)};
  }
  uint32_t Vertex(vec3 p, vec3 n, Rgb c) {
    positions.push_back(p);
    normals.push_back(glm::normalize(n));
    colors.push_back(c);
    return static_cast<uint32_t>(positions.size() - 1);
  }
  // A triangle of three vertices, wound so that (b - a) x (c - a) points the way its normals do.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    const vec3 normal = normals[a] + normals[b] + normals[c];
    if (glm::dot(face, normal) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // A flat face: a convex outline (in order around it) facing `outward`.
  void Face(const std::vector<vec3>& corners, vec3 outward, Rgb color) {
    const Rgb c = Shade(color);
    const uint32_t first = static_cast<uint32_t>(positions.size());
    for (const vec3& p : corners) Vertex(p, outward, c);
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) Triangle(first, first + i, first + i + 1);
  }
  size_t TriangleCount() const { return indices.size() / 3; }
};

// A box of half-size `half` centred on the pose's position.
inline void Box(Mesh& m, const Pose& pose, vec3 half, Rgb color) {
  const glm::mat3 r = pose.Matrix();
  auto at = [&](float x, float y, float z) { return pose.position + r * (vec3(x, y, z) * half); };
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.f, 1.f}) {
      vec3 n(0);
      n[axis] = s;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<vec3> corners;
      for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
        vec3 p = n;
        p[u] = a;
        p[v] = b;
        corners.push_back(at(p.x, p.y, p.z));
      }
      m.Face(corners, r * n, color);
    }
  }
}

// A flat piece cut to a convex `outline` in the pose's x/y plane, `thickness` along its z.
inline void Slab(Mesh& m, const Pose& pose, const std::vector<vec2>& outline, float thickness, Rgb color) {
  const glm::mat3 r = pose.Matrix();
  const float h = thickness / 2;
  auto at = [&](vec2 p, float z) { return pose.position + r * vec3(p.x, p.y, z); };
  for (float s : {-1.f, 1.f}) {
    std::vector<vec3> cap;
    cap.reserve(outline.size());
    for (const vec2& p : outline) cap.push_back(at(p, s * h));
    m.Face(cap, r * vec3(0, 0, s), color);
  }
  vec2 centre(0);
  for (const vec2& p : outline) centre += p / static_cast<float>(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    const vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    vec2 n(b.y - a.y, a.x - b.x);
    if (glm::dot(n, (a + b) / 2.f - centre) < 0) n = -n;
    m.Face({at(a, -h), at(b, -h), at(b, h), at(a, h)}, r * vec3(n, 0), color);
  }
}

// A blade-like wedge: `half`.x wide from its back (at +x, `half`.z thick) to a sharp edge at -x;
// the back is 2 * half.y tall, the edge 2 * edgeHalfHeight.
inline void Wedge(Mesh& m, const Pose& pose, vec3 half, float edgeHalfHeight, Rgb color) {
  const glm::mat3 r = pose.Matrix();
  auto at = [&](float x, float y, float z) { return pose.position + r * vec3(x, y, z); };
  const float hx = half.x, hy = half.y, hz = half.z, ey = edgeHalfHeight;
  const vec3 b0 = at(hx, -hy, -hz), b1 = at(hx, hy, -hz), b2 = at(hx, hy, hz), b3 = at(hx, -hy, hz);
  const vec3 e0 = at(-hx, -ey, 0), e1 = at(-hx, ey, 0);
  auto normal = [&](vec3 a, vec3 b, vec3 c, vec3 inside) {
    vec3 n = glm::normalize(glm::cross(b - a, c - a));
    return glm::dot(n, a - inside) < 0 ? -n : n;
  };
  const vec3 mid = at(hx / 2, 0, 0);
  m.Face({b0, b1, b2, b3}, r * vec3(1, 0, 0), color);
  m.Face({b0, b1, e1, e0}, normal(b0, b1, e1, mid), color);
  m.Face({b3, b2, e1, e0}, normal(b3, b2, e1, mid), color);
  m.Face({b1, b2, e1}, normal(b1, b2, e1, mid), color);
  m.Face({b0, b3, e0}, normal(b0, b3, e0, mid), color);
}

// A round rod from `from` to `to`, radius `r0` at its start and `r1` at its end (0: a cone's
// tip), with flat caps where it has a radius (unless `caps` is false: a piece of a longer
// round thing). Smooth around, `sides` facets.
inline void Rod(Mesh& m, vec3 from, vec3 to, float r0, float r1, Rgb color, int sides = 10, bool caps = true) {
  const vec3 axis = glm::normalize(to - from);
  const vec3 helper = std::abs(axis.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  const vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
  const float length = glm::length(to - from);
  const float slope = (r0 - r1) / length;  // the normal leans toward the tip on a taper
  const Rgb c = m.Shade(color);
  const uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= sides; ++i) {
    const float a = 2 * PI * static_cast<float>(i % sides) / static_cast<float>(sides);
    const vec3 out = u * std::cos(a) + v * std::sin(a);
    const vec3 n = out + axis * slope;
    m.Vertex(from + out * r0, n, c);
    m.Vertex(to + out * r1, n, c);
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
    const uint32_t a = first + 2 * i, b = a + 1, c2 = a + 2, d = a + 3;
    m.Triangle(a, c2, b);
    if (r1 > 0) m.Triangle(b, c2, d);  // a cone's tip needs one triangle per side
  }
  auto cap = [&](vec3 centre, float radius, vec3 outward) {
    if (!(radius > 0)) return;
    std::vector<vec3> ring;
    for (int i = 0; i < sides; ++i) {
      const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
      ring.push_back(centre + (u * std::cos(a) + v * std::sin(a)) * radius);
    }
    m.Face(ring, outward, color);
  };
  if (!caps) return;
  cap(from, r0, -axis);
  cap(to, r1, axis);
}

// A rod through a chain of points, one piece per step.
inline void Bent(Mesh& m, const std::vector<vec3>& points, float r0, float r1, Rgb color, int sides = 8) {
  const float steps = static_cast<float>(points.size() - 1);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
    Rod(m, points[i], points[i + 1], r0 + (r1 - r0) * t0, r0 + (r1 - r0) * t1, color, sides);
  }
}

// A flat blade along a chain of `spine` points, `widths[i]` to each side of point i, folded down
// along its spine by `fold` times its width (a palm's leaflets hang from their rib). The blade
// lies across `side` (kept square to the spine) and is drawn on both faces, so it can be seen
// from above and below.
inline void Blade(Mesh& m, const std::vector<vec3>& spine, const std::vector<float>& widths, vec3 side, float fold,
                  Rgb color) {
  const size_t n = std::min(spine.size(), widths.size());
  if (n < 2) return;
  std::vector<vec3> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    const vec3 along = glm::normalize(spine[std::min(i + 1, n - 1)] - spine[i > 0 ? i - 1 : 0]);
    vec3 across = side - along * glm::dot(side, along);
    across = glm::length(across) > 1e-4f ? glm::normalize(across) : glm::normalize(glm::cross(along, vec3(0, 1, 0)));
    const vec3 up = glm::normalize(glm::cross(across, along));
    left[i] = spine[i] - across * widths[i] - up * (widths[i] * fold);
    right[i] = spine[i] + across * widths[i] - up * (widths[i] * fold);
  }
  auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d) {
    const vec3 n0 = glm::cross(b - a, d - a);
    if (glm::length(n0) < 1e-9f) return;
    const vec3 n1 = glm::normalize(n0);
    m.Face({a, b, c, d}, n1, color);
    m.Face({a, d, c, b}, -n1, color);
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    quad(spine[i], spine[i + 1], left[i + 1], left[i]);
    quad(spine[i], right[i], right[i + 1], spine[i + 1]);
  }
}

// A faceted lump (a stone, a bush's crown): a twenty-sided ball, each face split into four
// `splits` times, each corner pushed in or out by up to `roughness` of its radius, stretched to
// `radii` and set at
// `centre`, after `warp` reshaped each corner (given relative to the centre). Faces are flat;
// `colorOf` picks each face's colour from its outward direction. `splits` 0 leaves 20 faces.
template <typename ColorOf, typename Warp>
void Lump(Mesh& m, Random& random, vec3 centre, vec3 radii, float roughness, ColorOf colorOf, Warp warp,
          int splits = 1) {
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (vec3& p : points) p = glm::normalize(p);
  std::vector<std::array<uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int s = 0; s < splits; ++s) {
    std::vector<std::array<uint32_t, 3>> finer;
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> middles;
    auto middle = [&](uint32_t a, uint32_t b) {
      const std::pair<uint32_t, uint32_t> key{std::min(a, b), std::max(a, b)};
      for (const auto& [k, v] : middles)
        if (k == key) return v;
      points.push_back(glm::normalize(points[a] + points[b]));
      const auto index = static_cast<uint32_t>(points.size() - 1);
      middles.push_back({key, index});
      return index;
    };
    for (const auto& f : faces) {
      const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  std::vector<vec3> corners;
  for (const vec3& p : points)
    corners.push_back(centre + warp(p * radii * random.Range(1.f - roughness, 1.f + roughness * 0.5f)));
  for (const auto& f : faces) {
    const vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
    vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    n = glm::normalize(n);
    if (glm::dot(n, (a + b + c) / 3.f - centre) < 0) n = -n;
    const vec3 direction = glm::normalize(points[f[0]] + points[f[1]] + points[f[2]]);
    m.Face({a, b, c}, n, colorOf(direction));
  }
}

template <typename ColorOf>
void Lump(Mesh& m, Random& random, vec3 centre, vec3 radii, float roughness, ColorOf colorOf, int splits = 1) {
  Lump(
      m, random, centre, radii, roughness, colorOf, [](vec3 p) { return p; }, splits);
}

// Every vertex of `m` from `first` on moved through `pose` and scaled by `scale` about the origin
// first (to place a finished part, or turn it, after it was built).
inline void Place(Mesh& m, size_t first, const Pose& pose, vec3 scale = vec3(1)) {
  const glm::mat3 r = pose.Matrix();
  for (size_t i = first; i < m.positions.size(); ++i) {
    m.positions[i] = pose.position + r * (m.positions[i] * scale);
    m.normals[i] = glm::normalize(r * (m.normals[i] / scale));
  }
}

inline double Round(float f, double scale = 10000.0) {
  const double r = std::round(static_cast<double>(f) * scale) / scale;
  return r == 0 ? 0.0 : r;  // never "-0"
}

inline nlohmann::ordered_json Vec(vec3 v, double scale = 10000.0) {
  return nlohmann::ordered_json::array({Round(v.x, scale), Round(v.y, scale), Round(v.z, scale)});
}

inline nlohmann::ordered_json MeshDocument(const Mesh& m) {
  nlohmann::ordered_json positions = nlohmann::ordered_json::array(), normals = nlohmann::ordered_json::array(),
                         colors = nlohmann::ordered_json::array();
  for (size_t i = 0; i < m.positions.size(); ++i) {
    for (int a = 0; a < 3; ++a) positions.push_back(Round(m.positions[i][a]));
    for (int a = 0; a < 3; ++a) normals.push_back(Round(m.normals[i][a], 1000.0));
    colors.insert(colors.end(),
                  {Round(m.colors[i].r, 1000.0), Round(m.colors[i].g, 1000.0), Round(m.colors[i].b, 1000.0), 1.0});
  }
  return {{"positions", positions}, {"normals", normals}, {"colors", colors}, {"indices", m.indices}};
}

}  // namespace drovanel::tools
