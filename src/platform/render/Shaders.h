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

// A triangle over the whole view at the far plane; the colour comes from the direction looked in.
// The direction is worked out at the corners: across the screen it changes linearly.
inline constexpr const char* SKY_VERTEX = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  vec2 ndc = corners[gl_VertexID];
  vec4 nearPoint = uInverseViewProj * vec4(ndc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProj * vec4(ndc, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 330 core
in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // zero: no sun disc
uniform vec3 uFogColor;
uniform float uFogHorizon;
void main() {
  vec3 dir = normalize(vDirection);
  float y = clamp(dir.y, -1.0, 1.0);
  vec3 color = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uBottom, sqrt(-y));
  // The sun: a bright disc in a soft glow (powers by repeated squaring, cheap per pixel).
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s64 = s16 * s16 * s16 * s16;
  float disc = s64 * s64;  // s to the 128th
  disc *= disc;
  disc *= disc;
  disc *= disc;  // ... to the 1024th
  color += uSunColor * (disc * 3.0 + s16 * 0.12);
  // In fog the horizon fades into it, and below it lies only fogged ground and sea.
  float h = 1.0 - abs(y);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
  color = mix(color, uFogColor, uFogHorizon * (y < 0.0 ? 1.0 : h8 * h2));
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace drovanel::shaders
