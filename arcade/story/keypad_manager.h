#pragma once
// A digit keypad with a red (clear) and a green (enter) key that unlocks a door, a locker or a
// safe and moves the story on. Its keys are KeyPadKeypress objects bound to the operations.
//
// Entry window: `codeEntered` holds the last `codeLength` digits typed (the oldest drops out), so
// no key is ever refused for length. Digits are ignored while `doorOpen` is set. A safe checks on
// every digit; the others wait for green. An entry matches when it equals `keyPadCode` or
// `keyPadCode2`; an empty code never matches.
//
// On a match, the mode flags are worked through independently in this order (one keypad may
// combine several):
//   officLocker      the locker's head-fade volume off; what lies inside shown, solid, dynamic;
//                    the locker door's drive freed
//   isIntoBreakRoom  task flags 2..8, saved; the door freed (drive, head fade, teleport block)
//   isIntoCloset     task flag 15, saved; the door freed
//   isOfficeDoor     isEndOfGame: task flag 6 and the story complete, saved; isOfficeOffice: task
//                    flag 1, saved; the door freed; after 1.5 s, if changeSceneBool, the scene
//                    changes through `changeScene`'s loader (to the loader's own target)
//   then             `unlockIt` plays and the window empties
//   isASafe          the door's drive freed and swung a little open, the safe's head-fade volume
//                    off, the note and the pogs inside grabbable (also when the break-room code
//                    set flag 5 before the safe was opened); flag 5 saved if it was clear
// `lockDoorOnClose` (bound to the door's closing) locks it again.
//
// When the keypad is created it restores what the task flags say happened in an earlier run:
// the safe open with the pogs and the note at their set places (flag 5), the break-room door
// (flag 8) and the closet door (flag 15) standing open without head fade or teleport block.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class SoundSource;
}
class OculusCircularDrive;

class KeypadManager : public rw::Behaviour {
 public:
  std::string keyPadCode;
  std::string keyPadCode2;
  std::string codeEntered;  // the entry window
  bool doorOpen = false;
  std::string tempString;
  rw::Ref<rw::SceneObject> doorToOpen;  // the door or lid, with its circular drive
  rw::Ref<rw::SoundSource> unlockIt;
  rw::Ref<rw::SoundSource> lockIt;
  rw::Ref<rw::SceneObject> doorCollider;  // carries the door's DoorHeadFade
  // Modes.
  bool isASafe = false;
  bool officLocker = false;
  bool isOfficeDoor = false;
  bool changeSceneBool = false;
  bool isEndOfGame = false;
  bool isOfficeOffice = false;
  bool isIntoBreakRoom = false;
  bool isIntoCloset = false;
  rw::Ref<rw::SceneObject> lockerHeadFade;  // a box collider
  // What lies inside a locker or safe; in a safe, entry 0 is the note and entry 1 the pogs.
  std::vector<rw::Ref<rw::SceneObject>> objectsInside;
  std::vector<rw::Ref<rw::SceneObject>> objectsInsideRigidBody;
  rw::Ref<rw::SceneObject> changeScene;  // carries a MySceneLoader
  int32_t codeLength = 4;
  rw::Ref<rw::Transform> pogsSetTransform;
  rw::Ref<rw::Transform> noteSetTransform;
  rw::Ref<rw::SceneObject> headFadeCube;
  rw::Ref<rw::SceneObject> teleportPreventionCube;

  void onePressed() { Digit('1'); }
  void twoPressed() { Digit('2'); }
  void threePressed() { Digit('3'); }
  void fourPressed() { Digit('4'); }
  void fivePressed() { Digit('5'); }
  void sixPressed() { Digit('6'); }
  void sevenPressed() { Digit('7'); }
  void eightPressed() { Digit('8'); }
  void ninePressed() { Digit('9'); }
  void zeroPressed() { Digit('0'); }
  void redPressed();
  void greenPressed();
  void lockDoorOnClose();
  rw::Routine WaitToChange();

  // True when `entry` opens this keypad.
  bool Matches(std::string_view entry) const;

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;

 private:
  void Digit(char digit);
  OculusCircularDrive* Drive() const;
  // The door may swing open: its drive's limit, its head fade and its teleport block go.
  void FreeDoor();
  void SetHeadFade(bool on);
  void Restore();
};
