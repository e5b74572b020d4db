// The handheld snake console on a small table in its bay near the entrance, lying on its back
// with the screen up and its bottom edge toward the player, who stands at the table's front.

#include "phone/snake_game_dude.h"
#include "platform/media/text.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/game_dude.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;

namespace scenes {

namespace {
constexpr float kTableTop = 0.85f;
constexpr rw::Vector3 kTableSize{0.8f, 0.05f, 0.5f};
}  // namespace

void BuildSnakeConsole(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  const arcade_layout::Bay* bay = nullptr;
  for (const arcade_layout::Bay& b : arcade_layout::kBays)
    if (std::string_view(b.name) == "BaySnakeConsole") bay = &b;
  if (!bay) return;
  // The console takes its bay's place: the waiting floor sign goes.
  if (rw::SceneObject* waiting = w.Find(std::string("CabinetBays/") + bay->name)) waiting->SetActive(false);
  rw::SceneObject* root = w.CreateObject("SnakeConsoleTable");
  const Quaternion facing = Quaternion::Euler(0, bay->yaw, 0);
  root->transform().SetPositionAndRotation(bay->floor, facing);
  rw::Transform* t = &root->transform();
  auto wood = Paint(Color(0.45f, 0.3f, 0.2f), "ConsoleTable");
  StaticBlock(w, "Top", {0, kTableTop - kTableSize.y / 2, 0}, kTableSize, wood, t);
  for (float x : {-0.35f, 0.35f})
    for (float z : {-0.2f, 0.2f})
      StaticBlock(w, "Leg", {x, (kTableTop - kTableSize.y) / 2, z},
                  {0.05f, kTableTop - kTableSize.y, 0.05f}, wood, t);
  rw::SceneObject* sign = w.CreateObject("Sign", t);
  // Over the table's back edge, read from the front (text faces -Z: turned about).
  sign->transform().setLocalPosition({0, kTableTop + 0.35f, -0.2f});
  sign->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  auto* label = sign->AddComponent<rw::TextLabel>("GAME DUDE\npick it up to play");
  label->fontSize = 0.06f;
  label->width = 0.9f;
  label->color = Color(0.7f, 1.0f, 0.5f);

  // The player stands at the front (+z of the bay); the console's top points away from them.
  const Vector3 front = facing * Vector3(0, 0, 1);
  const Vector3 at = bay->floor + Vector3(0, kTableTop + kGameDudeHalfDepth, 0) + front * 0.05f;
  PlaceGameDude(w, arcade.rig, at, Quaternion::LookRotation(Vector3::up(), -front), arcade.arcadeOnly);
  // Its busiest moment: a snake as long as the grid; food owed after a wall and new food, each
  // placed in a frame in which eaten food is still on its way out.
  w.ReserveInstances(w.FindPrefab(kGameDudeBodyPrefab), SnakeGameDude::kTileCount);
  w.ReserveInstances(w.FindPrefab(kGameDudeFoodPrefab), 4);
  w.ReserveInstances(w.FindPrefab(kGameDudeOrvexPrefab), 2);
}

}  // namespace scenes
