#pragma once
// GLSL of the renderer (OpenGL 3.3 core).

namespace drovanel::shaders {

// Attribute slots shared by every mesh program: the vertex's own attributes, then the
// per-instance ones (three rows of the object-to-world matrix, the colour).
enum Attribute {
  POSITION = 0,
  NORMAL = 1,
  UV = 2,
  COLOR = 3,
  INSTANCE_MODEL = 4,  // 4, 5, 6
  INSTANCE_COLOR = 7,
};

inline constexpr int MAX_DIRECTIONAL_LIGHTS = 2;
inline constexpr int MAX_POINT_LIGHTS = 4;

// Mesh programs come in variants: the text below follows "#version 330 core" and the defines
// SHADOWS (the sun's shadow map), TEXTURE (a picture on the surface), LAMPS (point lights) and
// DETAIL (the picture is a terrain's grain, with TEXTURE), each 0 or 1, so that a variant does
// only the work its surfaces need.
//
// Light is worked out at the vertices (the shapes are low-poly, and a software renderer on a
// few cores cannot afford it per pixel). What reaches the pixel is, already weighed by the fog:
// the fog's own share, the surface colour, the light that shines everywhere and the sun's share
// (which the shadow map can take away per pixel). Only lamps, whose light falls off within a
// few metres, are lit per pixel. Without a picture or lamps, nothing per pixel needs these apart:
// the vertex hands on one colour (and the sun's share of it, for the shadow), which keeps the
// values interpolated across each triangle few.
inline constexpr const char* MESH_VERTEX = R"(
#define SPLIT (TEXTURE || LAMPS)
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iColor;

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
// What the fog leaves at distance d, one curve for every mode (no fog: 1, 0, 0, 0):
// clamp(x + y d, 0, 1) * 2^-(z d + w d^2).
uniform vec4 uFogCurve;
uniform vec3 uFogColor;
uniform float uFogFloor;  // the least the fog leaves of a surface (1 - the settings' maximum)

// SPLIT: the surface colour times what the fog leaves of it; otherwise the whole colour but for
// the sun's share under the shadow. Alpha either way.
out vec4 vColor;
#if SPLIT
out vec3 vFogged;  // the fog's share of the colour
out vec3 vLight;
#endif
#if SHADOWS
uniform mat4 uShadowViewProj;
out vec3 vSun;  // SPLIT: the sun's light; otherwise its share of the colour
out vec3 vShadowPos;
#endif
#if TEXTURE
uniform vec4 uUvTransform;  // scale in xy, offset in zw
// How the picture is laid on: 0 by the mesh's own coordinates; 1 from the world, along the axis
// the surface faces most (uUvTransform's scale then counts tiles per metre), for shapes made
// without coordinates. DETAIL: a terrain's grain from above, weighed by the kind of ground.
uniform int uTextureMode;
out vec2 vUv;
#endif
#if DETAIL
uniform vec2 uShore;  // the sea's height and 1 for surf on the shore (0: none)
out vec4 vGround;     // the weights of sand, grass and rock, and the surf's strength
out float vFogLeft;   // what the fog leaves of the surface
#endif
#if LAMPS
out vec3 vWorldPos;
out vec3 vNormal;
#endif

float FogVisibility(float d) {
  return max(clamp(uFogCurve.x + uFogCurve.y * d, 0.0, 1.0) * exp2(-d * (uFogCurve.z + uFogCurve.w * d)), uFogFloor);
}

void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p));
  // Normals turn with the inverse transpose of the model's 3 x 3 part: its cofactors, up to a
  // factor that normalizing takes away but for its sign (mirrored shapes still face out).
  vec3 c0 = vec3(iModel0.x, iModel1.x, iModel2.x);
  vec3 c1 = vec3(iModel0.y, iModel1.y, iModel2.y);
  vec3 c2 = vec3(iModel0.z, iModel1.z, iModel2.z);
  vec3 r0 = cross(c1, c2);
  vec3 n = normalize(mat3(r0, cross(c2, c0), cross(c0, c1)) * aNormal) * (dot(c0, r0) < 0.0 ? -1.0 : 1.0);
  vec3 light = vec3(1.0);
  vec3 sun = vec3(0.0);
  if (uUnlit == 0) {
    light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    for (int i = 0; i < uDirectionalCount; ++i) {
      vec3 shine = uLightColor[i] * max(dot(n, uLightDir[i]), 0.0);
      if (i == 0) sun = shine; else light += shine;
    }
  }
#if !SHADOWS
  light += sun;
#endif
  float fog = FogVisibility(length(uCameraPos - world));
  vec4 color = (uVertexColors == 1 ? aColor : vec4(1.0)) * iColor;
  vec3 base = color.rgb * fog;
  vec3 fogged = uFogColor * (1.0 - fog);
#if SPLIT
  vColor = vec4(base, color.a);
  vFogged = fogged;
  vLight = light;
#if SHADOWS
  vSun = sun;
#endif
#else
  vColor = vec4(fogged + base * light, color.a);
#if SHADOWS
  vSun = base * sun;
#endif
#endif
#if SHADOWS
  vShadowPos = (uShadowViewProj * vec4(world, 1.0)).xyz * 0.5 + 0.5;
#endif
#if DETAIL
  vec2 uv = world.xz;
  {
    // Grass is greener than it is red, rock about as grey as it gets, sand the rest.
    vec3 c = color.rgb;
    float grass = clamp((c.g - c.r) * 6.0, 0.0, 1.0);
    float rock = clamp(1.0 - (max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b))) * 5.0, 0.0, 1.0) * (1.0 - grass);
    float surf = uShore.y * clamp(1.0 - abs(world.y - uShore.x) * 3.3, 0.0, 1.0);
    vGround = vec4(1.0 - grass - rock, grass, rock, surf);
    vFogLeft = fog;
  }
  vUv = uv * uUvTransform.xy + uUvTransform.zw;
#elif TEXTURE
  vec2 uv = aUv;
  if (uTextureMode == 1) {
    vec3 a = abs(n);
    uv = a.y >= a.x && a.y >= a.z ? world.xz : (a.x >= a.z ? world.zy : world.xy);
  }
  vUv = uv * uUvTransform.xy + uUvTransform.zw;
#endif
#if LAMPS
  vWorldPos = world;
  vNormal = n;
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(
#define SPLIT (TEXTURE || LAMPS)
in vec4 vColor;
out vec4 fragColor;
#if SPLIT
in vec3 vFogged;
in vec3 vLight;
#endif
#if SHADOWS
in vec3 vSun;
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // one texel of the map
#endif
#if TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if DETAIL
in vec4 vGround;
in float vFogLeft;
#endif
#if LAMPS
in vec3 vWorldPos;
in vec3 vNormal;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // position, range
uniform vec3 uPointColor[4];
#endif

void main() {
#if SHADOWS
  vec3 s = vShadowPos;
  float lit = 1.0;
  if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) {
    // Two filtered looks almost two texels apart across the diagonal: each already blends its 2 x 2
    // texels, so together the edge fades over about two texels instead of stepping, for one
    // more look than a hard edge.
    vec2 t = uShadowTexel * 0.9;
    float z = s.z - 0.0004;
    float shade = texture(uShadowMap, vec3(s.xy + vec2(-t.x, t.y), z)) + texture(uShadowMap, vec3(s.xy + vec2(t.x, -t.y), z));
    lit = mix(1.0, shade * 0.5, uShadowStrength);
  }
#endif
#if SPLIT
  vec4 base = vColor;
#if TEXTURE
  vec4 picture = texture(uTexture, vUv);
#if DETAIL
  {
    // Grain about 0.5 leaves the ground's colour; the surf is white where the picture's alpha
    // lets it through, thinning out away from the waterline.
    float grain = dot(picture.rgb, vGround.rgb);
    base.rgb *= 0.75 + 0.5 * grain;
    float foam = clamp((vGround.a - (1.0 - picture.a)) * 4.0, 0.0, 1.0);
    base.rgb = mix(base.rgb, vec3(0.93, 0.95, 0.95) * vFogLeft, foam);
  }
#else
  base *= picture;
#endif
#endif
  vec3 light = vLight;
#if SHADOWS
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
#else
  vec3 rgb = vColor.rgb;
#if SHADOWS
  rgb += vSun * lit;
#endif
  fragColor = vec4(rgb, vColor.a);
#endif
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

// The sky: one triangle over the whole view at the far plane, drawn after the opaque shapes with
// the depth test, so only pixels nothing covers are shaded. The direction looked in is worked out
// at the corners (across the screen it changes linearly); per pixel remain only the gradient by
// the height looked at, the fog's share at the horizon and the sun's glow, with no division and
// no power but by squaring.
inline constexpr const char* SKY_VERTEX = R"(#version 330 core
uniform mat4 uInverseViewProj;  // of the view without the camera's position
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
uniform vec3 uSunGlow;   // the sun's colour times the glow's strength; zero: no sun
uniform vec3 uFogColor;
uniform float uFogHorizon;  // 1 with fog, 0 without
void main() {
  vec3 dir = vDirection * inversesqrt(dot(vDirection, vDirection));
  float y = clamp(dir.y, -1.0, 1.0);
  // The horizon band is soft, the zenith colour comes in quickly above it.
  float a = abs(y);
  vec3 color = mix(uHorizon, y >= 0.0 ? uTop : uBottom, a * inversesqrt(max(a, 1e-8)));
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  color += uSunGlow * (s8 * s8);
  // In fog the horizon fades into it, and below it lies only fogged ground and sea.
  float h = 1.0 - a;
  float h2 = h * h, h4 = h2 * h2;
  color = mix(color, uFogColor, uFogHorizon * (y < 0.0 ? 1.0 : h4 * h4 * h2));
  fragColor = vec4(color, 1.0);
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
