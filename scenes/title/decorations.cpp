// The living room's pictures, which change once the story on the tape just played is finished
// (PaintingManager): the logo above the television gives way to a gold-star rating, the old
// photo to an eighties poster, the arcade's poster to its closing notice, and the two
// instruction cards to the beat poster.

#include <memory>
#include <string>

#include "core/painting_manager.h"
#include "platform/media/material.h"
#include "platform/media/visuals.h"
#include "scenes/common/blocks.h"
#include "scenes/common/picture.h"
#include "scenes/title/title_parts.h"

using rw::Color;
using rw::Vector3;

namespace scenes::title {

namespace {

constexpr float kFrontWall = kFrontZ + 0.56f;
constexpr float kSideWall = 2.5f;

struct Artwork {
  const char* name;
  const char* text;
  Color top, bottom, ink;
};

// A framed card drawn with its words on it, hung on a wall: `yaw` turns its face (which looks
// along -Z at 0) towards the room.
rw::SceneObject* Hang(rw::World& w, const Artwork& art, Vector3 at, float yaw, rw::Vector2 size,
                      bool shown) {
  rw::SceneObject* o = w.CreateObject(art.name);
  o->transform().SetPositionAndRotation(at, rw::Quaternion::Euler(0, yaw, 0));
  rw::SceneObject* frame = w.CreateObject("Frame", &o->transform());
  frame->transform().setLocalPosition({0, 0, 0.008f});
  frame->transform().setLocalScale({size.x + 0.05f, size.y + 0.05f, 0.012f});
  frame->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.25f, 0.17f, 0.1f), "Frame"));
  auto face = std::make_shared<rw::Material>("Unlit", art.name);
  face->mainTexture = DrawOnce(art.name, 256, 320, art.bottom, [&](Picture& p) {
    p.Gradient(art.top, art.bottom);
    p.Frame(5, 5, 246, 310, 3, art.ink);
    p.TextCentred(128, 110, art.text, 3, art.ink);
  });
  rw::SceneObject* picture = w.CreateObject("Face", &o->transform());
  picture->transform().setLocalScale({size.x, size.y, 1});
  picture->AddComponent<rw::Renderer>(rw::MeshKind::Quad, face);
  o->SetActive(shown);
  return o;
}

}  // namespace

void BuildDecorations(rw::World& w) {
  auto* decor = w.CreateObject("Decorations")->AddComponent<PaintingManager>();
  const rw::Vector2 card{0.4f, 0.5f};
  const Color gold{1, 0.85f, 0.2f}, white{1, 1, 1};
  // Above the television: the game's logo painting of the room, or the rating in its place.
  decor->logoPainting = w.Find("LogoPainting");
  decor->ratingPainting =
      Hang(w, {"RatingPainting", "RATED\n\nGOLD STAR\nDETECTIVE", Color(0.45f, 0.3f, 0.05f),
               Color(0.2f, 0.12f, 0.02f), gold},
           {0, 1.98f, kFrontWall - 0.04f}, 0, {0.72f, 0.45f}, false);
  // The left wall.
  const float left = -kSideWall + 0.02f;
  decor->old80sPhoto = Hang(w, {"Old80sPhoto", "SUMMER\n1987\n\nTHE OLD\nGANG", Color(0.6f, 0.5f, 0.35f),
                                Color(0.35f, 0.28f, 0.2f), white},
                            {left, 1.5f, 0.2f}, -90, card, true);
  decor->eightiesPoster =
      Hang(w, {"EightiesPoster", "TOTALLY\n\nEIGHTIES", Color(0.9f, 0.2f, 0.6f),
               Color(0.2f, 0.1f, 0.5f), Color(0.6f, 1, 1)},
           {left, 1.5f, 0.2f}, -90, card, false);
  decor->controllerInstructions =
      Hang(w, {"ControllerInstructions", "GRIP\nTAKES\n\nFINGER\nPRESSES", Color(0.3f, 0.3f, 0.35f),
               Color(0.15f, 0.15f, 0.2f), white},
           {left, 1.5f, -1.2f}, -90, card, true);
  // The right wall.
  const float right = kSideWall - 0.02f;
  decor->phoneInstructions =
      Hang(w, {"PhoneInstructions", "YOUR\nPHONE\n\nROUND KEY\nWAKES IT", Color(0.15f, 0.5f, 0.35f),
               Color(0.05f, 0.25f, 0.15f), white},
           {right, 1.5f, -0.4f}, 90, card, true);
  decor->kivoBeatPoster =
      Hang(w, {"KivoBeatPoster", "THE BEAT\nGOES ON", Color(0.2f, 0.2f, 0.8f),
               Color(0.05f, 0.05f, 0.3f), gold},
           {right, 1.5f, -0.4f}, 90, card, false);
  // The front wall, right of the shelf: the arcade's poster, and its notice once it is closed.
  decor->qmvPoster = Hang(w, {"QmvPoster", "NOW OPEN\n\nTHE ARCADE\nON MAIN ST.", Color(0.7f, 0.15f, 0.15f),
                              Color(0.3f, 0.05f, 0.05f), gold},
                          {1.5f, 1.5f, kFrontWall - 0.02f}, 0, card, true);
  decor->qmvEndPoster =
      Hang(w, {"QmvEndPoster", "THE ARCADE\n\nCLOSED\nFOR GOOD", Color(0.15f, 0.15f, 0.2f),
               Color(0.05f, 0.05f, 0.08f), Color(0.9f, 0.9f, 0.9f)},
           {1.5f, 1.5f, kFrontWall - 0.02f}, 0, card, false);
}

}  // namespace scenes::title
