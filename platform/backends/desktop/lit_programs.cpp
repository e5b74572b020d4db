#include "lit_programs.h"

#include <string_view>

#include "gl_program.h"

namespace rw::desktop {

uint32_t LitVariant::Key() const {
  if (unlit) return (textured ? 1u : 0u) | 2u;
  return (textured ? 1u : 0u) | static_cast<uint32_t>(directional) << 2 |
         static_cast<uint32_t>(point) << 8 | static_cast<uint32_t>(spot) << 14;
}

LitPrograms::~LitPrograms() {
  for (auto& [key, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
}

bool LitPrograms::Init(std::string& error) {
  programs_.reserve(64);
  LitVariant plain;
  plain.unlit = true;
  LitVariant sunlit;
  sunlit.directional = 1;
  LitProgram& unlit = programs_[plain.Key()];
  LitProgram& lit = programs_[sunlit.Key()];
  if (!Build(plain, unlit) || !Build(sunlit, lit)) {
    error = "the renderer's shaders do not build on this OpenGL driver (see the log)";
    return false;
  }
  fallback_ = &unlit;
  return true;
}

LitProgram& LitPrograms::Get(const LitVariant& variant) {
  const auto [it, added] = programs_.try_emplace(variant.Key());
  if (added) Build(variant, it->second);
  return it->second.id ? it->second : *fallback_;
}

bool LitPrograms::Build(const LitVariant& variant, LitProgram& into) {
  // The variant's constants go right after the #version line, which must stay first.
  const std::string_view fragment = shaders::kLitFragment;
  const size_t afterVersion = fragment.find('\n') + 1;
  std::string source(fragment.substr(0, afterVersion));
  if (variant.textured) source += "#define TEXTURED\n";
  if (variant.unlit) {
    source += "#define UNLIT\n";
  } else {
    source += "#define DIRECTIONAL_LIGHTS " + std::to_string(variant.directional) + "\n";
    source += "#define POINT_LIGHTS " + std::to_string(variant.point) + "\n";
    source += "#define SPOT_LIGHTS " + std::to_string(variant.spot) + "\n";
  }
  source += fragment.substr(afterVersion);
  const std::string label = "lit " + std::to_string(variant.Key());
  into.id = BuildProgram(label, shaders::kLitVertex, source);
  if (!into.id) return false;
  const auto at = [&](const char* name) { return glGetUniformLocation(into.id, name); };
  into.model = at("uModel");
  into.viewProj = at("uViewProj");
  into.normalMatrix = at("uNormalMatrix");
  into.color = at("uColor");
  into.tex = at("uTex");
  into.eye = at("uEye");
  into.ambient = at("uAmbient");
  into.lightPos = at("uLightPos");
  into.lightDir = at("uLightDir");
  into.lightColor = at("uLightColor");
  return true;
}

}  // namespace rw::desktop
