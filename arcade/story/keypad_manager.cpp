/*
 * Compares typed digits with up to two codes and opens whatever the kind flags describe: a locker,
 * the break room, the closet, an office door or a safe. Digits gather in `codeEntered`;
 * greenPressed tests them, sets `doorOpen`, and runs the block of each kind flag that is set, so
 * one keypad can have several. Progress is kept as task flags in the HintSystem store, and Restore
 * reads them at creation to put an opened safe, break room or closet back as it was.
 */
#include "arcade/story/keypad_manager.h"

#include "arcade/story/open_door_litte.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "hands/door_head_fade.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr float kOpenMinAngle = -100;

// May be null. Then Flag reads false and SetFlags does nothing, so doors still open but no
// progress is recorded.
HintSystem* Store() {
  return HintSystem::hintSystem.get();
}

// Saves once for the whole set. The indices are not range-checked, so `taskComplete` must reach at
// least 15, the highest one used here.
void SetFlags(std::initializer_list<int> flags) {
  HintSystem* store = Store();
  if (!store) return;
  for (int f : flags) store->taskComplete[static_cast<size_t>(f)] = true;
  store->Save();
}

bool Flag(int f) {
  const HintSystem* store = Store();
  return store && store->taskComplete[static_cast<size_t>(f)];
}

// Searches upwards from the object, so a listed part of a larger item frees the grabbable on its
// parent.
void SetGrabbable(rw::SceneObject* o) {
  if (!o) return;
  if (rw::Grabbable* g = o->GetComponentInParent<rw::Grabbable>()) g->ignoreGrab = false;
}

void SetEulerY(rw::Transform& t, float y) {
  const rw::Vector3 e = t.eulerAngles();
  t.setEulerAngles({e.x, y, e.z});
}

}  // namespace

void KeypadManager::OnCreate() {
  Restore();
}

void KeypadManager::Digit(char digit) {
  if (doorOpen) return;
  const size_t window = codeLength > 0 ? static_cast<size_t>(codeLength) : 0;
  if (window == 0) return;
  // The window slides: the oldest digit drops out once it is full (in place, no allocation for
  // the short codes keypads use).
  if (codeEntered.size() >= window) codeEntered.erase(0, codeEntered.size() - window + 1);
  codeEntered.push_back(digit);
  // A safe tests the entry after every digit and opens without the green key; other keypads wait
  // for it.
  if (isASafe) greenPressed();
}

bool KeypadManager::Matches(std::string_view entry) const {
  // An empty code would match an empty window: a keypad with its second code left empty would
  // open on green with nothing typed.
  if (entry.empty()) return false;
  return entry == keyPadCode || entry == keyPadCode2;
}

void KeypadManager::redPressed() {
  codeEntered.clear();
}

void KeypadManager::greenPressed() {
  // A wrong entry is left in place. A safe comes through here on every digit, so clearing at this
  // point would wipe its code after the first one.
  if (!Matches(codeEntered)) return;
  doorOpen = true;

  if (officLocker) {
    if (rw::SceneObject* fade = lockerHeadFade.get())
      if (auto* box = fade->GetComponent<rw::BoxCollider>()) box->setEnabled(false);
    // The two lists are read in step by index; the size test below covers a shorter
    // `objectsInsideRigidBody`.
    for (size_t i = 0; i < objectsInside.size(); ++i) {
      if (rw::SceneObject* o = objectsInside[i].get()) {
        if (auto* box = o->GetComponent<rw::BoxCollider>()) box->setEnabled(true);
        if (auto* mesh = o->GetComponent<rw::Renderer>()) mesh->setEnabled(true);
      }
      if (i < objectsInsideRigidBody.size())
        if (rw::SceneObject* o = objectsInsideRigidBody[i].get())
          if (auto* body = o->GetComponent<rw::Rigidbody>()) body->setIsKinematic(false);
    }
    FreeDoor();
  }
  if (isIntoBreakRoom) {
    // Flag 8 of this set is the one Restore reads for the break-room door.
    SetFlags({2, 3, 4, 5, 6, 7, 8});
    FreeDoor();
  }
  if (isIntoCloset) {
    SetFlags({15});
    FreeDoor();
  }
  if (isOfficeDoor) {
    if (isEndOfGame) {
      // Set before SetFlags so that the Save in there comes after it.
      if (HintSystem* store = Store()) store->gameComplete = true;
      SetFlags({6});
    }
    if (isOfficeOffice) SetFlags({1});
    FreeDoor();
    // Started for every office door; `changeSceneBool` is tested only after the wait.
    StartRoutine(WaitToChange());
  }
  if (unlockIt) unlockIt->Play();
  // Digit adds nothing while the door is open, so with the entry empty another green press fails
  // in Matches and does not run the opening twice.
  codeEntered.clear();

  if (isASafe) {
    // A safe does not go through FreeDoor: it also needs a `startAngle`, and it uses
    // `headFadeCube` in place of the door's head fade and teleport cube.
    if (OculusCircularDrive* drive = Drive()) {
      drive->minAngle = kOpenMinAngle;
      drive->startAngle = -10;
    }
    if (OpenDoorLitte* opener = doorToOpen ? doorToOpen->GetComponent<OpenDoorLitte>() : nullptr)
      opener->OpenDoorALitte();
    if (rw::SceneObject* cube = headFadeCube.get()) cube->SetActive(false);
    // What lies inside is released at every opening: the break-room keypad sets flag 5 with
    // the rest, and a safe opened after it would otherwise keep its note and pogs for good.
    for (const rw::Ref<rw::SceneObject>& o : objectsInside) SetGrabbable(o.get());
    // Skips a second save when the flag is already set.
    if (!Flag(5)) SetFlags({5});
  }
}

// Setting `doorOpen` back to false lets Digit take a code again. The saved task flags stay, so a
// break room or closet locked here is open again after the next start.
void KeypadManager::lockDoorOnClose() {
  if (OculusCircularDrive* drive = Drive()) drive->minAngle = 0;
  SetHeadFade(true);
  doorOpen = false;
  if (officLocker)
    if (rw::SceneObject* fade = lockerHeadFade.get())
      if (auto* box = fade->GetComponent<rw::BoxCollider>()) box->setEnabled(true);
  if (lockIt) lockIt->Play();
}

rw::Routine KeypadManager::WaitToChange() {
  co_await rw::Wait(1.5f);
  if (!changeSceneBool) co_return;
  if (MySceneLoader* loader = changeScene ? changeScene->GetComponent<MySceneLoader>() : nullptr)
    loader->LoadTry(scene_names::kOfficeEnd);  // the loader goes to its own target
}

OculusCircularDrive* KeypadManager::Drive() const {
  return doorToOpen ? doorToOpen->GetComponent<OculusCircularDrive>() : nullptr;
}

// Only lifts the limits; the door itself is not turned. Each part is optional and skipped when
// unset.
void KeypadManager::FreeDoor() {
  if (OculusCircularDrive* drive = Drive()) drive->minAngle = kOpenMinAngle;
  SetHeadFade(false);
  if (rw::SceneObject* cube = teleportPreventionCube.get()) cube->SetActive(false);
}

void KeypadManager::SetHeadFade(bool on) {
  DoorHeadFade* fade = doorCollider ? doorCollider->GetComponent<DoorHeadFade>() : nullptr;
  if (!fade) return;
  if (on)
    fade->AddHeadFade();
  else
    fade->RemoveHeadFade();
}

// Rebuilds the opened state without playing a sound or saving.
void KeypadManager::Restore() {
  if (isASafe && Flag(5)) {
    if (rw::SceneObject* cube = headFadeCube.get()) cube->SetActive(false);
    for (const rw::Ref<rw::SceneObject>& o : objectsInside) SetGrabbable(o.get());
    auto place = [](rw::SceneObject* o, const rw::Transform* at) {
      if (o && at) o->transform().SetPositionAndRotation(at->position(), at->rotation());
    };
    // The order in `objectsInside` matters: entry 0 is placed at the note's transform and entry 1
    // at the pogs'.
    if (objectsInside.size() > 1) place(objectsInside[1].get(), pogsSetTransform.get());
    if (!objectsInside.empty()) place(objectsInside[0].get(), noteSetTransform.get());
  }
  if (isIntoBreakRoom && Flag(8)) {
    if (OculusCircularDrive* drive = Drive()) {
      drive->minAngle = kOpenMinAngle;
      // The drive's angle and the door's own yaw are set separately and need not be equal: -99.045
      // and -28 here, -90 for both at the closet.
      drive->startAngle = -99.045f;
    }
    if (doorToOpen) SetEulerY(doorToOpen->transform(), -28);
    SetHeadFade(false);
    if (rw::SceneObject* cube = teleportPreventionCube.get()) cube->SetActive(false);
  }
  if (isIntoCloset && Flag(15)) {
    if (OculusCircularDrive* drive = Drive()) {
      drive->minAngle = kOpenMinAngle;
      drive->startAngle = -90;
    }
    if (doorToOpen) SetEulerY(doorToOpen->transform(), -90);
    SetHeadFade(false);
    if (rw::SceneObject* cube = teleportPreventionCube.get()) cube->SetActive(false);
  }
}

void KeypadManager::Validate(rw::Validator& v) const {
  auto code = [&](const std::string& c, const char* field) {
    bool digits = true;
    for (char ch : c) digits = digits && ch >= '0' && ch <= '9';
    v.Check(digits, field, "holds something other than digits");
    // An empty code passes because the second one is optional; NotEmpty below covers the first. A
    // 5-digit code with `codeLength` 4 could never match, as the window drops its first digit.
    v.Check(c.empty() || c.size() == static_cast<size_t>(codeLength), field,
            "is not codeLength digits long, so the entry window can never hold it");
  };
  v.NotEmpty(keyPadCode, "keyPadCode");
  code(keyPadCode, "keyPadCode");
  code(keyPadCode2, "keyPadCode2");
  v.Check(codeLength > 0, "codeLength", "must be at least 1");
  if (isOfficeDoor && changeSceneBool) {
    v.Required(changeScene, "changeScene");
    v.Check(!changeScene || changeScene->GetComponent<MySceneLoader>(), "changeScene",
            "carries no MySceneLoader");
  }
  if (officLocker) {
    v.Required(lockerHeadFade, "lockerHeadFade");
    v.SameLength(objectsInside.size(), objectsInsideRigidBody.size(), "objectsInside",
                 "objectsInsideRigidBody");
    v.AllSet(objectsInside, "objectsInside");
    v.AllSet(objectsInsideRigidBody, "objectsInsideRigidBody");
  }
  if (isIntoBreakRoom || isIntoCloset) {
    v.Required(doorToOpen, "doorToOpen");
    v.Required(doorCollider, "doorCollider");
    v.Required(teleportPreventionCube, "teleportPreventionCube");
  }
  if (isASafe) {
    v.Required(doorToOpen, "doorToOpen");
    v.Required(headFadeCube, "headFadeCube");
    // Two, because Restore places entries 0 and 1.
    v.AtLeast(objectsInside.size(), 2, "objectsInside");
    v.AllSet(objectsInside, "objectsInside");
    v.Required(pogsSetTransform, "pogsSetTransform");
    v.Required(noteSetTransform, "noteSetTransform");
  }
  if (doorCollider)
    v.Check(doorCollider->GetComponent<DoorHeadFade>() != nullptr, "doorCollider",
            "carries no DoorHeadFade");
  v.Required(unlockIt, "unlockIt");
}
