#pragma once
// The office computer: the monitor with its desktop (CompKeyboardManager, the on-screen arrow and
// every window), the keyboard with a key for every letter, digit, space, backspace and return,
// and the trackpad beside it.
//
//   "Computer"                     CompKeyboardManager; the speaker
//   "Monitor"                      the case, the glass and "PasswordNote" (the password)
//     "ScreenCanvas"               the desktop's plane, turned so its local X runs to the
//                                  player's left (the trackpad's drag law); 1 unit = 5 mm
//       "ScreenArrow"              WhatArrowIsCollidingWith, a trigger the size of its tip
//       "PasswordScreen", "MainMenu" (with "MenuButtons"), "Picture1Window".."Picture4Window",
//       "Note1Window".."Note7Window", "Folder1Window", "Folder2Window", "TrashWindow",
//       "TopSecretWindow"           on-screen buttons are tagged "CompButton" and named as the
//                                  trackpad clicks them ("Note1", "Notes1CloseX", "PasswordOK")
//   "Keyboard"                     keys "Key_A".."Key_Z", "Key_0".."Key_9", "Key_Space",
//                                  "Key_Backspace", "Key_Return": CompKeyboardButtonPress and
//                                  KeyboardKeyPresser on a trigger box, a child "Rearm" volume
//                                  (KeyboardButtonPressManager) a little larger than the key
//   "TrackPad"                     TrackPad on a trigger box over the pad

#include "platform/core/world.h"

class CompKeyboardManager;
class TrackPad;

namespace scenes::office {

struct OfficeComputer {
  rw::Ref<CompKeyboardManager> computer;
  rw::Ref<TrackPad> trackPad;
  rw::Ref<rw::SceneObject> arrow;
  rw::Ref<rw::SceneObject> keyboard;
};

OfficeComputer BuildComputer(rw::World& w);

// The canvas-local position of a point the player sees at (visualX, visualY) on the screen.
rw::Vector3 CanvasPoint(float visualX, float visualY, float depth = 0);

}  // namespace scenes::office
