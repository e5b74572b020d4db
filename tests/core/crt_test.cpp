// The television's screen effect without a drawing backend: it switches itself off at start and
// never makes its material; with one, it draws through the shader with the values it holds.

#include <gtest/gtest.h>

#include "core/crt.h"
#include "platform/media/media_system.h"
#include "tests/support/test_world.h"

namespace {

class CrtTest : public testing_support::TestWorld {};

// Keeps the material of the last draw, as a drawing backend would use it.
class RecordingBackend : public rw::ImageEffectBackend {
 public:
  bool SupportsImageEffects() const override { return true; }
  void Blit(const rw::RenderImage& source, rw::RenderImage& destination,
            const rw::Material* material) override {
    destination.handle = source.handle;
    last = material;
  }
  const rw::Material* last = nullptr;
};

TEST_F(CrtTest, HeadlessItSwitchesItselfOffAtStart) {
  CRT* crt = world().CreateObject("TVCamera")->AddComponent<CRT>();
  crt->curShader = rw::built_in_shaders::kCrt;
  Frames(1);
  EXPECT_FALSE(crt->enabled());
  EXPECT_EQ(crt->curMaterial, nullptr);
}

TEST_F(CrtTest, DrawsThroughItsShaderWithTheValuesItHoldsAndDropsTheMaterialWhenDisabled) {
  RecordingBackend backend;
  world().system<rw::MediaSystem>().setImageEffectBackend(&backend);
  CRT* crt = world().CreateObject("TVCamera")->AddComponent<CRT>();
  Frames(1);
  ASSERT_TRUE(crt->enabled());
  rw::RenderImage source{64, 64, 1}, destination{64, 64, 2};

  // No shader: a plain copy, no material.
  crt->OnRenderImage(source, destination);
  EXPECT_EQ(destination.handle, 1u);
  EXPECT_EQ(backend.last, nullptr);
  EXPECT_EQ(crt->curMaterial, nullptr);

  crt->curShader = rw::built_in_shaders::kCrt;
  crt->rgb2 = {0.5f, 0.25f, 1, 1};
  crt->scanSize = CRTScanLinesSizes::S256;
  crt->OnRenderImage(source, destination);
  ASSERT_NE(crt->curMaterial, nullptr);
  EXPECT_EQ(backend.last, crt->curMaterial.get());
  const rw::Material& m = *crt->curMaterial;
  EXPECT_EQ(m.shader(), rw::built_in_shaders::kCrt);
  struct Expected {
    const char* name;
    float value;
  };
  for (const Expected& e : {Expected{"_Distortion", 0.1f}, Expected{"_Gamma", 1},
                            Expected{"_curvatureSet1", 0.5f}, Expected{"_curvatureSet2", 1},
                            Expected{"_YExtra", 0.5f}, Expected{"_rgb1R", 1}, Expected{"_rgb1G", 1},
                            Expected{"_rgb1B", 1}, Expected{"_rgb2R", 0.5f},
                            Expected{"_rgb2G", 0.25f}, Expected{"_rgb2B", 1},
                            Expected{"_dotWeight", 1}})
    EXPECT_FLOAT_EQ(m.GetFloat(e.name), e.value) << e.name;
  const rw::Float4 size = m.GetVector("_TextureSize");
  EXPECT_FLOAT_EQ(size.x, 256);
  EXPECT_FLOAT_EQ(size.y, 256);
  EXPECT_FLOAT_EQ(size.z, 0);

  // A changed field reaches the material on the next image; the material is kept.
  const rw::Material* first = crt->curMaterial.get();
  crt->Gamma = 2.2f;
  crt->OnRenderImage(source, destination);
  EXPECT_EQ(crt->curMaterial.get(), first);
  EXPECT_FLOAT_EQ(crt->curMaterial->GetFloat("_Gamma"), 2.2f);

  crt->setEnabled(false);
  EXPECT_EQ(crt->curMaterial, nullptr);
  world().system<rw::MediaSystem>().setImageEffectBackend(nullptr);
}

}  // namespace
