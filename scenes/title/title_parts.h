#pragma once
// The pieces of the title screen "StartScreenFull", built by title_scene.cpp in this order: the
// room, the television (its display groups go into the recorder's fields), the VCR, the tape
// shelf. Positions are in metres from the player's feet, who faces +Z.

#include <array>

#include "platform/core/world.h"

class VCRManager;

namespace scenes::title {

// The stack in front of the player: the television on its stand, the VCR on top.
inline constexpr float kFrontZ = 0.74f;          // front faces of the television and the VCR
inline constexpr float kTvScreenY = 1.28f;       // centre of the picture
inline constexpr float kScreenWidth = 0.46f;     // the picture, metres
inline constexpr float kScreenHeight = 0.345f;
inline constexpr float kVcrY = 1.56f;           // centre of the VCR
// The television's picture is a small set of its own far below the room, on a layer the player's
// eye does not draw, filmed by the television's camera into the texture its screen shows.
inline constexpr int kTelevisionLayer = 20;
inline constexpr rw::Vector3 kStudio{0, -30, 0};
inline constexpr float kShelfX = 0.52f;          // the tape shelf, right of the stack
inline constexpr float kShelfZ = 0.58f;

// The save slots on the shelf, in order: three story tapes and the arcade tape.
struct ShelfTape {
  const char* object;       // the tape
  const char* collider;     // its child that the slot sees ("ArcadeMode" for the arcade tape)
  const char* saveName;
  const char* label;
};
inline constexpr std::array<ShelfTape, 4> kTapes{{
    {"Tape1", "VHSCollider", "/tape1.dat", "TAPE 1"},
    {"Tape2", "VHSCollider", "/tape2.dat", "TAPE 2"},
    {"Tape3", "VHSCollider", "/tape3.dat", "TAPE 3"},
    {"ArcadeTape", "ArcadeMode", "/arcadeTape.dat", "ARCADE"},
}};

void BuildRoom(rw::World& w);
// The television, its picture set and the camera that films it through the CRT effect; fills the
// recorder's display fields.
void BuildTelevision(rw::World& w, VCRManager& vcr);
// The recorder: case, door, slot, buttons, speakers, scene loader. Returns its manager.
VCRManager* BuildVcr(rw::World& w);
void BuildTapeShelf(rw::World& w);
// The room's pictures and the PaintingManager that changes them once the story is finished
// (after BuildRoom, whose "LogoPainting" it takes over).
void BuildDecorations(rw::World& w);

}  // namespace scenes::title
