#pragma once
// The sandbox's part of the scripted playthrough (scenes/autoplay/autoplay.h), as a player plays
// it: press the button with the right fingertip, grab the ball and throw it, teleport down the
// room, take the headset off and put it on again (the game holds still meanwhile), pick up the
// phone and try it (scenes/sandbox/phone_visit.h), then walk through the doorway; the annex is
// left by its phone's main-menu item, and the visit is over at the title screen.
// `rewind --headless --autoplay --scene Sandbox` plays it.

namespace autoplay {
class Run;
}

namespace scenes {

bool PlaySandbox(autoplay::Run& run);
bool PlaySandboxAnnex(autoplay::Run& run);

}  // namespace scenes
