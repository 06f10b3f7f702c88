#pragma once
// GLSL of the renderer (OpenGL 3.3 core).

namespace drovanel::shaders {

// Attribute slots shared by every mesh program: the vertex's own attributes, then the
// per-instance ones (three rows of the object-to-world matrix, three rows of the normal matrix,
// the colour).
enum Attribute {
  POSITION = 0,
  NORMAL = 1,
  UV = 2,
  COLOR = 3,
  INSTANCE_MODEL = 4,   // 4, 5, 6
  INSTANCE_NORMAL = 7,  // 7, 8, 9
  INSTANCE_COLOR = 10,
};

inline constexpr int MAX_DIRECTIONAL_LIGHTS = 2;
inline constexpr int MAX_POINT_LIGHTS = 4;

// Mesh programs come in variants: the text below follows "#version 330 core" and the defines
// SHADOWS (the sun's shadow map), TEXTURE (a picture on the surface) and LAMPS (point lights),
// each 0 or 1, so that a variant does only the work its surfaces need.
//
// Light is worked out at the vertices (the shapes are low-poly, and a software renderer on a
// few cores cannot afford it per pixel). What reaches the pixel is, already weighed by the fog:
// the fog's own share, the surface colour, the light that shines everywhere and the sun's share
// (which the shadow map can take away per pixel). Only lamps, whose light falls off within a
// few metres, are lit per pixel.
inline constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;

uniform mat4 uViewProj;
uniform int uVertexColors;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform int uDirectionalCount;
uniform vec3 uLightDir[2];    // towards the light
uniform vec3 uLightColor[2];  // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogMode;         // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;      // density, start, end
uniform vec3 uFogColor;

out vec3 vFogged;  // the fog's share of the colour
out vec4 vBase;    // the surface colour times what the fog leaves of it; alpha
out vec3 vLight;
#if SHADOWS
uniform mat4 uShadowViewProj;
out vec3 vSun;
out vec3 vShadowPos;
#endif
#if TEXTURE
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec2 vUv;
#endif
#if LAMPS
out vec3 vWorldPos;
out vec3 vNormal;
#endif

float FogVisibility(float distance) {
  if (uFogMode == 1) return clamp((uFogParams.z - distance) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  if (uFogMode == 2) return exp(-uFogParams.x * distance);
  if (uFogMode == 3) { float d = uFogParams.x * distance; return exp(-d * d); }
  return 1.0;
}

void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p));
  vec3 n = normalize(vec3(dot(iNormal0, aNormal), dot(iNormal1, aNormal), dot(iNormal2, aNormal)));
  vec3 light = vec3(1.0);
  vec3 sun = vec3(0.0);
  if (uUnlit == 0) {
    light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    for (int i = 0; i < uDirectionalCount; ++i) {
      vec3 shine = uLightColor[i] * max(dot(n, uLightDir[i]), 0.0);
      if (i == 0) sun = shine; else light += shine;
    }
  }
  float fog = FogVisibility(length(uCameraPos - world));
  vec4 color = (uVertexColors == 1 ? aColor : vec4(1.0)) * iColor;
  vFogged = uFogColor * (1.0 - fog);
  vBase = vec4(color.rgb * fog, color.a);
#if SHADOWS
  vLight = light;
  vSun = sun;
  vShadowPos = (uShadowViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
#else
  vLight = light + sun;
#endif
#if TEXTURE
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if LAMPS
  vWorldPos = world;
  vNormal = n;
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(
in vec3 vFogged;
in vec4 vBase;
in vec3 vLight;
out vec4 fragColor;
#if SHADOWS
in vec3 vSun;
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#if TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if LAMPS
in vec3 vWorldPos;
in vec3 vNormal;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // position, range
uniform vec3 uPointColor[4];
#endif

void main() {
  vec4 base = vBase;
#if TEXTURE
  base *= texture(uTexture, vUv);
#endif
  vec3 light = vLight;
#if SHADOWS
  vec3 s = vShadowPos;
  float lit = 1.0;
  if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
    lit = mix(1.0, texture(uShadowMap, vec3(s.xy, s.z - 0.0004)), uShadowStrength);
  light += vSun * lit;
#endif
#if LAMPS
  vec3 n = normalize(vNormal);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorldPos;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;
  }
#endif
  fragColor = vec4(vFogged + base.rgb * light, base.a);
}
)";

// Depth only, for the sun's shadow map.
inline constexpr const char* SHADOW_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
uniform mat4 uViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uViewProj * vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
}
)";

inline constexpr const char* SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

// The sky: the whole view at the far plane, drawn after the opaque shapes with the depth test, so
// only pixels nothing covers are shaded. Everything that changes smoothly across the screen is
// worked out at the corners of a grid of SKY_COLUMNS x SKY_ROWS cells (made from gl_VertexID, no
// buffers): how high the pixel looks (y of the unit direction), how much of the horizon the fog
// takes and the sun's glow. Per pixel only the gradient remains: its square root, whose slope
// has no bound at the horizon and so can't be interpolated.
inline constexpr int SKY_COLUMNS = 16;
inline constexpr int SKY_ROWS = 48;  // the fog's share at the horizon bends fast: rows of about 1.5 degrees
inline constexpr int SKY_VERTICES = SKY_COLUMNS * SKY_ROWS * 6;

inline constexpr const char* SKY_VERTEX = R"(#version 330 core
uniform mat4 uInverseViewProj;  // of the view without the camera's position
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // zero: no sun
uniform vec3 uFogColor;
uniform float uFogHorizon;  // 1 with fog, 0 without
uniform ivec2 uCells;
out float vHeight;  // y of the direction looked in
out float vClear;   // what the fog leaves of the gradient
out vec3 vAdded;    // the fog's share plus the sun's glow
void main() {
  const ivec2 corner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
  int cell = gl_VertexID / 6;
  ivec2 c = ivec2(cell % uCells.x, cell / uCells.x) + corner[gl_VertexID % 6];
  vec2 ndc = vec2(c) / vec2(uCells) * 2.0 - 1.0;
  vec4 nearPoint = uInverseViewProj * vec4(ndc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float y = clamp(dir.y, -1.0, 1.0);
  // In fog the horizon fades into it, and below it lies only fogged ground and sea.
  float h = 1.0 - abs(y);
  float fog = uFogHorizon * (y < 0.0 ? 1.0 : pow(h, 10.0));
  float glow = pow(max(dot(dir, uSunDir), 0.0), 16.0) * 0.12;
  vHeight = y;
  vClear = 1.0 - fog;
  vAdded = uSunColor * glow * (1.0 - fog) + uFogColor * fog;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 330 core
in float vHeight;
in float vClear;
in vec3 vAdded;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
void main() {
  // The horizon band is soft, the zenith colour comes in quickly above it.
  vec3 gradient = mix(uHorizon, vHeight >= 0.0 ? uTop : uBottom, sqrt(abs(vHeight)));
  fragColor = vec4(gradient * vClear + vAdded, 1.0);
}
)";

// The sun's disc: a square around the sun's direction (SUN_DISC_HALF_ANGLE either way, beyond
// which the disc adds less than one step of an 8-bit colour), added onto the sky at the far plane.
// Only its pixels do the work of the disc's sharp edge.
inline constexpr float SUN_DISC_HALF_ANGLE = 7.f;  // degrees

inline constexpr const char* SUN_VERTEX = R"(#version 330 core
uniform mat4 uViewProj;  // of the view without the camera's position
uniform vec3 uSunDir;    // towards the sun
uniform float uSpread;   // tangent of the square's half angle
uniform float uFogHorizon;
out vec3 vDirection;
out float vClear;
void main() {
  const vec2 corner[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
  vec3 side = normalize(cross(uSunDir, abs(uSunDir.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
  vec3 up = cross(side, uSunDir);
  vec2 k = corner[gl_VertexID] * uSpread;
  vDirection = uSunDir + side * k.x + up * k.y;
  // What the fog leaves of the disc, as the sky's grid works it out.
  float y = clamp(normalize(vDirection).y, -1.0, 1.0);
  vClear = 1.0 - uFogHorizon * (y < 0.0 ? 1.0 : pow(1.0 - y, 10.0));
  vec4 clip = uViewProj * vec4(vDirection, 0.0);  // a direction: as far away as it gets
  gl_Position = vec4(clip.xy, clip.w, clip.w);
}
)";

inline constexpr const char* SUN_FRAGMENT = R"(#version 330 core
in vec3 vDirection;
in float vClear;
out vec4 fragColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  float s = max(dot(normalize(vDirection), uSunDir), 0.0);
  // s to the 1024th, by repeated squaring.
  float d = s * s;
  d *= d; d *= d; d *= d; d *= d; d *= d; d *= d; d *= d; d *= d; d *= d;
  fragColor = vec4(uSunColor * (d * 3.0 * vClear), 1.0);
}
)";

}  // namespace drovanel::shaders
