/*
 * Scatters the collectibles through the arcade by listing numbered places and then turning each
 * one into a small loose object that can be picked up. Places on furniture are given in that
 * furniture's own coordinates and converted to world space at once, so the staff rooms, money
 * corner, terminal and cabinets have to stand in the world before this runs.
 */
#include "scenes/arcade/arcade_story_collectibles.h"

#include <string>
#include <vector>

#include "arcade/story/pog_snap.h"
#include "hands/grab_checks.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_cabinets.h"
#include "scenes/arcade/arcade_story_money.h"
#include "scenes/arcade/arcade_story_rooms.h"
#include "scenes/common/blocks.h"

using rw::Color;
using rw::Vector3;

namespace scenes {

namespace {

// Where a collectible lies: a point on a surface (world space), the object's centre just above.
struct Place {
  int number;
  Vector3 at;
};

// The result of Find is used unchecked, so root must name an object that already exists, in its
// final pose.
Vector3 On(rw::World& w, const char* root, Vector3 local) {
  return w.Find(root)->transform().TransformPoint(local);
}

// n % 7 drives red and green and n % 3 drives blue, so the colours repeat after 21 numbers: pog 8
// gets about (0.49, 0.83, 0.57), and so does pog 29.
Color PogColour(int n) {
  const float h = static_cast<float>(n % 7) / 7.0f;
  return Color(0.4f + 0.6f * h, 0.9f - 0.5f * h, 0.3f + 0.4f * static_cast<float>(n % 3) / 3.0f);
}

template <class Check>
void Collectible(rw::World& w, const std::string& name, int number, Vector3 surface, Vector3 size, Color colour,
                 const char* tag) {
  // The spot is a separate object, not a child of the item, so it still marks the original place
  // once the item has been carried off.
  rw::SceneObject* spot = w.CreateObject(name + "Spot");
  // Half the height plus 1 mm: the centre of a 4 mm pog sits 3 mm up, so it does not start inside
  // the surface.
  spot->transform().setPosition(surface + Vector3(0, size.y * 0.5f + 0.001f, 0));
  rw::SceneObject* item = w.CreateObject(name);
  item->transform().setPosition(spot->transform().position());
  if (tag) item->setTag(tag);
  rw::SceneObject* model = w.CreateObject("Model", &item->transform());
  model->transform().setLocalScale(size);
  model->AddComponent<rw::Renderer>(tag ? rw::MeshKind::Cylinder : rw::MeshKind::Box, Paint(colour));
  item->AddComponent<rw::BoxCollider>()->setSize(size);
  item->AddComponent<rw::Rigidbody>()->setMass(0.01f);
  item->AddComponent<rw::Grabbable>();
  auto* check = item->AddComponent<Check>();
  check->pogNum = number;
  check->pogsSetTransform = &spot->transform();
}

}  // namespace

void BuildArcadeCollectibles(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  std::vector<Place> pogs = {
      {0, {-0.8f, 0, 7.6f}},
      {30, On(w, kFinaleCabinet, {0.1f, 1.8f, 0})},
      {8, On(w, kUnlockTerminal, {0.2f, 0, -0.65f})},
      {11, On(w, kMoneyCorner, {-1.1f, 0.9f, -0.05f})},
  };
  // The break table and the closet's shelf.
  int breakTable[] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i)
    pogs.push_back({breakTable[i], On(w, kStaffRooms, {-0.1f + 0.1f * static_cast<float>(i), 0.74f, 0.05f})});
  pogs.push_back({7, On(w, kStaffRooms, {-1.5f, 1.125f, -1.5f})});
  pogs.push_back({9, On(w, kStaffRooms, {-1.1f, 1.125f, -1.5f})});
  // Along the left and the right wall, on the floor ("look low"), and by the back and front walls.
  int n = 10;
  // Skips the two numbers in its range that are placed by hand above. The loops below thus get 10
  // and 12 to 19, then 20 to 29, 31 to 35 and 36 to 39. Another number from this range placed by
  // hand must be skipped here too, or it appears twice.
  auto next = [&] {
    while (n == 11 || n == 30) ++n;
    return n++;
  };
  for (int i = 0; i < 9; ++i) pogs.push_back({next(), {-11.4f, 0, -6.0f + 1.5f * static_cast<float>(i)}});
  for (int i = 0; i < 10; ++i) pogs.push_back({next(), {11.4f, 0, -6.5f + 1.4f * static_cast<float>(i)}});
  for (int i = 0; i < 5; ++i) pogs.push_back({next(), {-10.5f + 1.0f * static_cast<float>(i), 0, -9.5f}});
  while (n < 40) pogs.push_back({next(), {1.0f + 0.9f * static_cast<float>(n - 36), 0, 9.5f}});
  for (const Place& p : pogs)
    Collectible<CheckIfPogGrabbed>(w, "Pog" + std::to_string(p.number), p.number, p.at, {0.045f, 0.004f, 0.045f},
                                   PogColour(p.number), PogSnap::kPogTag);

  const Place cards[] = {
      {0, On(w, kStaffRooms, {0.45f, 0.74f, 0.3f})},
      {1, On(w, kStaffRooms, {1.35f, 0.8f, -0.95f})},       // on the ledge by the safe
      {2, On(w, kTrialCabinet1, {0.3f, 1.03f, 0.5f})},      // on the panel desk
      {3, On(w, kTrialCabinet3, {0.25f, 1.03f, 0.5f})},
      {5, On(w, kMoneyCorner, {1.1f, 0.6f, 0.09f})},  // behind the prize door, by the key
  };
  for (const Place& c : cards)
    Collectible<CheckIfTCGrabbed>(w, "TradingCard" + std::to_string(c.number), c.number, c.at,
                                  {0.063f, 0.003f, 0.088f}, Color(0.9f, 0.85f, 0.2f), nullptr);
}

}  // namespace scenes
