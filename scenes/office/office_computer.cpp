/*
 * Builds the office computer and wires its parts to one CompKeyboardManager. BuildComputer creates
 * that manager first, hangs every screen and window under one canvas and stores each of them in a
 * field of the manager, so all windows exist from the start and differ only in being active.
 * Player input has two routes: a key's trigger box carries a callback bound to one manager method,
 * while the trackpad is given the manager and the arrow whose tip meets the on-screen buttons. The
 * manager must therefore exist before the keyboard, and both manager and arrow before the
 * trackpad. What covers what on the screen is settled by small steps in depth, so a changed depth
 * can hide a caption or an icon.
 */
#include "scenes/office/office_computer.h"

#include <string>
#include <utility>
#include <vector>

#include "office/comp_keyboard_button_press.h"
#include "office/comp_keyboard_manager.h"
#include "office/keyboard_button_press_manager.h"
#include "office/keyboard_key_presser.h"
#include "office/track_pad.h"
#include "office/what_arrow_is_colliding_with.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/common/blocks.h"
#include "scenes/office/office_layout.h"

using rw::Color;
using rw::Vector3;

namespace scenes::office {

namespace {

// ---- the desktop ------------------------------------------------------------------------------
// Inside a window, coordinates are as the player sees them: x right, y up, canvas units, and -z
// towards the player.

const Color kDesktopBlue{0.05f, 0.42f, 0.45f};
const Color kWindowGrey{0.86f, 0.86f, 0.84f};
const Color kTitleBlue{0.05f, 0.05f, 0.5f};
const Color kInk{0.05f, 0.05f, 0.08f};

// The scale sits on the face itself, so anything parented to it would be stretched; callers place
// text and buttons beside it, under the same parent. A face has no collider: what the arrow can
// hit is the box that ScreenButton adds. Each call makes its own material, so recolouring one face
// leaves the others alone.
rw::SceneObject* Face(rw::World& w, rw::Transform& parent, Vector3 at, float width, float height,
                      Color color) {
  rw::SceneObject* o = w.CreateObject("Face", &parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale({width, height, 1});
  // The screen glows: its faces are drawn unlit.
  auto glow = std::make_shared<rw::Material>("Unlit", "Screen");
  glow->color = color;
  o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, std::move(glow));
  return o;
}

// The label's object keeps a scale of one, so `size` and `width` are in the parent's units: canvas
// units on the screen (6.0 for a heading), metres on the paper password note (0.022).
rw::TextLabel* Text(rw::World& w, rw::Transform& parent, const char* name, const std::string& text,
                    Vector3 at, float size, Color color, float width = 0,
                    rw::TextAlignment align = rw::TextAlignment::MiddleCenter) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(at);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->width = width;
  label->alignment = align;
  label->color = color;
  return label;
}

// A window (or screen) on the canvas, centred at (x, y) as seen, `depth` units in front of the
// glass, turned to face the player again.
rw::SceneObject* Window(rw::World& w, rw::Transform& canvas, const char* name, float x, float y,
                        float depth, bool active) {
  // The half turn here cancels the canvas's own, which is what lets the contents use x to the
  // right. It flips z as well: a child at z -0.1 in a window at depth 0.8 ends up at canvas depth
  // 0.9, nearer the player.
  rw::SceneObject* o = w.CreateObject(name, &canvas);
  o->transform().setLocalPosition(CanvasPoint(x, y, depth));
  o->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  o->SetActive(active);
  return o;
}

// The arrow's shape, tip at the origin: a head pointing up and left with a short tail, `size`
// canvas units to the unit, drawn `depth` units in front.
void ArrowShape(rw::World& w, rw::Transform& parent, const char* name, float size, float depth,
                Color color) {
  auto mesh = std::make_shared<rw::Mesh>();
  mesh->name = "ScreenArrow";
  const float pts[][2] = {{0, 0}, {0, -4.2f}, {1.1f, -3.2f}, {3.0f, -3.0f},  // the head
                          {1.2f, -2.9f}, {2.4f, -5.2f}, {1.7f, -5.5f}, {0.5f, -3.2f}};  // tail
  for (const auto& pt : pts) {
    // Grown about the head's middle, so an outline surrounds the fill evenly.
    const float cx = 1.0f, cy = -2.6f;
    // Only at size 1 does the tip stay at the origin. At 1.35 it moves to x = 1 - 1.35 = -0.35 and
    // y = -2.6 + 2.6 * 1.35 = 0.91, so the outline pokes out past the tip of the fill.
    mesh->vertices.push_back({cx + (pt[0] - cx) * size, cy + (pt[1] - cy) * size, 0});
    mesh->normals.push_back({0, 0, -1});
  }
  mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition({0, 0, depth});
  auto glow = std::make_shared<rw::Material>("Unlit", "ScreenArrow");
  glow->color = color;
  auto* r = o->AddComponent<rw::Renderer>(rw::MeshKind::Custom, std::move(glow));
  r->customMesh = std::move(mesh);
}

// An on-screen button the arrow can be over: tagged "CompButton", named as the trackpad clicks it.
rw::SceneObject* ScreenButton(rw::World& w, rw::Transform& parent, const char* name, float x,
                              float y, float width, float height, Color color,
                              const std::string& caption, Color captionColor = kInk,
                              float captionSize = 3.2f) {
  // The name, the tag and the trigger box must stay together on this one object, since the face
  // and the caption below it are children without colliders. The box is as wide and high as the
  // face, so what looks like the button is what can be hit.
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->setTag("CompButton");
  // Buttons stand 0.4 in front of their window, clear of the panels at -0.1 and the text at -0.2
  // that the windows draw.
  o->transform().setLocalPosition({x, y, -0.4f});
  auto* box = o->AddComponent<rw::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({width, height, 2});
  Face(w, o->transform(), {}, width, height, color);
  Text(w, o->transform(), "Caption", caption, {0, 0, -0.1f}, captionSize, captionColor);
  return o;
}

// A desktop icon: a picture with its caption underneath.
rw::SceneObject* Icon(rw::World& w, rw::Transform& parent, const char* name, float x, float y,
                      Color color, const std::string& caption) {
  // The trigger covers the 12 by 9 picture alone. Its lower edge is at -4.5 and the title is
  // centred at -7.5, so the arrow's tip, reaching 0.75 up from its centre, misses the button when
  // it points at the middle of the title.
  rw::SceneObject* o = ScreenButton(w, parent, name, x, y, 12, 9, color, "");
  Text(w, o->transform(), "Title", caption, {0, -7.5f, -0.1f}, 3.0f, Color::white());
  return o;
}

// A window with a title bar and its close button ("<closeName>") at the top right.
rw::SceneObject* AppWindow(rw::World& w, rw::Transform& canvas, const char* objectName,
                           const char* title, const char* closeName) {
  // Every app window is built hidden, at the same place and the same depth. Two shown at once
  // would lie in one plane with nothing here to say which is in front. The depth of 0.8 must stay
  // above 0.7, where the captions of the desktop's icons lie (0.2 + 0.4 + 0.1), or they would show
  // through an open window.
  rw::SceneObject* win = Window(w, canvas, objectName, 0, 1, 0.8f, false);
  rw::Transform& t = win->transform();
  Face(w, t, {}, 80, 50, kWindowGrey);
  Face(w, t, {0, 22, -0.1f}, 80, 6, kTitleBlue);
  Text(w, t, "Title", title, {-38, 22, -0.2f}, 3.6f, Color::white(), 0,
       rw::TextAlignment::MiddleLeft);
  // The button spans 33.5 to 39.5 across and 19.5 to 24.5 up, so it stays inside the title bar,
  // which ends at 40 and runs from 19 to 25.
  ScreenButton(w, t, closeName, 36.5f, 22, 6, 5, Color(0.75f, 0.1f, 0.1f), "X", Color::white());
  return win;
}

rw::SceneObject* NoteWindow(rw::World& w, rw::Transform& canvas, const char* objectName,
                            const char* title, const char* closeName, const std::string& body) {
  rw::SceneObject* win = AppWindow(w, canvas, objectName, title, closeName);
  // The page reaches from y -24 to 18, one unit below the title bar. The body starts at x -36 and
  // is 72 wide, which leaves a margin of 2 inside the page's edges at -38 and 38.
  Face(w, win->transform(), {0, -3, -0.1f}, 76, 42, Color::white());
  Text(w, win->transform(), "Body", body, {-36, 15, -0.2f}, 4.2f, kInk, 72,
       rw::TextAlignment::UpperLeft);
  return win;
}

// A picture: a frame of colour with what it shows written on it.
rw::SceneObject* PictureWindow(rw::World& w, rw::Transform& canvas, const char* objectName,
                               const char* title, const char* closeName, Color picture,
                               const std::string& shows) {
  rw::SceneObject* win = AppWindow(w, canvas, objectName, title, closeName);
  Face(w, win->transform(), {0, -3, -0.1f}, 60, 40, picture);
  // The width of 56 keeps the words 2 units inside each side of the 60 wide picture.
  Text(w, win->transform(), "Shows", shows, {0, -3, -0.2f}, 6.0f, Color::white(), 56);
  return win;
}

// ---- the keyboard -----------------------------------------------------------------------------

constexpr float kKeyPitch = 0.04f;  // wide enough that a fingertip touches one key at a time
// Smaller than the pitch, so that neighbouring trigger boxes are 40 - 26 = 14 mm apart and a
// finger between two keys can miss both.
constexpr float kKeyVolume = 0.026f;

// One key: its object's name, the letter shown on its cap, and the manager method that a press
// runs.
struct KeyDef {
  const char* name;
  const char* label;
  void (CompKeyboardManager::*action)();
};

// The keys of a row follow one another without gaps from offsetX. A row must end within 11 pitches
// to stay on the base: the digits fill 0 to 11, and the A row reaches 0.55 + 10 = 10.55.
struct KeyRow {
  float offsetX;  // the row's left end, in key pitches from the keyboard's left edge
  std::vector<KeyDef> keys;
  float widthPitches = 1;  // every key's width in pitches (the space bar's row: 5)
};

// Rows are listed from the far edge to the near one, and keys from left to right; BuildKeyboard
// turns these positions into coordinates, so reordering an entry moves its key. The space bar
// starts at pitch 3 and is 5 wide, ending at 8, which centres it on the 11 pitches.
std::vector<KeyRow> Layout() {
  using M = CompKeyboardManager;
  return {
      {0.0f,
       {{"Key_1", "1", &M::OnePressed},
        {"Key_2", "2", &M::TwoPressed},
        {"Key_3", "3", &M::ThreePressed},
        {"Key_4", "4", &M::FourPressed},
        {"Key_5", "5", &M::FivePressed},
        {"Key_6", "6", &M::SixPressed},
        {"Key_7", "7", &M::SevenPressed},
        {"Key_8", "8", &M::EightPressed},
        {"Key_9", "9", &M::NinePressed},
        {"Key_0", "0", &M::ZeroPressed},
        {"Key_Backspace", "<-", &M::BackspacePressed}}},
      {0.3f,
       {{"Key_Q", "Q", &M::QPressed},
        {"Key_W", "W", &M::WPressed},
        {"Key_E", "E", &M::EPressed},
        {"Key_R", "R", &M::RPressed},
        {"Key_T", "T", &M::TPressed},
        {"Key_Y", "Y", &M::YPressed},
        {"Key_U", "U", &M::UPressed},
        {"Key_I", "I", &M::IPressed},
        {"Key_O", "O", &M::OPressed},
        {"Key_P", "P", &M::PPressed}}},
      {0.55f,
       {{"Key_A", "A", &M::APressed},
        {"Key_S", "S", &M::SPressed},
        {"Key_D", "D", &M::DPressed},
        {"Key_F", "F", &M::FPressed},
        {"Key_G", "G", &M::GPressed},
        {"Key_H", "H", &M::HPressed},
        {"Key_J", "J", &M::JPressed},
        {"Key_K", "K", &M::KPressed},
        {"Key_L", "L", &M::LPressed},
        {"Key_Return", "RET", &M::ReturnPressed}}},
      {0.85f,
       {{"Key_Z", "Z", &M::ZPressed},
        {"Key_X", "X", &M::XPressed},
        {"Key_C", "C", &M::CPressed},
        {"Key_V", "V", &M::VPressed},
        {"Key_B", "B", &M::BPressed},
        {"Key_N", "N", &M::NPressed},
        {"Key_M", "M", &M::MPressed}}},
      {3.0f, {{"Key_Space", "SPACE", &M::SpacePressed}}, 5},
  };
}

// The rest positions serve both BuildKeyboard and the key clip. Sharing them means that a press
// starts from, and returns to, exactly where the parts were built.
constexpr Vector3 kCapRest{0, -0.006f, 0};
constexpr Vector3 kLabelRest{0, 0.0005f, 0};

// The key's cap and its letter pressed 6 mm down and back up over a fifth of a second.
std::shared_ptr<const rw::AnimatorController> KeyController() {
  // Built on the first call and shared by every key from then on; it is const because a change
  // would show on all of them.
  static const std::shared_ptr<const rw::AnimatorController> controller = [] {
    auto clip = std::make_shared<rw::AnimationClip>("KeyboardKeypress");
    const Vector3 travel{0, -0.006f, 0};
    for (auto [path, rest] :
         {std::pair<const char*, Vector3>{"Cap", kCapRest}, {"Label", kLabelRest}}) {
      // The paths are the names of the key's two children in BuildKeyboard. Renaming a child there
      // without changing its path here would leave that part without movement.
      clip->PositionKey(path, 0, rest);
      clip->PositionKey(path, 0.08, rest + travel);
      clip->PositionKey(path, 0.2, rest);
    }
    return rw::OneShotController("KeyboardKeypressAnim2", clip);
  }();
  return controller;
}

// Lays out the base and then, for each key, a trigger box with its callback, the animated cap and
// letter, and the wider Rearm box. Every key reports to the same manager, so `computer` has to be
// built already. Positions are local to the board, whose origin is the centre of the base's
// underside.
rw::SceneObject* BuildKeyboard(rw::World& w, CompKeyboardManager& computer) {
  rw::SceneObject* board = w.CreateObject("Keyboard");
  board->transform().setPosition(kKeyboardCentre);
  const std::vector<KeyRow> rows = Layout();
  // 11 is the length of the longest row in Layout, the digits with backspace. It is not worked out
  // from the rows, so a longer row needs it raised.
  const float width = 11 * kKeyPitch;
  const float depth = static_cast<float>(rows.size()) * kKeyPitch;
  rw::SceneObject* base = w.CreateObject("Base", &board->transform());
  base->transform().setLocalPosition({0, 0.008f, 0});
  base->transform().setLocalScale({width + 0.02f, 0.016f, depth + 0.02f});
  base->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.8f, 0.78f, 0.7f)));

  auto capPaint = Paint(Color(0.93f, 0.92f, 0.86f));
  // A Ref rather than a plain pointer, because the key callbacks keep it for as long as the keys
  // exist and look it up at each press.
  rw::Ref<CompKeyboardManager> target = &computer;
  for (size_t r = 0; r < rows.size(); ++r) {
    const KeyRow& row = rows[r];
    // Row 0 (digits) is the far one.
    const float z = depth * 0.5f - (static_cast<float>(r) + 0.5f) * kKeyPitch;
    for (size_t k = 0; k < row.keys.size(); ++k) {
      const KeyDef& def = row.keys[k];
      const float keyWidth = row.widthPitches * kKeyPitch;
      // For Q, the first key of a row offset by 0.3: -0.22 + 0.012 + 0.5 * 0.04 = -0.188. For the
      // space bar, with a key width of 0.2: -0.22 + 0.12 + 0.1 = 0, the middle of the board.
      const float x = -width * 0.5f + row.offsetX * kKeyPitch +
                      (static_cast<float>(k) + 0.5f) * keyWidth;
      rw::SceneObject* key = w.CreateObject(def.name, &board->transform());
      // The key's origin is at the top of its cap. The base is 0.016 high and the 0.012 cap hangs
      // just below the origin, so at rest the cap spans 0.016 to 0.028 and stands on the base;
      // pressed, it sinks 6 mm into it.
      key->transform().setLocalPosition({x, 0.028f, z});
      auto* volume = key->AddComponent<rw::BoxCollider>();
      volume->setIsTrigger(true);
      // Width beyond one pitch is added to the standard box: 26 mm for a letter, 0.2 - 0.04 +
      // 0.026 = 186 mm for the space bar. The box reaches 7 mm above the cap, so a fingertip meets
      // it just before it would touch the key.
      volume->setSize({keyWidth - kKeyPitch + kKeyVolume, 0.014f, kKeyVolume});
      auto* type = key->AddComponent<CompKeyboardButtonPress>();
      type->compKeyboardManager = target;
      // Copied out because `def` refers into `rows`, which is gone once this function returns,
      // while the callback lives on with the key.
      const auto action = def.action;
      // Looks the manager up at the time of the press; if it no longer exists, the press does
      // nothing.
      type->buttonPressed = [target, action] {
        if (CompKeyboardManager* m = target.get()) (m->*action)();
      };
      auto* anim = key->AddComponent<rw::Animator>();
      anim->setController(KeyController());
      auto* feel = key->AddComponent<KeyboardKeyPresser>();
      feel->keyPressAnim = anim;

      rw::SceneObject* cap = w.CreateObject("Cap", &key->transform());
      cap->transform().setLocalPosition(kCapRest);
      cap->transform().setLocalScale({keyWidth - 0.008f, 0.012f, kKeyPitch - 0.008f});
      cap->AddComponent<rw::Renderer>(rw::MeshKind::Box, capPaint);
      rw::SceneObject* label = w.CreateObject("Label", &key->transform());
      label->transform().setLocalPosition(kLabelRest);
      label->transform().setLocalRotation(rw::Quaternion::Euler(90, 0, 0));  // lying face up
      auto* text = label->AddComponent<rw::TextLabel>(def.label);
      text->fontSize = 0.016f;
      text->width = 0;
      text->color = kInk;

      // A second box around the key's own, 5 mm wider on each side and reaching 21 mm above the
      // key's top where the key's box reaches 7. A finger trembling at the edge of the inner box
      // is still inside this one. Neighbouring Rearm boxes stay 4 mm apart; at 40 mm, the pitch,
      // they would touch.
      rw::SceneObject* rearm = w.CreateObject("Rearm", &key->transform());
      rearm->transform().setLocalPosition({0, 0.008f, 0});
      auto* rearmBox = rearm->AddComponent<rw::BoxCollider>();
      rearmBox->setIsTrigger(true);
      rearmBox->setSize({keyWidth - kKeyPitch + 0.036f, 0.04f, 0.036f});
      rearm->AddComponent<KeyboardButtonPressManager>()->compKeyboardManager = target;
    }
  }
  return board;
}

// ---- the trackpad -----------------------------------------------------------------------------

TrackPad* BuildTrackPad(rw::World& w, CompKeyboardManager& computer, rw::SceneObject& arrow) {
  // The pad object itself stays unscaled and carries the trigger and TrackPad, while the visible
  // slab is a scaled child. That keeps the sizes of the trigger and the label in metres.
  rw::SceneObject* pad = w.CreateObject("TrackPad");
  pad->transform().setPosition(kTrackPadCentre);
  rw::SceneObject* surface = w.CreateObject("Surface", &pad->transform());
  surface->transform().setLocalPosition({0, 0.005f, 0});
  surface->transform().setLocalScale({0.22f, 0.01f, 0.15f});
  surface->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.3f, 0.3f, 0.32f)));
  auto* volume = pad->AddComponent<rw::BoxCollider>();
  volume->setIsTrigger(true);
  // Centred 20 mm up and 20 mm high, the box rests on the slab's top at 10 mm and ends at 30 mm,
  // so a finger counts as on the pad slightly before it touches. It is 10 mm short of the slab on
  // each side.
  volume->setCenter({0, 0.02f, 0});
  volume->setSize({0.2f, 0.02f, 0.13f});
  TrackPad* trackPad = pad->AddComponent<TrackPad>();
  trackPad->compKeyboardManager = &computer;
  trackPad->screenArrow = &arrow;
  rw::SceneObject* label = w.CreateObject("Label", &pad->transform());
  label->transform().setLocalPosition({0, 0.0105f, -0.085f});
  label->transform().setLocalRotation(rw::Quaternion::Euler(90, 0, 0));
  auto* text = label->AddComponent<rw::TextLabel>("drag to move - double-tap to open");
  text->fontSize = 0.011f;
  text->width = 0;
  text->color = Color(0.85f, 0.85f, 0.85f);
  return trackPad;
}

}  // namespace

// Only x changes sign: a point seen at (-44, 22) with depth 0.2 becomes (44, 22, 0.2). Depth
// passes through because it is already measured along the canvas's Z.
rw::Vector3 CanvasPoint(float visualX, float visualY, float depth) {
  // The canvas is turned half a turn about Y: its local X runs to the player's left and its
  // local Z towards the player.
  return {-visualX, visualY, depth};
}

// Builds everything in the order the parts need one another and returns references to the four
// that other code may want. The windows are not among them; they are reached through the manager's
// fields.
OfficeComputer BuildComputer(rw::World& w) {
  OfficeComputer out;
  rw::SceneObject* root = w.CreateObject("Computer");
  root->transform().setPosition(kMonitorFront);
  auto* computer = root->AddComponent<CompKeyboardManager>();
  computer->computerPassword = kComputerPassword;
  auto* speaker = root->AddComponent<rw::SoundSource>();
  speaker->setPlayOnAwake(false);
  speaker->setSpatialBlend(1);
  computer->computerSpeaker = speaker;
  computer->keyType = rw::placeholder::Tone("KeyClick", 0.03, 2400, 0.3f);
  out.computer = computer;

  // The monitor: a beige case around dark glass.
  rw::SceneObject* monitor = w.CreateObject("Monitor");
  monitor->transform().setPosition(kMonitorFront);
  auto beige = Paint(Color(0.82f, 0.8f, 0.7f));
  StaticBlock(w, "Case", {0, 0, 0.09f}, {0.66f, 0.46f, 0.16f}, beige, &monitor->transform());
  // The riser from the desk top to the case.
  const float riserTop = -0.23f, riserBottom = kDeskTop - kMonitorFront.y;
  // Both heights are measured from the monitor's origin: the case is 0.46 high, so its underside
  // is at -0.23. With a desk top at -0.35, say, the riser would be 0.12 high and centred at -0.29.
  // The monitor's origin must be more than 0.23 above the desk, or the height comes out negative.
  StaticBlock(w, "Riser", {0, (riserTop + riserBottom) * 0.5f, 0.09f},
              {0.42f, riserTop - riserBottom, 0.3f}, Paint(Color(0.35f, 0.22f, 0.12f)),
              &monitor->transform());
  // The front of the case is at 0.09 - 0.08 = 0.01, so the glass lies 1 mm before it and the two
  // do not share a plane.
  Face(w, monitor->transform(), {0, 0, 0.009f}, 0.58f, 0.36f, Color(0.02f, 0.03f, 0.04f));

  // The password, on a yellow note stuck to the case's upper left corner.
  rw::SceneObject* note = w.CreateObject("PasswordNote", &monitor->transform());
  // The note hangs over the case's left edge at -0.33. With its 6 degree tilt the paper's
  // rightmost corner is at about -0.2807, just clear of the screen, whose 112 units of 5 mm end at
  // -0.28; a larger or straighter-placed note should be checked against that.
  note->transform().setLocalPosition({-0.35f, 0.17f, -0.0015f});
  note->transform().setLocalRotation(rw::Quaternion::Euler(0, 0, 6));
  rw::SceneObject* paper = w.CreateObject("Paper", &note->transform());
  paper->transform().setLocalPosition({0, 0, 0.0005f});
  paper->transform().setLocalScale({0.13f, 0.09f, 1});
  paper->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(1, 0.95f, 0.45f), "StickyNote"));
  // Written from the same constant the manager was given above, so the note cannot disagree with
  // the password.
  Text(w, note->transform(), "Text", std::string("PC password:\n") + kComputerPassword,
       {0, 0, -0.0005f}, 0.022f, kInk);

  rw::SceneObject* canvasObject = w.CreateObject("ScreenCanvas", &monitor->transform());
  canvasObject->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  // The scale is the same on all three axes, so depths shrink too: a step of 0.1 between layers is
  // half a millimetre at 5 mm to the unit.
  canvasObject->transform().setLocalScale(Vector3::one() * kCanvasUnit);
  rw::Transform& canvas = canvasObject->transform();

  // The arrow: its tip is what hits buttons; drawn in front of every window.
  rw::SceneObject* arrow = w.CreateObject("ScreenArrow", &canvas);
  auto* tip = arrow->AddComponent<rw::BoxCollider>();
  tip->setIsTrigger(true);
  // The box is 8 deep so that it reaches 4 units before and behind the arrow, far enough for
  // buttons on every layer, from the desktop's at 0.6 to the app windows' at 1.2. Depth therefore
  // does not decide which button is hit.
  tip->setSize({1.5f, 1.5f, 8});
  arrow->AddComponent<WhatArrowIsCollidingWith>();
  rw::SceneObject* pointer = w.CreateObject("Pointer", &arrow->transform());
  // Turned like a window, so that the shape is drawn the right way round while the arrow itself
  // stays in the canvas's own axes.
  pointer->transform().setLocalRotation(rw::Quaternion::Euler(0, 180, 0));
  // The frontmost part of an app window is a button's caption at 0.8 + 0.4 + 0.1 = 1.3. The arrow
  // at 2.0 and 2.1 clears that; any new layer has to stay below 2.0.
  ArrowShape(w, pointer->transform(), "Outline", 1.35f, -2.0f, kInk);
  ArrowShape(w, pointer->transform(), "Fill", 1.0f, -2.1f, Color::white());
  out.arrow = arrow;

  // The password screen.
  rw::SceneObject* password = Window(w, canvas, "PasswordScreen", 0, 0, 0.6f, true);
  {
    rw::Transform& t = password->transform();
    Face(w, t, {}, 112, 70, Color(0.1f, 0.12f, 0.45f));
    Text(w, t, "Heading", "OFFICE DESKTOP - LOG IN", {0, 24, -0.1f}, 6.0f, Color::white());
    Text(w, t, "Prompt", "PASSWORD", {0, 11, -0.1f}, 5.0f, Color(0.8f, 0.85f, 1));
    Face(w, t, {0, 1, -0.1f}, 56, 10, Color::white());
    // The one label the manager is handed; all other text on the screen is fixed once it is built.
    computer->passordText = Text(w, t, "PasswordText", "", {0, 1, -0.2f}, 7.0f, kInk);
    ScreenButton(w, t, "PasswordOK", 0, -13, 18, 8, Color(0.78f, 0.78f, 0.75f), "OK", kInk, 5.0f);
    Text(w, t, "Hint", "Type it on the keyboard, then RET.\nForgot it? Look around the monitor.",
         {4, -26, -0.1f}, 4.0f, Color(0.8f, 0.85f, 1), 92);
  }
  computer->passwordScreen = password;

  // The desktop and its icons.
  rw::SceneObject* desktop = Window(w, canvas, "MainMenu", 0, 0, 0.2f, false);
  Face(w, desktop->transform(), {}, 112, 70, kDesktopBlue);
  Text(w, desktop->transform(), "Banner", "DETECTIVE DESK  v1.0", {30, -31, -0.1f}, 3.2f,
       Color(0.8f, 1, 1));
  // The icons hang under an object of their own, so the manager holds the desktop and its group of
  // icons separately and can switch one without the other.
  rw::SceneObject* icons = w.CreateObject("MenuButtons", &desktop->transform());
  {
    rw::Transform& t = icons->transform();
    // Icons stand 20 units apart and are 12 wide. The gap of 8 is more than the 1.5 wide tip, so
    // the arrow cannot touch two at once. The names are what a click goes by, not the captions.
    Icon(w, t, "Note1", -44, 22, Color::white(), "CASE NOTES");
    Icon(w, t, "Note2", -24, 22, Color::white(), "MEMO");
    Icon(w, t, "Pic1", -4, 22, Color(0.9f, 0.6f, 0.2f), "BADGE.BMP");
    Icon(w, t, "Pic2", 16, 22, Color(0.4f, 0.7f, 0.3f), "TEAM.BMP");
    Icon(w, t, "Folder1", -44, 2, Color(0.95f, 0.8f, 0.3f), "PHOTOS");
    Icon(w, t, "Folder2", -24, 2, Color(0.95f, 0.8f, 0.3f), "ARCHIVE");
    Icon(w, t, "Trash", 44, -18, Color(0.7f, 0.7f, 0.75f), "TRASH");
  }
  computer->mainMenuScreen = desktop;
  computer->menuButtons = icons;

  // The code is put in from kDoorCode, which also sets the keypad in office_doors.cpp, so the hint
  // and the lock change together.
  computer->note1 = NoteWindow(w, canvas, "Note1Window", "CASE NOTES.TXT", "Notes1CloseX",
                               std::string("Office door keypad code: ") + kDoorCode +
                                   "\nType the digits, then press OK.\n"
                                   "Do not forget your hat on the way out.");
  computer->note2 = NoteWindow(w, canvas, "Note2Window", "MEMO.TXT", "Notes2CloseX",
                               "The locker combination is in the PHOTOS folder.\n"
                               "Drag on the trackpad to move the arrow;\n"
                               "double-tap to open and close.");
  computer->note3 = NoteWindow(w, canvas, "Note3Window", "SUSPECTS.TXT", "Notes3CloseX",
                               "Whoever runs the arcade down the street\nnever seems to sleep.");
  computer->note4 = NoteWindow(w, canvas, "Note4Window", "ALIBIS.TXT", "Notes4CloseX",
                               "Everyone was home by nine.\nThe arcade lights stayed on all night.");
  computer->note5 = NoteWindow(w, canvas, "Note5Window", "COFFEE.TXT", "Notes5CloseX",
                               "Buy more coffee.\nBuy more coffee.\nBuy MORE coffee.");
  computer->note6 = NoteWindow(w, canvas, "Note6Window", "CASE 0117.TXT", "Notes6CloseX",
                               "Closed: the missing pinball.\nIt was under the counter.");
  computer->note7 = NoteWindow(w, canvas, "Note7Window", "CASE 0118.TXT", "Notes7CloseX",
                               "Open: strange voices from the arcade's\nTV after closing time.");
  computer->picture1 = PictureWindow(w, canvas, "Picture1Window", "BADGE.BMP", "Picture1CloseX",
                                     Color(0.6f, 0.45f, 0.1f), "DETECTIVE BADGE\nNo. 117");
  computer->picture2 = PictureWindow(w, canvas, "Picture2Window", "TEAM.BMP", "Picture2CloseX",
                                     Color(0.2f, 0.45f, 0.25f), "THE SQUAD, 1994");
  // The same holds here for kLockerCode and the locker's keypad.
  computer->picture3 = PictureWindow(w, canvas, "Picture3Window", "LOCKER.BMP", "Picture3CloseX",
                                     Color(0.35f, 0.35f, 0.55f),
                                     std::string("MY LOCKER\n") + kLockerCode);
  computer->picture4 = PictureWindow(w, canvas, "Picture4Window", "SARGE.BMP", "Picture4CloseX",
                                     Color(0.5f, 0.2f, 0.2f), "THE SARGE\n(do not show him)");

  rw::SceneObject* folder1 = AppWindow(w, canvas, "Folder1Window", "PHOTOS", "Folder1CloseX");
  // A folder's icons are its children and vanish with it, but the windows they stand for hang
  // directly under the canvas, so hiding the folder does not hide an opened note. The last icon
  // here, at 32, ends at 38, inside the window's edge at 40.
  Icon(w, folder1->transform(), "Note3", -28, 8, Color::white(), "SUSPECTS");
  Icon(w, folder1->transform(), "Note4", -8, 8, Color::white(), "ALIBIS");
  Icon(w, folder1->transform(), "Note5", 12, 8, Color::white(), "COFFEE");
  Icon(w, folder1->transform(), "Pic3", 32, 8, Color(0.5f, 0.5f, 0.8f), "LOCKER.BMP");
  computer->folder1 = folder1;
  rw::SceneObject* folder2 = AppWindow(w, canvas, "Folder2Window", "ARCHIVE", "Folder2CloseX");
  Icon(w, folder2->transform(), "Note6", -24, 8, Color::white(), "CASE 0117");
  Icon(w, folder2->transform(), "Note7", -4, 8, Color::white(), "CASE 0118");
  Icon(w, folder2->transform(), "Pic4", 16, 8, Color(0.8f, 0.4f, 0.4f), "SARGE.BMP");
  computer->folder2 = folder2;
  rw::SceneObject* trash = AppWindow(w, canvas, "TrashWindow", "TRASH", "TrashCloseX");
  Icon(w, trash->transform(), "TopSecretNote", 0, 8, Color(0.9f, 0.3f, 0.3f), "TOP SECRET");
  computer->trash = trash;
  computer->topSecret =
      NoteWindow(w, canvas, "TopSecretWindow", "TOP SECRET.TXT", "TopSecretCloseX",
                 "The voice on the arcade TV calls itself ORVEX.\n"
                 "It knows my name. Nobody believes me.");

  // These two stand in the world on their own, not under the monitor, so moving the monitor leaves
  // them where they are.
  out.keyboard = BuildKeyboard(w, *computer);
  out.trackPad = BuildTrackPad(w, *computer, *arrow);
  return out;
}

}  // namespace scenes::office
