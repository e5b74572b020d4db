#pragma once
// The staff rooms in the bay "BayKeypadRoom" (story only): the break room behind its keypad
// door, the closet in its back corner behind "Door1Closet", and the safe on its pedestal. Each
// keypad restores its door from the task flags when the hall is built (flags 8, 15, 5).
//
//   "StaffRooms"
//     "BreakRoomDoor"            OculusCircularDrive about Y; opens into the room
//     "BreakRoomHeadFade"        the doorway's DoorHeadFade volume
//     "BreakRoomTeleportBlock"   TeleportPrevention in the doorway
//     "BreakRoomKeypad"          KeypadManager (isIntoBreakRoom), on the front wall outside
//     "Door1Closet"              OculusCircularDrive and OpenDoorLitte
//     "ClosetHeadFade", "ClosetTeleportBlock", "ClosetKeypad" (isIntoCloset)
//     "SafeDoor", "SafeKeypad" (isASafe), "SafeHeadFade", "SafeNote", "SafePogs"

namespace scenes {

struct ArcadeBuild;

inline constexpr const char* kStaffRooms = "StaffRooms";

void BuildStaffRooms(ArcadeBuild& arcade);

}  // namespace scenes
