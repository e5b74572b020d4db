// The title screen's part of the scripted playthrough. Everything goes through the scripted
// player: a fingertip on the VCR's buttons, a grip on the tape, the hand carrying it to the slot.

#include "core/vcr_manager.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "platform/vr/scripted_player.h"
#include "scenes/title/title_scene.h"

using rw::Vector3;
using rw::vr::Hand;

namespace scenes {

namespace {

// Carries what the hand holds, in small steps, until its centre reaches `target`.
void Carry(rw::vr::ScriptedPlayer& player, Hand hand, rw::SceneObject& held, Vector3 target,
           int frames) {
  const Vector3 start = held.transform().position();
  for (int i = 1; i <= frames; ++i) {
    const Vector3 want = Vector3::Lerp(start, target, static_cast<float>(i) / frames);
    player.PlaceHandPoint(hand, held.transform().position(), want);
    player.Frames(1);
  }
}

bool Press(autoplay::Run& run, const char* button, const char* what) {
  rw::SceneObject* b = run.Need(button);
  if (!b) return false;
  run.player()->PokeWithRight(*b);
  run.Step(what);
  return true;
}

}  // namespace

bool PlayTitle(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  VCRManager* vcr = run.world().FindFirstOfKind<VCRManager>();
  rw::SceneObject* tape = run.Need("Tape1");
  rw::SceneObject* slot = run.Need("DVDCollideSpot");
  if (!player || !vcr || !tape || !slot) return run.Fail("the title screen is not all there");
  player->Advance(2.5);  // the scene fades in
  if (!vcr->screenSaver || !vcr->screenSaver->activeInHierarchy())
    return run.Fail("the television shows no bouncing logo");
  run.Step("the title screen: the logo bounces about the television");

  if (!Press(run, "EjectButton", "pressed EJECT with a fingertip")) return false;
  if (!run.WaitFor([vcr] { return !vcr->tapeBusy && !vcr->dvdDoorClosed; }, 4,
                   "the VCR's door to open"))
    return false;
  run.Step("the door is open");

  if (!player->GrabWithRight(*tape)) return run.Fail("could not take tape 1 from the shelf");
  run.Step("took tape 1 from the shelf");
  // Up to the door first, then in.
  const Vector3 mouth = slot->transform().position() + Vector3(0, 0, -0.16f);
  Carry(*player, Hand::Right, *tape, mouth, 40);
  Carry(*player, Hand::Right, *tape, slot->transform().position(), 30);
  if (!run.WaitFor([vcr] { return vcr->tapeInVCR; }, 1, "the slot to take the tape")) return false;
  player->Release(Hand::Right);
  player->RestHand(Hand::Right);
  player->Frames(10);
  run.Step("pushed tape 1 into the slot");

  if (!Press(run, "EjectButton", "pressed EJECT to close the door")) return false;
  if (!run.WaitFor(
          [vcr] { return !vcr->tapeBusy && vcr->menuHome && vcr->menuHome->activeInHierarchy(); },
          14, "the tape's menu"))
    return false;
  run.Step(rw::log::Format("the television shows \"", vcr->percentageText->text(),
                           "\" and PLAY is selected"));

  if (!Press(run, "PlayButton", "pressed PLAY with a fingertip")) return false;
  if (!vcr->tapeBusy) return run.Fail("PLAY did not start the tape");
  return true;
}

}  // namespace scenes
