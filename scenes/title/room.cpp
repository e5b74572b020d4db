// The title room: a small living room, carpet and papered walls, lit from the ceiling, with a
// poster that says how to play on the wall beside the television.

#include "core/poster_swapper.h"
#include "platform/interaction/teleport_surfaces.h"
#include "platform/media/material.h"
#include "platform/media/visuals.h"
#include "scenes/common/blocks.h"
#include "scenes/common/picture.h"
#include "scenes/title/title_parts.h"

using rw::Color;
using rw::Vector3;

namespace scenes::title {

namespace {

// Euler angles are in degrees. Both lights get the same range of 6, which reaches past the room's
// 5 m width from the middle; a directional light makes no use of it.
void AddLight(rw::World& w, const char* name, Vector3 position, Vector3 euler, rw::LightType type,
              float intensity, Color color = Color::white()) {
  rw::SceneObject* o = w.CreateObject(name);
  o->transform().SetPositionAndRotation(position, rw::Quaternion::Euler(euler));
  auto* light = o->AddComponent<rw::Light>();
  light->type = type;
  light->intensity = intensity;
  light->color = color;
  light->range = 6;
}

// Draws the how-to-play card and wraps it in an unlit material, so the room's lamps don't shade
// the text. The two versions differ only in name and in the controllers line. The 320 x 400
// picture has the same 4:5 shape as the 0.48 x 0.6 quad it hangs on, so change both together or
// the letters stretch.
std::shared_ptr<rw::Material> Poster(const char* name, const char* controllers) {
  auto texture = DrawOnce(name, 320, 400, Color(0.1f, 0.08f, 0.2f), [&](Picture& p) {
    p.Gradient(Color(0.25f, 0.1f, 0.45f), Color(0.05f, 0.2f, 0.4f));
    p.Frame(6, 6, 308, 388, 4, Color(1, 0.85f, 0.2f));
    p.TextCentred(160, 24, "HOW TO PLAY", 4, Color(1, 0.85f, 0.2f));
    p.TextCentred(160, 66, controllers, 1, Color(0.8f, 0.9f, 1));
    p.TextCentred(160, 100,
                  "1. POINT A FINGER AND\nPRESS EJECT ON THE VCR\n\n"
                  "2. GRIP TO TAKE A TAPE\nFROM THE SHELF\n\n"
                  "3. PUSH IT INTO THE SLOT\n\n4. PRESS EJECT TO CLOSE\n\n"
                  "5. REC CHOOSES,\nPLAY STARTS",
                  2, Color(1, 1, 1));
    p.TextCentred(160, 366, "EACH TAPE IS A SAVE SLOT", 2, Color(1, 0.85f, 0.2f));
  });
  auto m = std::make_shared<rw::Material>("Unlit", name);
  m->mainTexture = texture;
  return m;
}

}  // namespace

// Must run before BuildDecorations, which looks up "LogoPainting" by name. That function also
// hangs its pictures from its own copies of the front wall's depth and the 2.5 m side walls, so
// moving a wall here means changing them too.
void BuildRoom(rw::World& w) {
  // 5 m wide, from 3 m behind the player to the wall the television stands against.
  constexpr float front = kFrontZ + 0.56f, back = -3.0f, depth = front - back, mid = (front + back) / 2;
  // The slab is 0.1 thick and centred at -0.05, which puts its upper face at y = 0, the height the
  // walls start from.
  rw::SceneObject* floor = StaticBlock(w, "Floor", {0, -0.05f, mid}, {5, 0.1f, depth},
                                       Paint(Color(0.16f, 0.38f, 0.42f), "Carpet"));
  floor->AddComponent<rw::TeleportArea>();
  auto paper = Paint(Color(0.82f, 0.74f, 0.6f), "Wallpaper");
  // Each wall's centre lies half its thickness outside the room, so the inner faces land exactly
  // on front, back and x = ±2.5.
  StaticBlock(w, "WallFront", {0, 1.3f, front + 0.05f}, {5, 2.6f, 0.1f}, paper);
  StaticBlock(w, "WallBack", {0, 1.3f, back - 0.05f}, {5, 2.6f, 0.1f}, paper);
  StaticBlock(w, "WallLeft", {-2.55f, 1.3f, mid}, {0.1f, 2.6f, depth}, paper);
  StaticBlock(w, "WallRight", {2.55f, 1.3f, mid}, {0.1f, 2.6f, depth}, paper);
  StaticBlock(w, "Skirting", {0, 0.05f, front - 0.01f}, {5, 0.1f, 0.02f},
              Paint(Color(0.95f, 0.93f, 0.88f), "Skirting"));
  StaticBlock(w, "Ceiling", {0, 2.65f, mid}, {5, 0.1f, depth}, Paint(Color(0.95f, 0.93f, 0.9f)));

  // The poster beside the television; on a headset whose controllers it knows it shows those.
  rw::SceneObject* poster = w.CreateObject("ControllerPoster");
  // Held 5 mm off the wall, since a quad in the same plane would flicker against it.
  poster->transform().setPosition({-0.8f, 1.45f, front - 0.005f});
  poster->transform().setLocalScale({0.48f, 0.6f, 1});
  auto* look = poster->AddComponent<rw::Renderer>(
      rw::MeshKind::Quad, Poster("PosterControllers", "(TOUCH CONTROLLERS)"));
  auto* swap = poster->AddComponent<PosterSwapper>();
  swap->posterRenderer = look;
  swap->oculusPoster = Poster("PosterHeadsetControllers", "(YOUR HEADSET'S OWN CONTROLLERS)");

  // Above the television, the game's logo in a frame.
  rw::SceneObject* frame = StaticBlock(w, "LogoFrame", {0, 1.98f, front - 0.02f}, {0.78f, 0.5f, 0.03f},
                                       Paint(Color(0.25f, 0.17f, 0.1f), "Frame"));
  (void)frame;
  // The frame's face is at front - 0.035 (0.02 plus half of 0.03), so the canvas at front - 0.036
  // clears it by 1 mm.
  rw::SceneObject* art = w.CreateObject("LogoPainting");
  art->transform().setPosition({0, 1.98f, front - 0.036f});
  art->transform().setLocalScale({0.72f, 0.45f, 1});
  auto canvas = std::make_shared<rw::Material>("Unlit", "LogoPainting");
  canvas->mainTexture = DrawOnce("LogoPainting", 512, 320, Color(0.08f, 0.05f, 0.2f), [](Picture& p) {
    p.Gradient(Color(0.35f, 0.05f, 0.45f), Color(0.02f, 0.25f, 0.45f));
    for (int i = 0; i < 6; ++i) p.Rect(0, 200 + i * 20, 512, 3, Color(1, 0.4f, 0.8f, 0.5f));
    p.Disc(256, 150, 90, Color(1, 0.6f, 0.2f, 0.9f));
    // Painted after the disc and in the gradient's first colour, these bars cut stripes through
    // it: they span x 150 to 362, the disc only 166 to 346.
    for (int i = 0; i < 5; ++i) p.Rect(150, 120 + i * 14, 212, 5, Color(0.35f, 0.05f, 0.45f, 1));
    p.TextCentred(256, 262, "REWIND", 7, Color(0.6f, 1, 1));
  });
  art->AddComponent<rw::Renderer>(rw::MeshKind::Quad, canvas);

  // Only the angles matter for a directional light, and only the position for the point lamp
  // below.
  AddLight(w, "Sun", {0, 2.4f, 0}, {55, 20, 0}, rw::LightType::Directional, 0.7f);
  AddLight(w, "CeilingLamp", {0, 2.4f, 0.4f}, {90, 0, 0}, rw::LightType::Point, 0.8f,
           Color(1, 0.92f, 0.8f));
}

}  // namespace scenes::title
