#pragma once
// The renderer's GLSL 330 programs.

namespace rw::desktop::shaders {

inline constexpr int kMaxLights = 8;

// Meshes: per-pixel Lambert with a faint highlight, up to kMaxLights directional, point and spot
// lights plus ambient. Lighting is two-sided (the normal turns to the viewer), since the game's
// generated meshes do not promise a winding. Texture v runs up, as mesh uvs do.
inline constexpr const char* kLitVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uUnlit;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform int uLightCount;  // unused where LIGHT_COUNT is fixed
#ifndef LIGHT_COUNT
#define LIGHT_COUNT uLightCount
#endif
uniform vec4 uLightPos[8];    // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];    // xyz direction the light shines, w cosine of the half cone
uniform vec4 uLightColor[8];  // rgb colour times intensity, w range
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uHasTex == 1) base *= texture(uTex, vUv);
  if (uUnlit == 1) { fragColor = base; return; }
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uEye - vWorld);
  if (dot(n, v) < 0.0) n = -n;
  vec3 diffuse = uAmbient;
  vec3 highlight = vec3(0.0);
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    int type = int(uLightPos[i].w + 0.5);
    vec3 l;
    float att = 1.0;
    if (type == 0) {
      l = -normalize(uLightDir[i].xyz);
    } else {
      vec3 d = uLightPos[i].xyz - vWorld;
      float dist = max(length(d), 1e-4);
      l = d / dist;
      float k = clamp(1.0 - (dist * dist) / (uLightColor[i].w * uLightColor[i].w), 0.0, 1.0);
      att = k * k;
      if (type == 2) {
        float c = dot(-l, normalize(uLightDir[i].xyz));
        float edge = uLightDir[i].w;
        att *= smoothstep(edge, mix(edge, 1.0, 0.2), c);
      }
    }
    float ndl = max(dot(n, l), 0.0);
    diffuse += uLightColor[i].rgb * ndl * att;
    if (ndl > 0.0)
      highlight += uLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.12 * att;
  }
  fragColor = vec4(base.rgb * diffuse + highlight, base.a);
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
