// The television on its stand between the entrance and the table (story only). The player walks
// through its volume on the way in; the break-room video plays on its screen, and afterwards the
// puck, which waits on top of the set, flies over the hall in five legs onto the table.

#include "arcade/sports/air_hockey_manager.h"
#include "arcade/sports/tv_trigger.h"
#include "platform/media/particles.h"
#include "platform/media/text.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_air_hockey.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

void BuildTelevision(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  AirHockeyManager* table = arcade.airHockey.get();
  rw::SceneObject* puck = table->airHockeyPuck.get();

  // The set faces the way in, turned toward the path.
  rw::SceneObject* tv = w.CreateObject("Television");
  tv->transform().SetPositionAndRotation(layout::kTelevision, rw::Quaternion::Euler(0, 40, 0));
  rw::Transform* t = &tv->transform();
  StaticBlock(w, "Stand", {0, 0.5f, 0}, {0.6f, 1.0f, 0.5f}, Paint(Color(0.2f, 0.2f, 0.22f)), t);
  StaticBlock(w, "Cabinet", {0, 1.4f, 0}, {1.0f, 0.8f, 0.6f}, Paint(Color(0.3f, 0.22f, 0.15f), "TvWood"), t);
  // A dark glass when off, the video over it while it plays (its front faces the viewer).
  rw::SceneObject* glass = w.CreateObject("Glass", t);
  glass->transform().setLocalPosition({0, 1.42f, 0.301f});
  glass->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  glass->transform().setLocalScale({0.8f, 0.6f, 1});
  glass->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.05f, 0.07f, 0.06f), "TvGlass"));
  rw::SceneObject* screen = w.CreateObject("Screen", t);
  screen->transform().setLocalPosition({0, 1.42f, 0.303f});
  screen->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  screen->transform().setLocalScale({0.8f, 0.6f, 1});
  auto* picture = screen->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color::white(), "TvPicture"));
  picture->setEnabled(false);
  auto* video = screen->AddComponent<rw::VideoPlayer>();
  video->targetRenderer = picture;
  rw::SceneObject* caption = w.CreateObject("Caption", t);
  caption->transform().SetPositionAndRotation(t->TransformPoint({0, 1.92f, 0.3f}),
                                              t->rotation() * rw::Quaternion::Euler(0, 180, 0));
  auto* label = caption->AddComponent<rw::TextLabel>("ORVEX TV");
  label->fontSize = 0.08f;
  label->color = Color(0.4f, 1, 0.6f);

  // The puck waits on top of the set.
  const Vector3 onTop = t->TransformPoint({0, 1.8f + 0.0075f, 0});
  puck->transform().setPosition(onTop);
  rw::SceneObject* trail = w.CreateObject("FlightTrail", &puck->transform());
  auto* sparks = trail->AddComponent<rw::ParticleSystem>();
  sparks->playOnAwake = false;
  sparks->startColor = Color(0.5f, 1, 0.6f);
  sparks->startSize = 0.04f;
  sparks->emissionRate = 40;
  sparks->startLifetime = 0.8f;

  // The volume spans the path from the entrance to the table.
  rw::SceneObject* volume = w.CreateObject("TelevisionVolume", t);
  volume->transform().SetPositionAndRotation({0, 1, layout::kTelevision.z + 0.4f}, rw::Quaternion::identity());
  auto* box = volume->AddComponent<rw::BoxCollider>();
  box->setSize({3.2f, 2, 0.8f});
  box->setIsTrigger(true);
  auto* trigger = volume->AddComponent<TvTrigger>();
  trigger->mp = video;
  trigger->videoScreenRender = picture;
  trigger->particleSystem = sparks;
  trigger->body = puck->GetComponent<rw::Rigidbody>();
  trigger->airPuck = puck;
  trigger->airHockeyManager = table;
  trigger->arcadeMusicManager = arcade.music;
  // Up off the set, over the path, across to the far side, down over the table, onto its spot.
  const Vector3 points[4] = {onTop + Vector3(0, 0.6f, 0),
                             {-0.6f, 3.0f, 3.4f},
                             {0.9f, 2.7f, 2.2f},
                             {0, 1.4f, layout::kAirHockeyCentre.z + 0.45f}};
  for (int i = 0; i < 4; ++i) {
    rw::SceneObject* p = w.CreateObject("FlightPoint" + std::to_string(i), t);
    p->transform().setPosition(points[i]);
    trigger->snapToTransforms[static_cast<size_t>(i)] = &p->transform();
  }
  trigger->snapToTransforms[4] = &w.Find(kPuckHomeName)->transform();
  trigger->snapTo = &w.CreateObject("FlightTarget")->transform();
}

}  // namespace scenes
