// The office's small props as the player finds them in "OfficeStart": the desk bell rung with a
// fingertip (once per press, re-armed after), the desk fan turning, the neon over the case board
// flashing once a second.

#include <gtest/gtest.h>

#include <memory>

#include "core/scene_names.h"
#include "hands/fingertip_button.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/register_scenes.h"
#include "tests/support/test_world.h"

namespace {

class OfficeProps : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene_names::kOfficeStart);
    ASSERT_TRUE(world().ValidateLoadedScene().empty());
    run = std::make_unique<autoplay::Run>(world());
    p = run->player();
    ASSERT_TRUE(p);
    p->Frames(2);
  }
  void TearDown() override {
    run.reset();
    TestWorld::TearDown();
  }

  std::unique_ptr<autoplay::Run> run;
  rw::vr::ScriptedPlayer* p = nullptr;
};

TEST_F(OfficeProps, TheDeskBellRingsOncePerFingertipPress) {
  rw::SceneObject& plunger = *world().Find("DeskBell/Plunger");
  auto* ring = plunger.GetComponent<rw::SoundSource>();
  auto* button = plunger.GetComponent<FingertipButton>();
  ASSERT_TRUE(ring && button);
  EXPECT_FALSE(ring->isPlaying());

  p->PokeWithRight(plunger);
  EXPECT_TRUE(ring->isPlaying());
  EXPECT_EQ(button->presses, 1);
  ASSERT_TRUE(button->handTouchingButton);
  EXPECT_EQ(button->handTouchingButton->name(), "CustomHandRight");

  // Rung out and re-armed, a poke with the other hand rings it again.
  p->Advance(1.2);
  EXPECT_FALSE(ring->isPlaying());
  p->PokeWithLeft(plunger);
  EXPECT_TRUE(ring->isPlaying());
  EXPECT_EQ(button->presses, 2);
}

TEST_F(OfficeProps, TheFanTurnsAndTheNeonFlashesOnceASecond) {
  rw::Transform& fan = world().Find("DeskFan")->transform();
  const rw::Quaternion before = fan.rotation();
  auto* neon = world().Find("CaseOpenNeon")->GetComponent<rw::TextLabel>();
  ASSERT_TRUE(neon);
  p->Frames(10);
  // 540 degrees a second: 75 degrees in ten frames, about the head's own axis.
  EXPECT_NEAR(rw::Quaternion::Angle(before, fan.rotation()), 75.0f, 1.0f);
  int flips = 0;
  bool shown = neon->enabled();
  for (int i = 0; i < 72 * 4; ++i) {  // four seconds of frames
    p->Frames(1);
    if (neon->enabled() != shown) {
      ++flips;
      shown = neon->enabled();
    }
  }
  EXPECT_GE(flips, 3);
  EXPECT_LE(flips, 5);
}

}  // namespace
