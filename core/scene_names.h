#pragma once
// The game's scene names, letter for letter as the loaders, the progress store and the scene
// registry use them. What leads to each is in docs/architecture.md (scene flow).

namespace scene_names {

inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kLogo = "Logo";
inline constexpr const char* kStartScreenFull = "StartScreenFull";
inline constexpr const char* kStartScreen = "StartScreen";
inline constexpr const char* kOfficeStart = "OfficeStart";
inline constexpr const char* kComicTemp = "ComicTemp";
inline constexpr const char* kArcadeMainGame = "ArcadeMainGame";
inline constexpr const char* kCyberWorld = "CyberWorld";
inline constexpr const char* kOfficeEnd = "OfficeEnd";
inline constexpr const char* kArcadeOnlyMode = "ArcadeOnlyMode";
inline constexpr const char* kComicEnd = "ComicEnd";
// What the progress store holds while no game has started on a tape.
inline constexpr const char* kNone = "None";

}  // namespace scene_names
