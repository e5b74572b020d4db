/*
 * Compiles the variants of one lit mesh shader by putting #define lines ahead of shared source,
 * and caches each program under a packed integer key. Init must succeed before Get is used,
 * because it sets the program Get falls back on. The programs live until the destructor deletes
 * them, which needs a current GL context.
 */
#include "lit_programs.h"


#include "gl_program.h"

namespace rw::desktop {

// Bits 0 to 2 are flags and the light counts start at bits 4, 10 and 16, so directional and point
// must stay below 64. Textured with one directional and two point lights gives 1 + 16 + 2048 =
// 2065.
uint32_t LitVariant::Key() const {
  if (unlit) return (textured ? 1u : 0u) | 2u;
  return (textured ? 1u : 0u) | (perVertex ? 4u : 0u) | static_cast<uint32_t>(directional) << 4 |
         static_cast<uint32_t>(point) << 10 | static_cast<uint32_t>(spot) << 16;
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
  // An unordered_map does not move its elements, so this pointer stays valid as Get adds variants.
  fallback_ = &unlit;
  return true;
}

LitProgram& LitPrograms::Get(const LitVariant& variant) {
  const auto [it, added] = programs_.try_emplace(variant.Key());
  // A failed build leaves its entry with id 0, so it is not tried again and later calls take the
  // fallback.
  if (added) Build(variant, it->second);
  return it->second.id ? it->second : *fallback_;
}

bool LitPrograms::Build(const LitVariant& variant, LitProgram& into) {
  std::string head = "#version 330 core\n";
  if (variant.textured) head += "#define TEXTURED\n";
  if (variant.unlit) {
    head += "#define UNLIT\n";
  } else {
    if (variant.perVertex) head += "#define PER_VERTEX\n";
    head += "#define DIRECTIONAL_LIGHTS " + std::to_string(variant.directional) + "\n";
    head += "#define POINT_LIGHTS " + std::to_string(variant.point) + "\n";
    head += "#define SPOT_LIGHTS " + std::to_string(variant.spot) + "\n";
  }
  head += shaders::kLitLighting;
  const std::string vertex = head + shaders::kLitVertex;
  const std::string fragment = head + shaders::kLitFragment;
  const std::string label = "lit " + std::to_string(variant.Key());
  into.id = BuildProgram(label, vertex, fragment);
  if (!into.id) return false;
  // A uniform the variant does not use gives -1, which glUniform calls ignore.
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
