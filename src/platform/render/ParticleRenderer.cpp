/*
 * Draws the particles of the emitters a camera can see as squares facing it, in a single draw
 * call. Init has to succeed first; each Draw then gathers and sorts the sprites, builds four
 * vertices for each, makes sure there are enough indices, and uploads and draws. Colours are
 * premultiplied by alpha, which lets alpha-blended and additive particles share one blend function
 * and one sorted list.
 */
#include "platform/render/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Transform.h"

namespace drovanel {

namespace {

// Positions arrive in world space, already spread out into corners. Locations 0, 1 and 2 are the
// ones Init sets pointers for.
constexpr const char* PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A round spot: solid in the middle, fading to nothing at the rim of the square. The colour is
// premultiplied by its alpha; additive particles carry alpha 0.
constexpr const char* PARTICLE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float cover = 1.0 - smoothstep(0.5, 1.0, d);
  if (cover <= 0.0) discard;
  fragColor = vColor * cover;
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool ParticleRenderer::Init(std::string* error) {
  // On a first failure no buffers are made and the program stays 0, which Draw takes as a sign to
  // do nothing.
  if (!_program.Build("particles", PARTICLE_VERTEX, PARTICLE_FRAGMENT, error)) return false;
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Gather(const Camera& camera) {
  _sprites.clear();
  const Transform& eye = camera.GetTransform();
  const Vector3 eyePosition = eye.Position(), forward = eye.Forward();
  const float nearest = camera.NearClipPlane(), farthest = camera.FarClipPlane();
  for (const ParticleEmitter* emitter : ParticleEmitter::AllEnabled(camera.GetWorld())) {
    if (emitter->ParticleCount() == 0 || !LayerMask::Contains(camera.CullingMask(), emitter->Object().Layer()))
      continue;
    const Matrix4 toWorld = emitter->SimulationToWorld();
    const bool additive = emitter->Blend() == ParticleEmitter::BlendMode::Additive;
    for (const ParticleEmitter::Particle& p : emitter->Particles()) {
      const Vector3 at = Vector3(toWorld * Vector4(p.position, 1));
      const float size = emitter->SizeOf(p);
      // Depth is measured along the view direction, as the clip planes are. With the near plane at
      // 0.3, a particle of size 0.5 at depth -0.1 stays, as it reaches 0.4.
      const float depth = glm::dot(at - eyePosition, forward);
      // Reaching past the near plane and not wholly beyond the far one; the rest (and a particle
      // flung out of the range of numbers) is left out, so the sort only meets real depths.
      if (!(depth + size >= nearest && depth - size <= farthest && size > 0)) continue;
      const Color c = emitter->ColorOf(p);
      // Colour (1, 0.5, 0) with alpha 0.5 is stored as (0.5, 0.25, 0, 0.5), or with 0 as the last
      // value when additive. Unclamped, an alpha above 1 would make the background's share
      // negative.
      const float a = std::clamp(c.a, 0.f, 1.f);
      _sprites.push_back({depth, size, {at.x, at.y, at.z}, {c.r * a, c.g * a, c.b * a, additive ? 0.f : a}});
    }
  }
  // Farthest first, so that nearer alpha-blended particles cover farther ones.
  std::sort(_sprites.begin(), _sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
}

void ParticleRenderer::EnsureIndices(size_t quads) {
  // The index pattern does not depend on the particles, so a buffer once made also serves smaller
  // counts.
  if (quads <= _indexQuads) return;
  // Grows by doubling from at least 256, so that rising counts seldom cause an upload: a first
  // call for 300 quads makes room for 512.
  size_t capacity = std::max<size_t>(_indexQuads * 2, 256);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    const auto v = static_cast<uint32_t>(q * 4);
    // Two triangles sharing the edge from v + 1 to v + 2, both wound the same way; the second quad
    // is 4, 5, 6, 6, 5, 7.
    const uint32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // The index buffer binding belongs to the bound vertex array, so this one has to be bound first.
  glBindVertexArray(_vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  _indexQuads = capacity;
}

void ParticleRenderer::Draw(const Camera& camera, RenderStats& stats) {
  // Cleared first, so that an early return leaves a count of 0.
  _lastCount = 0;
  if (!_program.Id()) return;
  Gather(camera);
  if (_sprites.empty()) return;
  const Transform& eye = camera.GetTransform();
  const Vector3 right = eye.Right(), up = eye.Up();
  _vertices.resize(_sprites.size() * 4);
  static constexpr float CORNER_UV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (size_t s = 0; s < _sprites.size(); ++s) {
    const Sprite& sprite = _sprites[s];
    const Vector3 centre(sprite.position[0], sprite.position[1], sprite.position[2]);
    const Vector3 across = right * (sprite.size * 0.5f), along = up * (sprite.size * 0.5f);
    for (size_t k = 0; k < 4; ++k) {
      // Takes 0 and 1 to -1 and 1, so a sprite of size 2 has its corners 1 unit to each side of
      // the centre.
      const float sx = CORNER_UV[k][0] * 2 - 1, sy = CORNER_UV[k][1] * 2 - 1;
      const Vector3 corner = centre + across * sx + along * sy;
      Vertex& v = _vertices[s * 4 + k];
      v = {{corner.x, corner.y, corner.z}, {CORNER_UV[k][0], CORNER_UV[k][1]}, {}};
      std::copy(sprite.color, sprite.color + 4, v.color);
    }
  }
  EnsureIndices(_sprites.size());
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  const auto bytes = static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, _vertices.data(), GL_STREAM_DRAW);

  _program.Use();
  const Matrix4 viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  glUniformMatrix4fv(_program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Nearer solid surfaces still hide particles, but particles write no depth, so they do not cut
  // into one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source is added as it is and the background keeps 1 - alpha of itself; with alpha 0 it
  // keeps all, which makes the blend additive.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_sprites.size() * 6), GL_UNSIGNED_INT, nullptr);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.triangles += static_cast<int64_t>(_sprites.size()) * 2;
  _lastCount = static_cast<int32_t>(_sprites.size());
}

}  // namespace drovanel
