// The title screen's part of the scripted playthrough. Everything goes through the scripted
// player: a fingertip on the VCR's buttons, a grip on the tape, the hand carrying it to the slot.

#include <cctype>
#include <string>

#include "core/hint_system.h"
#include "core/vcr_manager.h"
#include "platform/core/log.h"
#include "platform/media/text.h"
#include "platform/vr/scripted_player.h"
#include "scenes/title/title_parts.h"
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

// Opens the door, takes the tape from the shelf, pushes it into the slot and closes the door,
// until the television shows the tape's menu.
bool InsertTape(autoplay::Run& run, const std::string& tapeObject, const std::string& label) {
  rw::vr::ScriptedPlayer* player = run.player();
  VCRManager* vcr = run.world().FindFirstOfKind<VCRManager>();
  rw::SceneObject* tape = run.Need(tapeObject);
  rw::SceneObject* slot = run.Need("DVDCollideSpot");
  if (!player || !vcr || !tape || !slot) return run.Fail("the title screen is not all there");

  if (!Press(run, "EjectButton", "pressed EJECT with a fingertip")) return false;
  if (!run.WaitFor([vcr] { return !vcr->tapeBusy && !vcr->dvdDoorClosed; }, 4,
                   "the VCR's door to open"))
    return false;
  run.Step("the door is open");

  if (!player->GrabWithRight(*tape)) return run.Fail("could not take " + label + " from the shelf");
  run.Step("took " + label + " from the shelf");
  // Up to the door first, then in.
  const Vector3 mouth = slot->transform().position() + Vector3(0, 0, -0.16f);
  Carry(*player, Hand::Right, *tape, mouth, 40);
  Carry(*player, Hand::Right, *tape, slot->transform().position(), 30);
  if (!run.WaitFor([vcr] { return vcr->tapeInVCR; }, 1, "the slot to take the tape")) return false;
  player->Release(Hand::Right);
  player->RestHand(Hand::Right);
  player->Frames(10);
  run.Step("pushed " + label + " into the slot");

  if (!Press(run, "EjectButton", "pressed EJECT to close the door")) return false;
  return run.WaitFor(
      [vcr] { return !vcr->tapeBusy && vcr->menuHome && vcr->menuHome->activeInHierarchy(); }, 14,
      "the tape's menu");
}

// Whether the room's pictures are those of a finished story, as a player sees them.
bool Finished(autoplay::Run& run) {
  rw::World& w = run.world();
  return w.Find("RatingPainting") && w.Find("EightiesPoster") && w.Find("KivoBeatPoster") &&
         w.Find("QmvEndPoster") && !w.Find("LogoPainting") && !w.Find("Old80sPhoto") &&
         !w.Find("QmvPoster") && !w.Find("PhoneInstructions") && !w.Find("ControllerInstructions");
}

}  // namespace

bool PlayTitle(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  VCRManager* vcr = run.world().FindFirstOfKind<VCRManager>();
  if (!player || !vcr) return run.Fail("the title screen is not all there");
  player->Advance(2.5);  // the scene fades in
  if (!vcr->screenSaver || !vcr->screenSaver->activeInHierarchy())
    return run.Fail("the television shows no bouncing logo");
  run.Step("the title screen: the logo bounces about the television");

  if (!InsertTape(run, "Tape1", "tape 1")) return false;
  run.Step(rw::log::Format("the television shows \"", vcr->percentageText->text(),
                           "\" and PLAY is selected"));

  if (!Press(run, "PlayButton", "pressed PLAY with a fingertip")) return false;
  if (!vcr->tapeBusy) return run.Fail("PLAY did not start the tape");
  return true;
}

bool PlayTitleAfterTheStory(autoplay::Run& run) {
  rw::vr::ScriptedPlayer* player = run.player();
  VCRManager* vcr = run.world().FindFirstOfKind<VCRManager>();
  if (!player || !vcr) return run.Fail("the title screen is not all there");
  player->Advance(2.5);
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!store || !store->gameComplete) {
    // Only a run started at the closing comic itself comes here with no finished story.
    run.Step("this run began after the finale: no finished story is on record, so the pictures "
             "stay as they were");
    return true;
  }
  if (!Finished(run)) return run.Fail("the room's pictures are those of a story still under way");
  run.Step("the pictures have changed: a gold-star rating above the television, the arcade "
           "closed for good");

  // The tape the story was played on (a run started in the middle of the story played on none,
  // and saved to the default file instead).
  const title::ShelfTape* played = nullptr;
  for (const title::ShelfTape& tape : title::kTapes)
    if (store->saveFileName == tape.saveName) played = &tape;
  if (!played) {
    run.Step("this run began in the middle of the story, on no tape: its progress went to \"" +
             store->saveFileName + "\"");
    return true;
  }
  std::string label = played->label;
  for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!InsertTape(run, played->object, label)) return false;
  const std::string shows = vcr->percentageText->text();
  if (shows != "100/100 Complete")
    return run.Fail("the story's tape shows \"" + shows + "\", not \"100/100 Complete\"");
  run.Step(label + ": the television shows \"" + shows + "\"");
  return true;
}

}  // namespace scenes
