// The back row, each cabinet in its bay facing the hall (local +z of its root is its front).
// A player stands 0.7 m in front of a cabinet: the screens at eye height, the buttons on a
// panel at chest height facing the player (like a keypad, the buttons face -z of the panel,
// which is turned to the player).

#include "scenes/arcade/arcade_story_cabinets.h"

#include <string>

#include "arcade/story/arcade_end_grab.h"
#include "arcade/story/key_pad_keypress.h"
#include "arcade/story/open_machine_manager.h"
#include "arcade/story/open_the_cab.h"
#include "arcade/story/trial_button_press.h"
#include "arcade/story/trial_cabinet_manager.h"
#include "core/arcade_music_manager.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/animation.h"
#include "platform/media/animation_clip.h"
#include "platform/media/particles.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/text.h"
#include "platform/media/typewriter.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/arcade/arcade_layout.h"
#include "scenes/arcade/arcade_scene.h"
#include "scenes/arcade/arcade_story_codes.h"
#include "scenes/common/blocks.h"
#include "scenes/prefabs/keypad.h"

using rw::Color;
using rw::Quaternion;
using rw::Vector3;
namespace layout = scenes::arcade_layout;
namespace codes = scenes::arcade_codes;

namespace scenes {

namespace {

const Quaternion kToFront = Quaternion::Euler(0, 180, 0);  // a quad or label facing +z
// Where a cap sits when not pressed. Button places it here and the press clip starts from here;
// with two different values the cap would jump at the first press.
constexpr Vector3 kCapRest{0, 0, 0.004f};
constexpr float kScreenY = 1.5f;

// Makes a cabinet's root at its bay's floor point, turned by the bay's yaw, so the builders can
// give all positions in the cabinet's own space. A bay name that matches nothing gives the first
// bay.
rw::Transform* BayRoot(rw::World& w, const char* name, const char* bayName) {
  const layout::Bay* bay = &layout::kBays[0];
  for (const layout::Bay& b : layout::kBays)
    if (std::string(b.name) == bayName) bay = &b;
  rw::SceneObject* root = w.CreateObject(name);
  root->transform().SetPositionAndRotation(bay->floor, Quaternion::Euler(0, bay->yaw, 0));
  return &root->transform();
}

// Sets the pose relative to the parent, so a child under a scaled object would be scaled with it.
// That is why sized faces and plates are objects of their own.
rw::SceneObject* Child(rw::World& w, const char* name, rw::Transform* parent, Vector3 local,
                       Quaternion rotation = Quaternion::identity()) {
  rw::SceneObject* o = w.CreateObject(name, parent);
  o->transform().setLocalPosition(local);
  o->transform().setLocalRotation(rotation);
  return o;
}

// Returns the label so that callers can set its width, which is not set here.
rw::TextLabel* Text(rw::SceneObject* on, const std::string& text, float size, Color color) {
  auto* label = on->AddComponent<rw::TextLabel>(text);
  label->fontSize = size;
  label->color = color;
  return label;
}

// A screen face on the cabinet's front: a quad with, optionally, its text in front of it.
rw::SceneObject* Screen(rw::World& w, const char* name, rw::Transform* cab, float z, Color color,
                        const std::string& text = {}) {
  // The half turn reverses x and z below this object: a smaller z is nearer to the player.
  rw::SceneObject* screen = Child(w, name, cab, {0, kScreenY, z}, kToFront);
  // The size goes on this child and not on the screen itself, or the text beside it would be
  // stretched by 0.56 by 0.42 as well.
  rw::SceneObject* face = Child(w, "Face", &screen->transform(), {0, 0, 0});
  face->transform().setLocalScale({0.56f, 0.42f, 1});
  face->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(color));
  if (!text.empty()) {
    // 2 mm toward the player, so that the words do not lie in the same plane as the face.
    rw::SceneObject* words = Child(w, "Text", &screen->transform(), {0, 0, -0.002f});
    // Slightly narrower than the 0.56 m face, which leaves 2 cm at each side.
    Text(words, text, 0.03f, Color(0.5f, 1, 0.6f))->width = 0.52f;
  }
  return screen;
}

// One button on a panel: a trigger box with its cap and label, the press state `state` on the
// cap, and a click. Returns the button's object.
rw::SceneObject* Button(rw::World& w, const std::string& name, rw::Transform* panel, Vector3 local,
                        const std::string& label, Color color, float size = 0.045f) {
  rw::SceneObject* key = Child(w, name.c_str(), panel, local);
  auto* volume = key->AddComponent<rw::BoxCollider>();
  // A trigger detects the finger without pushing back, so a hand can pass through the key.
  volume->setIsTrigger(true);
  volume->setSize({size, size, 0.02f});
  // The press clip finds this child by the name "Cap"; the two names must change together.
  rw::SceneObject* cap = Child(w, "Cap", &key->transform(), kCapRest);
  // 5 mm smaller than the touch volume: a 0.045 m button shows a 0.04 m cap.
  cap->transform().setLocalScale({size - 0.005f, size - 0.005f, 0.012f});
  cap->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(color));
  // The cap is 12 mm thick round z 0.004, so its front is at -0.002. The label lies 1.5 mm before
  // that.
  rw::SceneObject* text = Child(w, "Label", &key->transform(), {0, 0, -0.0035f});
  Text(text, label, 0.016f, Color(0.05f, 0.05f, 0.05f))->width = 0;
  SpatialSound(key, rw::placeholder::Tone("CabinetButtonClick", 0.06, 1200));
  return key;
}

// A controller with a single press state that pushes the cap along +z, into the panel. The state's
// name must be the one the button's press component plays.
std::shared_ptr<rw::AnimatorController> PressController(const char* state) {
  return rw::OneShotController(state, rw::clips::Press(state, "Cap", kCapRest, {0, 0, 0.006f}, 0.25));
}

// The panel the buttons stand on, at chest height: its face (the panel's -z, where the keys
// and their labels are) leans back 20 degrees, up toward the player's eyes.
rw::Transform* Panel(rw::World& w, rw::Transform* cab, float width, float height, Color color) {
  StaticBlock(w, "PanelDesk", {0, 1.0f, 0.42f}, {width + 0.05f, 0.06f, 0.3f}, Paint(Color(0.15f, 0.15f, 0.17f)), cab);
  // The half turn also mirrors x, so a negative x on the panel is at the left of a player facing
  // the cabinet. Keys laid out from negative to positive x therefore read from left to right.
  rw::SceneObject* panel = Child(w, "Panel", cab, {0, 1.2f, 0.32f}, Quaternion::Euler(20, 180, 0));
  // The plate's front is at z 0.0025. Keys placed at -0.018 have the backs of their caps at
  // -0.008, which leaves them room to sink.
  rw::SceneObject* plate = Child(w, "Plate", &panel->transform(), {0, 0, 0.01f});
  plate->transform().setLocalScale({width, height, 0.015f});
  plate->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(color));
  return &panel->transform();
}

template <class Manager>
void TrialScreens(rw::World& w, rw::Transform* cab, Manager& m, const char* title, const char* returnCode,
                  ArcadeBuild& arcade) {
  StaticBlock(w, "Body", {0, 0.9f, 0}, {0.8f, 1.8f, 0.6f}, Paint(Color(0.12f, 0.12f, 0.2f)), cab);
  rw::SceneObject* marquee = Child(w, "Marquee", cab, {0, 1.9f, 0.31f}, kToFront);
  Text(marquee, title, 0.05f, Color(1, 0.5f, 0.2f));
  // The one screen left on at the start, so the cabinet looks dead until the terminal has been
  // unlocked.
  m.blackScreen = Screen(w, "BlackScreen", cab, 0.302f, Color(0.02f, 0.02f, 0.02f));
  rw::SceneObject* start = Screen(w, "StartScreen", cab, 0.304f, Color(0.1f, 0.1f, 0.12f),
                                  std::string(title) + "\n\nENTER YOUR TRIAL CODE");
  // Off until the trial cabinets come on; the scripted playthrough waits for this object to become
  // active.
  start->SetActive(false);
  m.startScreen = start;
  // The video's surface: a quad of its own, dark until the manager switches it on.
  rw::SceneObject* video = Child(w, "VideoScreen", cab, {0, kScreenY, 0.306f}, kToFront);
  video->transform().setLocalScale({0.56f, 0.42f, 1});
  auto* surface = video->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color::white()));
  // The renderer is switched off and not the object, so the video player on the same object stays
  // active.
  surface->setEnabled(false);
  auto* player = video->AddComponent<rw::VideoPlayer>();
  player->targetRenderer = surface;
  m.videoScreen = video;
  m.mp = player;
  // The nearest layer, so it covers the video once shown. It carries the return code the player
  // needs at the terminal, hence it starts hidden.
  rw::SceneObject* end = Screen(w, "EndScreen", cab, 0.308f, Color(0.05f, 0.15f, 0.08f),
                                std::string("TRIAL COMPLETE\n\nRETURN CODE\n") + returnCode +
                                    "\n\ntype it on the unlock terminal");
  end->SetActive(false);
  m.endScreen = end;
  m.gameStatic = SpatialSound(Child(w, "Static", cab, {0, kScreenY, 0.2f}),
                       rw::placeholder::Noise("CabinetStatic", 2.0, 0.15f), true);
  m.arcadeMusicManager = arcade.music;
}

// Lays out a row of numbered buttons and ties button i + 1 to actions[i], so `actions` must hold
// at least `count` entries. Buttons from index rageFrom on are red and get the rage press. For
// TechnoWarrior, 8 and 6 make buttons 7 and 8 red; for CK, 3 and 3 make none.
template <class Manager, class Press>
void TrialButtons(rw::World& w, rw::Transform* panel, Manager& m, int count,
                  void (Manager::*const* actions)(), int rageFrom, const char* state, const char* rageState) {
  auto controller = PressController(state);
  auto rage = PressController(rageState);
  // The callbacks hold this reference and test it on each press, so a key pressed after its
  // manager is gone does nothing.
  rw::Ref<Manager> target = &m;
  const float pitch = 0.07f;
  for (int i = 0; i < count; ++i) {
    const bool isRage = i >= rageFrom;
    // Centres the row on the panel: 8 buttons run from -0.245 to 0.245, and 3 sit at -0.07, 0 and
    // 0.07.
    const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * pitch;
    // The names Button1, Button2 and so on are what the playthrough builds from a code's digits.
    rw::SceneObject* b = Button(w, "Button" + std::to_string(i + 1), panel, {x, 0, -0.018f},
                                std::to_string(i + 1), isRage ? Color(0.9f, 0.15f, 0.1f) : Color(0.9f, 0.8f, 0.2f));
    b->AddComponent<rw::Animator>()->setController(isRage ? rage : controller);
    // The two branches create different types, so each is cast to the common base to give the
    // expression one type.
    TrialButtonPress* press = isRage ? static_cast<TrialButtonPress*>(b->AddComponent<RageButtonPress>())
                                     : static_cast<TrialButtonPress*>(b->AddComponent<Press>());
    // Copied out of the array so that the callback does not depend on the table after this
    // function returns.
    const auto action = actions[i];
    press->keyPressed = [target, action] {
      if (Manager* mm = target.get()) (mm->*action)();
    };
  }
}

using TwKey = void (TechnoWarriorManager::*)();
using CkKey = void (CKManager::*)();

// Returned to BuildStoryCabinets, which ties it to the terminal; until then its openMachineManager
// is not set here.
TechnoWarriorManager* BuildTechnoWarrior(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  rw::Transform* cab = BayRoot(w, kTrialCabinet1, "BayTrialCabinet1");
  auto* m = cab->sceneObject().AddComponent<TechnoWarriorManager>();
  m->keyPadCode = codes::kTechnoWarriorTrial;
  TrialScreens(w, cab, *m, "TRIAL 1: TECHNOWARRIOR", codes::kTechnoWarriorReturn, arcade);
  // The order is the order of the buttons: the first entry belongs to Button1.
  static constexpr TwKey keys[] = {&TechnoWarriorManager::onePressed,   &TechnoWarriorManager::twoPressed,
                                   &TechnoWarriorManager::threePressed, &TechnoWarriorManager::fourPressed,
                                   &TechnoWarriorManager::fivePressed,  &TechnoWarriorManager::sixPressed,
                                   &TechnoWarriorManager::sevenPressed, &TechnoWarriorManager::eightPressed};
  rw::Transform* panel = Panel(w, cab, 0.6f, 0.08f, Color(0.2f, 0.2f, 0.3f));
  TrialButtons<TechnoWarriorManager, TechnoWarriorButtPress>(w, panel, *m, 8, keys, 6, "TechnoButtonPush",
                                                              "RageButton");
  return m;
}

CKManager* BuildCk(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  rw::Transform* cab = BayRoot(w, kTrialCabinet3, "BayTrialCabinet3");
  auto* m = cab->sceneObject().AddComponent<CKManager>();
  m->keyPadCode = codes::kCkTrial;
  TrialScreens(w, cab, *m, "TRIAL 3: CK", codes::kCkReturn, arcade);
  static constexpr CkKey keys[] = {&CKManager::onePressed, &CKManager::twoPressed, &CKManager::threePressed};
  rw::Transform* panel = Panel(w, cab, 0.3f, 0.08f, Color(0.3f, 0.2f, 0.2f));
  // rageFrom equals the count, so no button is a rage button and the last state name has no effect
  // on the row.
  TrialButtons<CKManager, CKButtonPress>(w, panel, *m, 3, keys, 3, "CKPress", "RageButton");
  return m;
}

// The terminal's messages, picked by position, so their order must fit the manager's use of
// m_DialogSentences. They do not rise strictly with progress: entry 5, both trials played, comes
// before entry 4 in the story, where one code is in as well. Entries 1 to 3 repeat the trial codes
// because a trial is still to be played.
std::array<std::string, 7> TerminalTexts() {
  const std::string codesLine = std::string("TRIAL 1 (TECHNOWARRIOR): ") + codes::kTechnoWarriorTrial +
                                "\nTRIAL 3 (CK): " + codes::kCkTrial;
  return {"",
          "TRIALS ONLINE.\n" + codesLine + "\nPlay both, then bring me their return codes.",
          "ONE TRIAL PLAYED.\n" + codesLine + "\nType its return code here, then play the other.",
          "ONE TRIAL PLAYED, ITS CODE ACCEPTED.\n" + codesLine + "\nNow the other trial.",
          "BOTH TRIALS PLAYED, ONE CODE ACCEPTED.\nType the other return code.",
          "BOTH TRIALS PLAYED.\nType both return codes here.",
          "ALL CODES ACCEPTED.\nTHE FINAL CABINET IS OPENING..."};
}

// Builds the terminal with its screen, its codes and its 16 keys. The links to the trial cabinets
// and the finale cabinet are left to BuildStoryCabinets.
OpenMachineManager* BuildTerminal(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  rw::Transform* cab = BayRoot(w, kUnlockTerminal, "BayUnlockTerminal");
  StaticBlock(w, "Body", {0, 0.9f, 0}, {1.0f, 1.8f, 0.6f}, Paint(Color(0.1f, 0.2f, 0.15f)), cab);
  rw::SceneObject* marquee = Child(w, "Marquee", cab, {0, 1.9f, 0.31f}, kToFront);
  Text(marquee, "UNLOCK TERMINAL", 0.05f, Color(0.4f, 1, 0.5f));
  rw::SceneObject* glass = Child(w, "Glass", cab, {0, kScreenY, 0.302f}, kToFront);
  // The glass is scaled, so the text is a separate object under the cabinet, 3 mm nearer to the
  // player.
  glass->transform().setLocalScale({0.8f, 0.5f, 1});
  glass->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.02f, 0.05f, 0.03f)));
  rw::SceneObject* screen = Child(w, "Screen", cab, {0, kScreenY, 0.305f}, kToFront);
  rw::TextLabel* label = Text(screen, "LOCKED.\nENTER START-UP CODE", 0.028f, Color(0.4f, 1, 0.5f));
  label->width = 0.76f;
  auto* type = screen->AddComponent<rw::TypewriterText>();
  type->label = label;
  type->lettersPerSecond = 18;
  // The start-up text is 88 characters with its line breaks, so at 18 a second it takes about 5 s.
  type->SetTarget("ORVEX SYSTEMS v2.3\nBOOTING TRIAL NETWORK...\nMEMORY OK\nLINKING CABINETS 1 AND 3...\nREADY.");
  // Kept off so that the LOCKED prompt stays on the shared label until the start-up begins.
  type->setEnabled(false);
  auto* m = cab->sceneObject().AddComponent<OpenMachineManager>();
  // Position is all that tells these codes apart: the start-up code, then the CK and TechnoWarrior
  // return codes, then their short forms in the same order. Note that CK comes first here.
  m->keyPadCode = {codes::kTerminalUnlock, codes::kCkReturn, codes::kTechnoWarriorReturn,
                   codes::kCkReturnShort, codes::kTechnoWarriorReturnShort};
  m->m_DialogSentences = TerminalTexts();
  m->textOverTime = type;
  m->screenText = label;
  m->screenSound = SpatialSound(screen, rw::placeholder::Noise("TerminalTyping", 1.0, 0.1f), true);
  m->correctSound = SpatialSound(&cab->sceneObject(), rw::placeholder::Chord("TerminalCorrect", 0.6, {523, 659, 784}));

  // The 16-key panel: four stations (columns) of player button, shoot, reload and melee.
  using Op = void (OpenMachineManager::*)();
  // `name` is the object's name, by which the playthrough finds the key; `label` is the character
  // that stands for it in a code.
  struct Key {
    const char* name;
    const char* label;
    Op op;
    Color color;
  };
  const Color player(0.9f, 0.9f, 0.9f), shoot(0.9f, 0.2f, 0.2f), reload(0.2f, 0.5f, 0.9f), melee(0.9f, 0.8f, 0.2f);
  // Each inner list is a row, but the labels count down the columns: below 1 come 5, 6 and 7,
  // below 2 come 8, 9 and 0. A change here must be made in both key maps of the scripted
  // playthrough too.
  const Key rows[4][4] = {
      {{"P1", "1", &OpenMachineManager::onePressed, player},
       {"P2", "2", &OpenMachineManager::twoPressed, player},
       {"P3", "3", &OpenMachineManager::threePressed, player},
       {"P4", "4", &OpenMachineManager::fourPressed, player}},
      {{"Shoot1", "5", &OpenMachineManager::shoot1Pressed, shoot},
       {"Shoot2", "8", &OpenMachineManager::shoot2Pressed, shoot},
       {"Shoot3", "A", &OpenMachineManager::shoot3Pressed, shoot},
       {"Shoot4", "D", &OpenMachineManager::shoot4Pressed, shoot}},
      {{"Reload1", "6", &OpenMachineManager::reload1Pressed, reload},
       {"Reload2", "9", &OpenMachineManager::reload2Pressed, reload},
       {"Reload3", "B", &OpenMachineManager::reload3Pressed, reload},
       {"Reload4", "E", &OpenMachineManager::reload4Pressed, reload}},
      {{"Melee1", "7", &OpenMachineManager::melee1Pressed, melee},
       {"Melee2", "0", &OpenMachineManager::melee2Pressed, melee},
       {"Melee3", "C", &OpenMachineManager::melee3Pressed, melee},
       {"Melee4", "F", &OpenMachineManager::melee4Pressed, melee}}};
  rw::Transform* panel = Panel(w, cab, 0.7f, 0.3f, Color(0.15f, 0.25f, 0.2f));
  rw::Ref<OpenMachineManager> target = m;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const Key& k = rows[row][col];
      // Centres the grid with row 0 at the top: columns at -0.24, -0.08, 0.08 and 0.24, rows from
      // 0.0975 down to -0.0975. With 0.05 m keys that fits the 0.7 by 0.3 m plate.
      const Vector3 at{(static_cast<float>(col) - 1.5f) * 0.16f, (1.5f - static_cast<float>(row)) * 0.065f, -0.018f};
      rw::SceneObject* b = Button(w, k.name, panel, at, k.label, k.color, 0.05f);
      auto* anim = b->AddComponent<rw::Animator>();
      anim->setController(KeyPressController());
      auto* press = b->AddComponent<KeyPadKeypress>();
      press->arcadeMachine = true;
      press->keyPressAnim = anim;
      // Copied by value because k refers to the local table, which no longer exists when a key is
      // pressed.
      const Op op = k.op;
      press->keyPressed = [target, op] {
        if (OpenMachineManager* mm = target.get()) (mm->*op)();
      };
    }
  return m;
}

}  // namespace

// Runs before the other story builders, so that its OpenTheCab is there for BuildStoryCabinets to
// find.
void BuildFinaleCabinet(ArcadeBuild& arcade) {
  rw::World& w = arcade.world;
  rw::Transform* cab = BayRoot(w, kFinaleCabinet, "BayFinaleCabinet");
  auto shell = Paint(Color(0.25f, 0.1f, 0.3f), "FinaleShell");
  // A hollow cabinet open at the front: x -0.4..0.4, y 0..1.8, z -0.3..0.3.
  StaticBlock(w, "Back", {0, 0.9f, -0.29f}, {0.8f, 1.8f, 0.02f}, shell, cab);
  StaticBlock(w, "Left", {-0.39f, 0.9f, 0}, {0.02f, 1.8f, 0.6f}, shell, cab);
  StaticBlock(w, "Right", {0.39f, 0.9f, 0}, {0.02f, 1.8f, 0.6f}, shell, cab);
  StaticBlock(w, "Top", {0, 1.79f, 0}, {0.8f, 0.02f, 0.6f}, shell, cab);
  // Solid up to y 0.9, which forms the shelf the headset lies on.
  StaticBlock(w, "Base", {0, 0.45f, 0}, {0.8f, 0.9f, 0.6f}, shell, cab);
  rw::SceneObject* marquee = Child(w, "Marquee", cab, {0, 1.9f, 0.31f}, kToFront);
  Text(marquee, "???", 0.06f, Color(1, 0.3f, 0.9f));
  // The front swings about its own z axis at its top-right corner, up and out of the way.
  rw::SceneObject* front = Child(w, "Front", cab, {0.38f, 1.76f, 0.31f});
  rw::SceneObject* panel = Child(w, "Panel", &front->transform(), {-0.38f, -0.43f, 0});
  panel->transform().setLocalScale({0.76f, 0.86f, 0.02f});
  panel->AddComponent<rw::Renderer>(rw::MeshKind::Box, Paint(Color(0.4f, 0.15f, 0.45f), "FinaleFront"));
  // The panel is 2 cm thick, so its face is 1 cm out; the words lie 2 mm before it.
  rw::SceneObject* words = Child(w, "Text", &front->transform(), {-0.38f, -0.43f, 0.012f}, kToFront);
  Text(words, "OUT OF ORDER\n(by order of Orvex)", 0.04f, Color(1, 1, 1));

  // The toy headset on the base, inside.
  rw::SceneObject* headset = LooseBox(w, kToyHeadset, cab->TransformPoint({0, 0.96f, 0}), {0.18f, 0.09f, 0.1f},
                                      0.3f, Paint(Color(0.15f, 0.15f, 0.15f), "ToyHeadset"));
  headset->setTag("VRSet");
  auto* grab = headset->AddComponent<rw::Grabbable>();
  // Keeps the headset from being taken through the closed front. The opener is given this
  // component so that it can allow the grab later.
  grab->ignoreGrab = true;
  headset->AddComponent<ArcadeEndGrab>();
  rw::SceneObject* lenses = Child(w, "Lenses", &headset->transform(), {0, 0, 0.051f}, kToFront);
  lenses->transform().setLocalScale({0.14f, 0.04f, 1});
  lenses->AddComponent<rw::Renderer>(rw::MeshKind::Quad, Paint(Color(0.3f, 0.8f, 1), "Lenses"));

  auto* opener = cab->sceneObject().AddComponent<OpenTheCab>();
  // Passes the mode on, since the cabinet is also built where there is no story to open it.
  opener->arcadeOnlyMode = arcade.arcadeOnly;
  opener->theCab = &front->transform();
  opener->headsetGrab = grab;
  // One smoke source at each side, 5 cm outside the shell. Both are handed to the opener.
  for (int side = 0; side < 2; ++side) {
    rw::SceneObject* smoke = Child(w, side == 0 ? "LeftSmoke" : "RightSmoke", cab,
                                   {side == 0 ? -0.45f : 0.45f, 0.2f, 0.3f});
    auto* puff = smoke->AddComponent<rw::ParticleSystem>();
    // Does not start with the scene. One run emits for 4 s at 30 a second, 120 puffs in all, and
    // the last fade 2.5 s later.
    puff->playOnAwake = false;
    puff->looping = false;
    puff->duration = 4;
    puff->emissionRate = 30;
    puff->startLifetime = 2.5f;
    puff->startSpeed = 0.4f;
    puff->startSize = 0.25f;
    puff->startColor = Color(0.85f, 0.85f, 0.9f, 0.6f);
    (side == 0 ? opener->leftSmoke : opener->rightSmoke) = puff;
  }
  opener->cabNoises = SpatialSound(&cab->sceneObject(), rw::placeholder::Noise("FinaleCabinetNoises", 24.0, 0.25f));
  // A child of the headset, so the hum moves along when the headset is picked up.
  rw::SceneObject* hum = Child(w, "HeadsetHum", &headset->transform(), {0, 0, 0});
  opener->vrHeadset = SpatialSound(hum, rw::placeholder::Chord("ToyHeadsetHum", 3.0, {220, 330, 440}), true);
  // Without a music manager the opener's mainMusic stays unset.
  if (ArcadeMusicManager* music = arcade.music.get()) opener->mainMusic = music->audio;
}

// Builds all three first and links them afterwards, because the terminal and the trial managers
// refer to each other.
void BuildStoryCabinets(ArcadeBuild& arcade) {
  TechnoWarriorManager* tw = BuildTechnoWarrior(arcade);
  CKManager* ck = BuildCk(arcade);
  OpenMachineManager* terminal = BuildTerminal(arcade);
  terminal->technoWarriorManager = tw;
  terminal->ckManager = ck;
  tw->openMachineManager = terminal;
  ck->openMachineManager = terminal;
  // Links the cabinet made earlier by BuildFinaleCabinet. If that has not run, the terminal gets
  // no cabinet to open.
  if (OpenTheCab* cab = arcade.world.FindFirstOfKind<OpenTheCab>(true)) terminal->openTheCab = cab;
}

}  // namespace scenes
