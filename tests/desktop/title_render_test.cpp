// The title screen through the real window: the VCR sits on the television, and the television
// shows its own picture (filmed by its camera through the CRT effect): the dark screen saver at
// first, the blue menu with the tape's completion once a tape is in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "platform/backends/desktop.h"
#include "platform/vr/camera_rig.h"
#include "scenes/register_scenes.h"
#include "scenes/title/title_parts.h"
#include "scenes/title/title_scene.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_testing {
namespace {

class TitleRender : public DesktopTest {
 protected:
  // Where the centre of the television's picture shows.
  void ScreenCentre(const rw::Screenshot& shot, int& x, int& y) {
    auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>();
    ASSERT_TRUE(ProjectToPixel({0, scenes::title::kTvScreenY, scenes::title::kFrontZ},
                               *rig->centerEyeAnchor, 90, shot.width, shot.height, x, y));
  }
  // REWIND_TITLE_SHOTS=folder keeps the pictures, to look at them.
  void Keep(const rw::Screenshot& shot, const char* name) {
    if (const char* folder = std::getenv("REWIND_TITLE_SHOTS")) {
      std::string error;
      rw::SavePng(shot, std::string(folder) + "/" + name, error);
    }
  }
};

TEST_F(TitleRender, TheTelevisionShowsItsOwnPictureUnderTheVcr) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kTitleScene);
  rw::DesktopOptions o = SmallWindow();
  o.drawHands = false;
  if (std::getenv("REWIND_TITLE_SHOTS")) o.width = 1280, o.height = 720;
  Open(o);
  Frames(170);  // the opening fade

  rw::Screenshot shot = Capture();
  Keep(shot, "title-screen-saver.png");
  int x = 0, y = 0;
  ScreenCentre(shot, x, y);
  // The screen saver: the picture is dark, where the player's view of the room would be lit.
  EXPECT_LT(Luminance(shot.PixelAt(x, y)), 0.08f);
  // The VCR above it is dark too, the papered wall beside the painting light.
  auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>();
  int vx = 0, vy = 0;
  ASSERT_TRUE(ProjectToPixel({-0.15f, scenes::title::kVcrY, scenes::title::kFrontZ},
                             *rig->centerEyeAnchor, 90, shot.width, shot.height, vx, vy));
  EXPECT_LT(Luminance(shot.PixelAt(vx, vy)), 0.3f);
  int wx = 0, wy = 0;
  ASSERT_TRUE(ProjectToPixel({-0.45f, 2.1f, scenes::title::kFrontZ + 0.55f}, *rig->centerEyeAnchor,
                             90, shot.width, shot.height, wx, wy));
  EXPECT_GT(Luminance(shot.PixelAt(wx, wy)), 0.4f);

  // With a tape in, the menu: the picture turns VCR blue.
  world().FindFirstOfKind<VCRManager>()->SwitchTheScreenStuffOn();
  world().Find("ScreenSaver")->SetActive(false);
  Frames(3);
  shot = Capture();
  Keep(shot, "title-menu.png");
  EXPECT_TRUE(Bluish(shot.PixelAt(x + shot.width / 20, y + shot.height / 30)));
}

// At the desk: the cursor on a button and F pokes it with the fingertip; Space and G take a
// tape; the mouse carries it to the open door, where the slot takes it.
TEST_F(TitleRender, AtTheDeskTheMouseWorksTheVcr) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kTitleScene);
  Open();
  Frames(31);  // the backend finds the rig's fingertip now and then, not every frame
  auto* vcr = world().FindFirstOfKind<VCRManager>();
  const rw::Transform& eye = *world().FindFirstOfKind<rw::vr::CameraRig>()->centerEyeAnchor;
  auto pointAt = [&](rw::Vector3 p) {
    int x = 0, y = 0;
    ASSERT_TRUE(ProjectToPixel(p, eye, 90, 320, 180, x, y));
    controls().mouse = {static_cast<float>(x), static_cast<float>(y)};
    Frames(2);
  };

  pointAt(world().Find("EjectButton")->transform().Find("Cap")->position());
  Tap(rw::vr::Key::F);
  Frames(20);
  EXPECT_FALSE(vcr->dvdDoorClosed);
  Advance(2.2);
  EXPECT_FALSE(vcr->tapeBusy);

  rw::SceneObject* tape = world().Find("Tape1");
  pointAt(tape->transform().position());
  Tap(rw::vr::Key::Space);  // the palm onto the tape
  Frames(2);
  Tap(rw::vr::Key::G);      // grip, held
  Frames(3);
  ASSERT_NE(tape->transform().parent(), nullptr) << "the hand did not take the tape";
  // Over to the door a little at a time, as a player steers by what they see: the cursor leads
  // the hand, the wheel sets how far it reaches.
  const rw::Vector3 door = world().Find("DVDCollideSpot")->transform().position() +
                           rw::Vector3(0, 0, -0.05f);
  const rw::Transform& hand = *world().FindFirstOfKind<rw::vr::CameraRig>()->rightHandAnchor;
  for (int i = 0; i < 60 && !vcr->tapeInVCR; ++i) {
    const rw::Vector3 miss = door - tape->transform().position();
    pointAt(hand.position() + miss * 0.4f);
    const float deeper = rw::Vector3::Dot(miss, eye.forward());
    controls().wheel = deeper > 0.01f ? 1.0f : deeper < -0.01f ? -1.0f : 0.0f;
    Frames(1);
  }
  EXPECT_TRUE(vcr->tapeInVCR);
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/tape1.dat");
}

}  // namespace
}  // namespace desktop_testing
