#pragma once
// The player's phone, built in code and registered as the prefab "SmartPhone":
//
//   "SmartPhone"              kinematic Rigidbody (it floats where the hand lets it go, so it is
//                             never lost under furniture), the case's box collider (its grab
//                             point), Grabbable, SmartPhoneManager
//     "Case"                  the drawn case, 8 x 16 x 1.2 cm; the screen faces the phone's -Z
//     "PowerButton"           the round key below the screen: power and home
//     "HomeMark"              theHomeButton: the home sign beside it, shown after the first call
//     "PhoneSpeaker", "PhoneSpeakerTalker", "MusicSpeaker"   the three sound sources
//     "Screen"                the display groups, one shown at a time ("BlackScreen" at first):
//       "LockScreen", "HomeScreen" (nine app icons), "DialScreen" (14 keys), "CallActiveScreen",
//       "CallActiveScreenNoHangUp", "IncomingCallScreen", "HintScreen", "MusicScreen",
//       "PauseMusicScreen", "SnakeScreen" (the board and four arrows), "InfoScreen",
//       "TextScreen", "QuitScreen", "TeleportScreen", "SmoothScreenLeft", "SmoothScreenRight",
//       "TurningSnapScreen", "TurningSmoothScreen"
//
// Every touch key is a trigger box with PhoneButtonPress (bound to its operation) and
// PhoneButtonManager, a coloured face and its label. The snake's board is flipped so that the
// game's "up" (towards smaller y) is up on the screen; the head carries a kinematic body of its own
// so its trigger meets the food and segments, which belong to the phone's body.
//
// A scene builder places the phone with PlacePhone, which also links the rig's mover, snap
// turner and teleport and fills the per-scene fields.

#include <string>

#include "core/scene_names.h"
#include "platform/core/world.h"

class ArcadeMusicManager;
class MySceneLoader;
class OfficeEndingHook;
class SmartPhoneManager;

namespace scenes {

struct PlayerRig;

inline constexpr const char* kSmartPhonePrefab = "SmartPhone";
inline constexpr const char* kPhoneSnakeFoodPrefab = "PhoneSnakeFood";
inline constexpr const char* kPhoneSnakeBodyPrefab = "PhoneSnakeBody";

// What differs from scene to scene.
struct PhoneSetup {
  // The loader the main-menu item uses; empty: the phone brings its own.
  rw::Ref<MySceneLoader> sceneChanger;
  rw::Ref<ArcadeMusicManager> arcadeMusicManager;  // the music the volume keys set, if any
  bool testingGame = false;  // the scene opens with an incoming call 5 s after it starts
  bool endGameCall = false;  // ... which starts the office ending
  rw::Ref<OfficeEndingHook> musicEndOffice;
  bool hintStart = false;  // the hotline gives only the opening hint
  std::string caller = "Unknown caller";
  int firstSong = 0;
  bool musicPlaying = true;
  std::string mainMenuScene = scene_names::kStartScreenFull;
};

// Registers "SmartPhone" and the snake's food and segment prefabs (kept if already registered).
void RegisterPhonePrefabs(rw::World& world);

// Where PlacePhone puts the phone for a rig standing at `rigRoot`: in front of the player and a
// little to the right (the left hand aims the teleport), at 1.1 m, tilted towards the head.
void DefaultPhonePose(const rw::Transform& rigRoot, rw::Vector3& position,
                      rw::Quaternion& rotation);

// Makes a phone at the pose and wires it to the rig and the scene.
SmartPhoneManager* PlacePhone(rw::World& world, const PlayerRig& rig, const PhoneSetup& setup,
                              rw::Vector3 position, rw::Quaternion rotation);
// ... within reach of where the rig starts (DefaultPhonePose).
SmartPhoneManager* PlacePhone(rw::World& world, const PlayerRig& rig, const PhoneSetup& setup = {});

}  // namespace scenes
