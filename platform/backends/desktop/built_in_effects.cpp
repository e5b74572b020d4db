#include "built_in_effects.h"

#include "platform/backends/desktop.h"
#include "platform/media/image_effect.h"

namespace rw::desktop {

namespace {

// The television: the picture is bent outward from the centre like a tube's glass (corners
// fall off into the black bezel), drawn as bright scan lines with darker gaps, through vertical
// red, green and blue phosphor stripes. The lines and stripes cost brightness, which the last
// step gives back, so a picture through the effect keeps its level.
constexpr const char* kCrtSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Distortion;
uniform float _curvatureSet1;
uniform float _curvatureSet2;
uniform float _YExtra;
uniform float _Gamma;
uniform float _dotWeight;
uniform float _rgb1R, _rgb1G, _rgb1B;
uniform float _rgb2R, _rgb2G, _rgb2B;
uniform vec4 _TextureSize;
out vec4 fragColor;

void main() {
  vec2 c = uv * 2.0 - 1.0;
  vec2 bend = max(vec2(_curvatureSet1, _curvatureSet2), 0.0) * _Distortion;
  c *= 1.0 + bend * dot(c, c);
  vec2 p = c * 0.5 + 0.5;
  if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  vec2 rim = smoothstep(0.0, 0.015, p) * smoothstep(0.0, 0.015, 1.0 - p);
  vec3 col = texture(_MainTex, p).rgb;

  float gaps = clamp(_YExtra, 0.0, 1.0);
  float lines = max(_TextureSize.y, 1.0);
  float lit = 0.5 + 0.5 * cos(6.2831853 * (p.y * lines - 0.25));
  float scan = mix(1.0 - gaps, 1.0, lit);
  vec3 tint = mix(vec3(_rgb2R, _rgb2G, _rgb2B), vec3(_rgb1R, _rgb1G, _rgb1B), lit);

  float weight = clamp(_dotWeight, 0.0, 1.0);
  float stripe = mod(floor(p.x * max(_TextureSize.x, 1.0)), 3.0);
  vec3 own = vec3(stripe < 0.5, stripe > 0.5 && stripe < 1.5, stripe > 1.5);
  vec3 dots = mix(vec3(1.0), mix(vec3(0.6), vec3(1.0), own), weight);

  float level = (1.0 - 0.5 * gaps) * mix(1.0, 0.7333, weight);
  col = col * scan * tint * dots / level;
  col = pow(max(col, 0.0), vec3(1.0 / max(_Gamma, 0.01)));
  fragColor = vec4(col * rim.x * rim.y * _Color.rgb, 1.0);
}
)";

}  // namespace

void RegisterBuiltInImageEffectShaders() {
  RegisterImageEffectShaderIfAbsent(built_in_shaders::kCrt, kCrtSource);
}

}  // namespace rw::desktop
