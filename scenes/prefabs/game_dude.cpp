/*
 * Builds the handheld snake console as nested scene objects and registers it, with its three small
 * piece types, as prefabs. BuildConsole runs when the console prefab is instantiated: it makes the
 * body, case and screens first, then the snake head with its SnakeGameDude, and links painter and
 * controller to that game last. The screens are stacked in depth and all but the dark glass start
 * inactive, so a fresh console looks switched off. PlaceGameDude is the entry point for a scene:
 * it registers the prefabs, instantiates one console and adds the links that depend on the
 * player's rig.
 */
#include "scenes/prefabs/game_dude.h"

#include <memory>
#include <string>
#include <vector>

#include "locomotion/move_player_oculus.h"
#include "phone/game_dude_controller.h"
#include "phone/game_dude_screen.h"
#include "phone/snake_game_dude.h"
#include "platform/core/world.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/material.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/common/picture.h"
#include "scenes/prefabs/player_rig.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector2;
using rw::Vector3;

namespace scenes {

namespace {

// Centred on z = 0, so the front face lies at half the depth, 0.012, which is kFaceZ. With the
// centre raised to y = 0.005 the case runs from -0.065 to 0.075.
constexpr Vector3 kCaseSize{0.09f, 0.14f, 2 * kGameDudeHalfDepth};
constexpr float kCaseCentreY = 0.005f;
constexpr float kFaceZ = kGameDudeHalfDepth;  // the case's front face
constexpr float kScreenCentreY = SnakeGameDude::kCentreY;
constexpr Vector2 kScreenSize{11 * SnakeGameDude::kTileX, 11 * SnakeGameDude::kTileY};
// Eleven tiles of 12 pixels make 132 a side. The start and end pictures are drawn at this size
// too, so a change here leaves their literal 132s and text positions behind.
constexpr int kGridPixels = 11 * 12;
// The Screen frame's origin in the console: its tiles' z of 0.0101 lands just in front of the
// face.
constexpr Vector3 kScreenOrigin{0, 0, kFaceZ - 0.008f};
// The screen's layers, just in front of the face and behind the pieces (z 0.0101 of the grid).
constexpr float kGlassZ = kFaceZ + 0.0004f - kScreenOrigin.z;

const Color kShell{0.3f, 0.22f, 0.5f};
const Color kOffGlass{0.12f, 0.14f, 0.12f};
const Color kBlank{0.55f, 0.75f, 0.72f};
const Color kInk{0.05f, 0.15f, 0.18f};

// A flat picture facing the Screen frame's +z (a quad turned half round about y).
rw::SceneObject* Face(rw::World& w, const char* name, rw::Transform& parent, Vector3 at,
                      Vector2 size, Color color, std::shared_ptr<rw::Texture> texture = nullptr) {
  // The half turn also flips the local axes, so for a child of a face a negative z points towards
  // the player.
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  o->transform().setLocalScale({size.x, size.y, 1});
  auto paint = std::make_shared<rw::Material>(texture ? "Unlit/Texture" : "Unlit/Color", name);
  // Both choices test `texture`, so they have to come before the move on the next line empties it.
  // A textured face gets white and ignores `color`.
  paint->color = texture ? Color::white() : color;
  paint->mainTexture = std::move(texture);
  auto* quad = o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, std::move(paint));
  quad->castShadows = false;
  return o;
}

// Play on awake is off, so switching on a screen does not start its sound; a Play call has to. A
// spatial blend of 1 makes the sound fully positional, heard from the console itself.
rw::SoundSource* Source(rw::SceneObject& o, std::shared_ptr<rw::AudioClip> clip, bool loop,
                        float volume) {
  auto* source = o.AddComponent<rw::SoundSource>();
  source->setClip(std::move(clip));
  source->setPlayOnAwake(false);
  source->setLoop(loop);
  source->setVolume(volume);
  source->setSpatialBlend(1);
  source->setMinDistance(0.3f);
  source->setMaxDistance(4);
  return source;
}

// ---- the console's sounds and pictures, made once a run ----

constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, F5 = 698.46f, G5 = 783.99f,
                A5 = 880.0f, B4 = 493.88f, C6 = 1046.5f, G4 = 392.0f, A4 = 440.0f, E4 = 329.63f;

std::shared_ptr<rw::AudioClip> Jingle() {
  return Melody("GameDudeJingle", {{0.12, {C5}}, {0.12, {E5}}, {0.12, {G5}}, {0.5, {C6, G5}}}, 0.35f);
}
// Looped by its source. The last entry has no notes and leaves a gap before the tune comes round
// again: six steps of 0.25, then 0.5 and 0.5, give a loop of 2.5.
std::shared_ptr<rw::AudioClip> StartMusic() {
  return Melody("GameDudeStartMusic", {{0.25, {C5}}, {0.25, {G4}}, {0.25, {C5}}, {0.25, {E5}},
                                       {0.25, {D5}}, {0.25, {B4}}, {0.5, {G4}}, {0.5, {}}},
                0.2f);
}
std::shared_ptr<rw::AudioClip> GridMusic() {
  return Melody("GameDudeGridMusic",
                {{0.2, {E5}}, {0.2, {G5}}, {0.2, {A5}}, {0.2, {G5}}, {0.2, {E5}}, {0.2, {D5}},
                 {0.4, {C5}}, {0.2, {D5}}, {0.2, {E5}}, {0.2, {D5}}, {0.2, {C5}}, {0.4, {A4}},
                 {0.4, {G4}}},
                0.15f);
}
std::shared_ptr<rw::AudioClip> EndMusic() {
  return Melody("GameDudeEndMusic", {{0.4, {G4, E4}}, {0.4, {F5, A4}}, {0.4, {E5, G4}},
                                     {1.2, {C5, E4}}, {0.8, {}}},
                0.25f);
}

std::shared_ptr<rw::Texture> TitlePicture() {
  return DrawOnce("GameDudeTitle", 96, 24, Color(0, 0, 0, 0), [](Picture& p) {
    p.TextCentred(48, 5, "GAME DUDE", 1, kInk);
  });
}
std::shared_ptr<rw::Texture> StartPicture() {
  // Laid out about x = 66, the middle of 132 pixels; the rule under the name starts at 16 and is
  // 100 wide, so it is centred as well.
  return DrawOnce("GameDudeStartScreen", 132, 132, kBlank, [](Picture& p) {
    p.TextCentred(66, 14, "GAME DUDE", 2, kInk);
    p.Rect(16, 40, 100, 2, kInk);
    p.TextCentred(66, 52, "SNAKE", 3, kInk);
    p.TextCentred(66, 90, "PRESS A BUTTON\nTO PLAY", 1, kInk);
  });
}
std::shared_ptr<rw::Texture> EndPicture() {
  return DrawOnce("GameDudeEndScreen", 132, 132, Color(0.2f, 0.05f, 0.2f), [](Picture& p) {
    const Color ink{0.95f, 0.6f, 0.95f};
    p.TextCentred(66, 16, "YOU ATE", 2, ink);
    p.TextCentred(66, 40, "ORVEX", 3, ink);
    p.TextCentred(66, 80, "THE END\nTHANKS FOR PLAYING", 1, ink);
  });
}

// A piece's box is 1.6 mm across on tiles about 3 mm apart, so pieces on neighbouring tiles stay
// some 1.4 mm clear and two boxes overlap only when they share a tile. The tag is what tells one
// kind of piece from another, since the boxes are identical.
void BuildPiece(rw::SceneObject& root, const char* tag) {
  root.setTag(tag);
  auto* volume = root.AddComponent<rw::BoxCollider>();
  volume->setSize({0.0016f, 0.0016f, 0.002f});
  volume->setIsTrigger(true);
}

// The text sits 2 cm above the top of the case (0.095 against 0.075) and 1 cm in front of its
// face, turned round to be read from +z. It starts hidden.
rw::TextLabel* Hint(rw::World& w, const char* name, rw::Transform& parent, const char* text) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition({0, 0.095f, kFaceZ + 0.01f});
  o->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = 0.012f;
  label->width = 0.12f;
  label->color = Color(1.0f, 0.95f, 0.5f);
  o->SetActive(false);
  return label;
}

void BuildConsole(rw::SceneObject& root) {
  rw::World& w = root.world();
  rw::Transform& r = root.transform();
  auto* body = root.AddComponent<rw::Rigidbody>();
  body->setMass(0.3f);
  body->setIsKinematic(true);  // at rest on its stand until it is first taken
  auto* caseCollider = root.AddComponent<rw::BoxCollider>();
  caseCollider->setSize(kCaseSize);
  caseCollider->setCenter({0, kCaseCentreY, 0});
  auto* grab = root.AddComponent<rw::Grabbable>();
  // The case's own collider is the grab point, so the console can be taken hold of anywhere on the
  // case.
  grab->grabPoints.push_back(caseCollider);
  auto* controller = root.AddComponent<GameDudeController>();

  rw::SceneObject* shell = w.CreateObject("Case", &r);
  shell->transform().setLocalPosition({0, kCaseCentreY, 0});
  shell->transform().setLocalScale(kCaseSize);
  shell->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(kShell, "GameDudeCase"));
  // These parts get a renderer and no collider, so touching them does nothing. The returned object
  // matters for the red dot alone, which the game needs later.
  auto knob = [&](const char* name, Vector3 at, Vector3 size, Color c, rw::MeshKind mesh) {
    rw::SceneObject* o = w.CreateObject(name, &r);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    o->AddComponent<rw::Renderer>(mesh, Paint(c));
    return o;
  };
  // The pad on the player's left (+x), the two buttons on the right.
  knob("Pad", {0.022f, -0.035f, kFaceZ}, {0.022f, 0.007f, 0.004f}, Color(0.15f, 0.15f, 0.17f), rw::MeshKind::Box);
  knob("PadUpright", {0.022f, -0.035f, kFaceZ}, {0.007f, 0.022f, 0.004f}, Color(0.15f, 0.15f, 0.17f),
       rw::MeshKind::Box);
  knob("ButtonA", {-0.027f, -0.032f, kFaceZ}, {0.009f, 0.009f, 0.004f}, Color(0.95f, 0.75f, 0.15f),
       rw::MeshKind::Sphere);
  knob("ButtonB", {-0.015f, -0.038f, kFaceZ}, {0.009f, 0.009f, 0.004f}, Color(0.95f, 0.75f, 0.15f),
       rw::MeshKind::Sphere);
  rw::SceneObject* redDot = knob("RedDot", {0.036f, 0.058f, kFaceZ}, {0.004f, 0.004f, 0.002f},
                                 Color(1, 0.1f, 0.1f), rw::MeshKind::Sphere);
  redDot->SetActive(false);
  rw::SceneObject* speaker = w.CreateObject("Speaker", &r);
  speaker->transform().setLocalPosition({-0.02f, -0.055f, kFaceZ});
  rw::SoundSource* jingle = Source(*speaker, Jingle(), false, 0.8f);

  // ---- the screen ----
  rw::SceneObject* screen = w.CreateObject("Screen", &r);
  screen->transform().setLocalPosition(kScreenOrigin);
  rw::Transform& s = screen->transform();
  const Vector3 centre{0, kScreenCentreY, 0};
  // The glass is 8 mm larger than the screen both ways, which leaves a dark border of 4 mm all
  // round. It stays active behind the other screens and shows whenever they are all off.
  Face(w, "OffGlass", s, centre + Vector3(0, 0, kGlassZ), kScreenSize + Vector2(0.008f, 0.008f), kOffGlass);
  // Depths in the Screen frame step forward by 0.4 mm: glass 0.0084, blank 0.0088, then start,
  // grid and end at 0.0092, all behind the pieces at 0.0101. Keep the gaps when adding a layer, or
  // surfaces will flicker through one another.
  rw::SceneObject* blank = Face(w, "BlankScreen", s, centre + Vector3(0, 0, kGlassZ + 0.0004f), kScreenSize, kBlank);
  rw::SceneObject* title = w.CreateObject("Title", &blank->transform());
  rw::SceneObject* titleEnd = w.CreateObject("TitleEndSpot", &blank->transform());
  // The title starts at the top of the screen and slides to its middle. The blank screen is
  // scaled to the screen's size, so the title's picture undoes that.
  title->transform().setLocalPosition({0, 0.38f, -0.0003f});
  // Both title spots are in fractions of the screen's height, because the parent is scaled to the
  // screen. The z of -0.0003 brings the title forward to 0.0091, still behind the 0.0092 of the
  // other screens.
  titleEnd->transform().setLocalPosition({0, 0.05f, -0.0003f});
  {
    rw::SceneObject* picture = w.CreateObject("Picture", &title->transform());
    // On a screen of 33 by 34.1 mm this gives about 29.7 by 7.5 mm, close to the 4 to 1 shape of
    // the 96 by 24 picture, so the letters are not stretched.
    picture->transform().setLocalScale({0.9f, 0.22f, 1});
    auto paint = std::make_shared<rw::Material>("Unlit/Texture", "GameDudeTitle");
    paint->mainTexture = TitlePicture();
    picture->AddComponent<rw::Renderer>(rw::MeshKind::Quad, std::move(paint))->castShadows = false;
  }
  blank->SetActive(false);

  // Start, grid and end screens share one depth, so no two of them should be active together. They
  // are all built switched off.
  rw::SceneObject* start = Face(w, "StartScreen", s, centre + Vector3(0, 0, kGlassZ + 0.0008f), kScreenSize,
                                Color::white(), StartPicture());
  Source(*start, StartMusic(), true, 0.4f);
  start->SetActive(false);

  // Four bytes a pixel, filled with kBlank in bytes (0.55 * 255 is about 140, 0.75 gives 191, 0.72
  // gives 184) and full alpha, so the grid matches the blank screen until it is first painted.
  std::vector<uint8_t> pixels(static_cast<size_t>(kGridPixels * kGridPixels * 4), 0);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 140;
    pixels[i + 1] = 191;
    pixels[i + 2] = 184;
    pixels[i + 3] = 255;
  }
  auto gridPicture = rw::Texture::FromPixels("GameDudeGrid", kGridPixels, kGridPixels, std::move(pixels));
  rw::SceneObject* grid = Face(w, "GridScreen", s, centre + Vector3(0, 0, kGlassZ + 0.0008f), kScreenSize,
                               Color::white(), gridPicture);
  Source(*grid, GridMusic(), true, 0.3f);
  auto* painter = grid->AddComponent<GameDudeScreen>();
  // The painter holds the very texture that the grid's material shows, so what it paints appears
  // on the screen. Replace one and the other has to follow.
  painter->picture = gridPicture;
  grid->SetActive(false);

  rw::SceneObject* end = Face(w, "EndScreen", s, centre + Vector3(0, 0, kGlassZ + 0.0008f), kScreenSize,
                              Color::white(), EndPicture());
  Source(*end, EndMusic(), false, 0.4f);
  end->SetActive(false);

  rw::SceneObject* head = w.CreateObject("SnakeHead", &s);
  head->transform().setLocalPosition({0, SnakeGameDude::kCentreY, SnakeGameDude::kTileZ});
  // The head needs this body of its own: without it its box would join the console's body, like
  // the pieces' boxes do, and would not meet them as triggers. Being kinematic, it is moved by
  // code and not by physics.
  auto* headBody = head->AddComponent<rw::Rigidbody>();
  headBody->setIsKinematic(true);
  headBody->setUseGravity(false);
  auto* headVolume = head->AddComponent<rw::BoxCollider>();
  headVolume->setSize({0.0016f, 0.0016f, 0.002f});
  headVolume->setIsTrigger(true);
  rw::SoundSource* eat = Source(*head, rw::placeholder::Tone("GameDudeEat", 0.08, 1318.5f, 0.4f), false, 0.7f);
  auto* game = head->AddComponent<SnakeGameDude>();
  // The player looks along -z, which puts +x on their left, so a step to the right is negative.
  // Upwards needs no such flip.
  game->xChange = -SnakeGameDude::kTileX;  // "right" is the player's right: towards -x
  game->yChange = SnakeGameDude::kTileY;
  // New pieces are made under the Screen frame beside the head, so head and pieces share the same
  // grid coordinates, and they move with the console when it is carried.
  game->snakeFoodParent = &s;
  game->snakeFoodPrefab = kGameDudeFoodPrefab;
  game->snakeBodyPrefab = kGameDudeBodyPrefab;
  game->orvexHeadPrefab = kGameDudeOrvexPrefab;
  game->headSound = eat;
  game->blankScreen = blank;
  game->startScreen = start;
  game->gridScreen = grid;
  game->endScreen = end;
  game->gameDudeTitle = title;
  game->titleEndSpot = &titleEnd->transform();
  game->gameStart = jingle;
  game->redDot = redDot;
  // Set this late because the painter is made with the grid screen, before the game exists.
  painter->snakeGameDude = game;

  controller->snakeGameDude = game;
  // The controller is given the hint's scene object, not its label, so that the whole hint can be
  // switched on and off.
  controller->rightControllerModel = &Hint(w, "HintRight", r, "Press A or B to play")->sceneObject();
  controller->leftControllerModel = &Hint(w, "HintLeft", r, "Press X or Y to play")->sceneObject();
}

}  // namespace

// Each name is looked up first, so repeated calls add nothing, and a world that has some of the
// prefabs gets just the missing ones. The piece prefabs must be registered as well as the console,
// because the game refers to them by name.
void RegisterGameDudePrefabs(rw::World& world) {
  if (!world.FindPrefab(kGameDudePrefab)) world.RegisterPrefab(kGameDudePrefab, BuildConsole);
  if (!world.FindPrefab(kGameDudeFoodPrefab))
    world.RegisterPrefab(kGameDudeFoodPrefab, [](rw::SceneObject& root) { BuildPiece(root, "SnakeFood"); });
  if (!world.FindPrefab(kGameDudeBodyPrefab))
    world.RegisterPrefab(kGameDudeBodyPrefab, [](rw::SceneObject& root) { BuildPiece(root, "SnakeBody"); });
  if (!world.FindPrefab(kGameDudeOrvexPrefab))
    world.RegisterPrefab(kGameDudeOrvexPrefab, [](rw::SceneObject& root) { BuildPiece(root, "SnakeyThing"); });
}

// Returns null when the prefab can't be instantiated or has no controller; a caller must check
// before using the result.
GameDudeController* PlaceGameDude(rw::World& world, const PlayerRig& rig, Vector3 position,
                                  Quaternion rotation, bool arcadeOnlyMode) {
  RegisterGameDudePrefabs(world);
  world.BeginBuild();
  rw::SceneObject* root = world.Instantiate(kGameDudePrefab, position, rotation);
  GameDudeController* controller = root ? root->GetComponent<GameDudeController>() : nullptr;
  if (controller) {
    // The instance is renamed from the prefab's name because the smooth mover looks for a held
    // console under this one.
    root->setName(kGameDudeName);
    controller->tpHandler = rig.teleport;
    controller->snapTurn = rig.snapTurner;
    if (SnakeGameDude* game = controller->snakeGameDude.get()) game->arcadeOnlyMode = arcadeOnlyMode;
  }
  // Reached on the failure path too, so every BeginBuild is matched. An early return added above
  // would leave the build open.
  world.EndBuild();
  return controller;
}

}  // namespace scenes
