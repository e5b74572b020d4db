#pragma once
// The office's scene data that more than one piece of content shares: the codes the room hides
// and where its props stand. The player stands at the origin facing +Z with the desk in front;
// the office door is in the far wall to the right, the locker against the left wall.
//
// Where each code is found in the room:
//   the computer password   the yellow note stuck to the monitor ("PasswordNote"), and the hint
//                           line on the password screen
//   the door code           the computer's CASE NOTES window (note1)
//   the locker code         the LOCKER.BMP picture in the PHOTOS folder (picture3); the MEMO
//                           window (note2) says where to look

#include "platform/core/maths.h"

namespace scenes::office {

inline constexpr const char* kComputerPassword = "CASEFILE";
inline constexpr const char* kDoorCode = "7316";
inline constexpr const char* kLockerCode = "4829";

// The pogs and the trading card this room holds (numbers within the trackers).
inline constexpr int kDeskPog = 40;
inline constexpr int kLockerPogs[] = {41, 42};
inline constexpr int kDrawerCard = 4;

// The room: 5 m wide, from the wall behind the player to the far wall, under a 2.8 m ceiling.
inline constexpr float kRoomHalfWidth = 2.5f;
inline constexpr float kNearWallZ = -1.5f;
inline constexpr float kCeiling = 2.8f;

inline constexpr float kDeskTop = 0.75f;
// The computer's canvas: 0.005 m per canvas unit, the arrow's range about 110 x 66 units.
inline constexpr float kCanvasUnit = 0.005f;
// The monitor stands on a riser, its screen a little below the eyes of a standing player.
inline constexpr rw::Vector3 kMonitorFront{0, 1.3f, 1.02f};
inline constexpr rw::Vector3 kKeyboardCentre{-0.06f, kDeskTop, 0.72f};
inline constexpr rw::Vector3 kTrackPadCentre{0.38f, kDeskTop, 0.72f};
// Where the phone lies on the desk, left of the keyboard.
inline constexpr rw::Vector3 kPhoneSpot{-0.4f, kDeskTop + 0.012f, 0.95f};
// The office door's hinge, on the right edge of its doorway in the far wall.
inline constexpr float kFarWallZ = 3.5f;
inline constexpr rw::Vector3 kDoorHinge{2.05f, 0, kFarWallZ};
inline constexpr float kDoorWidth = 0.9f;
inline constexpr float kDoorHeight = 2.1f;

}  // namespace scenes::office
