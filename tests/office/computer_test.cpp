// The office computer as the player works it in "OfficeStart": typing with the fingertip, the
// keys' two debounces, the password, the trackpad's drag, double tap and arrow, and the window
// tree of the desktop.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/hint_system.h"
#include "core/scene_names.h"
#include "office/comp_keyboard_manager.h"
#include "office/keyboard_key_presser.h"
#include "office/track_pad.h"
#include "office/what_arrow_is_colliding_with.h"
#include "platform/media/achievements.h"
#include "platform/media/animation.h"
#include "platform/vr/haptics.h"
#include "scenes/autoplay/autoplay.h"
#include "scenes/office/office_layout.h"
#include "scenes/office/office_play.h"
#include "scenes/register_scenes.h"
#include "tests/support/test_world.h"

namespace {

using rw::Vector3;
using rw::vr::Hand;

constexpr const char* kCanvas = "Monitor/ScreenCanvas/";

// Runs the tests in the real office scene with a scripted player's hands, so typing and tapping go
// through fingertip contact. The pointers are found once in SetUp and hold only while that scene
// stays loaded.
class Computer : public testing_support::TestWorld {
 protected:
  // The scene is loaded first because the run, its player and the three components are all taken
  // from it. The office and the moved hands each get two frames before a test uses them.
  void SetUp() override {
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene_names::kOfficeStart);
    run = std::make_unique<autoplay::Run>(world());
    p = run->player();
    ASSERT_TRUE(p);
    p->Frames(2);
    computer = world().FindFirstOfKind<CompKeyboardManager>();
    pad = world().FindFirstOfKind<TrackPad>();
    arrow = world().FindFirstOfKind<WhatArrowIsCollidingWith>();
    ASSERT_TRUE(computer && pad && arrow);
    // The finger points down at the desk.
    p->MoveHand(Hand::Right, {0.2f, 1.1f, 0.4f}, rw::Quaternion::Euler(60, 0, 0));
    p->MoveHand(Hand::Left, {-0.3f, 1.1f, 0.3f}, rw::Quaternion::Euler(60, 0, 0));
    p->Frames(2);
  }
  // The run was built on the world, so it is released before the base class takes its turn. The
  // player pointer came from the run and must not be used after this.
  void TearDown() override {
    run.reset();
    TestWorld::TearDown();
  }

  rw::SceneObject& Key(const std::string& name) { return *world().Find("Keyboard/Key_" + name); }
  // A failed ASSERT in a helper ends only the helper: the test is marked failed but goes on, so
  // the checks after it may fail as a consequence.
  void Type(const std::string& text) { ASSERT_TRUE(scenes::office::TypeOnKeyboard(*run, text)); }
  void Press(const std::string& key) { p->PokeWithRight(Key(key)); }
  const std::string& Typed() const { return computer->typedText(); }
  // Needs an empty text to start from, because typing appends and stops at eight characters;
  // leftover letters would spoil the password.
  void LogIn() {
    Type(scenes::office::kComputerPassword);
    Press("Return");
    ASSERT_EQ(computer->activeWindow, "mainmenu");
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(scenes::office::ClickOnScreen(*run, kCanvas + path));
  }
  // Find passes over hidden objects, so null means hidden. A mistyped path gives null as well, so
  // a new path is best checked in both states.
  bool Shown(const std::string& path) { return world().Find(kCanvas + path) != nullptr; }
  // Adds the samples already played to those still queued, so the figure does not depend on how
  // far playback has come. The tests compare it before and after an action.
  uint64_t RightPulse() {
    auto& ch = world().system<rw::vr::Haptics>().channel(Hand::Right);
    return ch.playedSampleCount() + static_cast<uint64_t>(ch.queuedSamples());
  }
  rw::Vector3 ArrowAt() const { return arrow->transform().localPosition(); }

  std::unique_ptr<autoplay::Run> run;
  rw::vr::ScriptedPlayer* p = nullptr;
  CompKeyboardManager* computer = nullptr;
  TrackPad* pad = nullptr;
  WhatArrowIsCollidingWith* arrow = nullptr;
};

TEST_F(Computer, EveryKeyTypesItsCharacterAndTheTextStopsAtEight) {
  const std::string all = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890";
  // The 36 characters are typed in slices that fit the text: four of eight and a last one of four,
  // which substr cuts short at the end of the string.
  for (size_t i = 0; i < all.size(); i += 8) {
    const std::string chunk = all.substr(i, 8);
    SCOPED_TRACE(chunk);
    Type(chunk);
    EXPECT_EQ(Typed(), chunk);
    for (size_t k = 0; k < chunk.size(); ++k) Press("Backspace");
    EXPECT_EQ(Typed(), "");
  }
  Type("ABCDEFGHI");
  EXPECT_EQ(Typed(), "ABCDEFGH") << "a ninth character is not typed";
  Press("Backspace");
  Type(" ");
  EXPECT_EQ(Typed(), "ABCDEFG_") << "space types an underscore";
}

TEST_F(Computer, AKeyTypesOnceUntilTheFingertipLeavesItsRearmVolume) {
  p->FingertipInto(Hand::Right, Key("A"));
  EXPECT_EQ(Typed(), "A");
  EXPECT_FALSE(computer->canPressButton);
  // Another key touched meanwhile types nothing: the computer waits for the finger to lift.
  p->MoveHand(Hand::Left, p->HandPosition(Hand::Left), rw::Quaternion::Euler(60, 0, 0));
  p->FingertipInto(Hand::Left, Key("L"));
  EXPECT_EQ(Typed(), "A");
  p->FingertipOut(Hand::Right);
  // The lock follows the right fingertip, whose key was typed, and opens although the left one
  // still rests in L. The final AB shows that the resting finger adds no L afterwards.
  EXPECT_TRUE(computer->canPressButton);
  p->FingertipOut(Hand::Left);
  Press("B");
  EXPECT_EQ(Typed(), "AB");
}

// Two separate locks act on one press: the computer's typing lock opens when the fingertip leaves
// the key, the key's own feel only with time. Two quick presses therefore type twice but give the
// key's own pulse once.
TEST_F(Computer, TheKeysFeelRearmsOnItsOwnAfterFourTenthsOfASecond) {
  KeyboardKeyPresser* feel = Key("K").GetComponent<KeyboardKeyPresser>();
  rw::Transform* cap = Key("K").transform().Find("Cap");
  const float rest = cap->localPosition().y;
  const uint64_t before = RightPulse();
  Press("K");
  EXPECT_EQ(feel->keyPressAnim->currentStateName(), "KeyboardKeypressAnim2");
  EXPECT_LT(cap->localPosition().y, rest - 0.001f) << "the cap goes down";
  EXPECT_FALSE(feel->canPress);
  // Two light 0.2 s pulses: the computer's and the key's, 15 clips of 10 samples each.
  EXPECT_EQ(RightPulse() - before, 300u);
  Press("K");
  EXPECT_EQ(Typed(), "KK") << "the computer took the second press";
  // The second press adds only the computer's pulse of 15 x 10 = 150 samples to the first 300.
  EXPECT_EQ(RightPulse() - before, 450u) << "the key's own feel was still re-arming";
  p->Advance(KeyboardKeyPresser::kRearmSeconds);
  EXPECT_TRUE(feel->canPress);
  EXPECT_FLOAT_EQ(cap->localPosition().y, rest) << "and comes back up";
}

TEST_F(Computer, AWrongPasswordIsClearedAndTheRightOneOpensTheDesktop) {
  Type("WRONG");
  Press("Return");
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(computer->activeWindow, "password");
  EXPECT_TRUE(Shown("PasswordScreen"));
  EXPECT_FALSE(HintSystem::hintSystem->taskComplete[0]);

  LogIn();
  EXPECT_FALSE(Shown("PasswordScreen"));
  EXPECT_TRUE(Shown("MainMenu/MenuButtons"));
  EXPECT_TRUE(HintSystem::hintSystem->taskComplete[0]);
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/playerInfo.dat"));
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("caseClosed"));

  // On the desktop typing goes on into the hidden text, and return checks nothing.
  Press("Backspace");
  Type("X");
  Press("Return");
  EXPECT_EQ(computer->activeWindow, "mainmenu");
  EXPECT_TRUE(Shown("MainMenu"));
}

// The OK button is the second way to check the password, reached with arrow and pad instead of
// Return. A wrong password leaves the screen open, so the second double tap works without moving
// the arrow again.
TEST_F(Computer, TheOkButtonChecksOnADoubleTapAndStaysUnderTheArrowWhenWrong) {
  Type("WRONG");
  ASSERT_TRUE(scenes::office::MoveArrowOnto(*run, std::string(kCanvas) + "PasswordScreen/PasswordOK"));
  EXPECT_EQ(arrow->buttonCollidingWith, "PasswordOK");
  scenes::office::DoubleTap(*run);
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(arrow->buttonCollidingWith, "PasswordOK") << "the arrow is still on it";
  // 0.6 s outlasts the half-second double-tap time, so the earlier taps cannot count towards the
  // next pair.
  p->Advance(0.6);
  Type(scenes::office::kComputerPassword);
  scenes::office::DoubleTap(*run);
  EXPECT_EQ(computer->activeWindow, "mainmenu");
  EXPECT_EQ(arrow->buttonCollidingWith, "");
}

// Pad and keys share the one flag canPressButton: a touch on the pad clears it, so a key poked by
// the other hand is ignored until the right fingertip is lifted.
TEST_F(Computer, TouchingThePadBlocksTheKeyboardUntilTheFingertipLeavesIt) {
  rw::SceneObject* padObject = &pad->sceneObject();
  p->FingertipInto(Hand::Right, *padObject);
  EXPECT_FALSE(computer->canPressButton);
  p->MoveHand(Hand::Left, p->HandPosition(Hand::Left), rw::Quaternion::Euler(60, 0, 0));
  p->PokeWithLeft(Key("Q"));
  EXPECT_EQ(Typed(), "");
  p->FingertipOut(Hand::Right);
  EXPECT_TRUE(computer->canPressButton);
  p->Advance(0.5);
  Press("Q");
  EXPECT_EQ(Typed(), "Q");
}

// Taps are counted in clickCount, which falls back to 0 when the time runs out or a click is made.
// Here the first tap expires after 0.55 s, the second starts again at 1 and the third completes
// the pair.
TEST_F(Computer, TwoTapsWithinHalfASecondClickAndSlowerTapsDoNot) {
  LogIn();
  ASSERT_TRUE(scenes::office::MoveArrowOnto(*run, std::string(kCanvas) + "MainMenu/MenuButtons/Note1"));
  EXPECT_EQ(arrow->buttonCollidingWith, "Note1");
  rw::SceneObject& padObject = pad->sceneObject();
  p->PokeWithRight(padObject);
  EXPECT_EQ(pad->clickCount, 1);
  p->Advance(0.55);
  EXPECT_EQ(pad->clickCount, 0) << "the double-tap time ran out";
  p->PokeWithRight(padObject);
  EXPECT_FALSE(Shown("Note1Window"));
  p->PokeWithRight(padObject);
  EXPECT_TRUE(Shown("Note1Window")) << "opened by the two quick taps";
  EXPECT_EQ(computer->activeWindow, "note1");
  EXPECT_EQ(pad->clickCount, 0);
}

// The arrow follows at 500 units per metre: 0.02 m to the right gives 10 units and 0.01 m away
// gives 5 up. The sign of x is reversed because the canvas's local x runs to the player's left.
TEST_F(Computer, DraggingMovesTheArrowByTheHandsTravelAndNeverOffTheScreen) {
  rw::SceneObject& padObject = pad->sceneObject();
  const Vector3 start = ArrowAt();
  p->FingertipInto(Hand::Right, padObject);
  const Vector3 tip = p->FingertipPosition(Hand::Right);
  const uint64_t pulses = RightPulse();
  // 2 cm to the right and 1 cm away from the player: 10 units right and 5 up, as seen.
  for (int i = 1; i <= 10; ++i) {
    p->PutFingertipAt(Hand::Right, tip + Vector3(0.002f * static_cast<float>(i), 0,
                                                 0.001f * static_cast<float>(i)));
    p->Frames(1);
  }
  const Vector3 moved = ArrowAt();
  EXPECT_NEAR(moved.x - start.x, -10, 0.05f) << "local x runs to the player's left";
  EXPECT_NEAR(moved.y - start.y, 5, 0.05f);
  EXPECT_EQ(moved.z, 0);
  EXPECT_GT(RightPulse(), pulses) << "ticks while the arrow moves";
  // Far past every edge: held inside the screen.
  for (const Vector3 far : {Vector3(0.09f, 0, 0.06f), Vector3(-0.09f, 0, -0.06f)}) {
    for (int i = 0; i < 40; ++i) {
      p->FingertipOut(Hand::Right);
      // Lifting for 0.6 s lets the tap time run out, so the forty touches are not taken for double
      // taps.
      p->Advance(0.6);
      p->FingertipInto(Hand::Right, padObject);
      const Vector3 from = p->FingertipPosition(Hand::Right) - far * 0.5f;
      p->PutFingertipAt(Hand::Right, from);
      p->Frames(1);
      p->PutFingertipAt(Hand::Right, from + far);
      p->Frames(1);
      const Vector3 a = ArrowAt();
      ASSERT_GE(a.x, TrackPad::kMinX);
      ASSERT_LE(a.x, TrackPad::kMaxX);
      ASSERT_GE(a.y, TrackPad::kMinY);
      ASSERT_LE(a.y, TrackPad::kMaxY);
    }
    const Vector3 a = ArrowAt();
    // Exact comparison works because a clamped arrow sits on the limit itself. Either edge is
    // accepted, since the two directions end in opposite corners.
    EXPECT_TRUE(a.x == TrackPad::kMinX || a.x == TrackPad::kMaxX);
    EXPECT_TRUE(a.y == TrackPad::kMinY || a.y == TrackPad::kMaxY);
  }
  p->FingertipOut(Hand::Right);
}

TEST_F(Computer, HiddenButtonsAreNeverUnderTheArrow) {
  // The desktop's icons exist but are hidden behind the password screen.
  rw::Transform* menuTransform = world().Find("Monitor")->transform().Find("ScreenCanvas/MainMenu");
  // The hidden menu is reached through the transform tree, because the world's Find passes over
  // inactive objects.
  ASSERT_TRUE(menuTransform);
  rw::SceneObject* menu = &menuTransform->sceneObject();
  ASSERT_FALSE(menu->activeSelf());
  rw::SceneObject* icon = &menu->transform().Find("MenuButtons/Note1")->sceneObject();
  arrow->transform().setPosition(icon->transform().position());
  p->Steps(2);
  EXPECT_EQ(arrow->buttonCollidingWith, "");
  LogIn();
  p->Steps(2);
  // The arrow has not been moved since; showing the menu must be enough for the icon to be found.
  EXPECT_EQ(arrow->buttonCollidingWith, "Note1") << "shown, it is hit where the arrow stands";
}

// The rows are one continuous walk, not separate cases: each click starts from the window the row
// before left open. The desktop is the root, the two folders and the trash hang below it, and a
// close button leads one level up. A new row must keep that chain.
TEST_F(Computer, TheWindowsOpenAndCloseAsATreeUnderTheArrow) {
  LogIn();
  struct Row {
    const char* click;   // what the arrow is moved onto and double-tapped
    const char* active;  // activeWindow afterwards
    const char* shown;   // a window shown afterwards
    const char* hidden;  // one hidden afterwards
  } rows[] = {
      // Closing a window under the arrow leaves it on the button of the window beneath.
      {"MainMenu/MenuButtons/Note1", "note1", "Note1Window", "MainMenu/MenuButtons"},
      {"Note1Window/Notes1CloseX", "mainmenu", "MainMenu/MenuButtons", "Note1Window"},
      {"MainMenu/MenuButtons/Pic2", "picture2", "Picture2Window", "MainMenu/MenuButtons"},
      {"Picture2Window/Picture2CloseX", "mainmenu", "MainMenu/MenuButtons", "Picture2Window"},
      {"MainMenu/MenuButtons/Folder1", "folder1", "Folder1Window", "MainMenu/MenuButtons"},
      {"Folder1Window/Note4", "note4", "Note4Window", "Folder1Window"},
      {"Note4Window/Notes4CloseX", "folder1", "Folder1Window", "Note4Window"},
      {"Folder1Window/Pic3", "picture3", "Picture3Window", "Folder1Window"},
      {"Picture3Window/Picture3CloseX", "folder1", "Folder1Window", "Picture3Window"},
      {"Folder1Window/Folder1CloseX", "mainmenu", "MainMenu/MenuButtons", "Folder1Window"},
      {"MainMenu/MenuButtons/Folder2", "folder2", "Folder2Window", "MainMenu/MenuButtons"},
      {"Folder2Window/Pic4", "picture4", "Picture4Window", "Folder2Window"},
      {"Picture4Window/Picture4CloseX", "folder2", "Folder2Window", "Picture4Window"},
      {"Folder2Window/Note7", "note7", "Note7Window", "Folder2Window"},
      {"Note7Window/Notes7CloseX", "folder2", "Folder2Window", "Note7Window"},
      {"Folder2Window/Folder2CloseX", "mainmenu", "MainMenu/MenuButtons", "Folder2Window"},
      {"MainMenu/MenuButtons/Trash", "trash", "TrashWindow", "MainMenu/MenuButtons"},
      {"TrashWindow/TopSecretNote", "topsecret", "TopSecretWindow", "TrashWindow"},
      {"TopSecretWindow/TopSecretCloseX", "trash", "TrashWindow", "TopSecretWindow"},
      {"TrashWindow/TrashCloseX", "mainmenu", "MainMenu/MenuButtons", "TrashWindow"},
  };
  auto& achievements = world().system<rw::Achievements>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.click);
    Click(r.click);
    EXPECT_EQ(computer->activeWindow, r.active);
    EXPECT_TRUE(Shown(r.shown));
    EXPECT_FALSE(Shown(r.hidden));
    if (std::string(r.active) == "picture4") {
      EXPECT_TRUE(achievements.IsUnlocked("tmiSarge"));
    }
  }
}

// The functions are called directly, without arrow or pad. The parent belongs to the window and is
// not remembered from opening: note3 is opened with the desktop active, yet closing it leads to
// folder1.
TEST_F(Computer, TheWindowsTheTrackpadDoesNotReachHereOpenAndCloseTheSameWay) {
  using Op = void (*)(CompKeyboardManager&);
  struct Row {
    Op open, close;
    const char* active;
    const char* parent;  // activeWindow after closing
  } rows[] = {
      {[](CompKeyboardManager& c) { c.OpenPic1(); }, [](CompKeyboardManager& c) { c.ClosePic1(); },
       "picture1", "mainmenu"},
      {[](CompKeyboardManager& c) { c.OpenNote2(); },
       [](CompKeyboardManager& c) { c.CloseNote2(); }, "note2", "mainmenu"},
      {[](CompKeyboardManager& c) { c.OpenNote3(); },
       [](CompKeyboardManager& c) { c.CloseNote3(); }, "note3", "folder1"},
      {[](CompKeyboardManager& c) { c.OpenNote5(); },
       [](CompKeyboardManager& c) { c.CloseNote5(); }, "note5", "folder1"},
      {[](CompKeyboardManager& c) { c.OpenNote6(); },
       [](CompKeyboardManager& c) { c.CloseNote6(); }, "note6", "folder2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.active);
    r.open(*computer);
    EXPECT_EQ(computer->activeWindow, r.active);
    r.close(*computer);
    EXPECT_EQ(computer->activeWindow, r.parent);
  }
}

TEST_F(Computer, APasswordLongerThanTheTextHoldsIsAContentError) {
  EXPECT_TRUE(world().ValidateLoadedScene().empty());
  // TOOLONGPW has nine characters, one more than can be typed, and gives one finding.
  computer->computerPassword = "TOOLONGPW";
  const auto& findings = world().ValidateLoadedScene();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].field, "computerPassword");
  computer->computerPassword = "CASE FILE";  // and a space is typed as "_"
  // CASE FILE breaks two rules at once: it is nine characters long and holds a space, which the
  // keyboard can type only as an underscore.
  EXPECT_EQ(world().ValidateLoadedScene().size(), 2u);
}

}  // namespace
