#pragma once
// The random-play soak (`rewind --headless --monkey --seconds N [--scene S] [--seed K]`): plays a
// scene at random but as a person might, only through the player input path
// (rw::vr::ScriptedPlayer), and checks the game after every frame.
//
// Play: walking and turning with the sticks, aiming and letting go of teleports, looking about,
// reaching, gripping what is near and carrying it, letting go or throwing it, pressing buttons
// with a fingertip, taking the headset off and putting it on, opening and closing the system
// overlay. One action at a time, each a few frames to a few seconds long. Wherever the scene
// leads (a doorway, a menu, a loading scene) the soak follows, finding the new scene's rig.
//
// Checks, after every frame: every object's pose is finite; the object count stays within a
// bound (four times the count the scene started with, plus 500; not while the loading scene
// brings in the next one); no object is held by two hands;
// every screen fader's alpha is within 0 to 1; no error was logged (content errors are errors).
//
// The same seed plays the same game. The run ends after `seconds` of game time, when the game
// quits (the launcher then starts it again with the next seed until the time is played), or when
// it heads for a scene that is not built yet (as the scripted playthrough does);
// the report holds a summary and the findings (the first 20 in full). A soak of the loading
// scene, which is only ever passed on the way to another, plays it on the way to `firstScene`.

#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace monkey {

struct Options {
  std::string scene;       // the scene to start in
  std::string firstScene;  // the game's first scene (the loading scene starts on its way there)
  double seconds = 60;     // of game time
  uint64_t seed = 1;
};

struct Report {
  int64_t findings = 0;
  std::string text;   // summary lines, each starting "Monkey:"
  double played = 0;  // seconds of game time played
  bool quit = false;  // the game quit before the time was up
};

Report Run(rw::World& world, const Options& options);

}  // namespace monkey
