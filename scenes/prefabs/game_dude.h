#pragma once
// The handheld snake console, built in code and registered as the prefab "GameDude"; placed, it
// is named "gamedude" (the smooth mover knows a held console by that name):
//
//   "gamedude"                 Rigidbody (kinematic while it rests on its stand), the case's box
//                              collider (its grab point), Grabbable, GameDudeController
//     "Case"                   the drawn case, 9 x 14 x 2.4 cm, the screen on its +z face
//     "Pad", "ButtonA", "ButtonB"   decoration
//     "RedDot"                 the power light (off until switched on)
//     "Speaker"                the jingle's sound source
//     "HintRight", "HintLeft"  the button hints shown over the console while the start screen is up
//     "Screen"                 the game's frame (its +z faces the player): the grid's tiles at
//                              (i * 0.003, j * 0.0031 + 0.0356, 0.0101)
//       "OffGlass"             the dark screen of a console that is off
//       "BlankScreen"          with "Title" (the sliding "GAME DUDE") and "TitleEndSpot"
//       "StartScreen", "GridScreen", "EndScreen"   each with its music; the grid's picture is
//                              painted from the game (GameDudeScreen)
//       "SnakeHead"            SnakeGameDude, a kinematic body and trigger box of its own (so it
//                              meets the pieces, which belong to the console's body), the eat
//                              sound; food ("GameDudeFood", tag "SnakeFood"), segments
//                              ("GameDudeBody", "SnakeBody") and the Orvex head
//                              ("GameDudeOrvexHead", "SnakeyThing") are made beside it
//
// The pieces carry only their trigger boxes: the grid screen's picture shows them.

#include "platform/core/maths.h"

namespace rw {
class World;
}
class GameDudeController;

namespace scenes {

struct PlayerRig;

inline constexpr const char* kGameDudePrefab = "GameDude";
inline constexpr const char* kGameDudeFoodPrefab = "GameDudeFood";
inline constexpr const char* kGameDudeBodyPrefab = "GameDudeBody";
inline constexpr const char* kGameDudeOrvexPrefab = "GameDudeOrvexHead";
// The case's half height below its origin: a console lying on its back rests this far above
// the surface.
inline constexpr float kGameDudeHalfDepth = 0.012f;

void RegisterGameDudePrefabs(rw::World& world);

// Places the console (screen along the rotation's +z) and links it to the rig's teleport and
// snap turner. `arcadeOnlyMode`: the console of the arcade tape, which never offers the Orvex
// head.
GameDudeController* PlaceGameDude(rw::World& world, const PlayerRig& rig, rw::Vector3 position,
                                  rw::Quaternion rotation, bool arcadeOnlyMode);

}  // namespace scenes
