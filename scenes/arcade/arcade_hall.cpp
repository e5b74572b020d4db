// The hall: floor, walls, ceiling, lights, and a labelled floor spot for every cabinet and room
// that is still to come (arcade_layout.h lists them).

#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;
namespace layout = scenes::arcade_layout;

namespace scenes {

namespace {

// Position and euler are world values, since the object gets no parent. Range is in metres and
// matters to the point lights; a directional light shines the same everywhere, whatever its
// position.
void AddLight(rw::World& w, const char* name, Vector3 position, Vector3 euler, rw::LightType type,
              float intensity, Color color, float range = 12) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(position, rw::Quaternion::Euler(euler));
  auto* light = o->AddComponent<rw::Light>();
  light->type = type;
  light->intensity = intensity;
  light->color = color;
  light->range = range;
}

// Mark and sign are children of the bay object, so its yaw turns both. The size applies before
// that turn: the skee-ball bay, 5.5 by 3.2 at yaw 90, covers 3.2 m along the hall's x and 5.5 m
// along its z.
void AddBay(rw::World& w, rw::Transform* parent, const layout::Bay& bay) {
  rw::SceneObject* o = w.CreateObject(bay.name, parent);
  o->transform().SetPositionAndRotation(bay.floor, rw::Quaternion::Euler(0, bay.yaw, 0));
  rw::SceneObject* mark = w.CreateObject("FloorMark", &o->transform());
  // Half the slab's 0.01 height, so it sits on the floor instead of sinking into it.
  mark->transform().setLocalPosition({0, 0.005f, 0});
  mark->transform().setLocalScale({bay.size.x, 0.01f, bay.size.y});
  mark->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.25f, 0.2f, 0.35f), "BayMark"));
  // BuildPinball finds this object by its name and hides it once the table stands in the bay.
  rw::SceneObject* sign = w.CreateObject("Sign", &o->transform());
  sign->transform().setLocalPosition({0, 1.4f, 0});
  // Text faces -Z: turned about so it reads from the bay's front.
  sign->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  auto* label = sign->AddComponent<rw::TextLabel>(bay.label);
  label->fontSize = 0.16f;
  label->width = 2.5f;
  label->color = Color(0.9f, 0.85f, 1.0f);
}

}  // namespace

void BuildArcadeHall(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const float hw = layout::kHallHalfWidth, hd = layout::kHallHalfDepth, h = layout::kHallHeight;
  // Centred half its thickness down, which puts the walking surface at y = 0, the height the bays'
  // floor points use.
  rw::SceneObject* floor = StaticBlock(w, "Floor", {0, -0.05f, 0}, {2 * hw, 0.1f, 2 * hd},
                                       Paint(Color(0.12f, 0.1f, 0.2f), "ArcadeCarpet"));
  floor->AddComponent<rw::TeleportArea>();
  auto wall = Paint(Color(0.2f, 0.15f, 0.3f), "ArcadeWall");
  // Walls are centred on the hall's bounds, so each inner face lies 0.1 m inside them: here at z =
  // -9.9.
  StaticBlock(w, "WallBack", {0, h / 2, -hd}, {2 * hw, h, 0.2f}, wall);
  StaticBlock(w, "WallFront", {0, h / 2, hd}, {2 * hw, h, 0.2f}, wall);
  StaticBlock(w, "WallLeft", {-hw, h / 2, 0}, {0.2f, h, 2 * hd}, wall);
  StaticBlock(w, "WallRight", {hw, h / 2, 0}, {0.2f, h, 2 * hd}, wall);
  StaticBlock(w, "Ceiling", {0, h + 0.05f, 0}, {2 * hw, 0.1f, 2 * hd},
              Paint(Color(0.08f, 0.08f, 0.1f)));

  // At z = -9.85 the lettering hangs 5 cm clear of the back wall's inner face.
  rw::SceneObject* title = w.CreateObject("HallSign");
  // On the back wall, turned to read from the hall (a label reads along its own +Z).
  title->transform().SetPositionAndRotation({0, 3.6f, -hd + 0.15f}, rw::Quaternion::Euler(0, 180, 0));
  auto* label = title->AddComponent<rw::TextLabel>("ORVEX'S ARCADE");
  label->fontSize = 0.5f;
  label->width = 8;
  label->color = Color(1.0f, 0.3f, 0.8f);

  AddLight(w, "HallLight", {0, 4, 0}, {60, 20, 0}, rw::LightType::Directional, 1.0f,
           Color(0.8f, 0.75f, 1.0f));
  // The point lights' places are literals, not taken from the layout: this one matches
  // kAirHockeyCentre's x and z, so moving the table means moving it too.
  AddLight(w, "TableLight", {0, 3.2f, 1.5f}, {90, 0, 0}, rw::LightType::Point, 1.2f,
           Color(1.0f, 0.95f, 0.85f), 6);
  AddLight(w, "StageLight", {0, 3.0f, -2.0f}, {90, 0, 0}, rw::LightType::Point, 1.6f,
           Color(0.4f, 0.6f, 1.0f), 6);
  AddLight(w, "EntranceLight", {0, 3.0f, 6.0f}, {90, 0, 0}, rw::LightType::Point, 0.6f,
           Color(1.0f, 0.8f, 0.9f), 6);

  // This name starts the path BuildPinball looks up, "CabinetBays/BayPinball/Sign"; the bays must
  // exist by then or the sign stays up.
  rw::SceneObject* bays = w.CreateObject("CabinetBays");
  for (const layout::Bay& bay : layout::kBays) AddBay(w, &bays->transform(), bay);
}

}  // namespace scenes
