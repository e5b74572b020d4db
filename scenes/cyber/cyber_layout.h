#pragma once
// The cyber world's layout, in metres. The player arrives at the origin facing -z on a floating
// platform (16 m square, its top at y 0); the waves come from the -z side. The robot rises on
// the right, Delia's screen stands on the left, Tommy's screen and the fading cabinet between,
// the big Furbo lands at the far edge and Sammy rises out of the void beyond it.

#include "platform/core/maths.h"

namespace scenes::cyber_layout {

inline constexpr float kPlatformHalf = 8;
inline constexpr float kArrivalYaw = 180;  // facing -z
// The point the furbos walk to and the fish are aimed at: the player's chest.
inline constexpr rw::Vector3 kTarget{0, 1.1f, 0};
// The gun's pedestal, in front of the player's right hand.
inline constexpr rw::Vector3 kPedestal{0.35f, 0, -0.55f};
inline constexpr float kPedestalTop = 0.95f;
inline constexpr rw::Vector3 kRobotTop{2.6f, 0, -4};
inline constexpr rw::Vector3 kRobotBottom{2.6f, -3, -4};
inline constexpr rw::Vector3 kDeliaScreen{-3.2f, 2.1f, -5};
inline constexpr rw::Vector3 kTommyScreen{0, 3.2f, -7.5f};
inline constexpr rw::Vector3 kCabinet{-1.8f, 0, -7.2f};
inline constexpr rw::Vector3 kBigFurboStart{0, 0, -40};
inline constexpr rw::Vector3 kBigFurboEnd{1.6f, 0, -7.2f};
inline constexpr rw::Vector3 kSammy{0, 2, -16};

}  // namespace scenes::cyber_layout
