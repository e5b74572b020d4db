#pragma once
// "OfficeEnd": the detective's office at the end of the story. The player is back at the desk;
// the phone on it rings with the last call, and answering it starts the finale: static in the
// lights, the robot host's rap on the screen by the desk under four coloured spotlights, Orvex's
// message through the phone, gas, darkness, and robot eyes opening all around and closing in,
// until the closing comic ("ComicEnd") takes over.
//
//   "TheOffice"            the set, hidden at the end: the office room (scenes/office/
//                          office_room.h), the closed office door, "DeskLamp" and "CornerLamp",
//                          the spotlights "StageLight1".."StageLight4" (a lamp body and its
//                          "Spot"), the ceiling bulb, the laptop and the fan on the desk, and
//                          "RapScreen" (its VideoPlayer shows "OrvexVids/RobotRap.mp4" on the
//                          child "VideoMesh", hidden until the song)
//   "SmartPhone"           the phone, on the desk (testingGame, endGameCall)
//   "OfficeLights"         LightsManager: the five room lights and the four spotlights
//   "Finale"               MusicEndOffice, with "MusicSpeaker", "PhoneVoice" and "GasHiss"
//   "RobotEye0".."RobotEye7"  the eyes, closed (inactive) until the dark, each with its beeper
//   "ClosingComicLoader"   MySceneLoader to "ComicEnd"

#include "platform/core/world.h"

namespace scenes {

inline constexpr int kOfficeEndEyes = 8;
inline constexpr const char* kRapVideoFile = "OrvexVids/RobotRap.mp4";

void RegisterOfficeEndScene(rw::World& world);

}  // namespace scenes

#include "scenes/autoplay/autoplay.h"

namespace scenes::office {

// The scripted playthrough of "OfficeEnd": pick up the ringing phone and answer it, put it back
// on the desk, and watch the finale through to the last eye, after which the closing comic comes.
bool PlayOfficeEnd(autoplay::Run& run);

}  // namespace scenes::office
