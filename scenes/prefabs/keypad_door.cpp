/*
 * Builds a keypad-locked door from separate pieces: the leaf on its hinge drive, the volumes
 * across the doorway, and the keypad that ties them together. The leaf comes first, since
 * BuildDoorKeypad needs its drive; the doorway is optional but must exist beforehand if it is to
 * be linked. From then on the KeypadManager holds the references to the door and its volumes, and
 * the drive calls back into it when the door swings shut.
 */
#include "scenes/prefabs/keypad_door.h"

#include <memory>

#include "arcade/story/keypad_manager.h"
#include "hands/door_head_fade.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;

namespace scenes {

namespace {

// A positioned sound on its own child object named for the clip.
rw::SoundSource* LockSound(rw::SceneObject& on, std::shared_ptr<rw::AudioClip> clip) {
  // The child takes the clip's name, so this has to run before the clip is moved into the source.
  rw::SceneObject* o = on.world().CreateObject(clip->name(), &on.transform());
  auto* s = o->AddComponent<rw::SoundSource>();
  s->setPlayOnAwake(false);
  s->setSpatialBlend(1);
  s->setClip(std::move(clip));
  return s;
}

}  // namespace

OculusCircularDrive* BuildDoorLeaf(rw::World& w, rw::Transform* parent, const DoorLeaf& leaf) {
  rw::SceneObject* door = w.CreateObject(leaf.name, parent);
  door->transform().setLocalPosition(leaf.hinge);
  door->AddComponent<rw::Rigidbody>()->setUseGravity(false);
  rw::SceneObject* panel = w.CreateObject("Panel", &door->transform());
  panel->transform().setLocalPosition(leaf.panelOffset);
  // Panel and knob carry their own scale while the door object stays unscaled, so the hinge
  // offsets remain in metres.
  panel->transform().setLocalScale(leaf.panelSize);
  panel->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(leaf.color));
  rw::SceneObject* knob = w.CreateObject(leaf.name + "Handle", &door->transform());
  knob->transform().setLocalPosition(leaf.handle);
  knob->transform().setLocalScale(Vector3::one() * 0.05f);
  knob->AddComponent<rw::Renderer>(rw::MeshKind::Sphere, Paint(Color(0.8f, 0.72f, 0.3f), "Brass"));
  auto* grip = knob->AddComponent<rw::SphereCollider>();
  // In the knob's scaled space: 0.5 * 0.05 gives a real radius of 2.5 cm.
  grip->setRadius(0.5f);  // the whole knob (the object is scaled to it)
  auto* drive = door->AddComponent<OculusCircularDrive>();
  drive->axisOfRotation = OculusCircularDrive::YAxis;
  drive->limited = true;
  drive->minAngle = 0;
  // Equal limits leave the drive no room to turn, which is what keeps the leaf locked. The knob
  // can still be grabbed.
  drive->maxAngle = 0;
  drive->grabPoints = {grip};
  return drive;
}

Doorway BuildDoorway(rw::World& w, const std::string& prefix, rw::Transform* parent, Vector3 at,
                     rw::Vector2 size) {
  Doorway doorway;
  doorway.headFade = TriggerBox(w, prefix + "HeadFade", at, {size.x, size.y, 0.3f}, parent);
  doorway.headFade->setTag(DoorHeadFade::kHeadFadeTag);
  doorway.headFade->AddComponent<DoorHeadFade>();
  // Deeper than the fade volume about the same centre: teleporting is blocked up to 0.4 m either
  // side of the door, the fade reaches 0.15 m.
  doorway.teleportBlock = TriggerBox(w, prefix + "TeleportBlock", at, {size.x, size.y, 0.8f}, parent);
  doorway.teleportBlock->AddComponent<rw::TeleportPrevention>();
  return doorway;
}

KeypadManager* BuildDoorKeypad(rw::World& w, rw::Transform* parent, const DoorKeypad& keypad,
                               OculusCircularDrive& door, const Doorway* doorway) {
  rw::SceneObject* padObject = w.CreateObject(keypad.name, parent);
  padObject->transform().setLocalPosition(keypad.position);
  padObject->transform().setLocalRotation(keypad.rotation);
  auto* pad = padObject->AddComponent<KeypadManager>();
  pad->keyPadCode = keypad.code;
  pad->doorToOpen = &door.sceneObject();
  // Without a doorway the manager's two volume links are left as they were.
  if (doorway) {
    pad->doorCollider = doorway->headFade;
    pad->teleportPreventionCube = doorway->teleportBlock;
  }
  pad->unlockIt = LockSound(*padObject, rw::placeholder::Chord("KeypadUnlock", 0.4, {660, 880}));
  pad->lockIt = LockSound(*padObject, rw::placeholder::Tone("KeypadLock", 0.15, 220));
  BuildKeypad(w, "Keys", &padObject->transform(), Vector3::zero(), rw::Quaternion::identity(), *pad,
              keypad.look);
  if (keypad.lockOnClose) {
    rw::Ref<KeypadManager> lock = pad;
    // A locked leaf rests at its maximum angle too, as both limits are 0, so doorOpen is checked
    // to lock only a door that was freed. The Ref covers a manager that is gone by then. This
    // assignment takes the drive's onMaxAngle, so a builder that sets its own afterwards loses the
    // relocking.
    door.onMaxAngle = [lock] {
      if (KeypadManager* k = lock.get(); k && k->doorOpen) k->lockDoorOnClose();
    };
  }
  return pad;
}

}  // namespace scenes
