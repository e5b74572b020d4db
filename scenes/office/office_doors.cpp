/*
 * Builds the two things in the office that a code opens: the door out and the locker. Each builder
 * first makes a hinged leaf and then a keypad that is given the leaf's drive, so the leaf has to
 * come first. The flags and references set on a keypad afterwards tell the shared KeypadManager
 * what else belongs to its lock: a doorway and a scene loader for the door, a head volume and the
 * hidden pogs for the locker. BuildDoors collects the results in one OfficeDoors.
 */
#include "scenes/office/office_doors.h"

#include "arcade/story/keypad_manager.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "hands/door_head_fade.h"
#include "hands/grab_checks.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/office/office_layout.h"
#include "scenes/prefabs/keypad_door.h"

using rw::Color;
using rw::Vector3;

namespace scenes::office {

namespace {

// Signs have no parent and take world positions, so one does not follow if the thing it labels is
// moved later.
rw::TextLabel* Sign(rw::World& w, const char* name, const char* text, Vector3 at,
                    rw::Quaternion rotation, float size, Color color = Color(0.1f, 0.1f, 0.12f)) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(at, rotation);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->width = 0;
  label->color = color;
  return label;
}

void BuildOfficeDoor(rw::World& w, OfficeDoors& out) {
  const Vector3 hinge = kDoorHinge;
  // The leaf runs from the hinge towards -X, so its centre is half a width to the left. For a door
  // 0.9 wide that is -0.45, and the last point given to the leaf, 0.1 from the free edge, is at
  // -0.8.
  const float half = kDoorWidth * 0.5f;
  // Hinged on the doorway's right edge; the code frees it to -100 deg, into the room.
  OculusCircularDrive* drive =
      BuildDoorLeaf(w, nullptr, {"OfficeDoor", hinge, {-half, kDoorHeight * 0.5f, 0},
                                 {kDoorWidth - 0.01f, kDoorHeight - 0.01f, 0.04f},
                                 {-kDoorWidth + 0.1f, 1.0f, -0.06f}, Color(0.45f, 0.28f, 0.15f)});
  out.door = &drive->sceneObject();
  // The frosted glass and the lettering every detective's door has.
  rw::SceneObject* glass = w.CreateObject("Glass", &drive->transform());
  // The leaf is 0.04 thick, so its room side is at -0.02. Glass at -0.025 and lettering at -0.03
  // each stand 5 mm further out; on the same plane they would flicker. As children of the drive
  // they swing with the door.
  glass->transform().setLocalPosition({-half, 1.55f, -0.025f});
  glass->transform().setLocalScale({0.6f, 0.5f, 1});
  glass->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.85f, 0.88f, 0.85f)));
  rw::SceneObject* lettering = w.CreateObject("Lettering", &drive->transform());
  lettering->transform().setLocalPosition({-half, 1.55f, -0.03f});
  auto* text = lettering->AddComponent<rw::TextLabel>("PRIVATE\nINVESTIGATOR");
  text->fontSize = 0.06f;
  text->width = 0;
  text->color = Color(0.15f, 0.12f, 0.1f);

  const Doorway doorway = BuildDoorway(w, "OfficeDoor", nullptr, {hinge.x - half, kDoorHeight * 0.5f, hinge.z},
                                      {kDoorWidth, kDoorHeight});

  // The loader holds the scene to go to and is handed to the keypad below as changeScene.
  rw::SceneObject* loader = w.CreateObject("ComicLoader");
  loader->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kComicTemp;

  // Left of the doorway, at chest height, where the monitor does not hide it from the desk.
  KeypadManager* pad = BuildDoorKeypad(
      w, nullptr,
      {"OfficeDoorKeypad", {hinge.x - kDoorWidth - 0.25f, 1.42f, kFarWallZ - 0.06f},
       rw::Quaternion::identity(), kDoorCode},
      *drive, &doorway);
  // The same keypad class serves both locks in this file, and these flags are how it tells them
  // apart; the locker sets officLocker instead.
  pad->isOfficeDoor = true;
  pad->isOfficeOffice = true;
  pad->changeSceneBool = true;
  pad->changeScene = loader;
  out.doorKeypad = pad;
  Sign(w, "OfficeDoorSign", "DOOR CODE", pad->transform().position() + Vector3(0, 0.17f, -0.01f),
       rw::Quaternion::identity(), 0.05f);
}

// The locker object stays at the world's origin, so its panels can be given world coordinates. The
// door, head volume, keypad, sign and pogs are not its children: moving the locker means changing
// the numbers, not its transform.
void BuildLocker(rw::World& w, OfficeDoors& out) {
  // Against the left wall: 0.5 m square, 1.8 m tall, open towards +X behind its door.
  const float x0 = -2.45f, x1 = -1.95f, z0 = 1.75f, z1 = 2.25f, height = 1.8f;
  auto steel = Paint(Color(0.35f, 0.45f, 0.5f));
  rw::SceneObject* locker = w.CreateObject("Locker");
  out.locker = locker;
  rw::Transform* t = &locker->transform();
  const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
  // Panels are 0.02 thick and centred 0.01 inside the bounds, so the outside measures exactly x0
  // to x1 and z0 to z1.
  StaticBlock(w, "Back", {x0 + 0.01f, height * 0.5f, cz}, {0.02f, height, z1 - z0}, steel, t);
  StaticBlock(w, "SideNear", {cx, height * 0.5f, z0 + 0.01f}, {x1 - x0, height, 0.02f}, steel, t);
  StaticBlock(w, "SideFar", {cx, height * 0.5f, z1 - 0.01f}, {x1 - x0, height, 0.02f}, steel, t);
  StaticBlock(w, "Top", {cx, height - 0.01f, cz}, {x1 - x0, 0.02f, z1 - z0}, steel, t);
  StaticBlock(w, "Shelf", {cx, 1.2f, cz}, {x1 - x0 - 0.04f, 0.02f, z1 - z0 - 0.04f}, steel, t);

  // Hinged at the far front corner, with the leaf running towards -Z. Its centre is 0.015 out and
  // it is 0.02 thick, which leaves 5 mm between leaf and frame.
  OculusCircularDrive* drive =
      BuildDoorLeaf(w, nullptr, {"locker_door", {x1, 0, z1}, {0.015f, height * 0.5f, -(z1 - z0) * 0.5f},
                                 {0.02f, height - 0.02f, z1 - z0 - 0.01f},
                                 {0.05f, 1.1f, -(z1 - z0) + 0.07f}, Color(0.4f, 0.52f, 0.58f)});

  // Fills the inside but stops 2.5 cm short of the outer bounds, 5 mm clear of the 2 cm panels, so
  // a head outside the locker's walls does not touch it.
  rw::SceneObject* fade =
      TriggerBox(w, "LockerHeadFade", {cx, height * 0.5f, cz}, {x1 - x0 - 0.05f, height - 0.05f, z1 - z0 - 0.05f});
  fade->setTag(DoorHeadFade::kHeadFadeTag);

  // The locker's head volume is its own (KeypadManager::lockerHeadFade), not a doorway's.
  KeypadManager* pad = BuildDoorKeypad(w, nullptr,
                                       {"LockerKeypad", {-2.44f, 1.3f, 1.4f}, rw::Quaternion::Euler(0, -90, 0),
                                        kLockerCode, {.plate = Color(0.3f, 0.36f, 0.4f)}},
                                       *drive);
  pad->officLocker = true;
  pad->lockerHeadFade = fade;
  Sign(w, "LockerSign", "LOCKER", {-2.43f, 1.48f, 1.4f}, rw::Quaternion::Euler(0, -90, 0), 0.05f);

  // The pogs inside: hidden, out of reach and held still until the locker opens.
  const float spacing = 0.1f;
  // Starting half a step before the middle centres exactly two pogs, at z 1.95 and 2.05. With more
  // numbers in kLockerPogs the row grows to one side, and a fourth, at 2.25, would be in the side
  // panel.
  float z = cz - spacing * 0.5f;
  for (int number : kLockerPogs) {
    const std::string name = "Pog" + std::to_string(number);
    rw::SceneObject* pog = w.CreateObject(name);
    pog->transform().setPosition({cx, 1.23f, z});
    pog->transform().setLocalScale({0.045f, 0.002f, 0.045f});
    auto* mesh = pog->AddComponent<rw::Renderer>(
        rw::MeshKind::Cylinder, Paint(number % 2 ? Color(0.9f, 0.3f, 0.6f) : Color(0.3f, 0.6f, 0.9f)));
    // The renderer and collider are switched off separately while the pog itself stays active.
    mesh->setEnabled(false);
    auto* box = pog->AddComponent<rw::BoxCollider>();
    // The scale applies to the box too: 2 * 0.002 makes it 4 mm high, and 0.045 wide.
    box->setSize({1, 2, 1});
    box->setEnabled(false);
    auto* body = pog->AddComponent<rw::Rigidbody>();
    body->setIsKinematic(true);
    body->setMass(0.01f);
    pog->AddComponent<rw::Grabbable>();
    // A separate, unparented object keeps the starting place, because the pog's own transform
    // changes once it is carried off.
    rw::SceneObject* spot = w.CreateObject(name + "Spot");
    spot->transform().setPosition(pog->transform().position());
    auto* check = pog->AddComponent<CheckIfPogGrabbed>();
    check->pogNum = number;
    check->pogsSetTransform = &spot->transform();
    // Both lists get each pog, in the same order; one added to the first list alone would be
    // missing from the second.
    pad->objectsInside.push_back(pog);
    pad->objectsInsideRigidBody.push_back(pog);
    z += spacing;
  }
  out.lockerKeypad = pad;
}

}  // namespace

// The two builders fill different fields and do not depend on each other, so their order is free.
OfficeDoors BuildDoors(rw::World& w) {
  OfficeDoors out;
  BuildOfficeDoor(w, out);
  BuildLocker(w, out);
  return out;
}

}  // namespace scenes::office
