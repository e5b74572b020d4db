#pragma once
// The codes of the arcade's story, and where a player finds each one:
//
//   break room    the plaque over the money corner: the year the arcade opened
//   closet        the whiteboard in the break room
//   safe          the sticky note on the closet's shelf
//   terminal      the note inside the safe (its unlock code)
//   trial codes   the terminal's screen once it has started up
//   return codes  each trial's video, and the trial cabinet's end screen afterwards (so a trial
//                 left during its video, which never plays again, still shows its code)

namespace scenes::arcade_codes {

inline constexpr const char* kBreakRoom = "1986";
inline constexpr const char* kCloset = "5802";
inline constexpr const char* kSafe = "3741";

inline constexpr const char* kTerminalUnlock = "2B7E";
inline constexpr const char* kTechnoWarriorTrial = "6285";  // keys 1 to 8
inline constexpr const char* kCkTrial = "3132";             // keys 1 to 3
inline constexpr const char* kCkReturn = "9D3F";
inline constexpr const char* kTechnoWarriorReturn = "A5B1";
// The looser forms: the last three keys of either return code also count.
inline constexpr const char* kCkReturnShort = "D3F";
inline constexpr const char* kTechnoWarriorReturnShort = "5B1";

}  // namespace scenes::arcade_codes
