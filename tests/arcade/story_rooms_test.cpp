// The staff rooms' keypads as a player meets them in the hall: the break-room door (flags 2 to
// 8), the closet (flag 15, its door swung open) and the safe (flag 5 on the last digit, the note
// and pogs released), wrong and empty entries, and what a later load restores from the flags.

#include <map>

#include "arcade/story/keypad_manager.h"
#include "arcade/story/open_door_litte.h"
#include "hands/door_head_fade.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "scenes/arcade/arcade_story_rooms.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

namespace codes = scenes::arcade_codes;

class StaffRooms : public ArcadeWorld {
 protected:
  void SetUp() override { Load(scene_names::kArcadeMainGame); }
  rw::SceneObject& Part(const std::string& name) {
    // Found below the root, inactive parts included.
    rw::Transform* t = world().Find(scenes::kStaffRooms)->transform().Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t->sceneObject();
  }
  KeypadManager& Pad(const char* name) { return *Part(name).GetComponent<KeypadManager>(); }
  OculusCircularDrive& Drive(const char* door) { return *Part(door).GetComponent<OculusCircularDrive>(); }
  // Stands 45 cm in front of the keypad, looking at it, and types the keys as a player does.
  void Type(const char* pad, const std::string& keys) {
    rw::Transform& t = Part(pad).transform();
    const Vector3 head = t.position() - t.forward() * 0.45f + Vector3(0, 0.1f, 0);
    player->SetHeadPose(head, Quaternion::LookRotation(t.position() - head));
    player->Frames(1);
    for (char k : keys) {
      const std::string key = k == 'G' ? "KeyGreen" : k == 'R' ? "KeyRed" : std::string("Key") + k;
      // A key pressed within its re-arm time is waited for, as a player would.
      double& last = lastPress_[key];
      const double now = world().time().unscaledTime;
      if (now - last < 1.05) Seconds(1.05 - (now - last));
      player->PokeWithRight(Part(std::string(pad) + "/Keys/" + key));
      last = world().time().unscaledTime;
    }
  }
  std::map<std::string, double> lastPress_;
  bool Flag(int f) { return store().taskComplete[static_cast<size_t>(f)]; }
  bool Fades(const char* volume) { return Part(volume).CompareTag(DoorHeadFade::kHeadFadeTag); }
};

TEST_F(StaffRooms, TheBreakRoomOpensOnItsCodeAndGreenOnly) {
  KeypadManager& pad = Pad("BreakRoomKeypad");
  Type("BreakRoomKeypad", "G");  // nothing typed: an empty entry never opens
  Type("BreakRoomKeypad", "1234G");
  EXPECT_FALSE(pad.doorOpen);
  Type("BreakRoomKeypad", std::string("9") + codes::kBreakRoom);
  EXPECT_FALSE(pad.doorOpen) << "waits for green";
  EXPECT_TRUE(Fades("BreakRoomHeadFade"));
  Type("BreakRoomKeypad", "G");
  EXPECT_TRUE(pad.doorOpen);
  for (int f = 2; f <= 8; ++f) EXPECT_TRUE(Flag(f)) << f;
  EXPECT_FALSE(Flag(15));
  EXPECT_FLOAT_EQ(Drive("BreakRoomDoor").minAngle, -100);
  EXPECT_FALSE(Fades("BreakRoomHeadFade"));
  EXPECT_FALSE(Part("BreakRoomTeleportBlock").activeSelf());
}

TEST_F(StaffRooms, TheClosetOpensAndItsDoorSwingsWideOnce) {
  rw::Transform& door = Part("Door1Closet").transform();
  const Quaternion shut = door.localRotation();
  Type("ClosetKeypad", std::string(codes::kCloset) + "G");
  EXPECT_TRUE(Flag(15));
  EXPECT_FALSE(Flag(8));
  EXPECT_FALSE(Fades("ClosetHeadFade"));
  EXPECT_FALSE(Part("ClosetTeleportBlock").activeSelf());
  EXPECT_FLOAT_EQ(Drive("Door1Closet").minAngle, -100);
  Seconds(0.6);
  EXPECT_NEAR(Quaternion::Angle(shut, door.localRotation()), 100, 0.5f);
  EXPECT_TRUE(Part("Door1Closet").GetComponent<OpenDoorLitte>()->isOpen);
  // Green again on the open door: nothing more turns it.
  Type("ClosetKeypad", "G");
  Seconds(0.6);
  EXPECT_NEAR(Quaternion::Angle(shut, door.localRotation()), 100, 0.5f);
}

TEST_F(StaffRooms, TheSafeOpensOnItsLastDigitAndReleasesTheNoteAndPogs) {
  KeypadManager& pad = Pad("SafeKeypad");
  rw::SceneObject& note = *pad.objectsInside[0];
  rw::SceneObject& pogs = *pad.objectsInside[1];
  EXPECT_TRUE(note.GetComponent<rw::Grabbable>()->ignoreGrab);
  const std::string code = codes::kSafe;
  Type("SafeKeypad", "7" + code.substr(0, 3));
  EXPECT_FALSE(pad.doorOpen);
  Type("SafeKeypad", code.substr(3));
  EXPECT_TRUE(pad.doorOpen) << "no green key on a safe";
  EXPECT_TRUE(Flag(5));
  EXPECT_FALSE(Flag(8));
  EXPECT_FALSE(Part("SafeHeadFade").activeSelf());
  EXPECT_FALSE(note.GetComponent<rw::Grabbable>()->ignoreGrab);
  EXPECT_FALSE(pogs.GetComponent<rw::Grabbable>()->ignoreGrab);
  EXPECT_FLOAT_EQ(Drive("SafeDoor").minAngle, -100);
  Seconds(0.6);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Part("SafeDoor").transform().localRotation()), 10, 0.5f);
  // Digits on the open safe are ignored; the pogs come out in the hand.
  Type("SafeKeypad", "12");
  EXPECT_TRUE(pad.codeEntered.empty());
  EXPECT_TRUE(player->GrabWithRight(pogs));
}

TEST_F(StaffRooms, ALaterLoadRestoresEachOpenedDoorFromItsFlag) {
  for (int f : {5, 8, 15}) store().taskComplete[static_cast<size_t>(f)] = true;
  Load(scene_names::kArcadeMainGame);
  EXPECT_NEAR(Part("BreakRoomDoor").transform().eulerAngles().y, 360 - 28, 0.01f);
  EXPECT_FLOAT_EQ(Drive("BreakRoomDoor").startAngle, -99.045f);
  EXPECT_FALSE(Fades("BreakRoomHeadFade"));
  EXPECT_FALSE(Part("BreakRoomTeleportBlock").activeSelf());
  EXPECT_NEAR(Part("Door1Closet").transform().eulerAngles().y, 270, 0.01f);
  EXPECT_FLOAT_EQ(Drive("Door1Closet").minAngle, -100);
  EXPECT_FALSE(Fades("ClosetHeadFade"));
  KeypadManager& safe = Pad("SafeKeypad");
  EXPECT_FALSE(Part("SafeHeadFade").activeSelf());
  EXPECT_LT(Vector3::Distance(safe.objectsInside[0]->transform().position(), safe.noteSetTransform->position()), 0.01f);
  EXPECT_LT(Vector3::Distance(safe.objectsInside[1]->transform().position(), safe.pogsSetTransform->position()), 0.01f);
  EXPECT_FALSE(safe.objectsInside[1]->GetComponent<rw::Grabbable>()->ignoreGrab);
  const Vector3 at = safe.objectsInside[1]->transform().position();
  player->SetHeadPose(at + Vector3(0, 0.5f, 0.5f), Quaternion::LookRotation(Vector3(0, -0.5f, -0.5f)));
  EXPECT_TRUE(player->GrabWithRight(*safe.objectsInside[1]));
}

}  // namespace
}  // namespace arcade_testing
