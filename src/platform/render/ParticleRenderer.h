#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"

namespace drovanel {

class Camera;

// Draws the live particles of every enabled ParticleEmitter a camera's culling mask takes in
// (by the emitter object's layer) as squares facing the camera, in one draw call: all of them go
// into one vertex buffer, farthest first, with premultiplied colours, so that alpha-blended and
// additive particles mix in the same call (an additive one leaves the alpha behind it alone).
// They are tested against the depth of the solid shapes drawn before but write no depth.
// The buffers are kept from frame to frame and only grow.
class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  bool Init(std::string* error);
  // Draws into the camera's viewport, which is set up; leaves blending on (alpha blending) and
  // depth writes off, as the see-through pass has them. No particles in view: no call at all.
  void Draw(const Camera& camera, RenderStats& stats);

  // Particles drawn by the last Draw.
  int32_t LastCount() const { return _lastCount; }

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
  };
  struct Sprite {
    float depth;
    float size;
    float position[3];
    float color[4];
  };
  void Gather(const Camera& camera);
  void EnsureIndices(size_t quads);

  GlProgram _program;
  GLuint _vao = 0;
  GLuint _vertexBuffer = 0;
  GLuint _indexBuffer = 0;
  size_t _indexQuads = 0;
  std::vector<Sprite> _sprites;
  std::vector<Vertex> _vertices;
  int32_t _lastCount = 0;
};

}  // namespace drovanel
