// The title television on its stand, and its picture: the display groups that the recorder
// switches, on a set of their own far below the room (layer kTelevisionLayer, which the player's
// eye leaves out), filmed by the television's camera through the CRT effect into the texture the
// screen shows.
//
//   "TVStand", "Television"          the furniture (solid)
//   "Screen"                         the glass: shows the camera's picture
//   "TVCamera"                       rw::Camera into "TVPictureTexture", CRT
//   "TVPicture"                      the set the camera films, as wide and high as the screen
//     "ScreenSaver"                  black, the bouncing logo and its four boundaries
//       "BouncingLogo"               ScreenSaver, SpriteRenderer, trigger box
//       "LeftBoundary", "RightBoundary", "TopBoundary", "BottomBoundary"   trigger boxes
//     "LoadingScreen"                blue, with the status captions
//       "EjectText", "PlayArrowText", "LoadingText", "CloseText"
//     "MenuHome"                     blue: the tape's completion and the menu pages
//       "PercentageText"
//       "AllScreenTyping"            page 0: PLAY / ERASE with "PlayUnderline", "EraseUnderline"
//       "AllScreenTyping2"           page 1: RETURN / ERASE with "ReturnUnderline",
//                                    "Erase2Underline"

#include <cmath>

#include "core/crt.h"
#include "core/screen_saver.h"
#include "core/vcr_manager.h"
#include "platform/media/camera.h"
#include "platform/media/image_effect.h"
#include "platform/media/material.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/common/artwork.h"
#include "scenes/common/blocks.h"
#include "scenes/title/title_parts.h"

using rw::Color;
using rw::Vector3;

namespace scenes::title {

namespace {

// The picture's layers, front to back, so the renderer's depth order is plain.
constexpr float kBackground = 0;
constexpr float kInk = -0.002f;

const Color kVcrBlue(0.08f, 0.16f, 0.62f);
const Color kInkWhite(0.96f, 0.96f, 0.98f);

std::shared_ptr<rw::Material> Glow(Color c, const char* name) {
  auto m = std::make_shared<rw::Material>("Unlit", name);
  m->color = c;
  return m;
}

rw::SceneObject* Group(rw::World& w, const char* name, rw::Transform& picture) {
  rw::SceneObject* g = w.CreateObject(name, &picture);
  return g;
}

void Backdrop(rw::World& w, rw::Transform& group, Color c, const char* name) {
  rw::SceneObject* quad = w.CreateObject("Backdrop", &group);
  quad->transform().setLocalPosition({0, 0, kBackground});
  quad->transform().setLocalScale({kScreenWidth, kScreenHeight, 1});
  quad->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Glow(c, name));
}

rw::SceneObject* Text(rw::World& w, const char* name, rw::Transform& parent, float x, float y,
                      const char* text, float size, Color c = kInkWhite) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition({x, y, kInk});
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = c;
  label->width = kScreenWidth - 0.04f;
  return o;
}

rw::SceneObject* Underline(rw::World& w, const char* name, rw::Transform& parent, float y,
                           float width) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition({0, y, kInk});
  o->transform().setLocalScale({width, 0.006f, 1});
  o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Glow(kInkWhite, "Underline"));
  return o;
}

// A caption: the status word, and under it what the player can do now.
rw::SceneObject* Caption(rw::World& w, const char* name, rw::Transform& parent, const char* word,
                         const char* help) {
  rw::SceneObject* o = Text(w, name, parent, 0, 0.05f, word, 0.075f);
  Text(w, "Help", o->transform(), 0, -0.11f, help, 0.024f, Color(0.8f, 0.85f, 1.0f));
  return o;
}

void Boundary(rw::World& w, const char* name, rw::Transform& group, Vector3 at, Vector3 size) {
  rw::SceneObject* o = w.CreateObject(name, &group);
  o->transform().setLocalPosition(at);
  auto* box = o->AddComponent<rw::BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
}

void BuildScreenSaver(rw::World& w, VCRManager& vcr, rw::Transform& picture) {
  rw::SceneObject* group = Group(w, "ScreenSaver", picture);
  Backdrop(w, group->transform(), Color(0.01f, 0.01f, 0.02f), "ScreenBlack");

  constexpr float logoWidth = 0.15f;
  const float logoHeight = logoWidth * kLogoHeight / kLogoWidth;
  rw::SceneObject* logo = w.CreateObject("BouncingLogo", &group->transform());
  logo->transform().setLocalPosition({-0.05f, 0.03f, kInk});
  auto* sprite = logo->AddComponent<rw::SpriteRenderer>();
  sprite->sprite.texture = RewindLogo();
  sprite->sprite.pixelsPerUnit = kLogoWidth / logoWidth;
  sprite->color = Color(0.3f, 0.9f, 1.0f);
  auto* body = logo->AddComponent<rw::BoxCollider>();
  body->setSize({logoWidth, logoHeight, 0.02f});
  body->setIsTrigger(true);
  auto* saver = logo->AddComponent<ScreenSaver>();
  saver->speed = 0.06f;
  saver->logo = sprite;
  saver->colorBank = {Color(0.3f, 0.9f, 1.0f), Color(1.0f, 0.3f, 0.7f), Color(1.0f, 0.85f, 0.2f),
                      Color(0.4f, 1.0f, 0.4f), Color(0.7f, 0.45f, 1.0f), Color(1.0f, 0.5f, 0.2f)};

  // Just outside the picture's edges, so the logo turns as its edge meets the edge.
  constexpr float t = 0.02f;
  const float hw = kScreenWidth / 2, hh = kScreenHeight / 2;
  Boundary(w, "LeftBoundary", group->transform(), {-hw - t / 2, 0, 0}, {t, kScreenHeight + 2 * t, 0.05f});
  Boundary(w, "RightBoundary", group->transform(), {hw + t / 2, 0, 0}, {t, kScreenHeight + 2 * t, 0.05f});
  Boundary(w, "TopBoundary", group->transform(), {0, hh + t / 2, 0}, {kScreenWidth + 2 * t, t, 0.05f});
  Boundary(w, "BottomBoundary", group->transform(), {0, -hh - t / 2, 0}, {kScreenWidth + 2 * t, t, 0.05f});
  vcr.screenSaver = group;
}

void BuildLoadingScreen(rw::World& w, VCRManager& vcr, rw::Transform& picture) {
  rw::SceneObject* group = Group(w, "LoadingScreen", picture);
  Backdrop(w, group->transform(), kVcrBlue, "ScreenBlue");
  rw::Transform& g = group->transform();
  vcr.ejectText = Caption(w, "EjectText", g, "EJECT",
                          "Push a tape into the open slot,\nthen press EJECT to close the door.");
  vcr.playarrowText = Caption(w, "PlayArrowText", g, "PLAY  >", "Reading the tape...");
  vcr.loadingText = Caption(w, "LoadingText", g, "LOADING", "Please wait.");
  vcr.closeText = Caption(w, "CloseText", g, "CLOSE", "Press EJECT to open the door.");
  vcr.playarrowText->SetActive(false);
  vcr.loadingText->SetActive(false);
  vcr.closeText->SetActive(false);
  group->SetActive(false);
  vcr.loadingScreen = group;
}

void BuildMenu(rw::World& w, VCRManager& vcr, rw::Transform& picture) {
  rw::SceneObject* group = Group(w, "MenuHome", picture);
  Backdrop(w, group->transform(), kVcrBlue, "ScreenBlue");
  rw::Transform& g = group->transform();
  rw::SceneObject* percentage = Text(w, "PercentageText", g, 0, 0.125f, "NEW GAME", 0.042f,
                                     Color(1.0f, 0.9f, 0.35f));
  vcr.percentageText = percentage->GetComponent<rw::TextLabel>();

  rw::SceneObject* page0 = Group(w, "AllScreenTyping", g);
  Text(w, "PlayItem", page0->transform(), 0, 0.035f, "PLAY", 0.055f);
  vcr.playUnderline = Underline(w, "PlayUnderline", page0->transform(), 0.0f, 0.13f);
  Text(w, "EraseItem", page0->transform(), 0, -0.06f, "ERASE", 0.055f);
  vcr.eraseUnderline = Underline(w, "EraseUnderline", page0->transform(), -0.095f, 0.15f);
  vcr.eraseUnderline->SetActive(false);
  vcr.allScreenTyping = page0;

  rw::SceneObject* page1 = Group(w, "AllScreenTyping2", g);
  Text(w, "EraseQuestion", page1->transform(), 0, 0.06f, "ERASE THIS TAPE?", 0.034f);
  Text(w, "ReturnItem", page1->transform(), 0, 0.0f, "RETURN", 0.05f);
  vcr.returnUnderline = Underline(w, "ReturnUnderline", page1->transform(), -0.032f, 0.18f);
  Text(w, "Erase2Item", page1->transform(), 0, -0.075f, "ERASE", 0.05f);
  vcr.erase2Underline = Underline(w, "Erase2Underline", page1->transform(), -0.107f, 0.14f);
  vcr.erase2Underline->SetActive(false);
  page1->SetActive(false);
  vcr.allScreenTyping2 = page1;

  Text(w, "MenuHelp", g, 0, -0.155f, "REC: choose     PLAY: confirm     EJECT: take the tape out",
       0.015f, Color(0.8f, 0.85f, 1.0f));
  group->SetActive(false);
  vcr.menuHome = group;
}

void OnTelevisionLayer(rw::SceneObject& o) {
  o.setLayer(kTelevisionLayer);
  for (rw::Transform* child : o.transform().children()) OnTelevisionLayer(child->sceneObject());
}

// The camera that films the picture set: square on, the set filling its view exactly.
std::shared_ptr<rw::Texture> BuildCamera(rw::World& w) {
  constexpr float fov = 30;
  const float distance = kScreenHeight / 2 / std::tan(fov / 2 * 3.14159265f / 180);
  auto picture = rw::Texture::ForCamera("TVPictureTexture", 512, 384);
  rw::SceneObject* o = w.CreateObject("TVCamera");
  o->transform().setPosition(kStudio + Vector3(0, 0, -distance));
  auto* camera = o->AddComponent<rw::Camera>();
  camera->fieldOfView = fov;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 2;
  camera->backgroundColor = Color(0, 0, 0, 1);
  camera->cullingMask = rw::Camera::LayerBit(kTelevisionLayer);
  camera->targetTexture = picture;
  o->AddComponent<CRT>()->curShader = rw::built_in_shaders::kCrt;
  return picture;
}

}  // namespace

void BuildTelevision(rw::World& w, VCRManager& vcr) {
  constexpr float bodyW = 0.58f, bodyH = 0.48f, bodyD = 0.46f;
  const float bodyY = kTvScreenY - 0.01f;
  StaticBlock(w, "TVStand", {0, (bodyY - bodyH / 2) / 2, kFrontZ + 0.26f},
              {0.9f, bodyY - bodyH / 2, 0.52f}, Paint(Color(0.32f, 0.22f, 0.15f), "TVStand"));
  StaticBlock(w, "Television", {0, bodyY, kFrontZ + bodyD / 2}, {bodyW, bodyH, bodyD},
              Paint(Color(0.16f, 0.16f, 0.17f), "TVCase"));
  // A dark bezel round the glass, and the glass showing the camera's picture, lit by itself.
  rw::SceneObject* bezel = w.CreateObject("Bezel");
  bezel->transform().setPosition({0, kTvScreenY, kFrontZ - 0.001f});
  bezel->transform().setLocalScale({kScreenWidth + 0.04f, kScreenHeight + 0.04f, 1});
  bezel->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.05f, 0.05f, 0.06f), "Bezel"));
  auto glass = std::make_shared<rw::Material>("Unlit", "TVGlass");
  glass->mainTexture = BuildCamera(w);
  rw::SceneObject* screen = w.CreateObject("Screen");
  screen->transform().setPosition({0, kTvScreenY, kFrontZ - 0.002f});
  screen->transform().setLocalScale({kScreenWidth, kScreenHeight, 1});
  screen->AddComponent<rw::Renderer>(rw::MeshKind::Quad, glass);

  rw::SceneObject* picture = w.CreateObject("TVPicture");
  picture->transform().setPosition(kStudio);
  BuildScreenSaver(w, vcr, picture->transform());
  BuildLoadingScreen(w, vcr, picture->transform());
  BuildMenu(w, vcr, picture->transform());
  OnTelevisionLayer(*picture);
}

}  // namespace scenes::title
