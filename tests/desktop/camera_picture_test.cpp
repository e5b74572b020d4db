// Cameras that draw into a texture: a television's camera films its own set (a layer the player
// never sees) and its picture shows, upright, on a screen in the room; its image effects (the
// CRT screen among them) change that picture only, never the player's view.

#include <gtest/gtest.h>

#include <memory>

#include "core/crt.h"
#include "platform/backends/desktop.h"
#include "platform/media/camera.h"
#include "platform/media/image_effect.h"
#include "platform/media/material.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/render_scene.h"

namespace desktop_testing {
namespace {

using rw::Color;
using rw::Vector3;

constexpr int kSetLayer = 9;

class CameraPictureTest : public DesktopTest {
 protected:
  // The room (green floor, red box ahead), a screen to the right of the box showing the
  // television camera's picture, and the television's set to the left: a blue box on its own
  // layer, high in the television camera's view, in front of a yellow background.
  void SetUp() override {
    scene_ = BuildBoxOnFloor(world());
    picture_ = rw::Texture::ForCamera("TVPicture", 64, 64);

    rw::SceneObject* screen = world().CreateObject("Screen");
    screen->transform().setPosition(kScreen);
    screen->transform().setLocalScale({0.8f, 0.8f, 1});
    auto material = std::make_shared<rw::Material>("Unlit/Texture");
    material->mainTexture = picture_;
    screen->AddComponent<rw::Renderer>(rw::MeshKind::Quad, material);

    rw::SceneObject* set = world().CreateObject("SetBox");
    set->setLayer(kSetLayer);
    set->transform().setPosition(kSetBox);
    set->transform().setLocalScale({0.3f, 0.3f, 0.3f});
    auto blue = std::make_shared<rw::Material>("Unlit/Color");
    blue->color = {0.1f, 0.2f, 0.95f, 1};
    set->AddComponent<rw::Renderer>(rw::MeshKind::Box, blue);

    tvCamera_ = world().CreateObject("TVCamera");
    tvCamera_->transform().setPosition({kSetBox.x, 1.6f, kSetBox.z - 1});
    camera_ = tvCamera_->AddComponent<rw::Camera>();
    camera_->targetTexture = picture_;
    camera_->cullingMask = rw::Camera::LayerBit(kSetLayer);
    camera_->backgroundColor = {0.95f, 0.9f, 0.1f, 1};

    // The player never sees the set's layer.
    rw::Camera* view = eye().sceneObject().AddComponent<rw::Camera>();
    view->cullingMask = rw::Camera::kEverything & ~rw::Camera::LayerBit(kSetLayer);
  }

  void OpenWithoutHands() {
    rw::DesktopOptions o = SmallWindow();
    o.drawHands = false;
    Open(o);
  }

  rw::Transform& eye() {
    return *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor;
  }
  Color At(const rw::Screenshot& shot, Vector3 point) {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel(point, eye(), 90, shot.width, shot.height, x, y));
    return shot.PixelAt(x, y);
  }
  rw::Screenshot Picture() {
    rw::Screenshot shot;
    EXPECT_TRUE(backend().CaptureTexture(*picture_, shot));
    return shot;
  }

  static constexpr Vector3 kScreen{0.9f, 1.6f, 1.5f};
  static constexpr Vector3 kSetBox{-0.9f, 1.75f, 2.0f};
  RenderScene scene_;
  std::shared_ptr<rw::Texture> picture_;
  rw::SceneObject* tvCamera_ = nullptr;
  rw::Camera* camera_ = nullptr;
};

bool Yellowish(const Color& c) {
  return c.r > 0.6f && c.g > 0.6f && c.b < 0.35f;
}

TEST_F(CameraPictureTest, ScreenShowsTheCameraPictureUprightWhileTheViewKeepsItsOwn) {
  OpenWithoutHands();
  Frames(2);
  const rw::Screenshot view = Capture();
  const rw::Screenshot picture = Picture();
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 64);

  // The camera's picture: its set only (the blue box high in the middle, the yellow
  // background), none of the room although the red box and the floor are in its field.
  EXPECT_TRUE(Bluish(picture.PixelAt(32, 24)));
  EXPECT_TRUE(Yellowish(picture.PixelAt(32, 56)));
  EXPECT_TRUE(Yellowish(picture.PixelAt(4, 4)));
  for (int y = 0; y < 64; y += 3)
    for (int x = 0; x < 64; x += 3) {
      ASSERT_FALSE(Reddish(picture.PixelAt(x, y))) << x << "," << y;
      ASSERT_FALSE(Greenish(picture.PixelAt(x, y))) << x << "," << y;
    }

  // The player's view: the room, the screen showing the picture the right way up (blue above,
  // yellow below), and no sign of the set itself.
  EXPECT_TRUE(Reddish(At(view, scene_.objectPosition)));
  EXPECT_TRUE(Bluish(At(view, kScreen + Vector3(0, 0.1f, 0))));
  EXPECT_TRUE(Yellowish(At(view, kScreen + Vector3(0, -0.25f, 0))));
  EXPECT_FALSE(Bluish(At(view, kSetBox)));

  // The picture follows the camera: turned away from its box, it films only the background.
  tvCamera_->transform().setEulerAngles({0, 180, 0});
  Frames(1);
  EXPECT_TRUE(Yellowish(Picture().PixelAt(32, 24)));
  EXPECT_TRUE(Yellowish(At(Capture(), kScreen + Vector3(0, 0.1f, 0))));

  // A disabled camera stops drawing: the screen keeps its last picture.
  camera_->setEnabled(false);
  tvCamera_->transform().setEulerAngles({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Yellowish(Picture().PixelAt(32, 24)));
}

// Inverts the image through a material, as the game's effects draw.
class InvertEffect : public rw::ImageEffect {
 public:
  std::shared_ptr<rw::Material> material;
  void OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) override {
    rw::Blit(world(), source, destination, material.get());
  }
};

TEST_F(CameraPictureTest, ImageEffectsOfTheCameraChangeItsPictureOnly) {
  rw::RegisterImageEffectShader("Test/CameraInvert", R"(#version 330 core
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(1.0) - texture(_MainTex, uv).rgb, 1.0); }
)");
  OpenWithoutHands();
  Frames(2);
  const rw::Screenshot view = Capture();
  const rw::Screenshot picture = Picture();

  auto* invert = tvCamera_->AddComponent<InvertEffect>();
  invert->material = std::make_shared<rw::Material>("Test/CameraInvert");
  Frames(1);
  const rw::Screenshot inverted = Picture();
  const Color before = picture.PixelAt(32, 56), after = inverted.PixelAt(32, 56);
  EXPECT_NEAR(after.r, 1 - before.r, 0.02f);
  EXPECT_NEAR(after.b, 1 - before.b, 0.02f);

  // The player's view changed on the screen only.
  const rw::Screenshot viewAfter = Capture();
  EXPECT_FALSE(At(viewAfter, kScreen) == At(view, kScreen));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(ProjectToPixel(kScreen + Vector3(-0.45f, 0.45f, 0), eye(), 90, view.width,
                             view.height, x0, y0));
  ASSERT_TRUE(ProjectToPixel(kScreen + Vector3(0.45f, -0.45f, 0), eye(), 90, view.width,
                             view.height, x1, y1));
  int same = 0, outside = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
      ++outside;
      same += viewAfter.PixelAt(x, y) == view.PixelAt(x, y) ? 1 : 0;
    }
  EXPECT_EQ(same, outside);
}

TEST_F(CameraPictureTest, CrtBendsThePictureAndDrawsScanLines) {
  OpenWithoutHands();
  camera_->cullingMask = 0;  // the yellow background alone: every change is the effect's
  auto* crt = tvCamera_->AddComponent<CRT>();
  Frames(2);
  // Without a shader the picture is copied unchanged.
  const rw::Screenshot plain = Picture();
  EXPECT_TRUE(crt->enabled());
  EXPECT_TRUE(Yellowish(plain.PixelAt(0, 0)));
  EXPECT_EQ(crt->curMaterial, nullptr);

  crt->curShader = rw::built_in_shaders::kCrt;
  crt->scanSize = CRTScanLinesSizes::S32;  // 32 lines on 64 rows: every other row is a gap
  crt->DotWeight = 0;
  Frames(1);
  ASSERT_NE(crt->curMaterial, nullptr);
  EXPECT_FLOAT_EQ(crt->curMaterial->GetFloat("_Distortion"), 0.1f);
  EXPECT_FLOAT_EQ(crt->curMaterial->GetVector("_TextureSize").x, 32);
  const rw::Screenshot tube = Picture();
  // The glass bends the corners off into the black bezel; the middle keeps the picture.
  EXPECT_LT(Luminance(tube.PixelAt(0, 0)), 0.02f);
  EXPECT_LT(Luminance(tube.PixelAt(63, 63)), 0.02f);
  EXPECT_TRUE(Yellowish(tube.PixelAt(32, 32)) || Yellowish(tube.PixelAt(32, 33)));
  // Scan lines: neighbouring rows alternate between lit and dark, the gaps at half (_YExtra).
  const float a = Luminance(tube.PixelAt(32, 30)), b = Luminance(tube.PixelAt(32, 31));
  EXPECT_GT(std::max(a, b), std::min(a, b) * 1.5f) << a << " " << b;

  // Gaps closed, no stripes, no bend: the picture is the plain one again.
  crt->YExtra = 0;
  crt->Distortion = 0;
  Frames(1);
  const Color mid = Picture().PixelAt(32, 31), was = plain.PixelAt(32, 31);
  EXPECT_NEAR(mid.r, was.r, 0.02f);
  EXPECT_NEAR(mid.g, was.g, 0.02f);
  EXPECT_NEAR(mid.b, was.b, 0.02f);

  // Disabled, the effect lets go of its material and the picture is plain.
  crt->setEnabled(false);
  Frames(1);
  EXPECT_EQ(crt->curMaterial, nullptr);
  EXPECT_EQ(Picture().rgba, plain.rgba);
}

}  // namespace
}  // namespace desktop_testing
