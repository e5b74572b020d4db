// The sandbox as its autoplay script plays it (press, grab, throw, teleport, headset off and on,
// the phone, through the doorway into the annex via the loading scene), and as a player finds it.

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <string>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/media/achievements.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/sandbox/phone_visit.h"
#include "platform/media/visuals.h"
#include "platform/vr/haptics.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "scenes/title/title_scene.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace {

class Sandbox : public testing_support::TestWorld {};

TEST_F(Sandbox, TheAutoplayScriptReachesTheAnnex) {
  scenes::RegisterScenes(world());
  autoplay::ScriptBook book;
  scenes::RegisterAutoplayScripts(book);
  ASSERT_EQ(autoplay::PlayThrough(world(), book, scenes::kSandboxScene), 0);

  // The annex is left by the phone's main-menu item, for the title screen.
  EXPECT_EQ(world().activeSceneName(), scenes::kTitleScene);
  EXPECT_TRUE(rw::log::Contains("Autoplay: SandboxAnnex: main menu: both files saved"));
  EXPECT_EQ(rw::log::Count("Button pressed by CustomHandRight"), 1);
  EXPECT_TRUE(rw::log::Contains("Autoplay: Sandbox: holding the ball"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: Sandbox: after the teleport the rig stands at ("));
  // Taking the headset off froze the game, putting it on resumed it.
  EXPECT_TRUE(rw::log::Contains("Autoplay: Sandbox: headset off, time scale 0"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: Sandbox: headset on again, time scale 1"));
  EXPECT_TRUE(rw::log::Contains("the phone is on and unlocked"));
  EXPECT_EQ(rw::log::Count("Loading complete"), 2);
  EXPECT_TRUE(rw::log::Contains("Autoplay: SandboxAnnex: arrived in the annex"));
  EXPECT_TRUE(rw::log::Contains("Autoplay: passed"));
  // The press pulsed the right controller; the phone was held in the left hand.
  auto& haptics = world().system<rw::vr::Haptics>();
  EXPECT_GT(haptics.channel(rw::vr::Hand::Right).playedSampleCount(), 0u);
  // The ball was never the crate: the crate's first-grab progress is still open.
  ASSERT_TRUE(HintSystem::hintSystem);
  EXPECT_FALSE(HintSystem::hintSystem->taskComplete[2]);
}

TEST_F(Sandbox, WithoutAVisitTheSandboxWaitsForThePlayer) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kSandboxScene);
  Advance(5);
  EXPECT_FALSE(world().quitRequested());
  EXPECT_EQ(world().activeSceneName(), scenes::kSandboxScene);
  EXPECT_TRUE(world().lastValidation().empty());
  // The phone floats within reach of where the player starts.
  const rw::SceneObject* phone = world().Find("SmartPhone(Clone)");
  ASSERT_NE(phone, nullptr);
  EXPECT_LT((phone->transform().position() - rw::Vector3(0, 1.6f, 0)).magnitude(), 0.7f);
  // The sandbox keeps its progress in its own file, apart from the story's tapes.
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/sandbox.dat");
}

TEST_F(Sandbox, TheAnnexIsEnteredFacingIntoTheRoomWithTheDoorBehind) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kSandboxAnnexScene);
  Frames(1);
  const rw::Transform& rig = world().Find("PlayerRig")->transform();
  const rw::Vector3 toDoor = world().Find("Doorway")->transform().position() - rig.position();
  EXPECT_LT(rw::Vector3::Dot(rig.forward(), toDoor), 0) << "the door is behind the player";
  EXPECT_GT(rw::Vector3::Dot(rig.forward(), rw::Vector3(0, 0, -1)), 0.99f);
  EXPECT_TRUE(world().lastValidation().empty());
}

TEST_F(Sandbox, ALetGoTapeGlidesHomeWithoutEverRisingAboveWhereItWasLetGo) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kSandboxScene);
  testing_support::Player player(world(), *world().Find("PlayerRig"));
  player.Frames(2);
  rw::SceneObject* tape = world().Find("Tape");
  rw::SceneObject* home = world().Find("TapeHome");
  ASSERT_TRUE(tape && home);
  ASSERT_TRUE(player.GrabWithRight(*tape));
  player.MoveHand(rw::vr::Hand::Right,
                  player.HandPosition(rw::vr::Hand::Right) + rw::Vector3{0.1f, 0.3f, -0.1f});
  player.Frames(10);
  player.Release(rw::vr::Hand::Right);
  const float letGo = tape->transform().position().y;
  float highest = letGo;
  for (int i = 0; i < 3 * 72; ++i) {
    player.Frames(1);
    highest = std::max(highest, tape->transform().position().y);
  }
  EXPECT_LE(highest, letGo + 0.005f);
  EXPECT_NEAR(rw::Vector3::Distance(tape->transform().position(), home->transform().position()), 0,
              0.01f);
}

TEST_F(Sandbox, TheCupboardDoorSwingsOpenByItsHandleAndTheSliderDimsTheLamp) {
  scenes::RegisterScenes(world());
  world().LoadSceneNow(scenes::kSandboxScene);
  testing_support::Player player(world(), *world().Find("PlayerRig"));
  player.Frames(2);
  rw::SceneObject* door = world().Find("CupboardDoor");
  rw::SceneObject* handle = world().Find("CupboardDoor/Handle");
  ASSERT_TRUE(door && handle);
  const rw::Vector3 hinge = door->transform().position();

  ASSERT_TRUE(player.GrabWithRight(*handle));
  const rw::Vector3 arm = player.HandPosition(rw::vr::Hand::Right) - hinge;
  for (float a = 0; a <= 60; a += 1) {  // swing the hand about the hinge, towards the player
    player.MoveHand(rw::vr::Hand::Right,
                    hinge + rw::Quaternion::AngleAxis(a, rw::Vector3::up()) * arm);
    player.Frames(1);
  }
  player.Release(rw::vr::Hand::Right);
  player.Frames(2);
  EXPECT_NEAR(rw::math::DeltaAngle(0, door->transform().eulerAngles().y), 60, 3);

  // The slider pushed towards its far end turns the lamp up.
  rw::Light* lamp = world().Find("Lamp")->GetComponent<rw::Light>();
  rw::SceneObject* slider = world().Find("Dimmer");
  const float before = lamp->intensity;
  ASSERT_TRUE(player.GrabWithRight(*slider));
  const rw::Vector3 start = player.HandPosition(rw::vr::Hand::Right);
  for (int i = 1; i <= 30; ++i) {
    player.MoveHand(rw::vr::Hand::Right, start + rw::Vector3(0.01f * static_cast<float>(i), 0, 0));
    player.Frames(1);
  }
  player.Release(rw::vr::Hand::Right);
  player.Frames(2);
  EXPECT_GT(lamp->intensity, before + 0.5f);
}

}  // namespace

namespace {

TEST_F(Sandbox, ThePhoneVisitPlaysThroughTheScriptedPlayer) {
  scenes::RegisterScenes(world());
  autoplay::Run run(world());
  world().LoadSceneNow(scenes::kSandboxScene);
  run.Frames(2);
  ASSERT_TRUE(scenes::PlayPhoneVisit(run, scenes::PhoneVisitEnd::MainMenu));
  EXPECT_FALSE(run.failed());
  EXPECT_TRUE(rw::log::Contains("the phone is on and unlocked"));
  EXPECT_TRUE(rw::log::Contains("calling the hint line (212) 555-0147"));
  EXPECT_TRUE(rw::log::Contains("the hint line gives hint 0 (the first open task)"));
  EXPECT_TRUE(rw::log::Contains("smooth movement: the rig's teleport is off"));
  EXPECT_TRUE(rw::log::Contains("teleport movement again"));
  EXPECT_TRUE(rw::log::Contains("the snake ran"));
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("hintTaker"));
  // The main-menu item saved both files and leads to the title screen.
  EXPECT_TRUE(std::filesystem::exists(rw::paths::DataFolder() + "/sandbox.dat"));
  EXPECT_TRUE(std::filesystem::exists(rw::paths::DataFolder() + "/playerLoco.dat"));
  ASSERT_TRUE(run.WaitFor([&] { return world().activeSceneName() == "Loading"; }, 5, "loading"));
  ASSERT_TRUE(run.WaitFor([&] { return world().activeSceneName() == scenes::kTitleScene; }, 20,
                          "the title screen"));
}

}  // namespace
