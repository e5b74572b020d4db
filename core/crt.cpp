/*
 * Redraws each camera image through a material that is built when first needed. The component's
 * fields are copied into the material before every draw, so a changed value shows in the next
 * image. Property ids are shared by all instances, while the material belongs to one instance.
 */
#include "core/crt.h"

namespace {

struct CrtProperties {
  int distortion = rw::ShaderProperty::Id("_Distortion");
  int gamma = rw::ShaderProperty::Id("_Gamma");
  int curvature1 = rw::ShaderProperty::Id("_curvatureSet1");
  int curvature2 = rw::ShaderProperty::Id("_curvatureSet2");
  int yExtra = rw::ShaderProperty::Id("_YExtra");
  int rgb1[3] = {rw::ShaderProperty::Id("_rgb1R"), rw::ShaderProperty::Id("_rgb1G"),
                 rw::ShaderProperty::Id("_rgb1B")};
  int rgb2[3] = {rw::ShaderProperty::Id("_rgb2R"), rw::ShaderProperty::Id("_rgb2G"),
                 rw::ShaderProperty::Id("_rgb2B")};
  int dotWeight = rw::ShaderProperty::Id("_dotWeight");
  int textureSize = rw::ShaderProperty::Id("_TextureSize");
};

// The ids are looked up on the first call rather than during static initialisation, and only once.
const CrtProperties& Properties() {
  static const CrtProperties p;
  return p;
}

}  // namespace

void CRT::OnStart() {
  if (!rw::SupportsImageEffects(world())) setEnabled(false);
}

void CRT::OnDisable() {
  // The next image drawn through the shader finds no material and builds a new one.
  curMaterial.reset();
}

// Needs curMaterial to be set, as it is dereferenced unchecked; OnRenderImage sees to that first.
void CRT::PassParameters() {
  const CrtProperties& p = Properties();
  rw::Material& m = *curMaterial;
  m.SetFloat(p.distortion, Distortion);
  m.SetFloat(p.gamma, Gamma);
  m.SetFloat(p.curvature1, CurvatureSet1);
  m.SetFloat(p.curvature2, CurvatureSet2);
  m.SetFloat(p.yExtra, YExtra);
  m.SetFloat(p.rgb1[0], rgb1.r);
  m.SetFloat(p.rgb1[1], rgb1.g);
  m.SetFloat(p.rgb1[2], rgb1.b);
  m.SetFloat(p.rgb2[0], rgb2.r);
  m.SetFloat(p.rgb2[1], rgb2.g);
  m.SetFloat(p.rgb2[2], rgb2.b);
  m.SetFloat(p.dotWeight, DotWeight);
  // The enum's value is the size itself: S512 passes 512 for both x and y.
  const float size = static_cast<float>(scanSize);
  m.SetVector(p.textureSize, {size, size, 0, 0});
}

void CRT::OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) {
  if (curShader.empty()) {
    rw::Blit(world(), source, destination, nullptr);
    return;
  }
  // The material follows the shader the scene names; a new name makes a new material.
  if (!curMaterial || curMaterial->shader() != curShader)
    curMaterial = std::make_shared<rw::Material>(curShader, "CRT");
  PassParameters();
  rw::Blit(world(), source, destination, curMaterial.get());
}
