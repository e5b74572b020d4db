// The staff rooms: a 3.5 m square room against the back wall of the hall, its door in the front
// wall facing the hall. Local coordinates of "StaffRooms" (the bay's floor centre, facing +z):
// the room spans x and z from -1.75 to 1.75; the break-room door is in the front wall (z 1.75)
// at x 0, its keypad on the player's left of it outside (+x: the player faces -z); the closet
// fills the back corner on the player's right (-x) with its door facing the room and its keypad
// on its side wall; the safe stands on a pedestal against the left half (+x) of the back wall. A text label reads from the -z side of its object, as the keypad
// faces -z of its object.

#include "scenes/arcade/arcade_story_rooms.h"

#include <string>

#include "arcade/story/key_pad_keypress.h"
#include "arcade/story/keypad_manager.h"
#include "arcade/story/open_door_litte.h"
#include "arcade/story/pog_snap.h"
#include "hands/door_head_fade.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/text.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/keypad_door.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;
namespace layout = scenes::arcade_layout;
namespace codes = scenes::arcade_codes;

namespace scenes {

namespace {

constexpr float kHalf = 1.75f;
constexpr float kWallHeight = 2.5f;
constexpr float kWall = 0.1f;  // thickness
const Quaternion kFacingHall = Quaternion::Euler(0, 180, 0);  // reads from +z

const layout::Bay& RoomBay() {
  for (const layout::Bay& bay : layout::kBays)
    if (std::string(bay.name) == "BayKeypadRoom") return bay;
  return layout::kBays[0];
}

rw::TextLabel* Sign(rw::World& w, const char* name, rw::Transform* parent, Vector3 local,
                    Quaternion rotation, const char* text, float size,
                    Color color = Color(0.1f, 0.1f, 0.12f)) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(local);
  o->transform().setLocalRotation(rotation);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->width = 0;
  label->color = color;
  return label;
}

// A sheet of paper lying flat with its text on top, to be picked up and read.
rw::SceneObject* Paper(rw::World& w, const char* name, Vector3 worldAt, Quaternion rotation,
                       const char* text) {
  rw::SceneObject* paper = LooseBox(w, name, worldAt, {0.15f, 0.004f, 0.11f}, 0.01f,
                                    Paint(Color(0.95f, 0.93f, 0.85f), "Paper"));
  paper->transform().setRotation(rotation);
  paper->AddComponent<rw::Grabbable>();
  rw::SceneObject* writing = w.CreateObject("Writing", &paper->transform());
  writing->transform().setLocalPosition({0, 0.003f, 0});
  writing->transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
  auto* label = writing->AddComponent<rw::TextLabel>(text);
  label->fontSize = 0.014f;
  label->width = 0.13f;
  label->color = Color(0.1f, 0.1f, 0.3f);
  return paper;
}

void BuildWalls(rw::World& w, rw::Transform* r) {
  auto paint = Paint(Color(0.55f, 0.6f, 0.55f), "StaffWall");
  const float doorHalf = 0.45f, doorTop = 2.1f;
  const float sideWidth = kHalf - doorHalf;
  StaticBlock(w, "FrontWallLeft", {-(doorHalf + sideWidth / 2), kWallHeight / 2, kHalf},
              {sideWidth, kWallHeight, kWall}, paint, r);
  StaticBlock(w, "FrontWallRight", {doorHalf + sideWidth / 2, kWallHeight / 2, kHalf},
              {sideWidth, kWallHeight, kWall}, paint, r);
  StaticBlock(w, "Lintel", {0, (doorTop + kWallHeight) / 2, kHalf},
              {2 * doorHalf, kWallHeight - doorTop, kWall}, paint, r);
  StaticBlock(w, "LeftWall", {-kHalf, kWallHeight / 2, 0}, {kWall, kWallHeight, 2 * kHalf}, paint, r);
  StaticBlock(w, "RightWall", {kHalf, kWallHeight / 2, 0}, {kWall, kWallHeight, 2 * kHalf}, paint, r);
  StaticBlock(w, "BackWall", {0, kWallHeight / 2, -kHalf}, {2 * kHalf, kWallHeight, kWall}, paint, r);
  Sign(w, "BreakRoomSign", r, {0, 2.3f, kHalf + 0.06f}, kFacingHall, "STAFF BREAK ROOM", 0.09f,
       Color(1, 0.9f, 0.4f));
}

void BuildBreakRoomDoor(rw::World& w, rw::Transform* r) {
  OculusCircularDrive* drive =
      BuildDoorLeaf(w, r, {"BreakRoomDoor", {0.45f, 0, kHalf}, {-0.45f, 1.05f, 0}, {0.88f, 2.08f, 0.04f},
                           {-0.8f, 1.0f, 0.06f}, Color(0.5f, 0.3f, 0.2f)});
  const Doorway doorway = BuildDoorway(w, "BreakRoom", r, {0, 1.05f, kHalf}, {0.9f, 2.1f});
  KeypadManager* pad = BuildDoorKeypad(
      w, r, {"BreakRoomKeypad", {0.8f, 1.4f, kHalf + 0.07f}, kFacingHall, codes::kBreakRoom}, *drive,
      &doorway);
  pad->isIntoBreakRoom = true;
  Sign(w, "BreakRoomKeypadSign", r, {0.8f, 1.6f, kHalf + 0.07f}, kFacingHall, "STAFF CODE", 0.04f,
       Color(1, 1, 1));
}

void BuildCloset(rw::World& w, rw::Transform* r) {
  auto paint = Paint(Color(0.45f, 0.5f, 0.6f), "ClosetWall");
  // The closet: x -1.7..-0.9, z -1.7..-1.0; its doorway x -1.6..-1.0 faces the room.
  StaticBlock(w, "ClosetSide", {-0.9f, 1.25f, -1.35f}, {0.06f, 2.5f, 0.7f}, paint, r);
  StaticBlock(w, "ClosetFrontLeft", {-1.65f, 1.25f, -1.0f}, {0.1f, 2.5f, 0.06f}, paint, r);
  StaticBlock(w, "ClosetFrontRight", {-0.95f, 1.25f, -1.0f}, {0.1f, 2.5f, 0.06f}, paint, r);
  StaticBlock(w, "ClosetLintel", {-1.3f, 2.25f, -1.0f}, {0.6f, 0.5f, 0.06f}, paint, r);
  StaticBlock(w, "ClosetShelf", {-1.3f, 1.1f, -1.55f}, {0.7f, 0.03f, 0.25f}, paint, r);
  OculusCircularDrive* drive =
      BuildDoorLeaf(w, r, {"Door1Closet", {-1.0f, 0, -1.0f}, {-0.3f, 1.0f, 0}, {0.58f, 1.98f, 0.04f},
                           {-0.52f, 1.0f, 0.05f}, Color(0.35f, 0.4f, 0.5f)});
  auto* opener = drive->sceneObject().AddComponent<OpenDoorLitte>();
  opener->isUnlocked = true;
  const Doorway doorway = BuildDoorway(w, "Closet", r, {-1.3f, 1.0f, -1.2f}, {0.6f, 2.0f});
  // On the closet's side wall, facing the room's middle (+x).
  KeypadManager* pad = BuildDoorKeypad(w, r,
                                       {"ClosetKeypad", {-0.86f, 1.4f, -1.35f}, Quaternion::Euler(0, -90, 0),
                                        codes::kCloset, {.plate = Color(0.3f, 0.32f, 0.4f)}},
                                       *drive, &doorway);
  pad->isIntoCloset = true;
  // The green key also swings the freed door a little open, so the player sees it give.
  if (rw::SceneObject* green = w.Find(std::string(kStaffRooms) + "/ClosetKeypad/Keys/KeyGreen"))
    if (auto* key = green->GetComponent<KeyPadKeypress>()) {
      rw::Ref<KeypadManager> keypad = pad;
      rw::Ref<OpenDoorLitte> door = opener;
      key->keyPressed = [keypad, door] {
        KeypadManager* k = keypad.get();
        if (!k) return;
        const bool wasOpen = k->doorOpen;
        k->greenPressed();
        if (!wasOpen && k->doorOpen && door) door->OpenDoorALitte();
      };
    }
  Sign(w, "ClosetKeypadSign", r, {-0.86f, 1.6f, -1.35f}, Quaternion::Euler(0, -90, 0), "CLOSET", 0.04f,
       Color(1, 1, 1));
  // The safe's code on a sticky note on the shelf.
  const std::string safeNote = std::string("SAFE: ") + codes::kSafe + "\n(don't tell Orvex)";
  Paper(w, "SafeCodeNote", r->TransformPoint({-1.3f, 1.125f, -1.55f}), r->rotation(), safeNote.c_str());
}

void BuildSafe(rw::World& w, rw::Transform* r) {
  auto steel = Paint(Color(0.3f, 0.33f, 0.35f), "SafeSteel");
  StaticBlock(w, "SafePedestal", {1.0f, 0.4f, -1.2f}, {0.7f, 0.8f, 0.7f}, Paint(Color(0.4f, 0.3f, 0.25f)), r);
  // The body, x 0.7..1.3, y 0.8..1.2, z -1.5..-1.1; the compartment behind the door x 0.72..1.08.
  StaticBlock(w, "SafeBack", {1.0f, 1.0f, -1.49f}, {0.6f, 0.4f, 0.02f}, steel, r);
  StaticBlock(w, "SafeFloor", {1.0f, 0.81f, -1.3f}, {0.6f, 0.02f, 0.4f}, steel, r);
  StaticBlock(w, "SafeTop", {1.0f, 1.19f, -1.3f}, {0.6f, 0.02f, 0.4f}, steel, r);
  StaticBlock(w, "SafeLeft", {0.71f, 1.0f, -1.3f}, {0.02f, 0.4f, 0.4f}, steel, r);
  StaticBlock(w, "SafeKeypadBlock", {1.2f, 1.0f, -1.3f}, {0.2f, 0.4f, 0.4f}, steel, r);
  OculusCircularDrive* drive =
      BuildDoorLeaf(w, r, {"SafeDoor", {0.72f, 0.82f, -1.1f}, {0.18f, 0.18f, 0.015f}, {0.36f, 0.36f, 0.03f},
                           {0.32f, 0.18f, 0.05f}, Color(0.25f, 0.28f, 0.3f)});
  drive->sceneObject().AddComponent<OpenDoorLitte>();
  rw::SceneObject* fade = TriggerBox(w, "SafeHeadFade", {0.9f, 1.0f, -1.3f}, {0.34f, 0.36f, 0.36f}, r);
  fade->setTag(DoorHeadFade::kHeadFadeTag);
  // Inside: the note with the terminal's code, and a stack of pogs; neither can be taken until
  // the safe is open.
  const std::string noteText = std::string("UNLOCK TERMINAL\nstart-up code: ") + codes::kTerminalUnlock +
                               "\n(keys 0-9, A-F on its panel)";
  rw::SceneObject* note = Paper(w, "SafeNote", r->TransformPoint({0.84f, 0.825f, -1.3f}), r->rotation(),
                                noteText.c_str());
  rw::SceneObject* pogs = LooseBox(w, "SafePogs", r->TransformPoint({0.99f, 0.83f, -1.3f}),
                                   {0.05f, 0.02f, 0.05f}, 0.03f, Paint(Color(0.9f, 0.6f, 0.1f), "PogStack"));
  pogs->setTag(PogSnap::kPogTag);
  pogs->AddComponent<rw::Grabbable>();
  // Where they lie once the safe was opened in an earlier run: on the ledge in front of it.
  rw::SceneObject* noteSet = w.CreateObject("NoteSetPlace", r);
  noteSet->transform().setLocalPosition({0.85f, 0.805f, -0.95f});
  rw::SceneObject* pogsSet = w.CreateObject("PogsSetPlace", r);
  pogsSet->transform().setLocalPosition({1.1f, 0.815f, -0.95f});
  // No doorway to walk through, and a safe once opened stays unlocked.
  KeypadManager* pad = BuildDoorKeypad(w, r,
                                       {"SafeKeypad", {1.2f, 1.0f, -1.095f}, kFacingHall, codes::kSafe,
                                        {.plate = Color(0.15f, 0.15f, 0.17f), .safe = true},
                                        /*lockOnClose=*/false},
                                       *drive);
  pad->isASafe = true;
  pad->headFadeCube = fade;
  for (rw::SceneObject* o : {note, pogs}) {
    o->GetComponent<rw::Grabbable>()->ignoreGrab = true;
    pad->objectsInside.push_back(o);
    pad->objectsInsideRigidBody.push_back(o);
  }
  pad->noteSetTransform = &noteSet->transform();
  pad->pogsSetTransform = &pogsSet->transform();
  Sign(w, "SafeSign", r, {1.2f, 1.25f, -1.09f}, kFacingHall, "SAFE", 0.04f, Color(1, 1, 1));
}

// The break room's furniture: a table and the whiteboard with the closet's code.
void BuildBreakRoomInside(rw::World& w, rw::Transform* r) {
  StaticBlock(w, "BreakTable", {0.2f, 0.37f, 0.2f}, {0.8f, 0.74f, 0.6f}, Paint(Color(0.6f, 0.5f, 0.35f)), r);
  StaticBlock(w, "Whiteboard", {kHalf - 0.06f, 1.5f, 0}, {0.02f, 0.8f, 1.2f}, Paint(Color(0.95f, 0.95f, 0.95f)), r);
  const std::string board = std::string("STAFF NOTES\n- feed the penguin machine\n- closet code: ") +
                            codes::kCloset + "\n- never let Orvex near the terminal";
  Sign(w, "WhiteboardText", r, {kHalf - 0.08f, 1.5f, 0}, Quaternion::Euler(0, 90, 0), board.c_str(), 0.05f);
}

}  // namespace

void BuildStaffRooms(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const layout::Bay& bay = RoomBay();
  rw::SceneObject* root = w.CreateObject(kStaffRooms);
  root->transform().SetPositionAndRotation(bay.floor, Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* r = &root->transform();
  BuildWalls(w, r);
  BuildBreakRoomDoor(w, r);
  BuildBreakRoomInside(w, r);
  BuildCloset(w, r);
  BuildSafe(w, r);
}

}  // namespace scenes
