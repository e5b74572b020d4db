/*
 * Builds the player's phone from quads, boxes and text labels and hands the parts to a
 * SmartPhoneManager, whose methods the touch keys call. RegisterPhonePrefabs stores one build
 * function per prefab; instantiating the phone runs PhoneBuilder::Build, which adds the manager
 * early because later steps store their objects in it. The display groups lie on top of each other
 * at one place, and the build ends by leaving a single one active. PlacePhone registers,
 * instantiates and then links the new phone to the rig and the scene. The snake's food and
 * segments are prefabs of their own, which the Snake component is given by name.
 */
#include "scenes/prefabs/smart_phone.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "core/my_scene_loader.h"
#include "office/office_ending_hook.h"
#include "phone/phone_button_manager.h"
#include "phone/phone_button_press.h"
#include "phone/smart_phone_manager.h"
#include "phone/snake.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/teleport.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/phone_sounds.h"
#include "scenes/prefabs/player_rig.h"

using rw::Color;
using rw::Vector2;
using rw::Vector3;

namespace scenes {

namespace {

// The case and the screen, in metres.
constexpr Vector3 kCaseSize{0.08f, 0.16f, 0.012f};
// Leaves 5 mm of case on either side: (0.08 - 0.07) / 2.
constexpr float kScreenWidth = 0.07f;
constexpr float kScreenHeight = 0.13f;
// Raised above the case's middle, so the screen spans y -0.057 to 0.073 and leaves a strip at the
// bottom for the power key at -0.0695.
constexpr float kScreenCentreY = 0.008f;
// Half the case depth is 0.006, so this is 0.4 mm proud of it. More negative z is nearer the
// player.
constexpr float kScreenZ = -0.0064f;  // just in front of the case's face
// Layers in front of a group's background.
constexpr float kFaceZ = -0.0004f;
// Twice kFaceZ, so text lies in front of a key's face, which lies in front of the background.
constexpr float kTextZ = -0.0008f;
// The snake board: grid units to metres, and where the grid's centre cell sits.
constexpr float kBoardScale = 0.028f;
// High on the screen, which leaves room for the arrows: the grid reaches down to about -0.007 and
// the top of the UP key is at -0.0165.
constexpr Vector2 kGridCentreOnScreen{0, 0.022f};

const Color kInk{0.95f, 0.95f, 0.97f};
const Color kDarkInk{0.08f, 0.08f, 0.1f};
const Color kKey{0.22f, 0.25f, 0.32f};
const Color kGreen{0.15f, 0.62f, 0.25f};
const Color kRed{0.78f, 0.16f, 0.14f};

using Operation = void (SmartPhoneManager::*)();

// A flat rectangle of colour facing -Z, `size` metres: an unlit quad, drawn opaque, so the labels
// in front of it are always seen over it.
rw::SceneObject* Panel(rw::World& w, const char* name, rw::Transform& parent, Vector3 at,
                       Vector2 size, Color color) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(at);
  // Size and position count in the parent's units, so under the scaled snake board they are board
  // units. Because the panel itself is scaled, labels are made its siblings, never its children,
  // or they would be stretched.
  o->transform().setLocalScale({size.x, size.y, 1});
  // One material per panel: the colour is stored in it, so a shared material would recolour each
  // panel that used it.
  auto paint = std::make_shared<rw::Material>("Unlit/Color", "PhoneScreen");
  paint->color = color;
  auto* quad = o->AddComponent<rw::Renderer>(rw::MeshKind::Quad, std::move(paint));
  quad->castShadows = false;
  return o;
}

// The default width, 0.064 m, stays 3 mm inside both screen edges; keys pass their own width
// instead. The label is returned so that callers can keep those whose text is set later.
rw::TextLabel* Label(rw::World& w, const char* name, rw::Transform& parent, Vector3 at,
                     std::string_view text, float size, Color color = kInk,
                     float width = kScreenWidth - 0.006f) {
  rw::SceneObject* o = w.CreateObject(name, &parent);
  o->transform().setLocalPosition(at);
  auto* label = o->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = color;
  label->width = width;
  return label;
}

// A food, segment or head picture: a cell-sized square turned to face the player (the board is
// flipped).
// `lift` (board units, towards the player) keeps the head drawn over food and body.
void Piece(rw::SceneObject& piece, Color color, float lift) {
  // The board's half turn points its +Z out of the screen, so a positive lift comes towards the
  // player: 0.012 units times 0.028 is about 0.34 mm. The picture is a little smaller than a 0.178
  // by 0.186 cell, which leaves a visible gap between neighbours.
  rw::SceneObject* picture =
      Panel(piece.world(), "Picture", piece.transform(), {0, 0, lift}, {0.16f, 0.17f}, color);
  // This second half turn about X cancels the board's, so the quad faces the phone's -Z again.
  picture->transform().setLocalRotation(rw::Quaternion::Euler(180, 0, 0));
}

// Lives only while the prefab's build function runs. Nothing that lasts longer may point to it, so
// the key actions capture Refs to the components and not the builder.
class PhoneBuilder {
 public:
  PhoneBuilder(rw::SceneObject& root) : w_(root.world()), root_(root) {}

  // Order matters: phone_ must be set before the first Key, which binds to it, and screen_ before
  // the first Group, which is parented to it.
  void Build() {
    auto* body = root_.AddComponent<rw::Rigidbody>();
    body->setMass(0.2f);
    body->setIsKinematic(true);
    body->setUseGravity(false);
    auto* caseCollider = root_.AddComponent<rw::BoxCollider>();
    caseCollider->setSize(kCaseSize);
    auto* grab = root_.AddComponent<rw::Grabbable>();
    // Only the case is listed as a grab point; the keys' trigger boxes are not.
    grab->grabPoints.push_back(caseCollider);
    // Together with the kinematic, weightless body this leaves a released phone where the hand
    // opened, instead of letting it carry on at the hand's speed.
    grab->throwOnRelease = false;
    phone_ = root_.AddComponent<SmartPhoneManager>();

    rw::SceneObject* shell = w_.CreateObject("Case", &root_.transform());
    // The size is set on this child and not on the root, because a scaled root would shrink the
    // keys, labels and speakers under it as well.
    shell->transform().setLocalScale(kCaseSize);
    shell->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.12f, 0.12f, 0.14f), "PhoneCase"));

    // The power key below the screen and the home sign beside it.
    Key(root_.transform(), "PowerButton", "POWER", {0, -0.0695f, kScreenZ}, {0.026f, 0.012f},
        Color(0.3f, 0.3f, 0.34f), &SmartPhoneManager::TurnPhoneOn);
    // A holder for the sign, so one SetActive shows or hides it. It has no trigger box and does
    // not react to touch.
    rw::SceneObject* home = w_.CreateObject("HomeMark", &root_.transform());
    home->transform().setLocalPosition({0.025f, -0.0695f, kScreenZ});
    Label(w_, "Sign", home->transform(), {}, "HOME", 0.004f, Color(0.7f, 0.75f, 0.8f), 0.02f);
    phone_->theHomeButton = home;

    // Separate sources, so the phone's sounds and the music do not have to share one; only the
    // music source loops.
    phone_->phoneSpeaker = Speaker("PhoneSpeaker", {0, 0.07f, -0.006f});
    phone_->phoneSpeakerTalker = Speaker("PhoneSpeakerTalker", {0, 0.07f, -0.006f});
    phone_->musicSpeaker = Speaker("MusicSpeaker", {0, -0.07f, 0.006f});
    phone_->musicSpeaker->setLoop(true);

    // Parent of the switched groups. The power key hangs on the root instead, so it stays usable
    // whichever group is shown.
    screen_ = w_.CreateObject("Screen", &root_.transform());
    screen_->transform().setLocalPosition({0, kScreenCentreY, kScreenZ});

    BuildScreens();
    Sounds();
  }

 private:
  rw::SoundSource* Speaker(const char* name, Vector3 at) {
    rw::SceneObject* o = w_.CreateObject(name, &root_.transform());
    o->transform().setLocalPosition(at);
    auto* source = o->AddComponent<rw::SoundSource>();
    // Silent after the build until something starts it.
    source->setPlayOnAwake(false);
    source->setSpatialBlend(1);
    source->setMinDistance(0.5f);
    source->setMaxDistance(5);
    return source;
  }

  // A display group: a background filling the screen. Shown only when it is the one on top.
  rw::SceneObject* Group(const char* name, Color background, const char* title = nullptr) {
    rw::SceneObject* g = w_.CreateObject(name, &screen_->transform());
    Panel(w_, "Background", g->transform(), {}, {kScreenWidth, kScreenHeight}, background);
    if (title) Label(w_, "Title", g->transform(), {0, 0.056f, kTextZ}, title, 0.006f);
    // Groups must be made through this method: one missing from groups_ would not be switched off
    // at the end of BuildScreens and would show over the black screen.
    groups_.push_back(g);
    return g;
  }

  // A touch key: its face, its label and a trigger box a little smaller than the face.
  rw::SceneObject* Key(rw::Transform& parent, const char* name, std::string_view text, Vector3 at,
                       Vector2 size, Color color, std::function<void()> action) {
    rw::SceneObject* key = w_.CreateObject(name, &parent);
    key->transform().setLocalPosition(at);
    Panel(w_, "Face", key->transform(), {0, 0, kFaceZ}, size, color);
    // Text takes 45% of the key's height, up to 5.5 mm: the 0.012 power key gets 0.0054, while a
    // 0.02 key would get 0.009 and is held at 0.0055.
    const float fontSize = std::min(size.y * 0.45f, 0.0055f);
    Label(w_, "Label", key->transform(), {0, 0, kTextZ}, text, fontSize, kInk, size.x);
    auto* volume = key->AddComponent<rw::BoxCollider>();
    // At 80% of the face, neighbouring triggers stay well apart: dial keys 0.022 m apart have
    // boxes 0.0144 wide, a gap of 7.6 mm, so a fingertip is less likely to hit two. The box is
    // centred on the key and reaches 5 mm out of the screen.
    volume->setSize({size.x * 0.8f, size.y * 0.8f, 0.01f});
    volume->setIsTrigger(true);
    auto* press = key->AddComponent<PhoneButtonPress>();
    press->smartPhoneManager = phone_;
    press->buttonPressed = std::move(action);
    key->AddComponent<PhoneButtonManager>()->smartPhoneManager = phone_;
    return key;
  }
  // Binds a key to a manager method without arguments; the overload above takes any action, which
  // the snake's arrows need.
  rw::SceneObject* Key(rw::Transform& parent, const char* name, std::string_view text, Vector3 at,
                       Vector2 size, Color color, Operation op) {
    // The action holds a Ref and looks it up at each press, so a press that finds no manager does
    // nothing.
    rw::Ref<SmartPhoneManager> phone = phone_;
    return Key(parent, name, text, at, size, color, [phone, op] {
      if (SmartPhoneManager* p = phone.get()) (p->*op)();
    });
  }
  // For keys on a display group. The key sits at z 0 because its face and label carry their own
  // offsets.
  rw::SceneObject* Key(rw::SceneObject* group, const char* name, std::string_view text, Vector2 at,
                       Vector2 size, Color color, Operation op) {
    return Key(group->transform(), name, text, {at.x, at.y, 0}, size, color, op);
  }

  void BuildScreens() {
    SmartPhoneManager& p = *phone_;
    const Color bg{0.1f, 0.13f, 0.22f};

    p.blackScreen = Group("BlackScreen", Color(0.01f, 0.01f, 0.012f));

    rw::SceneObject* lock = Group("LockScreen", Color(0.12f, 0.2f, 0.38f));
    p.lockScreen = lock;
    Label(w_, "Clock", lock->transform(), {0, 0.04f, kTextZ}, "LOCKED", 0.009f);
    Label(w_, "Hint", lock->transform(), {0, -0.042f, kTextZ}, "Touch the bar to unlock", 0.0045f);
    rw::SceneObject* unlock = Key(lock, "UnlockButton", "UNLOCK", {0, -0.01f}, {0.05f, 0.02f},
                                  Color(0.3f, 0.45f, 0.75f), &SmartPhoneManager::UnlockPhone);
    // Handed to the manager so that it can enable the box. Showing the lock screen is not enough,
    // as the collider's enabled flag is separate from the group's active state.
    p.unlockButton = unlock->GetComponent<rw::BoxCollider>();
    p.unlockButton->setEnabled(false);

    BuildHome(bg);
    BuildDialler(bg);
    BuildMusic(bg);
    BuildSnake();
    BuildComfort(bg);
    BuildPages(bg);

    // Has to stay after the calls that build groups; a group made later would keep its active
    // state.
    for (rw::SceneObject* g : groups_) g->SetActive(g == p.blackScreen.get());
  }

  void BuildHome(Color bg) {
    SmartPhoneManager& p = *phone_;
    rw::SceneObject* home = Group("HomeScreen", bg, "HOME");
    p.homeScreen = home;
    struct Icon {
      const char* name;
      const char* text;
      Color color;
      Operation op;
    };
    // The order here sets both the place on the screen, row by row from the top left, and the
    // index in homeButtons.
    const Icon icons[] = {
        {"PhoneIcon", "CALL", Color(0.2f, 0.6f, 0.3f), &SmartPhoneManager::phoneIconPress},
        {"HintIcon", "HINT", Color(0.6f, 0.3f, 0.7f), &SmartPhoneManager::hintIconPress},
        {"MusicIcon", "MUSIC", Color(0.85f, 0.45f, 0.15f), &SmartPhoneManager::musicIconPress},
        {"SnakeIcon", "SNAKE", Color(0.3f, 0.65f, 0.2f), &SmartPhoneManager::snakeIconPress},
        {"MoveIcon", "MOVE", Color(0.2f, 0.45f, 0.8f), &SmartPhoneManager::LocomotionIconPress},
        {"TurnIcon", "TURN", Color(0.15f, 0.6f, 0.7f), &SmartPhoneManager::TurningIconPress},
        {"TextIcon", "TEXT", Color(0.75f, 0.65f, 0.15f), &SmartPhoneManager::textIconPress},
        {"InfoIcon", "INFO", Color(0.45f, 0.45f, 0.5f), &SmartPhoneManager::infoIconPress},
        {"QuitIcon", "QUIT", Color(0.7f, 0.2f, 0.2f), &SmartPhoneManager::quitrIconPress},
    };
    // The count must match the table: an added icon would be left out, and a shorter table would
    // be read past its end.
    for (int i = 0; i < 9; ++i) {
      // Remainder gives the column and integer division the row. For i = 5, TURN, the column is 5
      // % 3 - 1 = 1 and the row 5 / 3 = 1, so it sits at (0.022, 0.001).
      const Vector2 at{(i % 3 - 1) * 0.022f, 0.03f - (i / 3) * 0.029f};
      rw::SceneObject* icon = Key(home, icons[i].name, icons[i].text, at, {0.019f, 0.019f},
                                  icons[i].color, icons[i].op);
      rw::BoxCollider* volume = icon->GetComponent<rw::BoxCollider>();
      volume->setEnabled(false);  // the unlock switches them on
      p.homeButtons.push_back(volume);
    }
  }

  void BuildDialler(Color bg) {
    SmartPhoneManager& p = *phone_;
    rw::SceneObject* dial = Group("DialScreen", bg);
    p.dialScreen = dial;
    Panel(w_, "Display", dial->transform(), {0, 0.052f, kFaceZ}, {0.064f, 0.014f},
          Color(0.85f, 0.9f, 0.85f));
    // Dark ink, since the display panel behind it is light. It starts empty and is filled through
    // dialText.
    p.dialText = Label(w_, "DialText", dial->transform(), {0, 0.052f, kTextZ}, "", 0.0065f, kDarkInk);
    struct Digit {
      const char* name;
      const char* text;
      Operation op;
    };
    // Follows a telephone keypad, so a key's index in dialButtons is not its digit: "1" is at 0
    // and "0" is at 10.
    const Digit digits[] = {
        {"Key1", "1", &SmartPhoneManager::onePressed},   {"Key2", "2", &SmartPhoneManager::twoPressed},
        {"Key3", "3", &SmartPhoneManager::threePressed}, {"Key4", "4", &SmartPhoneManager::fourPressed},
        {"Key5", "5", &SmartPhoneManager::fivePressed},  {"Key6", "6", &SmartPhoneManager::sixPressed},
        {"Key7", "7", &SmartPhoneManager::sevenPressed}, {"Key8", "8", &SmartPhoneManager::eightPressed},
        {"Key9", "9", &SmartPhoneManager::ninePressed},  {"KeyStar", "*", &SmartPhoneManager::starPressed},
        {"Key0", "0", &SmartPhoneManager::zeroPressed},  {"KeyPound", "#", &SmartPhoneManager::poundPressed},
    };
    for (int i = 0; i < 12; ++i) {
      // Same scheme as the home icons, with four rows: "0" at i = 10 has column 0 and row 3, so it
      // sits at (0, 0.031 - 0.063) = (0, -0.032).
      const Vector2 at{(i % 3 - 1) * 0.022f, 0.031f - (i / 3) * 0.021f};
      rw::SceneObject* key = Key(dial, digits[i].name, digits[i].text, at, {0.018f, 0.017f}, kKey,
                                 digits[i].op);
      p.dialButtons.push_back(key->GetComponent<rw::BoxCollider>());
    }
    // X and CALL follow the twelve keypad keys in dialButtons, at indexes 12 and 13.
    p.dialButtons.push_back(Key(dial, "KeyClear", "X", {-0.016f, -0.054f}, {0.026f, 0.017f},
                                Color(0.5f, 0.5f, 0.55f), &SmartPhoneManager::xPressed)
                                ->GetComponent<rw::BoxCollider>());
    p.dialButtons.push_back(Key(dial, "KeyCall", "CALL", {0.016f, -0.054f}, {0.026f, 0.017f},
                                kGreen, &SmartPhoneManager::callPressed)
                                ->GetComponent<rw::BoxCollider>());

    rw::SceneObject* call = Group("CallActiveScreen", bg, "CALLING");
    p.callActiveScreen = call;
    p.phoneCalledText =
        Label(w_, "PhoneCalledText", call->transform(), {0, 0.02f, kTextZ}, "", 0.0065f);
    Key(call, "HangUp", "HANG UP", {0, -0.045f}, {0.05f, 0.018f}, kRed,
        &SmartPhoneManager::hangUpPressed);

    rw::SceneObject* quiet = Group("CallActiveScreenNoHangUp", bg, "ON A CALL");
    p.callActiveScreenNoHangUp = quiet;
    // Left blank here and looked up by path in PlacePhone, so the names of this label, its group
    // and the "Screen" object are part of that link.
    Label(w_, "Caller", quiet->transform(), {0, 0.02f, kTextZ}, "", 0.0065f);

    rw::SceneObject* incoming = Group("IncomingCallScreen", Color(0.1f, 0.3f, 0.18f), "INCOMING CALL");
    p.incomingCallScreen = incoming;
    p.incomingCallText =
        Label(w_, "IncomingCallText", incoming->transform(), {0, 0.02f, kTextZ}, "", 0.0065f);
    Key(incoming, "Answer", "ANSWER", {0, -0.04f}, {0.05f, 0.02f}, kGreen,
        &SmartPhoneManager::answerPressed);

    rw::SceneObject* hint = Group("HintScreen", Color(0.25f, 0.1f, 0.3f), "HINT LINE");
    p.hintScreen = hint;
    // The info and message pages print the same constant, so the number cannot differ between
    // them.
    Label(w_, "Number", hint->transform(), {0, 0.035f, kTextZ}, SmartPhoneManager::kHotlineNumber,
          0.0055f);
    Label(w_, "Hold", hint->transform(), {0, 0.01f, kTextZ}, "Please hold for your hint", 0.0045f);
    Key(hint, "HintHangUp", "HANG UP", {0, -0.045f}, {0.05f, 0.018f}, kRed,
        &SmartPhoneManager::hintHangUpPressed);
  }

  // Puts the same keys at the same spots on both music screens. Only the middle one differs, so
  // switching groups looks like Play turning into Pause in place.
  void MusicKeys(rw::SceneObject* group, bool playing) {
    const Color c{0.35f, 0.3f, 0.45f};
    Key(group, "Rewind", "|<", {-0.022f, -0.01f}, {0.019f, 0.018f}, c,
        &SmartPhoneManager::rewindButtonPress);
    if (playing)
      Key(group, "Pause", "||", {0, -0.01f}, {0.019f, 0.018f}, kRed,
          &SmartPhoneManager::pauseButtonPress);
    else
      Key(group, "Play", ">", {0, -0.01f}, {0.019f, 0.018f}, kGreen,
          &SmartPhoneManager::playButtonPress);
    Key(group, "Skip", ">|", {0.022f, -0.01f}, {0.019f, 0.018f}, c,
        &SmartPhoneManager::skipButtonPress);
    Key(group, "VolumeDown", "VOL -", {-0.016f, -0.04f}, {0.026f, 0.017f}, kKey,
        &SmartPhoneManager::TurnDownVolume);
    Key(group, "VolumeUp", "VOL +", {0.016f, -0.04f}, {0.026f, 0.017f}, kKey,
        &SmartPhoneManager::TurnUpVolume);
  }

  void BuildMusic(Color bg) {
    SmartPhoneManager& p = *phone_;
    rw::SceneObject* stopped = Group("MusicScreen", bg, "MUSIC");
    p.musicScreen = stopped;
    p.songNamePlayScreen =
        Label(w_, "SongName", stopped->transform(), {0, 0.025f, kTextZ}, "", 0.006f);
    MusicKeys(stopped, false);
    rw::SceneObject* playing = Group("PauseMusicScreen", bg, "NOW PLAYING");
    p.pauseMusicScreen = playing;
    // Each music screen has its own song label, so a new title must be written to both fields if
    // both are to show it.
    p.songNamePauseScreen =
        Label(w_, "SongName", playing->transform(), {0, 0.025f, kTextZ}, "", 0.006f);
    MusicKeys(playing, true);
  }

  void BuildSnake() {
    SmartPhoneManager& p = *phone_;
    rw::SceneObject* screen = Group("SnakeScreen", Color(0.05f, 0.12f, 0.05f));
    p.snakeScreen = screen;
    // The grid: 11 cells of 0.178 x 0.186 board units around the centre cell.
    const Vector2 cell{0.178f * kBoardScale, 0.186f * kBoardScale};
    // Half of kFaceZ puts the grid between the group's background at 0 and the board at kFaceZ. It
    // measures about 0.055 by 0.057 m, inside the 0.07 wide screen.
    Panel(w_, "Grid", screen->transform(), {kGridCentreOnScreen.x, kGridCentreOnScreen.y, kFaceZ * 0.5f},
          {cell.x * 11, cell.y * 11}, Color(0.55f, 0.7f, 0.35f));
    // The board's +y runs down the screen (turned half round about X); its origin is placed so
    // the centre cell lands on kGridCentreOnScreen.
    rw::SceneObject* board = w_.CreateObject("SnakeBoard", &screen->transform());
    // A turn about X reverses y and z but leaves x alone, so left and right need no swapping.
    board->transform().setLocalRotation(rw::Quaternion::Euler(180, 0, 0));
    // Lets the game work in its own units; pictures and colliders under the board shrink with it,
    // so a 0.1 trigger is 2.8 mm wide.
    board->transform().setLocalScale(Vector3::one() * kBoardScale);
    // A board point (x, y) lands at origin + (x, -y) * kBoardScale. Solving that for the start
    // cell gives the minus for x and, because y is reversed, the plus for y. One row further in +y
    // is 0.186 * 0.028, about 5.2 mm, lower on the screen.
    board->transform().setLocalPosition({kGridCentreOnScreen.x - Snake::kStartX * kBoardScale,
                                         kGridCentreOnScreen.y + Snake::kStartY * kBoardScale,
                                         kFaceZ});

    rw::SceneObject* head = w_.CreateObject("SnakeHead", &board->transform());
    head->transform().setLocalPosition({Snake::kStartX, Snake::kStartY, 0});
    auto* headBody = head->AddComponent<rw::Rigidbody>();
    headBody->setIsKinematic(true);
    headBody->setUseGravity(false);
    auto* headVolume = head->AddComponent<rw::BoxCollider>();
    // Narrower than a cell, so pieces in neighbouring cells do not overlap: centres 0.178 apart
    // leave 0.078 between boxes. The deep z keeps boxes in the same cell overlapping. BuildPiece
    // uses the same size.
    headVolume->setSize({0.1f, 0.1f, 0.5f});
    headVolume->setIsTrigger(true);
    Piece(*head, Color(0.1f, 0.25f, 0.05f), 0.012f);
    auto* snake = head->AddComponent<Snake>();
    snake->smartPhoneManager = phone_;
    // Pieces must hang under the board to take on its scale and half turn.
    snake->snakeFoodParent = &board->transform();
    snake->snakeFoodPrefab = kPhoneSnakeFoodPrefab;
    snake->snakeBodyPrefab = kPhoneSnakeBodyPrefab;
    p.snakeHead = head;

    rw::Ref<Snake> s = snake;
    // This helper captures by reference because it is used only within this method. The action it
    // hands to Key outlives the method, so that one copies the Ref and the method pointer.
    auto arrow = [&](const char* name, const char* text, Vector2 at, void (Snake::*push)()) {
      Key(screen->transform(), name, text, {at.x, at.y, 0}, {0.017f, 0.015f}, kKey, [s, push] {
        if (Snake* game = s.get()) (game->*push)();
      });
    };
    arrow("ArrowUp", "UP", {0, -0.024f}, &Snake::UpPushed);
    arrow("ArrowLeft", "LEFT", {-0.021f, -0.04f}, &Snake::LeftPushed);
    arrow("ArrowRight", "RIGHT", {0.021f, -0.04f}, &Snake::RightPushed);
    arrow("ArrowDown", "DOWN", {0, -0.056f}, &Snake::DownPushed);
  }

  // Adds a value with a minus and a plus key. The label is returned through `number`, a reference
  // to the manager's own field, and stays blank until its text is set.
  void SettingsRow(rw::SceneObject* group, rw::Ref<rw::TextLabel>& number, const char* caption,
                   Operation down, Operation up) {
    Label(w_, "Caption", group->transform(), {0, -0.018f, kTextZ}, caption, 0.0045f);
    Key(group, "Down", "-", {-0.022f, -0.035f}, {0.017f, 0.016f}, kKey, down);
    number = Label(w_, "Value", group->transform(), {0, -0.035f, kTextZ}, "", 0.0065f);
    Key(group, "Up", "+", {0.022f, -0.035f}, {0.017f, 0.016f}, kKey, up);
  }

  void BuildComfort(Color bg) {
    SmartPhoneManager& p = *phone_;
    rw::SceneObject* tp = Group("TeleportScreen", bg, "MOVEMENT");
    p.teleportScreen = tp;
    Label(w_, "Mode", tp->transform(), {0, 0.035f, kTextZ}, "Teleport", 0.0065f);
    Key(tp, "SmoothLocomotion", "SMOOTH", {0, 0.01f}, {0.05f, 0.018f}, kKey,
        &SmartPhoneManager::smoothLocomotionPressed);

    // Builds one screen per stick. Both use the same operations; what differs is the group's name,
    // the mode text and the manager fields that receive the group and its speed label.
    for (bool left : {true, false}) {
      rw::SceneObject* smooth = Group(left ? "SmoothScreenLeft" : "SmoothScreenRight", bg, "MOVEMENT");
      (left ? p.smoothScreenLeft : p.smoothScreenRight) = smooth;
      Label(w_, "Mode", smooth->transform(), {0, 0.042f, kTextZ},
            left ? "Smooth: left stick" : "Smooth: right stick", 0.0055f);
      Key(smooth, "Teleport", "TELEPORT", {-0.016f, 0.018f}, {0.03f, 0.016f}, kKey,
          &SmartPhoneManager::TeleportPressed);
      Key(smooth, "SwapHands", "SWAP", {0.018f, 0.018f}, {0.026f, 0.016f}, kKey,
          &SmartPhoneManager::SwapHandsPressed);
      // The conditional yields the chosen field itself, not a copy, so SettingsRow writes into the
      // manager.
      SettingsRow(smooth, left ? p.smoothMoveSpeedTextLeft : p.smoothMoveSpeedTextRight, "Speed",
                  &SmartPhoneManager::TurnDownSmoothLocoSpeed,
                  &SmartPhoneManager::TurnUpSmoothLocoSpeed);
    }

    rw::SceneObject* snap = Group("TurningSnapScreen", bg, "TURNING");
    p.turningSnapScreen = snap;
    Label(w_, "Mode", snap->transform(), {0, 0.04f, kTextZ}, "Snap turns", 0.0065f);
    Key(snap, "SmoothTurning", "SMOOTH", {0, 0.016f}, {0.05f, 0.016f}, kKey,
        &SmartPhoneManager::smoothTurningPressed);
    SettingsRow(snap, p.snapTurnAngleText, "Angle", &SmartPhoneManager::TurnDownTurnDegrees,
                &SmartPhoneManager::TurnUpTurnDegrees);

    rw::SceneObject* smoothTurn = Group("TurningSmoothScreen", bg, "TURNING");
    p.turningSmoothScreen = smoothTurn;
    Label(w_, "Mode", smoothTurn->transform(), {0, 0.04f, kTextZ}, "Smooth turning", 0.0065f);
    Key(smoothTurn, "SnapTurning", "SNAP", {0, 0.016f}, {0.05f, 0.016f}, kKey,
        &SmartPhoneManager::snapTurningPressed);
    SettingsRow(smoothTurn, p.smoothTurnAmountText, "Speed", &SmartPhoneManager::TurnDownTurnSpeed,
                &SmartPhoneManager::TurnUpTurnSpeed);
  }

  void BuildPages(Color bg) {
    SmartPhoneManager& p = *phone_;
    // Made a std::string so that + can join it with the literals below.
    const std::string hotline(SmartPhoneManager::kHotlineNumber);
    rw::SceneObject* info = Group("InfoScreen", bg, "INFO");
    p.infoScreen = info;
    Label(w_, "Body", info->transform(), {0, 0.005f, kTextZ},
          "Press keys with a fingertip.\nPOWER goes home.\n\nHint line:\n" + hotline +
              "\nor tap HINT.",
          0.0045f);
    rw::SceneObject* text = Group("TextScreen", bg, "MESSAGES");
    p.textScreen = text;
    Label(w_, "Body", text->transform(), {0, 0.005f, kTextZ},
          "From: a friend\n\nStuck? Call the hint line at " + hotline +
              ". It knows what you should do next.",
          0.0045f);
    rw::SceneObject* quit = Group("QuitScreen", bg, "QUIT");
    p.quitrScreen = quit;
    Key(quit, "MainMenu", "MAIN MENU", {0, 0.015f}, {0.05f, 0.02f}, kKey,
        &SmartPhoneManager::mainMenuPress);
    Key(quit, "QuitGame", "QUIT GAME", {0, -0.02f}, {0.05f, 0.02f}, kRed,
        &SmartPhoneManager::quitMenuPress);
  }

  void Sounds() {
    const PhoneSounds& s = GetPhoneSounds();
    SmartPhoneManager& p = *phone_;
    p.dialSounds = s.dialSounds;
    p.busySignal = s.busySignal;
    p.incomingRing = s.incomingRing;
    p.initialCall = s.initialCall;
    p.psychicMusic = s.psychicMusic;
    p.hintClips = s.hintClips;
    p.hintStartHint = s.hintStartHint;
    p.officeSongs = s.officeSongs;
    p.musicPlaysOnPhone = true;
  }

  rw::World& w_;
  rw::SceneObject& root_;
  // Null until Build adds the component to the root.
  SmartPhoneManager* phone_ = nullptr;
  rw::SceneObject* screen_ = nullptr;
  std::vector<rw::SceneObject*> groups_;
};

// Shared by food and segments, which differ in tag, colour and lift. It adds no Rigidbody, unlike
// the snake's head.
void BuildPiece(rw::SceneObject& root, const char* tag, Color color, float lift) {
  root.setTag(tag);
  auto* volume = root.AddComponent<rw::BoxCollider>();
  volume->setSize({0.1f, 0.1f, 0.5f});
  volume->setIsTrigger(true);
  Piece(root, color, lift);
}

}  // namespace

// PlacePhone calls this for each phone, so an existing registration must be left alone. The
// functions given here run when a prefab is instantiated.
void RegisterPhonePrefabs(rw::World& world) {
  if (!world.FindPrefab(kSmartPhonePrefab))
    world.RegisterPrefab(kSmartPhonePrefab, [](rw::SceneObject& root) {
      PhoneBuilder builder(root);
      builder.Build();
    });
  if (!world.FindPrefab(kPhoneSnakeFoodPrefab))
    world.RegisterPrefab(kPhoneSnakeFoodPrefab, [](rw::SceneObject& root) {
      BuildPiece(root, "SnakeFood", Color(0.85f, 0.15f, 0.1f), 0);
    });
  if (!world.FindPrefab(kPhoneSnakeBodyPrefab))
    world.RegisterPrefab(kPhoneSnakeBodyPrefab, [](rw::SceneObject& root) {
      // Lies between the food at 0 and the head at 0.012, so overlapping pictures have a fixed
      // order.
      BuildPiece(root, "SnakeBody", Color(0.15f, 0.35f, 0.08f), 0.006f);
    });
}

void DefaultPhonePose(const rw::Transform& rigRoot, Vector3& position, rw::Quaternion& rotation) {
  // Only the heading is used, so a pitched or rolled rig does not tip the phone. At yaw 180 the
  // offset (0.18, 1.1, 0.3) becomes (-0.18, 1.1, -0.3), still ahead and to the right.
  const float yaw = rigRoot.eulerAngles().y;
  const rw::Quaternion facing = rw::Quaternion::Euler(0, yaw, 0);
  Vector3 floor = rigRoot.position();
  // The rig's root is kBodyHeight above the floor; taking that off makes the 1.1 a height above
  // the floor.
  floor.y -= kBodyHeight;
  // On the right, clear of the left hand's teleport aim.
  position = floor + facing * Vector3(0.18f, 1.1f, 0.3f);
  // Screen up and towards the head.
  rotation = facing * rw::Quaternion::Euler(40, 0, 0);
}

// rig.root must be set, because the pose is read from it.
SmartPhoneManager* PlacePhone(rw::World& world, const PlayerRig& rig, const PhoneSetup& setup) {
  Vector3 position;
  rw::Quaternion rotation;
  DefaultPhonePose(rig.root->transform(), position, rotation);
  return PlacePhone(world, rig, setup, position, rotation);
}

SmartPhoneManager* PlacePhone(rw::World& world, const PlayerRig& rig, const PhoneSetup& setup,
                              Vector3 position, rw::Quaternion rotation) {
  RegisterPhonePrefabs(world);
  // The links are filled in before EndBuild, within the same build. Keep the calls paired: there
  // is no early return between them, so EndBuild is reached even when no phone was made.
  world.BeginBuild();
  rw::SceneObject* root = world.Instantiate(kSmartPhonePrefab, position, rotation);
  // Stays null if the prefab could not be instantiated; the links are then skipped and the caller
  // gets null.
  SmartPhoneManager* phone = root ? root->GetComponent<SmartPhoneManager>() : nullptr;
  if (phone) {
    phone->movePlayer = rig.root;
    phone->snapTurn = rig.root;
    // A rig without a teleport is allowed and leaves this link unset.
    if (rig.teleport) phone->teleport = &rig.teleport->sceneObject();
    phone->sceneChanger = setup.sceneChanger;
    if (!phone->sceneChanger) phone->sceneChanger = root->AddComponent<MySceneLoader>();
    phone->arcadeMusicManager = setup.arcadeMusicManager;
    phone->testingGame = setup.testingGame;
    phone->endGameCall = setup.endGameCall;
    phone->musicEndOffice = setup.musicEndOffice;
    phone->hintStart = setup.hintStart;
    phone->officeSongCounter = setup.firstSong;
    phone->musicPlaying = setup.musicPlaying;
    phone->mainMenuScene = setup.mainMenuScene;
    if (phone->incomingCallText) phone->incomingCallText->setText(setup.caller);
    // The path starts at the phone's root. If it does not match, nothing is written and the call
    // screen shows no caller.
    if (rw::Transform* caller = root->transform().Find("Screen/CallActiveScreenNoHangUp/Caller"))
      if (auto* label = caller->sceneObject().GetComponent<rw::TextLabel>())
        label->setText(setup.caller);
    // The home sign comes with the first call in scenes that open with one.
    if (setup.testingGame && phone->theHomeButton) phone->theHomeButton->SetActive(false);
  }
  world.EndBuild();
  return phone;
}

}  // namespace scenes
