// What the head camera's picture shows: the scene's floor and objects, the screen fader over
// them, image effects as a post-process pass, the fingertip pointer and the help panel.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/backends/desktop.h"
#include "platform/core/log.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/image_effect.h"
#include "platform/media/material.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/render_scene.h"

namespace desktop_testing {
namespace {

using rw::Color;

class RenderTest : public DesktopTest {
 protected:
  void SetUp() override { scene_ = BuildBoxOnFloor(world()); }

  void OpenWithoutHands() {
    rw::DesktopOptions o = SmallWindow();
    o.drawHands = false;
    Open(o);
  }

  rw::vr::CameraRig& rig() { return *world().FindFirstOfKind<rw::vr::CameraRig>(); }
  rw::Transform& eye() { return *rig().centerEyeAnchor; }
  rw::ScreenFader& fader() { return *world().FindFirstOfKind<rw::ScreenFader>(); }

  // The pixel where the known object stands.
  Color ObjectPixel(const rw::Screenshot& shot) {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel(scene_.objectPosition, eye(), 90, shot.width, shot.height, x, y));
    return shot.PixelAt(x, y);
  }

  RenderScene scene_;
};

TEST_F(RenderTest, PictureShowsTheFloorBelowAndTheBoxWhereItStands) {
  OpenWithoutHands();
  Frames(3);
  const rw::Screenshot shot = Capture();
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 180);

  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 7)
    colours.insert(shot.rgba[i] | shot.rgba[i + 1] << 8 | shot.rgba[i + 2] << 16);
  EXPECT_GT(colours.size(), 3u) << "the picture is blank";

  // The lower part is floor, across the whole width; the top row is above the horizon.
  for (int x = 8; x < shot.width; x += 40) {
    EXPECT_TRUE(Greenish(shot.PixelAt(x, shot.height - 6))) << "x " << x;
    EXPECT_FALSE(Greenish(shot.PixelAt(x, 2))) << "x " << x;
  }
  EXPECT_TRUE(Reddish(ObjectPixel(shot)));
}

TEST_F(RenderTest, FaderCoversThePictureAtItsLevelAndColour) {
  OpenWithoutHands();
  Frames(2);
  const rw::Screenshot clear = Capture();
  ASSERT_TRUE(Reddish(ObjectPixel(clear)));

  fader().SetExplicitFade(0.5f);
  Frames(1);
  const Color half = ObjectPixel(Capture());
  EXPECT_LT(Luminance(half), Luminance(ObjectPixel(clear)) * 0.7f);

  fader().fadeColor = {0.01f, 0.01f, 0.01f, 1};
  fader().SetExplicitFade(1);
  Frames(1);
  const rw::Screenshot covered = Capture();
  for (int y = 0; y < covered.height; y += 15)
    for (int x = 0; x < covered.width; x += 15)
      ASSERT_LT(Luminance(covered.PixelAt(x, y)), 0.03f) << x << "," << y;

  // The fade's own colour is what covers it.
  fader().fadeColor = {0.9f, 0.9f, 0.1f, 1};
  Frames(1);
  const Color yellow = ObjectPixel(Capture());
  EXPECT_GT(yellow.r, 0.85f);
  EXPECT_LT(yellow.b, 0.15f);
}

// An effect that draws the image through a material, as the game's effects do.
class MaterialEffect : public rw::ImageEffect {
 public:
  std::shared_ptr<rw::Material> material;
  int calls = 0;
  void OnRenderImage(rw::RenderImage& source, rw::RenderImage& destination) override {
    ++calls;
    rw::Blit(world(), source, destination, material.get());
  }
};

TEST_F(RenderTest, ImageEffectsOnTheCameraRedrawTheFinishedImage) {
  rw::RegisterImageEffectShader("Test/Invert", R"(#version 330 core
in vec2 uv;
uniform sampler2D _MainTex;
uniform float _Amount;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, uv);
  fragColor = vec4(mix(c.rgb, vec3(1.0) - c.rgb, _Amount), 1.0);
}
)");
  OpenWithoutHands();
  Frames(2);
  const rw::Screenshot plain = Capture();
  EXPECT_TRUE(rw::SupportsImageEffects(world()));

  // The default effect copies: the picture stays the same, bit for bit.
  auto* copy = eye().sceneObject().AddComponent<rw::ImageEffect>();
  Frames(1);
  EXPECT_EQ(Capture().rgba, plain.rgba);
  copy->setEnabled(false);

  auto* invert = eye().sceneObject().AddComponent<MaterialEffect>();
  invert->material = std::make_shared<rw::Material>("Test/Invert");
  invert->material->SetFloat("_Amount", 1.0f);
  Frames(1);
  EXPECT_EQ(invert->calls, 1);
  const rw::Screenshot inverted = Capture();
  const Color floor = inverted.PixelAt(inverted.width / 2, inverted.height - 6);
  const Color before = plain.PixelAt(plain.width / 2, plain.height - 6);
  EXPECT_NEAR(floor.g, 1 - before.g, 0.02f);
  EXPECT_NEAR(floor.r, 1 - before.r, 0.02f);

  // A parameter change reaches the shader on the next frame.
  invert->material->SetFloat("_Amount", 0.0f);
  Frames(1);
  EXPECT_EQ(Capture().rgba, plain.rgba);

  // A disabled effect is skipped.
  invert->setEnabled(false);
  Frames(1);
  EXPECT_EQ(invert->calls, 2);
}

TEST_F(RenderTest, TexturesShowUprightOnQuadsAndSprites) {
  // Two by two pixels, rows from the top: red, green / blue, white.
  const std::vector<uint8_t> corners = {255, 0, 0,   255, 0,   255, 0,   255,
                                        0,   0, 255, 255, 255, 255, 255, 255};
  auto texture = rw::Texture::FromPixels("Corners", 2, 2, corners);
  struct Case {
    const char* name;
    rw::Vector3 position;
  };
  // A 0.8 m quad straight ahead and a 0.8 m sprite (2 px at 2.5 px a metre) to its left, both
  // facing the eyes; a flipped sprite to the right.
  const Case quad{"Quad", {0, 1.6f, 1.5f}}, sprite{"Sprite", {-0.9f, 1.6f, 1.5f}},
      flipped{"Flipped", {0.9f, 1.6f, 1.5f}};
  rw::SceneObject* q = world().CreateObject(quad.name);
  q->transform().setPosition(quad.position);
  q->transform().setLocalScale({0.8f, 0.8f, 1});
  auto material = std::make_shared<rw::Material>("Unlit/Texture");
  material->mainTexture = texture;
  q->AddComponent<rw::Renderer>(rw::MeshKind::Quad, material);
  for (const Case* c : {&sprite, &flipped}) {
    rw::SceneObject* o = world().CreateObject(c->name);
    o->transform().setPosition(c->position);
    auto* s = o->AddComponent<rw::SpriteRenderer>();
    s->sprite.texture = texture;
    s->sprite.pixelsPerUnit = 2.5f;
    s->flipX = c == &flipped;
  }
  OpenWithoutHands();
  Frames(1);
  const rw::Screenshot shot = Capture();
  // The quarter points of each picture are its pixels' centres.
  const auto at = [&](const Case& c, float dx, float dy) {
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel(c.position + rw::Vector3(dx, dy, 0), eye(), 90, shot.width,
                               shot.height, x, y));
    return shot.PixelAt(x, y);
  };
  for (const Case* c : {&quad, &sprite}) {
    EXPECT_TRUE(Reddish(at(*c, -0.2f, 0.2f))) << c->name;
    EXPECT_TRUE(Greenish(at(*c, 0.2f, 0.2f))) << c->name;
    EXPECT_TRUE(Bluish(at(*c, -0.2f, -0.2f))) << c->name;
    EXPECT_GT(Luminance(at(*c, 0.2f, -0.2f)), 0.9f) << c->name;
  }
  EXPECT_TRUE(Greenish(at(flipped, -0.2f, 0.2f)));
  EXPECT_TRUE(Reddish(at(flipped, 0.2f, 0.2f)));
}

TEST_F(RenderTest, ActiveFingertipPointerIsDrawnUnderTheCursor) {
  rw::DesktopOptions o = SmallWindow();
  o.width = 640;
  o.height = 360;
  Open(o);
  // Over the sky, so nothing of the scene can be mistaken for the pointer.
  controls().mouse = {480, 60};
  Frames(2);
  const Color tip = Capture().PixelAt(480, 60);
  EXPECT_GT(tip.b, 0.7f);
  EXPECT_GT(tip.g, 0.7f);
  EXPECT_LT(tip.r, 0.5f);
}

TEST_F(RenderTest, GloveGivesWayToHandsTheSceneDrawsItself) {
  for (const bool sceneHand : {false, true}) {
    SCOPED_TRACE(sceneHand ? "the scene draws the right hand" : "no hand renderers");
    if (sceneHand) {
      // Behind the eyes, so it never shows itself.
      rw::SceneObject* model = world().CreateObject("HandModel", rig().rightHandAnchor.get());
      model->transform().setLocalPosition({0, 0, -1});
      model->AddComponent<rw::Renderer>(rw::MeshKind::Box);
    }
    rw::DesktopOptions o = SmallWindow();
    o.width = 640;
    o.height = 360;
    Open(o);
    controls().mouse = {480, 60};
    Frames(2);
    const rw::Screenshot shot = Capture();
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(rig().rightHandAnchor->position(), eye(), 90, shot.width,
                               shot.height, x, y));
    const Color palm = shot.PixelAt(x, y);
    const Color sky = shot.PixelAt(2, 2);
    if (sceneHand)
      EXPECT_TRUE(palm == sky);
    else
      EXPECT_GT(palm.r - sky.r, 0.05f);        // the glove's back, tan
    EXPECT_GT(shot.PixelAt(480, 60).b, 0.7f);  // the pointer either way
  }
}

TEST_F(RenderTest, AFailedSaveIsShownInTheWindow) {
  OpenWithoutHands();
  Frames(1);
  const rw::Screenshot before = Capture();
  rw::log::NotifyPlayer("Progress not saved to /somewhere/playerInfo.dat: the disk is full");
  Frames(1);
  ASSERT_NE(backend().notice(), nullptr);
  EXPECT_NE(std::string(backend().notice()).find("Progress not saved"), std::string::npos);
  // Drawn at the bottom middle, inside the window.
  const rw::Screenshot shown = Capture();
  int changed = 0;
  for (int y = shown.height * 3 / 4; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) changed += shown.PixelAt(x, y) == before.PixelAt(x, y) ? 0 : 1;
  EXPECT_GT(changed, 500);
  for (int y = 0; y < shown.height; y += 3) {
    EXPECT_EQ(shown.PixelAt(0, y), before.PixelAt(0, y));
    EXPECT_EQ(shown.PixelAt(shown.width - 1, y), before.PixelAt(shown.width - 1, y));
  }
  Advance(7);
  EXPECT_EQ(backend().notice(), nullptr);
}

TEST_F(RenderTest, F1ShowsAndHidesTheHelpPanel) {
  rw::DesktopOptions o = SmallWindow();
  o.width = 640;
  o.height = 360;
  o.drawHands = false;
  Open(o);
  Frames(1);
  const rw::Screenshot before = Capture();
  Tap(rw::vr::Key::F1);
  EXPECT_TRUE(backend().helpShown());
  const rw::Screenshot help = Capture();
  // The panel darkens the sky at the top left and writes light text on it.
  int changed = 0, bright = 0;
  for (int y = 12; y < 200; y += 2)
    for (int x = 12; x < 400; x += 2) {
      changed += help.PixelAt(x, y) == before.PixelAt(x, y) ? 0 : 1;
      bright += Luminance(help.PixelAt(x, y)) > 0.6f ? 1 : 0;
    }
  EXPECT_GT(changed, 4000);
  EXPECT_GT(bright, 100);
  // Every line stays inside the panel, and the panel inside the view: the window's right and
  // bottom edges are untouched.
  for (int y = 0; y < help.height; y += 3)
    for (int x = help.width - 6; x < help.width; ++x)
      ASSERT_EQ(help.PixelAt(x, y), before.PixelAt(x, y)) << x << "," << y;
  for (int x = 0; x < help.width; x += 3)
    for (int y = help.height - 6; y < help.height; ++y)
      ASSERT_EQ(help.PixelAt(x, y), before.PixelAt(x, y)) << x << "," << y;
  Tap(rw::vr::Key::F1);
  EXPECT_FALSE(backend().helpShown());
  EXPECT_EQ(Capture().rgba, before.rgba);
}

// Point and spot lights light what they reach and nothing beyond: a grey floor in the dark with
// a low point light on the left and a spot shining straight down on the right.
class LightTest : public DesktopTest {
 protected:
  static constexpr float kGrey = 0.6f;
  void SetUp() override {
    world().BeginBuild();
    auto floorMaterial = std::make_shared<rw::Material>(std::string(), "Floor");
    floorMaterial->color = {kGrey, kGrey, kGrey, 1};
    world().CreateObject("Floor")->AddComponent<rw::Renderer>(rw::MeshKind::Plane, floorMaterial);
    rw::SceneObject* bulb = world().CreateObject("Bulb");
    bulb->transform().setPosition({-1.2f, 0.5f, 3});
    rw::Light* point = bulb->AddComponent<rw::Light>();
    point->type = rw::LightType::Point;
    point->intensity = 1.5f;
    point->range = 1.5f;
    rw::SceneObject* lamp = world().CreateObject("Lamp");
    lamp->transform().SetPositionAndRotation({1.2f, 2, 3}, rw::Quaternion::Euler(90, 0, 0));
    rw::Light* spot = lamp->AddComponent<rw::Light>();
    spot->type = rw::LightType::Spot;
    spot->intensity = 1.5f;
    spot->range = 4;
    spot->spotAngle = 40;  // 0.73 m across at the floor
    rig_ = world().CreateObject("Rig");
    rw::vr::CameraRig::Build(*rig_);
    world().EndBuild();
    rw::DesktopOptions o = SmallWindow();
    o.drawHands = false;
    Open(o);
    Frames(3);
  }
  float FloorAt(const rw::Screenshot& shot, rw::Vector3 point) {
    const rw::Transform& eye = *rig_->GetComponent<rw::vr::CameraRig>()->centerEyeAnchor;
    int x = 0, y = 0;
    EXPECT_TRUE(ProjectToPixel(point, eye, 90, shot.width, shot.height, x, y));
    return Luminance(shot.PixelAt(x, y));
  }
  rw::SceneObject* rig_ = nullptr;
};

TEST_F(LightTest, PointAndSpotLightsLightWhatTheyReachOnly) {
  const rw::Screenshot shot = Capture();
  // Unlit floor shows the ambient share of its colour.
  const float ambient = FloorAt(shot, {-1.2f, 0, 6});
  EXPECT_NEAR(ambient, 0.32f * kGrey, 0.03f);
  const struct {
    const char* where;
    rw::Vector3 point;
    bool lit;
  } cases[] = {
      {"under the bulb", {-1.2f, 0, 3}, true},
      {"beside the bulb, in its range", {-0.4f, 0, 3}, true},
      {"under the spot", {1.2f, 0, 3}, true},
      {"beside the spot's cone, in its range", {2.2f, 0, 3}, false},
      {"between the two", {0, 0, 4.6f}, false},
  };
  for (const auto& c : cases) {
    const float seen = FloorAt(shot, c.point);
    if (c.lit)
      EXPECT_GT(seen, ambient + 0.15f) << c.where;
    else
      EXPECT_NEAR(seen, ambient, 0.02f) << c.where;
  }
  // The light falls off with distance.
  EXPECT_GT(FloorAt(shot, {-1.2f, 0, 3}), FloorAt(shot, {-0.4f, 0, 3}) + 0.05f);
}

// A large block of floor is lit at the vertices of a divided copy; it must look as the same
// floor lit per pixel does (a generated mesh, always lit per pixel), in and around the pool of a
// point light hanging above it.
TEST_F(DesktopTest, LargeBlocksLitAtTheirVerticesLookAsLitPerPixel) {
  constexpr float kGrey = 0.6f;
  world().BeginBuild();
  auto paint = std::make_shared<rw::Material>(std::string(), "Floor");
  paint->color = {kGrey, kGrey, kGrey, 1};
  rw::SceneObject* block = world().CreateObject("BlockFloor");
  block->transform().setPosition({0, -0.05f, 3});
  block->transform().setLocalScale({8, 0.1f, 8});
  rw::Renderer* blockRenderer = block->AddComponent<rw::Renderer>(rw::MeshKind::Box, paint);
  auto quad = std::make_shared<rw::Mesh>();
  quad->vertices = {{-4, 0, -1}, {4, 0, -1}, {4, 0, 7}, {-4, 0, 7}};
  quad->normals.assign(4, rw::Vector3::up());
  quad->indices = {0, 2, 1, 0, 3, 2};
  rw::Renderer* meshRenderer =
      world().CreateObject("MeshFloor")->AddComponent<rw::Renderer>(rw::MeshKind::Custom, paint);
  meshRenderer->customMesh = quad;
  rw::SceneObject* bulb = world().CreateObject("Bulb");
  bulb->transform().setPosition({0.5f, 2, 3});
  rw::Light* light = bulb->AddComponent<rw::Light>();
  light->type = rw::LightType::Point;
  light->intensity = 1.2f;
  light->range = 5;
  rw::SceneObject* rig = world().CreateObject("Rig");
  rw::vr::CameraRig::Build(*rig);
  world().EndBuild();
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  Open(o);

  meshRenderer->setEnabled(false);
  Frames(2);
  const rw::Screenshot atVertices = Capture();
  meshRenderer->setEnabled(true);
  blockRenderer->setEnabled(false);
  Frames(2);
  const rw::Screenshot perPixel = Capture();

  const rw::Transform& eye = *rig->GetComponent<rw::vr::CameraRig>()->centerEyeAnchor;
  const float ambient = 0.32f * kGrey;
  int brighter = 0;
  for (const rw::Vector3 p : {rw::Vector3(0.5f, 0, 3), rw::Vector3(-0.7f, 0, 2.4f),
                              rw::Vector3(1.6f, 0, 3.8f), rw::Vector3(0, 0, 5.5f),
                              rw::Vector3(-2.5f, 0, 4.5f)}) {
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(p, eye, 90, perPixel.width, perPixel.height, x, y));
    const float want = Luminance(perPixel.PixelAt(x, y));
    EXPECT_NEAR(Luminance(atVertices.PixelAt(x, y)), want, 0.03f)
        << "at " << p.x << ", " << p.z;
    if (want > ambient + 0.1f) ++brighter;
  }
  EXPECT_GE(brighter, 3) << "the light's pool is not on the floor";
}

// Hidden back faces of closed shapes are culled, so each must still hide what is inside it when
// seen from outside, and a box around the view must still show its walls from inside.
TEST_F(DesktopTest, ClosedShapesHideTheirInsideAndShowItFromWithin) {
  world().BeginBuild();
  const auto paint = [](Color c) {
    auto m = std::make_shared<rw::Material>(std::string(), "Paint");
    m->color = c;
    return m;
  };
  const rw::Vector3 centre(0, 1.2f, 3);
  rw::SceneObject* marker = world().CreateObject("Inside");
  marker->transform().setPosition(centre);
  marker->transform().setLocalScale({0.2f, 0.2f, 0.2f});
  marker->AddComponent<rw::Renderer>(rw::MeshKind::Box, paint({0.9f, 0.1f, 0.1f, 1}));
  const rw::MeshKind kinds[] = {rw::MeshKind::Box, rw::MeshKind::Sphere, rw::MeshKind::Cylinder,
                                rw::MeshKind::Capsule};
  std::vector<rw::Renderer*> shapes;
  for (rw::MeshKind kind : kinds) {
    rw::SceneObject* o = world().CreateObject("Shape");
    o->transform().setPosition(centre);
    shapes.push_back(o->AddComponent<rw::Renderer>(kind, paint({0.2f, 0.3f, 0.9f, 1})));
  }
  rw::SceneObject* room = world().CreateObject("Room");
  room->transform().setPosition({0, 1.5f, 0});
  room->transform().setLocalScale({9, 9, 9});
  rw::Renderer* roomRenderer =
      room->AddComponent<rw::Renderer>(rw::MeshKind::Box, paint({0.1f, 0.8f, 0.2f, 1}));
  rw::SceneObject* rig = world().CreateObject("Rig");
  rw::vr::CameraRig::Build(*rig);
  world().EndBuild();
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  Open(o);
  const rw::Transform& eye = *rig->GetComponent<rw::vr::CameraRig>()->centerEyeAnchor;

  for (size_t shown = 0; shown < shapes.size(); ++shown) {
    for (size_t k = 0; k < shapes.size(); ++k) shapes[k]->setEnabled(k == shown);
    Frames(1);
    const rw::Screenshot shot = Capture();
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(centre, eye, 90, shot.width, shot.height, x, y));
    EXPECT_TRUE(Bluish(shot.PixelAt(x, y))) << "shape " << shown << " does not hide its inside";
    // Beside the shape the room's walls, seen from inside the room's box.
    EXPECT_TRUE(Greenish(shot.PixelAt(4, 4))) << "shape " << shown;
  }
  roomRenderer->setEnabled(false);
  Frames(1);
  EXPECT_FALSE(Greenish(Capture().PixelAt(4, 4))) << "the room was not what showed";
}

}  // namespace
}  // namespace desktop_testing
