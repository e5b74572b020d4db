#pragma once
// The phone's part of a scripted visit, played only through the scripted player: pick the phone
// up and hold it before the eyes, power it on and unlock it, call the hint line and hear the hint
// for the first open task, switch to smooth movement and back to teleport (the rig changes), play
// a few ticks of snake, and, if asked, leave by the quit menu's main-menu item. Each step is
// printed through the run; a step that does not happen fails the run.

namespace autoplay {
class Run;
}

namespace scenes {

enum class PhoneVisitEnd {
  StayHere,  // put the phone down again, still in the scene
  MainMenu,  // the quit menu's main-menu item: a scene change has begun
};

bool PlayPhoneVisit(autoplay::Run& run, PhoneVisitEnd end);

// Picks the phone up, switches it on and leaves by the quit menu's main-menu item (both files
// saved, the title after the fade).
bool LeaveByThePhonesMainMenu(autoplay::Run& run);

}  // namespace scenes
