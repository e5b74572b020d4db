// The falling-items cabinet in its bay on the +x wall (the player's left coming in), the third
// along from the pinball table: a base with the control panel (the joystick at the player's right
// hand, START at the left),
// the head with the screen, the marquee and the speaker. In the cabinet's frame the front faces
// +z (the player).
//
// The screen ("ScreenFrame", turned to face the player, in metres) shows the texts and holds the
// play area ("PlayArea", the game's `bombSpotParent`), scaled so that one of its units is 10 cm:
// the girl runs between x -2.7 and 1.4 just above the bottom edge ("Screen"), items appear on
// the spawn line ("BombSpot", y 1.8) between x -2.1 and 1.55, so the play area's middle (x -0.65)
// sits on the screen's middle. Items fall 0.05 m a second at first: a little over 5 s from the
// spawn line to the girl.
//
// The joystick has one hinge, about the cabinet's front-back axis; it stands upright in a hall
// frame turned -90 degrees, where its world orientation's z grows with a sideways tilt (0.09 at
// 15 degrees), as the girl's steering reads it.

#include <memory>

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/bomb.h"
#include "arcade/sports/disk_fall.h"
#include "arcade/sports/flash_press_start.h"
#include "arcade/sports/game_manager.h"
#include "hands/fingertip_button.h"
#include "hands/oculus_joystick_grab.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_assets.h"
#include "scenes/arcade/arcade_falling_items.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/common/blocks.h"
#include "scenes/common/melody.h"
#include "scenes/common/picture.h"
#include "story/control_girl.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;

namespace scenes {

namespace {

constexpr float kPanelY = 1.03f;      // the control panel's top
constexpr float kPanelZ = 0.3f;       // its middle, in front of the base
constexpr float kScreenY = 1.52f;     // the screen's middle
constexpr float kPlayMiddleX = -0.65f;  // the play area's middle, in its units
constexpr float kSpawnY = 1.8f;
constexpr float kGirlY = -1.55f;
constexpr float kBottomY = -2.15f;
constexpr float kItemSize = 0.36f;  // the items' touch box, in play-area units
constexpr float kBlastSeconds = 0.6f;  // the fuse's loop and the blast: the same length
constexpr float kPixelsPerUnit = 100;  // sprite pixels per play-area unit

const Color kClear = Color::clear();

// ---- pictures ----

std::shared_ptr<rw::Texture> GirlPicture() {
  return DrawOnce("LittleGirlSprite", 40, 64, kClear, [](Picture& p) {
    p.Rect(13, 50, 5, 13, Color(0.95f, 0.8f, 0.65f));   // legs
    p.Rect(22, 50, 5, 13, Color(0.95f, 0.8f, 0.65f));
    p.Triangle({20, 20}, {4, 52}, {36, 52}, Color(0.95f, 0.35f, 0.6f));  // dress
    p.Disc(20, 12, 10, Color(0.45f, 0.25f, 0.1f));      // hair
    p.Disc(20, 14, 7.5f, Color(0.98f, 0.85f, 0.7f));    // face
    p.Rect(16, 12, 2, 2, Color::black());
    p.Rect(23, 12, 2, 2, Color::black());
    p.Text(8, 36, "GIRL", 1, Color::white());
  });
}

std::shared_ptr<rw::Texture> DiskPicture() {
  return DrawOnce("FallingDiskSprite", 40, 40, kClear, [](Picture& p) {
    p.Disc(20, 20, 19, Color(0.8f, 0.85f, 0.95f));
    p.Ring(20, 20, 10, 14, Color(0.55f, 0.7f, 1.0f, 0.8f));
    p.Disc(20, 20, 4, Color(0.1f, 0.1f, 0.2f));
    p.Text(9, 28, "DISK", 1, Color(0.1f, 0.1f, 0.3f));
  });
}

std::shared_ptr<rw::Texture> BombPicture() {
  return DrawOnce("FallingBombSprite", 40, 40, kClear, [](Picture& p) {
    p.Disc(20, 23, 16, Color(0.08f, 0.08f, 0.1f));
    p.Disc(14, 17, 4, Color(0.5f, 0.5f, 0.55f, 0.7f));
    p.Rect(18, 3, 4, 6, Color(0.6f, 0.5f, 0.3f));  // the fuse's cap
    p.Text(9, 20, "BOMB", 1, Color::white());
  });
}

std::shared_ptr<rw::Texture> SparkPicture() {
  return DrawOnce("FallingBombSpark", 14, 14, kClear, [](Picture& p) {
    p.Disc(7, 7, 6, Color(1, 0.6f, 0.1f));
    p.Disc(7, 7, 3, Color(1, 1, 0.5f));
  });
}

std::shared_ptr<rw::Texture> BlastPicture() {
  return DrawOnce("FallingBombBlast", 64, 64, kClear, [](Picture& p) {
    p.Disc(32, 32, 31, Color(1, 0.45f, 0.05f, 0.9f));
    p.Disc(32, 32, 20, Color(1, 0.85f, 0.2f));
    p.TextCentred(32, 28, "BOOM", 2, Color(0.6f, 0.1f, 0));
  });
}

std::shared_ptr<rw::Texture> BackdropPicture() {
  return DrawOnce("FallingItemsBackdrop", 500, 420, Color::black(), [](Picture& p) {
    p.Gradient(Color(0.05f, 0.05f, 0.2f), Color(0.25f, 0.1f, 0.35f));
    // A fixed scatter of stars.
    for (int i = 0; i < 40; ++i) {
      const int x = (i * 137 + 41) % 496, y = (i * 89 + 13) % 330;
      p.Rect(x, y, 2, 2, Color(1, 1, 1, 0.5f + 0.1f * static_cast<float>(i % 5)));
    }
    p.Rect(0, 395, 500, 25, Color(0.2f, 0.55f, 0.25f));  // the ground she runs on
    p.Text(6, 404, "FALLING-ITEMS SCREEN", 1, Color(1, 1, 1, 0.6f));
  });
}

// ---- sounds ----

struct Sounds {
  std::shared_ptr<rw::AudioClip> music, explosion, collect1, collect2, death, start, best;
};

const Sounds& CabinetSounds() {
  static const Sounds s{
      Melody("FallingItemsMusic",
             {{0.2, {523}}, {0.2, {659}}, {0.2, {784}}, {0.2, {659}}, {0.2, {587}}, {0.2, {698}},
              {0.2, {880}}, {0.2, {698}}, {0.2, {523}}, {0.2, {659}}, {0.2, {784}}, {0.2, {1046}},
              {0.2, {988}}, {0.2, {784}}, {0.4, {523, 659}}},
             0.35f),
      rw::placeholder::Noise("FallingItemsExplosion", 0.5, 0.4f, 23),
      rw::placeholder::Tone("FallingItemsCollect1", 0.1, 1046, 0.4f),
      rw::placeholder::Chord("FallingItemsCollect2", 0.12, {1318, 1568}, 0.4f),
      Melody("FallingItemsDeath", {{0.2, {392}}, {0.2, {330}}, {0.2, {262}}, {0.5, {196}}}),
      Melody("FallingItemsStart", {{0.1, {523}}, {0.1, {659}}, {0.1, {784}}, {0.3, {1046}}}),
      Melody("FallingItemsBestScore",
             {{0.12, {784}}, {0.12, {784}}, {0.12, {784}}, {0.5, {1046, 1318}}, {0.15, {}},
              {0.6, {1046, 1318, 1568}}})};
  return s;
}

// ---- animation ----

// The fuse sparks while it falls; the blast hides the bomb and grows. Both are kBlastSeconds
// long, so the wait the bomb reads from its current state (still the fuse's when it is set off)
// is the blast's length.
std::shared_ptr<rw::AnimatorController> BombController() {
  auto fuse = std::make_shared<rw::AnimationClip>("BombFuse", rw::ClipWrap::Loop);
  fuse->ActiveKey("Spark", 0, true);
  fuse->ActiveKey("Spark", kBlastSeconds / 2, false);
  fuse->setLength(kBlastSeconds);
  auto blast = std::make_shared<rw::AnimationClip>("BombBlast");
  blast->ActiveKey("BombBody", 0, false);
  blast->ActiveKey("Spark", 0, false);
  blast->ActiveKey("Blast", 0, true);
  blast->ScaleKey("Blast", 0, Vector3::one() * 0.4f);
  blast->ScaleKey("Blast", kBlastSeconds, Vector3::one() * 1.6f);
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("BombFuse", fuse);
  c->AddState("BombBlast", blast);
  c->AddBool("Expload");
  c->AddTransition("", "BombBlast", {{"Expload", true}});
  return c;
}

// The girl leans into her run (her picture, not her: she moves along her own axes).
std::shared_ptr<rw::AnimatorController> GirlController() {
  auto pose = [](const char* name, float lean, bool loop) {
    auto clip = std::make_shared<rw::AnimationClip>(name, loop ? rw::ClipWrap::Loop : rw::ClipWrap::Clamp);
    clip->EulerKey("GirlSprite", 0, {0, 0, lean});
    clip->ScaleKey("GirlSprite", 0, Vector3::one());
    if (loop) {
      clip->ScaleKey("GirlSprite", 0.15, {1, 0.92f, 1});
      clip->ScaleKey("GirlSprite", 0.3, Vector3::one());
      clip->EulerKey("GirlSprite", 0.3, {0, 0, lean});
    }
    return clip;
  };
  auto c = std::make_shared<rw::AnimatorController>();
  c->AddState("GirlIdle", pose("GirlIdle", 0, false));
  c->AddState("GirlRunRight", pose("GirlRunRight", -8, true));
  c->AddState("GirlRunLeft", pose("GirlRunLeft", 8, true));
  c->AddBool("moveRight");
  c->AddBool("moveLeft");
  c->AddTransition("", "GirlRunRight", {{"moveRight", true}, {"moveLeft", false}});
  c->AddTransition("", "GirlRunLeft", {{"moveLeft", true}, {"moveRight", false}});
  c->AddTransition("", "GirlIdle", {{"moveRight", false}, {"moveLeft", false}});
  return c;
}

// ---- pieces ----

rw::SpriteRenderer* Sprite(rw::SceneObject& o, std::shared_ptr<rw::Texture> picture, int order) {
  auto* sprite = o.AddComponent<rw::SpriteRenderer>();
  sprite->sprite.texture = std::move(picture);
  sprite->sprite.pixelsPerUnit = kPixelsPerUnit;
  sprite->sortingOrder = order;
  return sprite;
}

void TouchBox(rw::SceneObject& o, Vector3 size, Vector3 centre = Vector3::zero()) {
  auto* box = o.AddComponent<rw::BoxCollider>();
  box->setSize(size);
  box->setCenter(centre);
  box->setIsTrigger(true);
}

rw::TextLabel* Label(rw::World& w, const char* name, rw::Transform* parent, Vector3 at,
                     const char* text, float size, Color color) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(at);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = color;
  label->width = 0.3f;
  return label;
}

void Model(rw::World& w, rw::Transform* parent, rw::MeshKind mesh, Vector3 at, Vector3 scale,
           Color color, const char* name) {
  rw::SceneObject* m = w.CreateObject(name, parent);
  m->transform().setLocalPosition(at);
  m->transform().setLocalScale(scale);
  m->AddComponent<rw::Renderer>(mesh, Paint(color));
}

// The two templates. What they draw with is made once, at registration, so a spawn builds only
// objects and components (from the pool once warm).
void RegisterItemPrefabs(rw::World& w) {
  if (!w.FindPrefab(kFallingDiskPrefab)) {
    w.RegisterPrefab(kFallingDiskPrefab, [picture = DiskPicture()](rw::SceneObject& root) {
      Sprite(root, picture, 1);
      TouchBox(root, {kItemSize, kItemSize, 1});
      root.AddComponent<DiskFall>();
    });
  }
  if (!w.FindPrefab(kFallingBombPrefab)) {
    w.RegisterPrefab(kFallingBombPrefab, [body = BombPicture(), spark = SparkPicture(),
                                          blast = BlastPicture(), controller = BombController()](
                                             rw::SceneObject& root) {
      rw::World& world = root.world();
      rw::SceneObject* b = world.CreateObject("BombBody", &root.transform());
      Sprite(*b, body, 1);
      rw::SceneObject* s = world.CreateObject("Spark", &root.transform());
      s->transform().setLocalPosition({0, 0.2f, -0.001f});
      Sprite(*s, spark, 2);
      rw::SceneObject* x = world.CreateObject("Blast", &root.transform());
      x->transform().setLocalPosition({0, 0, -0.002f});
      Sprite(*x, blast, 3);
      x->SetActive(false);
      TouchBox(root, {kItemSize, kItemSize, 1});
      root.AddComponent<rw::Animator>()->setController(controller);
      root.AddComponent<Bomb>();
    });
  }
}

}  // namespace

void BuildFallingItems(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  RegisterItemPrefabs(w);
  const arcade_layout::Bay& bay = arcade_layout::kBays[4];
  if (rw::SceneObject* waiting = w.Find(std::string("CabinetBays/") + bay.name)) waiting->SetActive(false);
  rw::SceneObject* root = w.CreateObject(kFallingItemsCabinet);
  root->transform().SetPositionAndRotation(bay.floor, Quaternion::Euler(0, bay.yaw, 0));
  rw::Transform* c = &root->transform();
  auto shell = Paint(Color(0.15f, 0.35f, 0.75f), "FallingItemsCabinet");
  auto trim = Paint(Color(0.1f, 0.1f, 0.12f), "FallingItemsTrim");

  // ---- the cabinet ----
  StaticBlock(w, "CabinetBase", {0, 0.5f, -0.1f}, {0.8f, 1.0f, 0.6f}, shell, c);
  StaticBlock(w, "CabinetHead", {0, 1.55f, -0.2f}, {0.8f, 1.0f, 0.4f}, shell, c);
  StaticBlock(w, "Marquee", {0, 2.15f, -0.15f}, {0.8f, 0.2f, 0.5f}, trim, c);
  rw::TextLabel* marquee =
      Label(w, "MarqueeText", c, {0, 2.15f, 0.105f}, "DISK CATCH", 0.09f, Color(1, 0.85f, 0.2f));
  marquee->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  marquee->width = 0.75f;

  auto* manager = root->AddComponent<GameManager>();
  manager->gameOn = true;
  manager->bombPrefab = w.FindPrefab(kFallingBombPrefab);
  manager->diskPrefab = w.FindPrefab(kFallingDiskPrefab);

  // ---- the speaker ----
  rw::SceneObject* speaker = w.CreateObject("GameSpeaker", c);
  speaker->transform().setLocalPosition({0, 1.95f, 0.01f});
  auto* sounds = speaker->AddComponent<ArcadeSoundSystem>();
  const Sounds& clips = CabinetSounds();
  sounds->gameMusic = clips.music;
  sounds->clipExplosion = clips.explosion;
  sounds->clipCollect1 = clips.collect1;
  sounds->clipCollect2 = clips.collect2;
  sounds->clipDeath = clips.death;
  sounds->clipStart = clips.start;
  sounds->clipBeatHighScore = clips.best;
  manager->arcadeSoundSystem = sounds;

  // ---- the screen: texts in metres, the play area in its own units ----
  rw::SceneObject* frame = w.CreateObject("ScreenFrame", c);
  frame->transform().setLocalPosition({0, kScreenY, 0.005f});
  frame->transform().setLocalRotation(Quaternion::Euler(0, 180, 0));
  rw::Transform* f = &frame->transform();
  Model(w, f, rw::MeshKind::Quad, {0, 0, 0.003f}, {0.56f, 0.5f, 1}, Color(0.02f, 0.02f, 0.03f),
        "ScreenGlass");

  rw::SceneObject* area = w.CreateObject("PlayArea", f);
  area->transform().setLocalPosition({-kPlayMiddleX * kFallingItemsUnit, -0.02f, 0});
  area->transform().setLocalScale(Vector3::one() * kFallingItemsUnit);
  rw::Transform* a = &area->transform();
  manager->bombSpotParent = area;
  rw::SceneObject* backdrop = w.CreateObject("Backdrop", a);
  backdrop->transform().setLocalPosition({kPlayMiddleX, 0, 0.02f});
  Sprite(*backdrop, BackdropPicture(), -1);
  rw::SceneObject* spot = w.CreateObject("BombSpot", a);
  spot->transform().setLocalPosition({0, kSpawnY, 0});
  manager->bombSpot = spot;
  rw::SceneObject* bottom = w.CreateObject("Screen", a);
  bottom->transform().setLocalPosition({kPlayMiddleX, kBottomY, 0});
  TouchBox(*bottom, {6, 0.3f, 1});

  rw::SceneObject* girl = w.CreateObject("Girl", a);
  manager->littleOne = girl;
  manager->littleOneStartingPos = {kPlayMiddleX, kGirlY, 0};
  girl->transform().setLocalPosition(manager->littleOneStartingPos);
  TouchBox(*girl, {0.4f, 0.55f, 1}, {0, -0.03f, 0});
  rw::SceneObject* figure = w.CreateObject("GirlSprite", &girl->transform());
  Sprite(*figure, GirlPicture(), 1);
  girl->AddComponent<rw::Animator>()->setController(GirlController());
  auto* steering = girl->AddComponent<ControlGirl>();
  steering->gameManager = manager;

  const Color ink(0.85f, 0.95f, 1);
  rw::SceneObject* best = w.CreateObject("HighScoreText", f);
  best->transform().setLocalPosition({-0.13f, 0.2f, -0.002f});
  Label(w, "Text", &best->transform(), Vector3::zero(), "Highscore : 0", 0.022f, ink);
  manager->highScoreText = best;
  rw::SceneObject* score = w.CreateObject("ScoreText", f);
  score->transform().setLocalPosition({0.13f, 0.2f, -0.002f});
  Label(w, "Text", &score->transform(), Vector3::zero(), "Score : 0", 0.022f, ink);
  manager->scoreText = score;
  manager->titleText =
      &Label(w, "TitleText", f, {0, 0.07f, -0.002f}, "DISK CATCH", 0.05f, Color(1, 0.85f, 0.2f))
           ->sceneObject();
  rw::SceneObject* press = w.CreateObject("PressStartText", f);
  press->transform().setLocalPosition({0, -0.03f, -0.002f});
  Label(w, "Text", &press->transform(), Vector3::zero(), "PRESS START", 0.03f, Color::white());
  press->AddComponent<FlashPressStart>();
  manager->pressStartText = press;
  Label(w, "HowToPlay", f, {0, -0.1f, -0.002f}, "CATCH THE DISKS - DODGE THE BOMBS", 0.015f, ink);

  // ---- the control panel: the joystick at the right hand, START at the left ----
  rw::SceneObject* panel = w.CreateObject("ControlPanel", c);
  panel->transform().setLocalPosition({0, kPanelY - 0.03f, kPanelZ});
  StaticBlock(w, "PanelTop", Vector3::zero(), {0.8f, 0.06f, 0.25f}, trim, &panel->transform());
  rw::SceneObject* button = w.CreateObject("StartButton", &panel->transform());
  button->transform().setLocalPosition({0.2f, 0.045f, 0.02f});
  Model(w, &button->transform(), rw::MeshKind::Cylinder, Vector3::zero(), {0.06f, 0.012f, 0.06f},
        Color(0.9f, 0.15f, 0.1f), "Cap");
  auto* pressVolume = button->AddComponent<rw::BoxCollider>();
  pressVolume->setSize({0.06f, 0.04f, 0.06f});
  pressVolume->setIsTrigger(true);
  auto* click = button->AddComponent<rw::SoundSource>();
  click->setClip(arcade_assets::ButtonClick());
  click->setPlayOnAwake(false);
  click->setSpatialBlend(1);
  auto* start = button->AddComponent<FingertipButton>();
  start->clickSound = click;
  start->rearmSeconds = 1;
  start->buttonPressed = [game = rw::Ref<GameManager>(manager)] {
    if (GameManager* g = game.get()) g->GameReset();
  };
  rw::TextLabel* startSign =
      Label(w, "StartSign", &panel->transform(), {0.2f, 0.031f, 0.09f}, "START", 0.02f, Color::white());
  startSign->transform().setLocalRotation(Quaternion::Euler(90, 180, 0));

  rw::SceneObject* mount = w.CreateObject("JoystickMount", c);
  mount->transform().setLocalPosition({-0.2f, kPanelY, kPanelZ});
  rw::SceneObject* stick = w.CreateObject("Joystick", &mount->transform());
  auto* stickBody = stick->AddComponent<rw::Rigidbody>();
  stickBody->setUseGravity(false);
  stickBody->setMass(0.2f);
  stickBody->setAngularDrag(4);
  auto* sway = stick->AddComponent<rw::HingeJoint>();
  sway->setAxis(Vector3::forward());
  sway->setUseLimits(true);
  sway->setLimits({-25, 25});
  rw::SceneObject* knob = w.CreateObject("Knob", &stick->transform());
  knob->transform().setLocalPosition({0, 0.15f, 0});
  knob->AddComponent<rw::SphereCollider>()->setRadius(0.025f);
  auto* reach = knob->AddComponent<rw::SphereCollider>();
  reach->setRadius(0.1f);
  reach->setIsTrigger(true);
  Model(w, &knob->transform(), rw::MeshKind::Sphere, Vector3::zero(), Vector3::one() * 0.05f,
        Color(0.95f, 0.8f, 0.1f), "KnobModel");
  Model(w, &stick->transform(), rw::MeshKind::Cylinder, {0, 0.075f, 0}, {0.02f, 0.075f, 0.02f},
        Color(0.15f, 0.15f, 0.15f), "Shaft");
  stick->AddComponent<OculusJoystickGrab>();
  steering->joyStick = stick;
}

}  // namespace scenes
