#pragma once
// The renderer's GLSL 330 programs.

namespace rw::desktop::shaders {

inline constexpr int kMaxLights = 8;

// Meshes: Lambert with a faint highlight plus ambient, from up to kMaxLights lights. Lighting is
// two-sided (the normal turns to the viewer), since the game's generated meshes do not promise a
// winding. Texture v runs up, as mesh uvs do.
//
// The program is built in variants (lit_programs.h) from a version line, the variant's
// constants, kLitLighting and the stage's body: TEXTURED, UNLIT, PER_VERTEX (the lighting runs
// per vertex and is interpolated: for large flat shapes finely divided, see scene_renderer.h),
// and the number of each kind of light, DIRECTIONAL_LIGHTS, POINT_LIGHTS and SPOT_LIGHTS, in that
// order in the light arrays. The software rasteriser runs every side of a branch for every
// pixel, so a mesh pays only for the texture and the kinds of light it really has.
//
// Light uniforms, as the renderer prepares them on the CPU so that pixels do no more than they
// must:
//   directional: uLightDir.xyz the unit direction towards the light;
//   point: uLightPos.xyz the position, uLightColor.w 1 / range squared;
//   spot: as a point light, and uLightDir.xyz the unit direction it shines, uLightDir.w the
//     cosine of the half cone (where the light ends), uLightPos.w where it reaches full strength;
//   every light: uLightColor.rgb its colour times its intensity.
// Inside a point or spot light's range the light falls off as (1 - d^2 / range^2)^2.
inline constexpr const char* kLitLighting = R"(
#ifndef DIRECTIONAL_LIGHTS
#define DIRECTIONAL_LIGHTS 0
#endif
#ifndef POINT_LIGHTS
#define POINT_LIGHTS 0
#endif
#ifndef SPOT_LIGHTS
#define SPOT_LIGHTS 0
#endif
#define LIGHTS (DIRECTIONAL_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS)
uniform vec3 uEye;
uniform vec3 uAmbient;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec4 uLightDir[LIGHTS];
uniform vec4 uLightColor[LIGHTS];
#endif

// One light's share: `l` the unit direction to it, `att` its strength here, `r` the view
// direction mirrored about the normal. The highlight is r.l to the 8th power, close to the
// half-vector form's 32nd, without a square root per light.
void Shade(vec3 n, vec3 r, vec3 l, float att, vec3 color, inout vec3 diffuse,
           inout vec3 highlight) {
  float ndl = max(dot(n, l), 0.0);
  diffuse += color * (ndl * att);
  float s = max(dot(r, l), 0.0);
  s *= s;
  s *= s;
  s *= s;
  highlight += color * (s * 0.12 * att * float(ndl > 0.0));
}

// The light at a world point with the normal `normal` (any length).
void Light(vec3 world, vec3 normal, out vec3 diffuse, out vec3 highlight) {
  vec3 n = normalize(normal);
  vec3 v = normalize(uEye - world);
  if (dot(n, v) < 0.0) n = -n;
  vec3 r = reflect(-v, n);
  diffuse = uAmbient;
  highlight = vec3(0.0);
#if DIRECTIONAL_LIGHTS > 0
  for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
    Shade(n, r, uLightDir[i].xyz, 1.0, uLightColor[i].rgb, diffuse, highlight);
#endif
#if POINT_LIGHTS > 0
  for (int i = DIRECTIONAL_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS; ++i) {
    vec3 d = uLightPos[i].xyz - world;
    float dist2 = max(dot(d, d), 1e-8);
    float k = clamp(1.0 - dist2 * uLightColor[i].w, 0.0, 1.0);
    Shade(n, r, d * inversesqrt(dist2), k * k, uLightColor[i].rgb, diffuse, highlight);
  }
#endif
#if SPOT_LIGHTS > 0
  for (int i = DIRECTIONAL_LIGHTS + POINT_LIGHTS; i < LIGHTS; ++i) {
    vec3 d = uLightPos[i].xyz - world;
    float dist2 = max(dot(d, d), 1e-8);
    vec3 l = d * inversesqrt(dist2);
    float k = clamp(1.0 - dist2 * uLightColor[i].w, 0.0, 1.0);
    float cone = smoothstep(uLightDir[i].w, uLightPos[i].w, dot(-l, uLightDir[i].xyz));
    Shade(n, r, l, k * k * cone, uLightColor[i].rgb, diffuse, highlight);
  }
#endif
}
)";

inline constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef PER_VERTEX
out vec3 vDiffuse;
out vec3 vHighlight;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);
#ifdef PER_VERTEX
  Light(vWorld, vNormal, vDiffuse, vHighlight);
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef PER_VERTEX
in vec3 vDiffuse;
in vec3 vHighlight;
#endif
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
#ifdef TEXTURED
  base *= texture(uTex, vUv);
#endif
#if defined(UNLIT)
  fragColor = base;
#elif defined(PER_VERTEX)
  fragColor = vec4(base.rgb * vDiffuse + vHighlight, base.a);
#else
  vec3 diffuse, highlight;
  Light(vWorld, vNormal, diffuse, highlight);
  fragColor = vec4(base.rgb * diffuse + highlight, base.a);
#endif
}
)";

// Sprites, text, particles, the overlay: a colour per vertex, tinted, optionally textured
// (mode 1 RGBA, mode 2 the red channel as coverage, for the font atlas). Texture t runs from the
// image's top row, as pixels are uploaded.
inline constexpr const char* kUnlitVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTexMode;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uTint;
  if (uTexMode == 1) c *= texture(uTex, vUv);
  if (uTexMode == 2) c.a *= texture(uTex, vUv).r;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Full-view passes (image effects, the final copy): one triangle covering the view, uv over
// the source image.
inline constexpr const char* kFullViewVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv) * _Color; }
)";

}  // namespace rw::desktop::shaders
