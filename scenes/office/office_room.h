#pragma once
// The detective's office as a set, shared by the scenes that take place in it ("OfficeStart"
// and, at the end of the story, "OfficeEnd"). Each builder makes root objects at the office's
// places (scenes/office/office_layout.h).
//
//   BuildRoom         floor (a teleport area), ceiling, the walls tagged "HeadFade" with the
//                     doorway in the far wall, the hallway beyond it, and the lights
//                     "CeilingLamp", "WindowLight", "HallLamp"
//   BuildDesk         the desk, its drawer (a linear drive by its handle) and the trading card
//                     in it
//   BuildDeskProps    the detective's hat, the desk's pog, a mug, the desk fan and the service
//                     bell (a fingertip rings it)
//   BuildWalls        the clock (ChangeTime), the case board with its flashing neon and the
//                     calendar
//   BuildDecorations  the pictures that change once the story is finished (PaintingManager) and
//                     the controllers poster (PosterSwapper)

#include "platform/core/world.h"

namespace scenes::office {

void BuildRoom(rw::World& w);
void BuildDesk(rw::World& w);
void BuildDeskProps(rw::World& w);
void BuildWalls(rw::World& w);
void BuildDecorations(rw::World& w);

}  // namespace scenes::office
