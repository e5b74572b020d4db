// The movement and turning screens: what each key does to the player rig at once, what the
// screens show, the limits, and the comfort file written 15 s after the last change.
#include <filesystem>

#include "locomotion/move_player_oculus.h"
#include "locomotion/simple_capsule_with_stick_movement.h"
#include "platform/core/paths.h"
#include "platform/interaction/teleport.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

// Drives the phone's movement and turning screens with the scripted fingertip, then compares three
// places that must agree: the settings in `comfort()`, the components on the player rig and the
// text on the screen. Most tests open a screen from the home icon, press keys and check the rig
// straight afterwards, with no waiting for the save. The last two tests let time run to see when
// the settings reach the disk and what a scene change does to a pending save.
class PhoneComfort : public PhoneTest {
 protected:
  // With fresh settings this lands on TeleportScreen; once smooth locomotion is on, the same icon
  // opens a SmoothScreen instead.
  void OpenMovement() {
    PowerOnAndUnlock();
    PressKey("HomeScreen", "MoveIcon");
  }
  void OpenTurning() {
    PowerOnAndUnlock();
    PressKey("HomeScreen", "TurnIcon");
  }
  bool ComfortFileExists() {
    return std::filesystem::exists(rw::paths::DataFolder() + "/playerLoco.dat");
  }
  // Looked up through `rig` on each call, so it follows a `Build` that replaces the rig.
  MovePlayerOculus& mover() { return *rig.mover; }
  SimpleCapsuleWithStickMovement& snap() { return *rig.snapTurner; }
};

TEST_F(PhoneComfort, MovementChangesReachTheRigAtOnce) {
  OpenMovement();
  ASSERT_TRUE(rig.teleport->sceneObject().activeSelf());
  PressKey("TeleportScreen", "SmoothLocomotion");
  EXPECT_TRUE(comfort().smoothLocomotion);
  EXPECT_FALSE(rig.teleport->sceneObject().activeSelf()) << "no teleport while walking";
  EXPECT_TRUE(mover().isActiveAndEnabled());
  EXPECT_TRUE(mover().smoothLocomotionOn);
  EXPECT_TRUE(mover().leftHandSmooth);
  // The moving stick never snap-turns.
  EXPECT_FALSE(snap().leftSnap);
  EXPECT_TRUE(snap().rightSnap);
  EXPECT_EQ(phone->smoothMoveSpeedTextLeft->text(), "5");

  PressKey("SmoothScreenLeft", "SwapHands");
  EXPECT_FALSE(comfort().smoothLeft);
  EXPECT_FALSE(mover().leftHandSmooth);
  EXPECT_TRUE(snap().leftSnap);
  EXPECT_FALSE(snap().rightSnap);

  PressKey("SmoothScreenRight", "Teleport");
  EXPECT_FALSE(comfort().smoothLocomotion);
  EXPECT_TRUE(rig.teleport->sceneObject().activeSelf());
  EXPECT_FALSE(mover().smoothLocomotionOn);
  EXPECT_TRUE(snap().leftSnap) << "in teleport mode too, only the non-moving side snap-turns";
  EXPECT_FALSE(snap().rightSnap);

  // The stick now moves the player: smooth movement on the right stick walks forward.
  PressKey("TeleportScreen", "SmoothLocomotion");
  // SwapHands left `smoothLeft` false and the detour through teleport mode kept it, so the right
  // stick is the one that walks.
  const Vector3 before = rig.root->transform().position();
  player->PushStick(Hand::Right, {0, 1});
  player->Advance(1);
  player->CentreStick(Hand::Right);
  EXPECT_GT(rig.root->transform().position().z - before.z, 0.5f);
}

TEST_F(PhoneComfort, TurningChangesReachTheRigAtOnce) {
  OpenTurning();
  EXPECT_EQ(phone->snapTurnAngleText->text(), "45\u00b0");
  PressKey("TurningSnapScreen", "SmoothTurning");
  EXPECT_TRUE(comfort().smoothTurning);
  EXPECT_TRUE(mover().smoothTurning);
  EXPECT_TRUE(mover().isActiveAndEnabled());
  EXPECT_FALSE(snap().EnableRotation);
  // Teleport has a rotation switch of its own, which has to change together with the snap
  // turner's.
  EXPECT_FALSE(rig.teleport->EnableRotationDuringReady);
  EXPECT_EQ(phone->smoothTurnAmountText->text(), "2") << "30 degrees a second shows 2";
  PressKey("TurningSmoothScreen", "SnapTurning");
  EXPECT_FALSE(comfort().smoothTurning);
  EXPECT_FALSE(mover().smoothTurning);
  EXPECT_TRUE(snap().EnableRotation);
  EXPECT_TRUE(rig.teleport->EnableRotationDuringReady);
}

TEST_F(PhoneComfort, SpeedsAndAnglesStopAtTheirLimitsWithoutAPulse) {
  struct Row {
    const char* what;
    const char* screen;
    const char* icon;
    const char* key;
    // Member pointers let one loop read a different setting and label for each row.
    float LocomotionManager::*setting;
    float limit;
    rw::Ref<rw::TextLabel> SmartPhoneManager::*text;
    const char* shows;
  };
  // Each Up row comes before its Down row, so Down crosses the whole range and leaves the lower
  // limit for the rig checks at the end. The labels scale differently: speed 5 shows 10, turn
  // speed 300 shows 20, and the angle shows as it is.
  const Row rows[] = {
      {"movement up", "SmoothScreenLeft", "MoveIcon", "Up", &LocomotionManager::maxLocoSpeed, 5,
       &SmartPhoneManager::smoothMoveSpeedTextLeft, "10"},
      {"movement down", "SmoothScreenLeft", "MoveIcon", "Down", &LocomotionManager::maxLocoSpeed,
       0.5f, &SmartPhoneManager::smoothMoveSpeedTextLeft, "1"},
      {"turn speed up", "TurningSmoothScreen", "TurnIcon", "Up", &LocomotionManager::maxTurnSpeed,
       300, &SmartPhoneManager::smoothTurnAmountText, "20"},
      {"turn speed down", "TurningSmoothScreen", "TurnIcon", "Down",
       &LocomotionManager::maxTurnSpeed, 15, &SmartPhoneManager::smoothTurnAmountText, "1"},
      {"angle up", "TurningSnapScreen", "TurnIcon", "Up", &LocomotionManager::snapDegrees, 180,
       &SmartPhoneManager::snapTurnAngleText, "180\u00b0"},
      {"angle down", "TurningSnapScreen", "TurnIcon", "Down", &LocomotionManager::snapDegrees, 5,
       &SmartPhoneManager::snapTurnAngleText, "5\u00b0"},
  };
  comfort().smoothLocomotion = true;
  comfort().smoothTurning = true;
  PowerOnAndUnlock();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The turn icon opens the screen that matches this flag, so it is set before the icon is
    // pressed.
    comfort().smoothTurning = std::string(row.screen) == "TurningSmoothScreen";
    PressKey("HomeScreen", row.icon);
    ASSERT_EQ(ShownGroups(), row.screen);
    // Step to the limit; every step counts.
    const float start = comfort().*(row.setting);
    int steps = 0;
    // The cap ends the loop if a limit is never reached. The longest angle run, 180 down to 5 at 5
    // a press, takes 35 steps.
    while (comfort().*(row.setting) != row.limit && steps < 50) {
      PressKey(row.screen, row.key);
      ++steps;
    }
    // A row that began at its limit would skip the loop and prove nothing.
    EXPECT_NE(comfort().*(row.setting), start);
    EXPECT_EQ(((*phone).*(row.text))->text(), row.shows);
    // At the limit the press is used up: no change, no pulse, the pending save is not restarted.
    player->Advance(0.5);
    // Counts played plus queued samples, so playback alone doesn't change it; only a new pulse
    // does.
    const uint64_t pulse = RightPulse();
    // The finger stays on the key, because lifting it would re-arm the keys before
    // `canPressButton` is read.
    player->FingertipInto(Hand::Right, Part("Screen/" + std::string(row.screen) + "/" + row.key));
    EXPECT_EQ(RightPulse(), pulse);
    EXPECT_FALSE(phone->canPressButton);
    player->FingertipOut(Hand::Right);
    EXPECT_EQ(comfort().*(row.setting), row.limit);
    // Back to the home screen, where the next row's icon can be pressed.
    Press("PowerButton");
  }
  // The values reached the rig.
  EXPECT_FLOAT_EQ(mover().maxSpeed, 0.5f);
  EXPECT_FLOAT_EQ(mover().maxSpeedTurning, 15);
  EXPECT_FLOAT_EQ(mover().sensitivityTurning, 15);
  EXPECT_FLOAT_EQ(snap().RotationAngle, 5);
}

TEST_F(PhoneComfort, ThreeChangesMakeOneSave15SecondsAfterTheLast) {
  OpenTurning();
  PressKey("TurningSnapScreen", "Up");
  player->Advance(5);
  PressKey("TurningSnapScreen", "Up");
  player->Advance(5);
  PressKey("TurningSnapScreen", "Up");
  EXPECT_EQ(comfort().snapDegrees, 60);
  // About 24.8 s after the first change and 19.8 s after the second, so a save still timed from
  // either would have been written by now.
  player->Advance(14.8);
  EXPECT_FALSE(ComfortFileExists()) << "each change put the save off again";
  player->Advance(0.4);
  EXPECT_TRUE(ComfortFileExists());
  // Wiping the value in memory means the 60 below can only come from the file.
  comfort().snapDegrees = 0;
  comfort().Load();
  EXPECT_EQ(comfort().snapDegrees, 60);
}

TEST_F(PhoneComfort, LeavingTheSceneEarlyLosesTheSaveButNotTheChange) {
  OpenTurning();
  PressKey("TurningSnapScreen", "Up");
  // The player was built on the old scene's rig, so it goes before that scene is replaced.
  player.reset();
  Build("NextRoom");  // the phone and its pending save go with the old scene
  EXPECT_EQ(comfort().snapDegrees, 50);
  EXPECT_FLOAT_EQ(rig.snapTurner->RotationAngle, 50) << "the next rig is set up from memory";
  // Longer than the 15 s delay, so a save that outlived the old scene would show up.
  player->Advance(20);
  EXPECT_FALSE(ComfortFileExists());
}

}  // namespace
}  // namespace phone_testing
