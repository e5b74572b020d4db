// The finale as a player lives it: answer the last call, then stand and watch.

#include <cmath>
#include <string>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/vr/scripted_player.h"
#include "scenes/office/office_end_scene.h"
#include "scenes/office/office_layout.h"

namespace scenes::office {

namespace {

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;

// The carry offsets below are added to this head position, so the left hand rests at (-0.2, 1.15,
// 0.25) between actions.
constexpr Vector3 kStandingHead{0, 1.6f, 0};
constexpr Vector3 kLeftCarry{-0.2f, -0.45f, 0.25f};
constexpr Vector3 kRightCarry{0.2f, -0.45f, 0.25f};

const char* ColourName(rw::Color c) {
  struct Named {
    rw::Color colour;
    const char* name;
  };
  static const Named names[] = {{rw::Color::red(), "red"},        {rw::Color::yellow(), "yellow"},
                                {rw::Color(0, 1, 1), "cyan"},     {rw::Color(1, 0, 1), "magenta"},
                                {rw::Color::green(), "green"},    {rw::Color::blue(), "blue"},
                                {rw::Color::white(), "white"}};
  // The three differences are summed and alpha plays no part: (1, 0.004, 0.004) is off by 0.008
  // and still counts as red, while (1, 0.01, 0.01) does not.
  for (const Named& n : names)
    if (std::abs(n.colour.r - c.r) + std::abs(n.colour.g - c.g) + std::abs(n.colour.b - c.b) < 0.01f)
      return n.name;
  return "another colour";
}

// What the four spotlights shine, as a player sees them.
std::string SpotColours(autoplay::Run& run) {
  std::string out;
  for (int k = 1; k <= 4; ++k) {
    rw::SceneObject* spot = run.world().Find("TheOffice/StageLight" + std::to_string(k) + "/Spot");
    const rw::Light* light = spot ? spot->GetComponent<rw::Light>() : nullptr;
    if (!out.empty()) out += ", ";
    // Only the colour is read, so a spotlight turned down to zero intensity is still named by its
    // colour; "dark" means that no Light was found at that path.
    out += light ? ColourName(light->color) : "dark";
  }
  return out;
}

// Relies on Find passing over inactive objects: a closed eye is inactive and so is not found,
// which makes the number found the number open.
int EyesOpen(autoplay::Run& run) {
  int open = 0;
  for (int i = 0; i < kOfficeEndEyes; ++i)
    open += run.world().Find("RobotEye" + std::to_string(i)) != nullptr;
  return open;
}

}  // namespace

// Runs the stages in story order and stops at the first that fails, since each needs the state the
// one before left behind: the call has to end before the static can start. The waits have limits
// in seconds, so a stalled scene ends in a failure and not a hang.
bool PlayOfficeEnd(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  if (!player) return run.Fail("no player rig in the office");
  rw::vr::ScriptedPlayer& p = *player;
  run.Step("back at the desk in the office");
  p.SetHeadPose(kStandingHead);
  p.MoveHand(Hand::Left, kStandingHead + kLeftCarry, Quaternion::identity());
  p.MoveHand(Hand::Right, kStandingHead + kRightCarry, Quaternion::identity());
  run.Advance(1.5);  // the view fades in

  // The last call.
  rw::SceneObject* phone = run.Need("SmartPhone(Clone)");
  if (!phone) return false;
  rw::Transform* screen = phone->transform().Find("Screen");
  // A missing screen or group counts as not shown, so the waits on it run out instead of reading
  // through null.
  auto shown = [screen](const char* group) {
    rw::Transform* g = screen ? screen->Find(group) : nullptr;
    return g && g->sceneObject().activeSelf();
  };
  if (!run.WaitFor([&] { return shown("IncomingCallScreen"); }, 8, "the phone to ring"))
    return false;
  run.Step("the phone on the desk rings");
  const Vector3 restingAt = phone->transform().position();
  if (!p.GrabWithLeft(*phone)) return run.Fail("the phone slipped out of the hand");
  p.MoveHand(Hand::Left, kStandingHead + Vector3(-0.1f, -0.3f, 0.3f));
  p.Frames(3);
  // The screen needs no null check here: shown() has already been true once, which it cannot be
  // without a screen.
  rw::Transform* answer = screen->Find("IncomingCallScreen/Answer");
  if (!answer) return run.Fail("the ringing phone shows no answer key");
  p.PokeWithRight(answer->sceneObject());
  if (!shown("CallActiveScreenNoHangUp")) return run.Fail("the call was not answered");
  run.Step("answered: a voice says it made the detective a little something");
  if (!run.WaitFor([&] { return shown("HomeScreen"); }, 60, "the call to end")) return false;
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!store || !store->gameComplete) return run.Fail("the story was not saved as complete");
  run.Step("the call is over: the story is saved as complete");
  // Moves the hand by the distance the phone still has to go, not to the resting place itself,
  // because the hand and the phone's origin are different points. If the phone is 0.5 m above
  // where it lay, the hand drops 0.5 m.
  p.MoveHand(Hand::Left, p.HandPosition(Hand::Left) + (restingAt - phone->transform().position()));
  p.Frames(3);
  p.ReleaseLeft();
  p.MoveHand(Hand::Left, kStandingHead + kLeftCarry, Quaternion::identity());
  p.MoveHand(Hand::Right, kStandingHead + kRightCarry, Quaternion::identity());
  p.Frames(2);
  run.Step("put the phone back on the desk");

  // The show.
  rw::SceneObject* speaker = run.Need("Finale/MusicSpeaker");
  if (!speaker) return false;
  auto* music = speaker->GetComponent<rw::SoundSource>();
  if (!run.WaitFor([&] { return music->isPlaying(); }, 4, "the static")) return false;
  run.Step("static crackles and the lights flicker");
  if (!run.WaitFor([&] { return run.world().Find("TheOffice/RapScreen/VideoMesh") != nullptr; }, 6,
                   "the rap on the screen"))
    return false;
  run.Step("the robot host raps on the screen by the desk");
  // Two looks, half a second apart, let the log show the colours changing; they are reported but
  // not compared.
  p.Advance(0.6);
  run.Step("the spotlights shine " + SpotColours(run));
  p.Advance(0.5);
  run.Step("... then " + SpotColours(run));
  // Nodding along to the beat for the rest of the song.
  for (int beat = 0; beat < 400 && run.world().Find("TheOffice/RapScreen/VideoMesh"); ++beat) {
    // The head dips 3 cm on even turns and comes level on odd ones. At half a second a turn, 400
    // turns allow 200 s of song; the check after the loop tells a finished song from a count that
    // ran out.
    p.SetHeadPose(kStandingHead + Vector3(0, beat % 2 == 0 ? -0.03f : 0, 0));
    p.Advance(0.5);
  }
  p.SetHeadPose(kStandingHead);
  if (run.world().Find("TheOffice/RapScreen/VideoMesh")) return run.Fail("the song never ended");
  run.Step("the song is over; the spotlights go " + SpotColours(run));

  if (!run.WaitFor([&] { return run.world().Find("TheOffice") == nullptr; }, 8,
                   "the office to go dark"))
    return false;
  run.Step("Orvex speaks through the phone, gas hisses, and the office is gone: darkness");
  if (!run.WaitFor([&] { return EyesOpen(run) == kOfficeEndEyes; }, 12, "every eye to open"))
    return false;
  run.Step(rw::log::Format(kOfficeEndEyes, " pairs of robot eyes have opened in the dark"));
  rw::SceneObject* eye = run.Need("RobotEye0");
  if (!eye) return false;
  auto* beeper = eye->GetComponent<rw::SoundSource>();
  if (!run.WaitFor([&] { return beeper->isPlaying(); }, 3, "the eyes to beep")) return false;
  run.Step("the eyes beep and close in while the view fades to black");
  // Success is returned while the fade is still running; the change to the closing comic is not
  // waited for.
  return true;
}

}  // namespace scenes::office
