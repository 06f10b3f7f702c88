#pragma once
#include <cstdint>

namespace drovanel {

// What the last frame took: GL draw calls (scene and screen widgets), mesh instances drawn,
// triangles submitted (the shadow map's included when it was drawn) and cameras drawn.
struct RenderStats {
  int32_t drawCalls = 0;
  int32_t instances = 0;
  int64_t triangles = 0;
  int32_t cameras = 0;
  int32_t shadowCasters = 0;    // in the sun's shadow map (drawn this frame or kept from before)
  int32_t shadowMapsDrawn = 0;  // 0 when last frame's map was kept
  int32_t uiItems = 0;
};

// Choices of the renderer that trade looks for speed.
struct RenderOptions {
  // The sun's shadow (when the sun asks for one and QualitySettings allows it), the shadow map's
  // texels along a side (over a square a little wider than twice the reach: 768 gives about 12 cm
  // a texel at 40 m) and how far from the camera it reaches (metres; the quality settings'
  // distance when not positive).
  bool shadows = true;
  int32_t shadowMapSize = 768;
  float shadowDistance = 0;
  // Last frame's shadow map is kept while nothing it shows has changed (off: drawn every frame).
  bool reuseShadowMap = true;
  // Outlines of renderers that ask for one.
  bool outlines = true;
  // Meshes with simpler stand-ins use them once the shape is smaller on the screen than these
  // many pixels across (level 1, then level 2); shapes smaller than `minimumPixels` are left out.
  float lodPixels[2] = {160, 60};
  float minimumPixels = 3;
};

}  // namespace drovanel
