#pragma once
// What the falling-items cabinet's two kinds of item share: each finds the cabinet's game
// ("Arcade Cabinet") and its speaker ("GameSpeaker") when it is created, takes the game's fall
// speed of that moment, falls along its own down axis every frame, and removes itself as soon as
// no game runs.

#include "platform/core/world.h"

class ArcadeSoundSystem;
class GameManager;

namespace falling_item {

inline constexpr const char* kCabinetName = "Arcade Cabinet";
inline constexpr const char* kSpeakerName = "GameSpeaker";
inline constexpr const char* kGirlName = "Girl";
inline constexpr const char* kBottomName = "Screen";

// The cabinet's game and speaker, by their object names; null where one is missing.
GameManager* FindGame(const rw::World& world);
ArcadeSoundSystem* FindSpeaker(const rw::World& world);

// One frame of an item's fall: down by `speed` x frame time along its own axes; destroyed
// (at the end of the frame) when the game is gone or over. False once it is going.
bool Fall(rw::Behaviour& item, const GameManager* game, float speed);

}  // namespace falling_item
