#pragma once
// Where everything stands in the arcade hall. The hall is 24 m wide (x from -12 to 12) and 20 m
// deep (z from -10 to 10), 4.5 m high. The player comes in at the entrance near the +z wall,
// facing -z, so +x is on their left and -x on their right: the air hockey table straight ahead
// with the robot host's stage behind it, the television on its stand between the entrance and
// the table. The other cabinets have bays along the side walls and the back; each bay is an
// empty, labelled floor spot until its cabinet is built there.

#include <array>

#include "platform/core/maths.h"

namespace scenes::arcade_layout {

inline constexpr float kHallHalfWidth = 12;
inline constexpr float kHallHalfDepth = 10;
inline constexpr float kHallHeight = 4.5f;

// The player's floor point and facing (yaw 180: looking along -z).
inline constexpr rw::Vector3 kEntrance{0, 0, 7};
inline constexpr float kEntranceYaw = 180;

// The air hockey table: the playing surface's centre, 0.8 m up; 1.2 m across (x) and 2.2 m
// long (z). The player plays from the +z end, Orvex from the -z end.
inline constexpr rw::Vector3 kAirHockeyCentre{0, 0.8f, 1.5f};
inline constexpr float kTableHalfWidth = 0.6f;
inline constexpr float kTableHalfLength = 1.1f;

// The robot host on its lift stage behind Orvex's end of the table, facing the player.
inline constexpr rw::Vector3 kRobotStage{0, 0, -2.6f};
// The television on its stand, right of the path from the entrance to the table.
inline constexpr rw::Vector3 kTelevision{-1.7f, 0, 4.2f};
// Where the phone is put down for the player, on a small counter at the entrance.
inline constexpr rw::Vector3 kPhoneCounter{0.9f, 0, 6.4f};

// A floor place kept for a cabinet or room that a later part of the arcade builds.
struct Bay {
  const char* name;   // the bay's object, "Bay<What>"
  const char* label;  // shown on its floor sign
  rw::Vector3 floor;  // centre of its footprint on the floor
  float yaw;          // the way the cabinet's front faces
  rw::Vector2 size;   // footprint, x by z before the yaw
};

inline constexpr std::array<Bay, 12> kBays{{
    {"BaySkeeBall", "SKEE-BALL (5 lanes)", {-9.0f, 0, 2.0f}, 90, {5.5f, 3.2f}},
    {"BayBasketball", "BASKETBALL", {-9.0f, 0, -4.0f}, 90, {3.0f, 3.0f}},
    {"BayPinball", "PINBALL", {9.5f, 0, 4.0f}, -90, {1.2f, 2.2f}},
    {"BayClawMachine", "CLAW MACHINE", {9.5f, 0, 0.5f}, -90, {1.6f, 1.6f}},
    {"BayFallingItems", "FALLING-ITEMS CABINET", {9.5f, 0, -2.5f}, -90, {1.2f, 1.2f}},
    {"BaySnakeConsole", "SNAKE CONSOLE", {5.0f, 0, 6.5f}, 180, {1.0f, 0.8f}},
    {"BayTrialCabinet1", "VIDEO TRIAL 1", {-4.0f, 0, -8.5f}, 0, {1.2f, 1.2f}},
    {"BayTrialCabinet3", "VIDEO TRIAL 3", {-1.5f, 0, -8.5f}, 0, {1.2f, 1.2f}},
    {"BayUnlockTerminal", "UNLOCK TERMINAL", {1.5f, 0, -8.5f}, 0, {1.0f, 1.0f}},
    {"BayFinaleCabinet", "FINALE CABINET (toy headset)", {4.0f, 0, -8.5f}, 0, {1.2f, 1.2f}},
    {"BayMoneySlotDoor", "MONEY SLOT AND ARCADE DOOR", {-6.0f, 0, 9.2f}, 180, {2.0f, 1.0f}},
    {"BayKeypadRoom", "KEYPAD ROOM", {8.0f, 0, -8.0f}, 0, {3.5f, 3.5f}},
}};

}  // namespace scenes::arcade_layout
