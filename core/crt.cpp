#include "core/crt.h"

namespace {

struct CrtParameters {
  int distortion = rw::ShaderProperty::Id("_Distortion");
  int gamma = rw::ShaderProperty::Id("_Gamma");
  int curvature1 = rw::ShaderProperty::Id("_curvatureSet1");
  int curvature2 = rw::ShaderProperty::Id("_curvatureSet2");
  int yExtra = rw::ShaderProperty::Id("_YExtra");
  int rgb1R = rw::ShaderProperty::Id("_rgb1R");
  int rgb1G = rw::ShaderProperty::Id("_rgb1G");
  int rgb1B = rw::ShaderProperty::Id("_rgb1B");
  int rgb2R = rw::ShaderProperty::Id("_rgb2R");
  int rgb2G = rw::ShaderProperty::Id("_rgb2G");
  int rgb2B = rw::ShaderProperty::Id("_rgb2B");
  int dotWeight = rw::ShaderProperty::Id("_dotWeight");
  int textureSize = rw::ShaderProperty::Id("_TextureSize");
};

const CrtParameters& Parameters() {
  static const CrtParameters ids;
  return ids;
}

}  // namespace

void CRT::OnStart() {
  if (!rw::SupportsImageEffects(world())) setEnabled(false);
}

void CRT::OnDisable() {
  curMaterial.reset();
}

rw::Material& CRT::material() {
  if (!curMaterial) curMaterial = std::make_shared<rw::Material>(curShader, "CRT (made on demand)");
  return *curMaterial;
}

void CRT::OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) {
  if (curShader.empty()) {
    rw::Blit(world(), source, destination);
    return;
  }
  const CrtParameters& id = Parameters();
  rw::Material& m = material();
  m.SetFloat(id.distortion, Distortion);
  m.SetFloat(id.gamma, Gamma);
  m.SetFloat(id.curvature1, CurvatureSet1);
  m.SetFloat(id.curvature2, CurvatureSet2);
  m.SetFloat(id.yExtra, YExtra);
  m.SetFloat(id.rgb1R, rgb1.r);
  m.SetFloat(id.rgb1G, rgb1.g);
  m.SetFloat(id.rgb1B, rgb1.b);
  m.SetFloat(id.rgb2R, rgb2.r);
  m.SetFloat(id.rgb2G, rgb2.g);
  m.SetFloat(id.rgb2B, rgb2.b);
  m.SetFloat(id.dotWeight, DotWeight);
  const float size = static_cast<float>(scanSize);
  m.SetVector(id.textureSize, {size, size, 0, 0});
  rw::Blit(world(), source, destination, &m);
}
