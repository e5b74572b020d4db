/*
 * Plays the story through the scripted player as a chain of stages that stops at the first one to
 * return false. A stage finds its objects by name, walks up to them, presses, grabs or carries,
 * then tests the game's own state (a door flag, a task flag, a screen) before going on. The stages
 * lean on each other: the head position is carried from walk to walk, and the pogs taken from the
 * safe stay in the left hand until the display. Time passes while frames are run, and task flags
 * are looked at along the way so that the log shows them in order.
 */
#include "scenes/arcade/arcade_story_autoplay.h"

#include <array>
#include <map>
#include <string>

#include "arcade/story/keypad_manager.h"
#include "arcade/story/open_machine_manager.h"
#include "arcade/story/open_the_cab.h"
#include "arcade/story/pog_snap.h"
#include "arcade/story/trial_cabinet_manager.h"
#include "core/hint_system.h"
#include "hands/oculus_circular_drive.h"
#include "platform/core/log.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/text.h"
#include "platform/media/typewriter.h"
#include "platform/media/video.h"
#include "scenes/arcade/arcade_story_cabinets.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/arcade/arcade_story_rooms.h"

using rw::Quaternion;
using rw::Vector3;
using rw::vr::Hand;
namespace codes = scenes::arcade_codes;

namespace scenes {

namespace {

// State for one playthrough. It keeps a reference to the run, so the run must outlive it.
class StoryScript {
 public:
  explicit StoryScript(autoplay::Run& run) : run_(run) {}

  bool Play();

 private:
  // Dereferences without a test, so Play checks that the run has a player before any stage starts.
  rw::vr::ScriptedPlayer& player() { return *run_.player(); }
  rw::World& world() { return run_.world(); }

  // Prints each task flag the moment it is set.
  void CheckFlags() {
    const HintSystem* store = HintSystem::hintSystem.get();
    if (!store) return;
    // shown_ remembers what was printed, so a flag that stays set is reported once and not again
    // on each frame. The loop's bound is shown_, so taskComplete needs at least as many entries.
    for (size_t i = 0; i < shown_.size(); ++i)
      if (store->taskComplete[i] && !shown_[i]) {
        shown_[i] = true;
        run_.Step(rw::log::Format("task ", i, " is done"));
      }
  }
  // Stages step time through this rather than through the run directly, so that a flag is reported
  // beside the frame that set it.
  void Frame() {
    run_.Frames(1);
    CheckFlags();
  }
  // Counts unscaled time, so a changed time scale does not stretch the wait. It runs whole frames
  // and may end slightly late; zero or less runs none.
  void Seconds(double s) {
    const double until = world().time().unscaledTime + s;
    while (world().time().unscaledTime < until) Frame();
  }
  // Wraps the condition so that flags set during a long wait are printed when they happen and not
  // after it. Callers give up on false.
  bool Wait(const std::function<bool()>& done, double seconds, std::string_view what) {
    return run_.WaitFor(
        [&] {
          CheckFlags();
          return done();
        },
        seconds, what);
  }
  // Sets the head pose and records it in head_. Head moves must go through here, since WalkTo
  // starts from head_ and would jump if it were stale. `at` must differ from `head`, or there is
  // no direction to look in.
  void Look(Vector3 head, Vector3 at) {
    head_ = head;
    player().SetHeadPose(head, Quaternion::LookRotation(at - head));
  }
  // Walks the head along the waypoints at a brisk 1.4 m/s, looking ahead.
  void WalkTo(std::initializer_list<Vector3> points) {
    for (Vector3 to : points) {
      while (Vector3::Distance(head_, to) > 1e-3f) {
        // Two centimetres a frame gives 1.4 m/s at 70 frames a second. The last step lands on the
        // waypoint without overshooting, which ends the loop. The hands are shifted by next -
        // head_, so this must come before Look overwrites head_.
        const Vector3 next = Vector3::MoveTowards(head_, to, 0.02f);
        // The hands come along, with whatever they carry.
        for (Hand hand : {Hand::Left, Hand::Right})
          player().MoveHand(hand, player().HandPosition(hand) + (next - head_));
        // The gaze is levelled, then tipped down by 0.3. On the last step next equals the waypoint
        // and there is no direction left to normalize, so the view falls back to -z.
        Vector3 ahead = to - next;
        ahead.y = 0;
        Look(next, next + (ahead.magnitude() > 1e-3f ? ahead.normalized() : Vector3(0, 0, -1)) - Vector3(0, 0.3f, 0));
        Frame();
      }
    }
  }
  // Finds an object by its path under a named root. A miss is reported as a failure here, so
  // callers need just a null test.
  rw::SceneObject* Below(const char* root, const std::string& path) {
    rw::SceneObject* r = run_.Need(root);
    rw::Transform* t = r ? r->transform().Find(path) : nullptr;
    if (!t) run_.Fail(rw::log::Format("no ", root, "/", path));
    return t ? &t->sceneObject() : nullptr;
  }
  // Stands `distance` in front of a panel whose buttons face -z of `panel`, looking at it.
  void Face(const rw::Transform& panel, float distance = 0.45f, float above = 0.1f) {
    // The panel's forward points away from the player, so the head goes back along it. On a
    // cabinet panel, 1.2 m up and tilted 20 degrees, going back 0.4 m also raises the head 0.14 m;
    // with 0.3 m above, the eyes end at about 1.64 m.
    const Vector3 head = panel.position() - panel.forward() * distance + Vector3(0, above, 0);
    WalkTo({head});
    // WalkTo leaves the eyes on the path, so the head is turned to the panel once it has arrived.
    Look(head, panel.position());
    Frame();
  }
  // Presses the buttons below `panel` in turn, waiting out each one's re-arm.
  bool Press(rw::Transform& panel, const std::vector<std::string>& buttons) {
    for (const std::string& name : buttons) {
      rw::Transform* b = panel.Find(name);
      if (!b) return run_.Fail("no button " + name);
      // A button not pressed before gets a new entry of 0, which the test below takes as no need
      // to wait.
      double& last = lastPress_[&b->sceneObject()];
      // Presses of the same button are kept 1.05 s apart: one pressed 0.3 s ago is waited on for
      // another 0.75 s. Different buttons follow each other at once, so repeated digits are what
      // slows a code down.
      const double wait = 1.05 - (world().time().unscaledTime - last);
      if (last > 0 && wait > 0) Seconds(wait);
      player().PokeWithRight(b->sceneObject());
      last = world().time().unscaledTime;
      CheckFlags();
    }
    // Takes the finger away from the panel, so that the next walk does not drag it across the
    // keys.
    player().RestHand(Hand::Right);
    Frame();
    return true;
  }
  // 'G' stands for the green key: "12G" presses Keys/Key1, Keys/Key2 and Keys/KeyGreen.
  bool TypeOnKeypad(rw::Transform& pad, const std::string& keys) {
    std::vector<std::string> names;
    for (char k : keys) names.push_back(k == 'G' ? "Keys/KeyGreen" : std::string("Keys/Key") + k);
    return Press(pad, names);
  }
  // Carries what `hand` holds to `to`, a centimetre a frame.
  void Carry(Hand hand, rw::SceneObject& held, Vector3 to) {
    // The gap between the hand and the object's centre is kept all the way, so it is the object
    // and not the hand that arrives at `to`.
    const Vector3 offset = held.transform().position() - player().HandPosition(hand);
    Vector3 at = held.transform().position();
    // `at` advances by itself and is not read back from the object, so the loop ends even if the
    // object lags behind. A 0.3 m move takes about 30 frames.
    while (Vector3::Distance(at, to) > 1e-3f) {
      at = Vector3::MoveTowards(at, to, 0.01f);
      player().MoveHand(hand, at - offset);
      Frame();
    }
  }
  // Turns line breaks into slashes so that a text of several lines stays on one log line. It works
  // on its own copy.
  static std::string OneLine(std::string text) {
    for (char& c : text)
      if (c == '\n') c = '/';
    return text;
  }
  // Logs what a paper says. One without a "Writing" child or a label on it logs nothing and does
  // not fail the run.
  void Read(rw::SceneObject& paper) {
    if (rw::Transform* w = paper.transform().Find("Writing"))
      if (auto* label = w->sceneObject().GetComponent<rw::TextLabel>())
        run_.Step(rw::log::Format("reads ", paper.name(), ": \"", OneLine(label->text()), "\""));
  }

  bool BreakRoom();
  bool ClosetAndSafe();
  bool MoneyAndPogs();
  bool Terminal();
  bool Trial(const char* cabinet, TrialCabinetManager& manager, const char* code);
  bool Finale();

  autoplay::Run& run_;
  // The starting point, which Play applies with its first Look. Afterwards it follows the head.
  Vector3 head_{0, 1.5f, 3.1f};
  std::array<bool, 22> shown_{};
  // Keyed by object and not by name, because both trial cabinets have a Button1. The times last
  // for the whole run, so the terminal's keys still count when Finale types on them again.
  std::map<const rw::SceneObject*, double> lastPress_;
  // Set by ClosetAndSafe once the left hand holds the pogs, and tested by MoneyAndPogs before use.
  rw::Ref<rw::SceneObject> pogs_;
};

// Leaves the head inside the room, where ClosetAndSafe takes over.
bool StoryScript::BreakRoom() {
  rw::SceneObject* pad = Below(kStaffRooms, "BreakRoomKeypad");
  rw::SceneObject* handle = Below(kStaffRooms, "BreakRoomDoor/BreakRoomDoorHandle");
  if (!pad || !handle) return false;
  if (rw::SceneObject* plaque = Below(kMoneyCorner, "Plaque"))
    run_.Step(rw::log::Format("the plaque by the entrance: \"", plaque->GetComponent<rw::TextLabel>()->text(),
                              "\"; off to the staff room"));
  WalkTo({{4, 1.6f, 3.1f}, {4, 1.6f, -5.2f}});
  Face(pad->transform());
  if (!TypeOnKeypad(pad->transform(), std::string(codes::kBreakRoom) + "G")) return false;
  // Pressing the keys succeeds with a wrong code too, so the keypad's own state is what counts.
  if (!pad->GetComponent<KeypadManager>()->doorOpen) return run_.Fail("the break-room keypad did not open");
  run_.Step("the break-room door is unlocked");
  // Take the handle and push the door round its hinge into the room.
  rw::SceneObject& door = handle->transform().parent()->sceneObject();
  // The door's origin is its hinge, so the handle moves on a circle round this point.
  const Vector3 hinge = door.transform().position();
  Look({hinge.x - 0.6f, 1.6f, hinge.z + 0.6f}, handle->transform().position());
  Frame();
  if (!player().GrabWithRight(*handle)) return run_.Fail("could not take the break-room door's handle");
  // Turning this offset about the vertical axis keeps the hand at the handle's distance from the
  // hinge.
  const Vector3 start = player().HandPosition(Hand::Right) - hinge;
  // Sweeps from 0 to -94.5 degrees in 64 frames; the next value, -96, is past the limit.
  for (float a = 0; a >= -95; a -= 1.5f) {
    player().MoveHand(Hand::Right, hinge + Quaternion::Euler(0, a, 0) * start);
    Frame();
  }
  player().Release(Hand::Right);
  player().RestHand(Hand::Right);
  // Reads the angle the door reached, not the one the hand asked for: -45 fails, -60 or beyond
  // passes.
  const float angle = door.GetComponent<OculusCircularDrive>()->outAngle;
  if (angle > -60) return run_.Fail(rw::log::Format("the break-room door only turned to ", angle));
  run_.Step(rw::log::Format("the break-room door stands open (", angle, " deg)"));
  // Lines up beside the hinge first, then goes straight along -z through the doorway.
  WalkTo({{hinge.x - 0.45f, 1.6f, hinge.z + 0.5f}, {hinge.x - 0.45f, 1.6f, hinge.z - 1.0f}});
  return true;
}

bool StoryScript::ClosetAndSafe() {
  rw::SceneObject* closetPad = Below(kStaffRooms, "ClosetKeypad");
  rw::SceneObject* board = Below(kStaffRooms, "WhiteboardText");
  rw::SceneObject* safeNote = run_.Need("SafeCodeNote");
  rw::SceneObject* safePad = Below(kStaffRooms, "SafeKeypad");
  if (!closetPad || !board || !safeNote || !safePad) return false;
  run_.Step(rw::log::Format("the whiteboard: \"", OneLine(board->GetComponent<rw::TextLabel>()->text()), "\""));
  Face(closetPad->transform());
  if (!TypeOnKeypad(closetPad->transform(), std::string(codes::kCloset) + "G")) return false;
  // Gives the door time to swing before the hand reaches in for the note.
  Seconds(0.6);
  run_.Step("the closet door swings open");
  // The safe's code lies on the closet's shelf.
  const Vector3 note = safeNote->transform().position();
  Look({note.x + 0.6f, 1.6f, note.z + 0.3f}, note);
  Frame();
  if (!player().GrabWithLeft(*safeNote)) return run_.Fail("could not take the note in the closet");
  Read(*safeNote);
  player().Release(Hand::Left);
  player().RestHand(Hand::Left);
  Frame();

  KeypadManager& safe = *safePad->GetComponent<KeypadManager>();
  Face(safePad->transform());
  // The safe's code is typed as it stands, without the green key that is added to both door codes.
  if (!TypeOnKeypad(safePad->transform(), codes::kSafe)) return false;
  if (!safe.doorOpen) return run_.Fail("the safe did not open");
  Seconds(0.6);
  run_.Step("the safe clicks open");
  // The contents are taken by index: the note first, the pogs second. Filling the safe in another
  // order would swap them here.
  rw::SceneObject& terminalNote = *safe.objectsInside[0];
  rw::SceneObject& pogs = *safe.objectsInside[1];
  const Vector3 inside = terminalNote.transform().position();
  Look({inside.x + 0.1f, 1.45f, inside.z + 0.55f}, inside);
  Frame();
  if (!player().GrabWithLeft(terminalNote)) return run_.Fail("could not take the note from the safe");
  Read(terminalNote);
  // The same hand takes the pogs next, so it has to let go of the note first.
  player().Release(Hand::Left);
  player().RestHand(Hand::Left);
  Frame();
  if (!player().GrabWithLeft(pogs)) return run_.Fail("could not take the pogs from the safe");
  run_.Step("carrying the safe's pogs");
  pogs_ = &pogs;
  // Out of the room by the door, the pogs in the left hand.
  const Vector3 door = run_.Need(kStaffRooms)->transform().TransformPoint({0, 1.6f, 1.0f});
  // The first point is given in the staff rooms' own space, but the 1.3 m beyond it run along the
  // world's z.
  WalkTo({door, door + Vector3(0, 0, 1.3f)});
  return true;
}

// Starts with the pogs in the left hand and uses the right hand for the dollar, so neither has to
// be put down.
bool StoryScript::MoneyAndPogs() {
  rw::SceneObject* dollar = run_.Need(kDollarName);
  rw::SceneObject* slot = Below(kMoneyCorner, "PenguinMachine/MoneySlot");
  rw::SceneObject* spot = Below(kMoneyCorner, "PogSpot0");
  if (!dollar || !slot || !spot || !pogs_) return false;
  const rw::Transform& corner = run_.Need(kMoneyCorner)->transform();
  const Vector3 stand = corner.TransformPoint({0, 1.6f, 0.9f});
  // Round the table and the television, the pogs held clear of them.
  WalkTo({{4, 1.6f, -4}, {4, 1.6f, 5.5f}, {-3, 1.6f, 5.5f}, stand});
  Look(stand, corner.TransformPoint({0, 1, 0}));
  Frame();
  if (!player().GrabWithRight(*dollar)) return run_.Fail("could not take the dollar");
  // A step of 0.3 m out from the corner, used to bring things in from the front.
  const Vector3 front = corner.forward() * 0.3f;
  const Vector3 mouth = slot->transform().position();
  // Up and out, across to just above the slot's height, then straight in, so the dollar does not
  // cut through what stands between.
  Carry(Hand::Right, *dollar, dollar->transform().position() + Vector3(0, 0.25f, 0) + front);
  Carry(Hand::Right, *dollar, mouth + Vector3(0, 0.02f, 0) + front);
  Carry(Hand::Right, *dollar, mouth);
  // Task 7 is the sign that the slot took the dollar; reaching the slot is not enough.
  if (!Wait([&] { return HintSystem::hintSystem->taskComplete[7]; }, 2, "the money slot to take the dollar"))
    return false;
  run_.Step("the slot swallows the dollar: the penguin is free");
  player().RestHand(Hand::Right);
  Frame();
  // The pogs onto the display.
  const Vector3 at = spot->transform().position();
  rw::SceneObject& pogs = *pogs_;
  Carry(Hand::Left, pogs, pogs.transform().position() + Vector3(0, 0.2f, 0) + front);
  Carry(Hand::Left, pogs, at + Vector3(0, 0.1f, 0) + front);
  // Comes in 10 cm above the spot and is then lowered, so the pogs do not slide in from the side.
  Carry(Hand::Left, pogs, at + Vector3(0, 0.1f, 0));
  Carry(Hand::Left, pogs, at);
  Seconds(0.1);
  player().Release(Hand::Left);
  player().RestHand(Hand::Left);
  // Tested after the hand has let go, within 2 mm: pogs left 5 mm off their spot would time out.
  if (!Wait([&] { return Vector3::Distance(pogs.transform().position(), at) < 2e-3f; }, 2,
            "the pogs to rest on their spot"))
    return false;
  run_.Step("the pogs rest on the pog display");
  return true;
}

bool StoryScript::Terminal() {
  rw::SceneObject* panel = Below(kUnlockTerminal, "Panel");
  OpenMachineManager* terminal = world().FindFirstOfKind<OpenMachineManager>();
  if (!panel || !terminal) return false;
  WalkTo({{-3, 1.6f, 5.5f}, {4, 1.6f, 5.5f}, {4, 1.6f, -5}, {1.5f, 1.6f, -6.5f}});
  Face(panel->transform(), 0.4f, 0.3f);
  std::vector<std::string> keys;
  // Maps a code's character to the button's object name and must agree with the key table in
  // BuildTerminal: '8' is Shoot2. A character not listed makes at() throw.
  static const std::map<char, const char*> kKeys = {
      {'1', "P1"},     {'2', "P2"},     {'3', "P3"},      {'4', "P4"},      {'5', "Shoot1"}, {'6', "Reload1"},
      {'7', "Melee1"}, {'8', "Shoot2"}, {'9', "Reload2"}, {'0', "Melee2"},  {'A', "Shoot3"}, {'B', "Reload3"},
      {'C', "Melee3"}, {'D', "Shoot4"}, {'E', "Reload4"}, {'F', "Melee4"}};
  for (char c : std::string(codes::kTerminalUnlock)) keys.push_back(kKeys.at(c));
  if (!Press(panel->transform(), keys)) return false;
  if (!HintSystem::hintSystem->taskComplete[OpenMachineManager::kUnlockTask])
    return run_.Fail("the terminal did not take its unlock code");
  run_.Step("the terminal starts up");
  if (!Wait([&] { return terminal->ckManager->startScreen->activeSelf(); }, 40, "the trial cabinets to come on"))
    return false;
  run_.Step("the trial cabinets come on");
  // The typewriter is disabled once the start-up text is over; reading the screen earlier would
  // log a half-typed line.
  if (!Wait([&] { return !terminal->textOverTime->enabled(); }, 15, "the terminal's start-up to end")) return false;
  run_.Step(rw::log::Format("the terminal reads: \"", OneLine(terminal->screenText->text()), "\""));
  return true;
}

// Serves both trial cabinets through their common manager type; they differ in root name and code.
bool StoryScript::Trial(const char* cabinet, TrialCabinetManager& manager, const char* code) {
  rw::SceneObject* panel = Below(cabinet, "Panel");
  if (!panel) return false;
  Face(panel->transform(), 0.4f, 0.3f);
  std::vector<std::string> buttons;
  for (char d : std::string(code)) buttons.push_back(std::string("Button") + d);
  if (!Press(panel->transform(), buttons)) return false;
  rw::VideoPlayer& video = *manager.mp;
  // For a trial cabinet this flag means that the code was accepted.
  if (!manager.doorOpen) return run_.Fail(rw::log::Format(cabinet, " did not take its code"));
  if (video.failed())  // no file: the cabinet goes on as if the video had ended
    run_.Step(rw::log::Format(cabinet, "'s video cannot be played (see the log); the cabinet goes on without it"));
  else
    run_.Step(rw::log::Format("watching ", video.relativePath(), " (", video.duration(), " s)"));
  // The limit follows the video's length with 5 s to spare: a 60 s video may take 65 s.
  if (!Wait([&] { return manager.videoFinished; }, video.duration() + 5, "the trial video's end")) return false;
  if (rw::Transform* text = manager.endScreen->transform().Find("Text"))
    run_.Step(rw::log::Format("the end screen: \"", OneLine(text->sceneObject().GetComponent<rw::TextLabel>()->text()), "\""));
  return true;
}

bool StoryScript::Finale() {
  rw::SceneObject* panel = Below(kUnlockTerminal, "Panel");
  OpenTheCab* cab = world().FindFirstOfKind<OpenTheCab>();
  rw::SceneObject* headset = run_.Need(kToyHeadset);
  if (!panel || !cab || !headset) return false;
  Face(panel->transform(), 0.4f, 0.3f);
  static const std::map<char, const char*> kKeys = {
      {'1', "P1"},     {'2', "P2"},     {'3', "P3"},      {'4', "P4"},      {'5', "Shoot1"}, {'6', "Reload1"},
      {'7', "Melee1"}, {'8', "Shoot2"}, {'9', "Reload2"}, {'0', "Melee2"},  {'A', "Shoot3"}, {'B', "Reload3"},
      {'C', "Melee3"}, {'D', "Shoot4"}, {'E', "Reload4"}, {'F', "Melee4"}};
  // Both codes go into one panel in a row. A key that ends the first code and begins the second
  // still gets its full pause.
  for (const char* code : {codes::kTechnoWarriorReturn, codes::kCkReturn}) {
    std::vector<std::string> keys;
    for (char c : std::string(code)) keys.push_back(kKeys.at(c));
    if (!Press(panel->transform(), keys)) return false;
    run_.Step(rw::log::Format("typed the return code ", code));
  }
  if (!cab->opening()) return run_.Fail("the finale cabinet did not start opening");
  run_.Step("the finale cabinet rumbles");
  const Vector3 at = headset->transform().position();
  WalkTo({at + Vector3(0, 0.6f, 0.8f)});
  Look(at + Vector3(0, 0.6f, 0.8f), at);
  const double start = world().time().unscaledTime;
  // The headset is built with ignoreGrab set, so its clearing shows that the cabinet is open and
  // the headset can be taken.
  if (!Wait([&] { return !headset->GetComponent<rw::Grabbable>()->ignoreGrab; }, 45, "the finale cabinet to open"))
    return false;
  run_.Step(rw::log::Format("the finale cabinet stands open after ", world().time().unscaledTime - start,
                            " s; the toy headset hums inside"));
  const Vector3 head = at + Vector3(0, 0.6f, 0.6f);
  Look(head, at);
  Frame();
  if (!player().GrabWithRight(*headset)) return run_.Fail("could not take the toy headset");
  run_.Step("holding the toy headset");
  Frame();
  // Brings the headset, not the hand's own origin, to a point 5 cm from the head on the -z side,
  // where the cabinet is.
  player().PlaceHandPoint(Hand::Right, headset->transform().position(), head + Vector3(0, 0, -0.05f));
  // These frames go through the player and bypass Frame, so the flags are checked by hand
  // afterwards.
  player().Frames(3);
  CheckFlags();
  run_.Step("puts the toy headset on");
  return true;
}

bool StoryScript::Play() {
  if (!run_.player()) return run_.Fail("the arcade has no player rig");
  TechnoWarriorManager* tw = world().FindFirstOfKind<TechnoWarriorManager>();
  CKManager* ck = world().FindFirstOfKind<CKManager>();
  // The arcade-only mode does not build these cabinets, so the story cannot be played there.
  if (!tw || !ck) return run_.Fail("the arcade has no trial cabinets");
  // What was done before this point.
  for (size_t i = 0; i < shown_.size(); ++i) shown_[i] = HintSystem::hintSystem->taskComplete[i];
  player().RestHand(Hand::Left);
  player().RestHand(Hand::Right);
  Look(head_, {0, 1.5f, 0});
  Frame();
  // The && chain stops at the first stage that returns false. The order matters, since each stage
  // starts where the one before left the head, the hands and the game.
  return BreakRoom() && ClosetAndSafe() && MoneyAndPogs() && Terminal() &&
         Trial(kTrialCabinet1, *tw, codes::kTechnoWarriorTrial) && Trial(kTrialCabinet3, *ck, codes::kCkTrial) &&
         Finale();
}

}  // namespace

bool PlayArcadeStory(autoplay::Run& run) {
  StoryScript script(run);
  return script.Play();
}

}  // namespace scenes
