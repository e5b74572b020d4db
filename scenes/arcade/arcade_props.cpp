// The hall's small props: two ceiling fans, blinking signs over the claw machine and at the
// entrance, the penguin stand with its shelf beside the claw machine (the stand's base shows
// while the stand is on the shelf), and a balloon by the entrance that floats until touched.

#include "platform/interaction/grabbable.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"
#include "hands/wearing_hat.h"
#include "story/die_sleep.h"
#include "story/fan_rotation.h"
#include "story/make_it_blink.h"
#include "story/penguin_detection_collider.h"
#include "story/penguin_stand_change.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;

namespace scenes {

namespace {

void CeilingFan(rw::World& w, const char* name, Vector3 at) {
  rw::SceneObject* fan = w.CreateObject(name);
  // Turned so its own z axis points down: the blades spin about it.
  fan->transform().SetPositionAndRotation(at, Quaternion::Euler(90, 0, 0));
  fan->AddComponent<Fan_Rotation>();
  for (int i = 0; i < 2; ++i) {
    rw::SceneObject* blade = w.CreateObject(i == 0 ? "BladeA" : "BladeB", &fan->transform());
    blade->transform().setLocalRotation(Quaternion::Euler(0, 0, 90.0f * static_cast<float>(i)));
    blade->transform().setLocalScale({1.2f, 0.12f, 0.02f});
    blade->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.5f, 0.35f, 0.2f), "FanBlade"));
  }
}

void BlinkingSign(rw::World& w, const char* name, const char* text, Vector3 at, float yaw, Color color) {
  rw::SceneObject* sign = w.CreateObject(name);
  sign->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
  auto* label = sign->AddComponent<rw::TextLabel>(text);
  label->fontSize = 0.22f;
  label->width = 2;
  label->color = color;
  sign->AddComponent<MakeItBlink>();
}

// A wearable hat lying on the hat shelf: the grabbable, worn body with its collider (named for
// the hat tracker, tagged "Hat") on a child, and a model of the given shape.
void Hat(rw::World& w, const char* body, const char* collider, Vector3 at, Vector3 size,
         rw::MeshKind mesh, Color color) {
  rw::SceneObject* hat = w.CreateObject(body);
  hat->transform().setPosition(at);
  hat->AddComponent<rw::Rigidbody>()->setMass(0.2f);
  hat->AddComponent<rw::Grabbable>();
  hat->AddComponent<WearingHat>();
  rw::SceneObject* shape = w.CreateObject(collider, &hat->transform());
  shape->setTag("Hat");
  shape->AddComponent<rw::BoxCollider>()->setSize(size);
  rw::SceneObject* model = w.CreateObject("Model", &hat->transform());
  model->transform().setLocalScale(size);
  model->AddComponent<rw::Renderer>(mesh, Paint(color, collider));
}

}  // namespace

void BuildArcadeProps(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  CeilingFan(w, "CeilingFan1", {-5, 4.3f, 0});
  CeilingFan(w, "CeilingFan2", {5, 4.3f, 0});

  const arcade_layout::Bay& claw = arcade_layout::kBays[3];
  // Over the claw machine, reading from the hall (text faces -z: turned to face -x).
  BlinkingSign(w, "ClawPlaySign", "WIN THE PENGUIN!", claw.floor + Vector3(-0.85f, 2.75f, 0), 90,
               Color(1, 0.4f, 0.8f));
  BlinkingSign(w, "EntranceOpenSign", "OPEN", {0, 3.3f, arcade_layout::kHallHalfDepth - 0.15f}, 0,
               Color(0.3f, 1, 0.4f));

  // The penguin stand: a shelf beside the claw machine with the stand's place on top.
  const Vector3 shelfAt = claw.floor + Vector3(0.4f, 0, -1.6f);
  StaticBlock(w, "PenguinShelf", shelfAt + Vector3(0, 0.4f, 0), {0.5f, 0.8f, 0.5f},
              Paint(Color(0.35f, 0.3f, 0.45f), "PenguinShelf"));
  rw::SceneObject* place = TriggerBox(w, "PenguinStandPlace", shelfAt + Vector3(0, 0.9f, 0), {0.4f, 0.2f, 0.4f});
  place->AddComponent<PenguinDetectionCollider>();
  rw::SceneObject* base = StaticBlock(w, "PenguinCubeBase", shelfAt + Vector3(0, 0.81f, 0),
                                      {0.3f, 0.02f, 0.3f}, Paint(Color(1, 0.55f, 0.8f), "PenguinCubeBase"));
  base->SetActive(false);
  rw::SceneObject* stand = LooseBox(w, PenguinStandChange::kStandName, shelfAt + Vector3(-0.5f, 0.03f, 0),
                                    {0.14f, 0.05f, 0.14f}, 0.3f, Paint(Color(0.9f, 0.9f, 0.95f), "PenguinStand"));
  stand->AddComponent<rw::Grabbable>();
  stand->AddComponent<PenguinStandChange>()->penguinCubeBase = base;
  rw::SceneObject* tag = w.CreateObject("PenguinShelfSign");
  tag->transform().SetPositionAndRotation(shelfAt + Vector3(-0.26f, 0.6f, 0), Quaternion::Euler(0, 90, 0));
  auto* label = tag->AddComponent<rw::TextLabel>("PENGUIN STAND HERE");
  label->fontSize = 0.05f;
  label->color = Color(1, 1, 1);

  // The arcade's two hats on a shelf by the entrance, right of the way in.
  const Vector3 hatShelf{-2.5f, 0, 6.5f};
  StaticBlock(w, "HatShelf", hatShelf + Vector3(0, 0.45f, 0), {0.8f, 0.9f, 0.4f},
              Paint(Color(0.35f, 0.25f, 0.2f), "HatShelf"));
  Hat(w, "KidBeanie", "KidHat", hatShelf + Vector3(-0.2f, 0.96f, 0), {0.2f, 0.11f, 0.2f},
      rw::MeshKind::Sphere, Color(0.2f, 0.5f, 1.0f));
  Hat(w, "HockeyHelmetShell", "HockeyHelmet", hatShelf + Vector3(0.2f, 0.98f, 0), {0.24f, 0.15f, 0.26f},
      rw::MeshKind::Sphere, Color(0.95f, 0.95f, 0.95f));
  rw::SceneObject* hatSign = w.CreateObject("HatShelfSign");
  hatSign->transform().SetPositionAndRotation(hatShelf + Vector3(0, 1.35f, 0), Quaternion::Euler(0, 180, 0));
  auto* hatText = hatSign->AddComponent<rw::TextLabel>("TRY ONE ON!");
  hatText->fontSize = 0.08f;
  hatText->color = Color(1, 0.9f, 0.3f);

  // A balloon by the entrance, weightless until a hand (or anything) touches it.
  rw::SceneObject* balloon = LooseBall(w, "PrizeBalloon", {1.6f, 1.3f, 6.0f}, 0.15f, 0.01f,
                                       Paint(Color(1, 0.2f, 0.3f), "PrizeBalloon"));
  balloon->GetComponent<rw::Rigidbody>()->setUseGravity(false);
  balloon->AddComponent<DieSleep>();
}

}  // namespace scenes
