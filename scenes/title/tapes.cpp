// The tape shelf right of the television: a small bookcase with two boards, two tapes standing
// face out on each. Every tape is a save slot and floats back to its place when let go.
//
//   "TapeShelf", "ShelfBoardLow", "ShelfBoardHigh", "ShelfSign"
//   "Tape1Home" ...                 where each tape rests
//   "Tape1"                         Rigidbody (1 kg), Grabbable, OculusLockObject, VHSTapeSave,
//                                   convex MeshCollider (the shell)
//     "Shell", "Label"              the look: black shell, a label naming the slot
//     "VHSCollider"                 tag "VHS", box collider: what the VCR's slot sees
//   ... "ArcadeTape" with "ArcadeMode" in place of "VHSCollider"

#include <memory>

#include "core/vhs_tape_save.h"
#include "hands/oculus_lock_object.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/material.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/common/picture.h"
#include "scenes/title/title_parts.h"

using rw::Color;
using rw::Vector3;

namespace scenes::title {

namespace {

// A tape: 188 x 25 x 104 mm, label on its top face (+Y), spine towards -Z.
constexpr Vector3 kTapeSize{0.188f, 0.025f, 0.104f};
constexpr float kBoardLowY = 1.08f, kBoardHighY = 1.26f, kBoardThickness = 0.02f;
constexpr float kShelfWidth = 0.46f, kShelfDepth = 0.16f;

std::shared_ptr<const rw::CollisionMesh> ShellHull() {
  static const auto hull = [] {
    auto m = std::make_shared<rw::CollisionMesh>();
    const Vector3 h = kTapeSize * 0.5f;
    for (int i = 0; i < 8; ++i)
      m->vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    return m;
  }();
  return hull;
}

std::shared_ptr<rw::Material> LabelPaint(const ShelfTape& shelfTape, bool arcade) {
  const std::string name = std::string("TapeLabel ") + shelfTape.label;
  auto texture = DrawOnce(name, 188, 104, Color(0.95f, 0.93f, 0.85f), [&](Picture& p) {
    const Color band = arcade ? Color(0.95f, 0.3f, 0.6f) : Color(0.2f, 0.45f, 0.9f);
    p.Rect(0, 0, 188, 18, band);
    p.Rect(0, 86, 188, 18, band);
    p.TextCentred(94, 32, shelfTape.label, 4, Color(0.1f, 0.1f, 0.15f));
    p.TextCentred(94, 72, arcade ? "ARCADE MODE" : "SAVE SLOT", 1, Color(0.25f, 0.25f, 0.3f));
  });
  auto m = std::make_shared<rw::Material>("Unlit", name);
  m->mainTexture = texture;
  return m;
}

void Tape(rw::World& w, const ShelfTape& shelfTape, Vector3 home) {
  const bool arcade = std::string_view(shelfTape.collider) == "ArcadeMode";
  // Standing face out: the label looks at the player, the spine down.
  const rw::Quaternion standing = rw::Quaternion::Euler(-90, 0, 0);
  rw::SceneObject* spot = w.CreateObject(std::string(shelfTape.object) + "Home");
  spot->transform().SetPositionAndRotation(home, standing);

  rw::SceneObject* tape = w.CreateObject(shelfTape.object);
  tape->transform().SetPositionAndRotation(home, standing);
  auto* body = tape->AddComponent<rw::Rigidbody>();
  body->setMass(1);  // the glide home cancels gravity with a force that balances 1 kg
  tape->AddComponent<rw::Grabbable>();
  tape->AddComponent<OculusLockObject>()->snapTo = &spot->transform();
  tape->AddComponent<VHSTapeSave>()->saveName = shelfTape.saveName;
  auto* shell = tape->AddComponent<rw::MeshCollider>();
  shell->setSharedMesh(ShellHull());
  shell->setConvex(true);

  rw::SceneObject* look = w.CreateObject("Shell", &tape->transform());
  look->transform().setLocalScale(kTapeSize);
  look->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.06f, 0.06f, 0.07f), "TapeShell"));
  // The label on the top face: a quad faces -Z, so it is turned to face +Y.
  rw::SceneObject* label = w.CreateObject("Label", &tape->transform());
  label->transform().setLocalPosition({0, kTapeSize.y / 2 + 0.0008f, 0});
  label->transform().setLocalRotation(rw::Quaternion::Euler(90, 0, 0));
  label->transform().setLocalScale({kTapeSize.x - 0.012f, kTapeSize.z - 0.012f, 1});
  label->AddComponent<rw::Renderer>(rw::MeshKind::Quad, LabelPaint(shelfTape, arcade));

  rw::SceneObject* seen = w.CreateObject(shelfTape.collider, &tape->transform());
  seen->setTag("VHS");
  seen->AddComponent<rw::BoxCollider>()->setSize(kTapeSize * 0.9f);
}

}  // namespace

void BuildTapeShelf(rw::World& w) {
  auto wood = Paint(Color(0.45f, 0.3f, 0.2f), "Shelf");
  const float back = kShelfZ + kShelfDepth / 2;
  StaticBlock(w, "TapeShelf", {kShelfX, kBoardLowY / 2, kShelfZ}, {kShelfWidth, kBoardLowY, kShelfDepth},
              wood);
  StaticBlock(w, "ShelfBack", {kShelfX, (kBoardLowY + kBoardHighY + 0.14f) / 2, back - 0.01f},
              {kShelfWidth, kBoardHighY + 0.14f - kBoardLowY, 0.02f}, wood);
  StaticBlock(w, "ShelfBoardHigh", {kShelfX, kBoardHighY - kBoardThickness / 2, kShelfZ},
              {kShelfWidth, kBoardThickness, kShelfDepth}, wood);
  rw::SceneObject* sign = w.CreateObject("ShelfSign");
  sign->transform().setPosition({kShelfX, kBoardLowY - 0.06f, kShelfZ - kShelfDepth / 2 - 0.002f});
  auto* text = sign->AddComponent<rw::TextLabel>("Each tape keeps its own game");
  text->fontSize = 0.02f;
  text->color = Color(0.95f, 0.9f, 0.8f);

  // Two tapes on each board, standing a finger's width in front of the back.
  const float z = back - 0.02f - kTapeSize.y / 2 - 0.01f;
  const float lowY = kBoardLowY + kTapeSize.z / 2 + 0.002f;
  const float highY = kBoardHighY + kTapeSize.z / 2 + 0.002f;
  const float left = kShelfX - 0.105f, right = kShelfX + 0.105f;
  Tape(w, kTapes[0], {left, highY, z});
  Tape(w, kTapes[1], {right, highY, z});
  Tape(w, kTapes[2], {left, lowY, z});
  Tape(w, kTapes[3], {right, lowY, z});
}

}  // namespace scenes::title
