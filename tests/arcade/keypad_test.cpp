// Keypads and doors: the keys' press and re-arm, the sliding entry window with both codes, each
// keypad mode (office door, end of game, locker, break room, closet, safe) and what the keypads
// restore from the task flags when the scene starts again, and the small door opener.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "arcade/story/key_pad_keypress.h"
#include "arcade/story/keypad_manager.h"
#include "arcade/story/open_door_litte.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "hands/door_head_fade.h"
#include "hands/oculus_circular_drive.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/animation.h"
#include "platform/media/placeholders.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/haptics.h"
#include "scenes/prefabs/keypad.h"
#include "scenes/prefabs/player_rig.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace {

using rw::Vector3;
using rw::vr::Hand;

struct Mode {
  const char* name;
  std::function<void(KeypadManager&)> set;
};

// Every test gets a default keypad from SetUp, with no mode set. A test that needs a mode calls
// RestartWith, which builds the whole scene a second time. The two codes are 7316 and 2580, and
// neither repeats a digit, so typing one needs no wait inside it.
class KeypadTest : public testing_support::TestWorld {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    // The player is built on the world and the rig, so it goes first, while the world is still
    // there. RestartWith keeps the same order.
    player.reset();
    TestWorld::TearDown();
  }

  // The store, a rig, and a keypad on a wall 45 cm in front of the player, wired to a door (with
  // its drive, opener, head-fade volume and teleport block), a loader, a locker's head volume,
  // two things inside and their set places.
  void Start(const std::function<void(KeypadManager&)>& mode = {}) {
    // The loader passes through this scene on its way to its target, so the name has to be
    // registered. An empty one is enough, as the tests read just the active scene's name.
    world().RegisterScene(scene_names::kLoading, [](rw::World&) {});
    world().CreateObject("HintSystem")->AddComponent<HintSystem>();
    rig = scenes::CreatePlayerRig(world());
    world().BeginBuild();
    rw::SceneObject* door = world().CreateObject("Door1Closet");
    door->transform().setPosition({1, 0, 1});
    drive = door->AddComponent<OculusCircularDrive>();
    drive->axisOfRotation = OculusCircularDrive::YAxis;
    drive->limited = true;
    // With both limits at 0 a locked door has no room to turn. Unlocking shows up as minAngle
    // going to -100, and locking as its return to 0.
    drive->minAngle = drive->maxAngle = 0;
    opener = door->AddComponent<OpenDoorLitte>();
    opener->isUnlocked = true;
    doorVolume = world().CreateObject("DoorVolume");
    doorVolume->transform().setPosition({1, 1, 1});
    doorVolume->AddComponent<rw::BoxCollider>()->setIsTrigger(true);
    // This tag is part of the locked state: the tests expect "Untagged" once the door is opened by
    // code and this value again after lockDoorOnClose.
    doorVolume->setTag(DoorHeadFade::kHeadFadeTag);
    doorVolume->AddComponent<DoorHeadFade>();
    block = world().CreateObject("TeleportBlock");
    lockerFade = world().CreateObject("LockerHeadFade");
    lockerFade->transform().setPosition({-1, 1, 1});
    lockerFade->AddComponent<rw::BoxCollider>()->setIsTrigger(true);
    headFadeCube = world().CreateObject("SafeHeadFade");
    rw::SceneObject* loaderObject = world().CreateObject("Loader");
    loader = loaderObject->AddComponent<MySceneLoader>();
    loader->sceneAfter = scene_names::kComicTemp;
    pogsSet = world().CreateObject("PogsSet");
    // The set places stand at z = 2 while the things inside start at z = 1.5, so a restored
    // position cannot be confused with an untouched one.
    pogsSet->transform().setPosition({0.5f, 1.2f, 2});
    noteSet = world().CreateObject("NoteSet");
    noteSet->transform().setPosition({-0.5f, 1.2f, 2});

    rw::SceneObject* padObject = world().CreateObject("Pad");
    padObject->transform().setPosition({0, 1.3f, 0.45f});
    pad = padObject->AddComponent<KeypadManager>();
    pad->keyPadCode = "7316";
    pad->keyPadCode2 = "2580";
    pad->doorToOpen = door;
    pad->doorCollider = doorVolume;
    pad->teleportPreventionCube = block;
    pad->lockerHeadFade = lockerFade;
    pad->headFadeCube = headFadeCube;
    pad->changeScene = loaderObject;
    pad->pogsSetTransform = &pogsSet->transform();
    pad->noteSetTransform = &noteSet->transform();
    // The order matters: the note becomes index 0 and the pogs index 1 in both lists, and the
    // restore test pairs index 0 with noteSet and index 1 with pogsSet.
    for (const char* name : {"Note", "Pogs"}) {
      rw::SceneObject* o = world().CreateObject(name);
      o->transform().setPosition({0, 0.5f, 1.5f});
      // The things inside start hidden, without collision, kinematic and not grabbable. The locker
      // test watches the first three change and the safe test the last, so each must begin in its
      // closed state.
      o->AddComponent<rw::Renderer>(rw::MeshKind::Box)->setEnabled(false);
      o->AddComponent<rw::BoxCollider>()->setEnabled(false);
      o->AddComponent<rw::Rigidbody>()->setIsKinematic(true);
      o->AddComponent<rw::Grabbable>()->ignoreGrab = true;
      pad->objectsInside.push_back(o);
      pad->objectsInsideRigidBody.push_back(o);
    }
    auto* unlock = padObject->AddComponent<rw::SoundSource>();
    unlock->setPlayOnAwake(false);
    unlock->setClip(rw::placeholder::Tone("Unlock", 0.3, 880));
    pad->unlockIt = unlock;
    // The mode goes in before EndBuild and before the first frames, so that the keypad already
    // knows its kind when it reads the task flags at its start. Setting it after Start would miss
    // the restore.
    if (mode) mode(*pad);
    // The name "Keys" under "Pad" is what Key() builds its path from, so the two have to change
    // together.
    scenes::BuildKeypad(world(), "Keys", &padObject->transform(), Vector3::zero(),
                        rw::Quaternion::identity(), *pad);
    world().EndBuild();
    player = std::make_unique<testing_support::Player>(world(), rig, frameSeconds);
    player->Frames(2);
  }

  // Ends the run and starts the game again on the same save, in a fresh scene of this kind.
  void RestartWith(const std::function<void(KeypadManager&)>& mode) {
    player.reset();
    Restart();
    Start(mode);
  }

  rw::SceneObject& Key(const std::string& name) { return *world().Find("Pad/Keys/" + name); }
  // Types the digits as a player does, waiting out a key's re-arm when a digit repeats.
  void Type(const std::string& digits) {
    // The repeat check covers a single call. Typing "11" waits a second between the presses, but
    // Type("1") twice in a row does not, so a test that presses the same key again in a new call
    // has to advance the time itself.
    char last = 0;
    for (char d : digits) {
      if (d == last) player->Advance(1.0);
      player->PokeWithRight(Key(std::string("Key") + d));
      last = d;
    }
  }
  void Green() { player->PokeWithRight(Key("KeyGreen")); }
  void Red() { player->PokeWithRight(Key("KeyRed")); }
  bool Flag(int f) const { return HintSystem::hintSystem->taskComplete[static_cast<size_t>(f)]; }
  // Reads the flag the other way round: ignoreGrab set means the player cannot take the object.
  bool Grabbable(int i) const {
    return !pad->objectsInside[static_cast<size_t>(i)]->GetComponent<rw::Grabbable>()->ignoreGrab;
  }

  scenes::PlayerRig rig;
  std::unique_ptr<testing_support::Player> player;
  // These pointers belong to the scene that Start built last. RestartWith replaces them all, so a
  // copy taken before a restart must not be used after it.
  KeypadManager* pad = nullptr;
  OculusCircularDrive* drive = nullptr;
  OpenDoorLitte* opener = nullptr;
  MySceneLoader* loader = nullptr;
  rw::SceneObject* doorVolume = nullptr;
  rw::SceneObject* block = nullptr;
  rw::SceneObject* lockerFade = nullptr;
  rw::SceneObject* headFadeCube = nullptr;
  rw::SceneObject* pogsSet = nullptr;
  rw::SceneObject* noteSet = nullptr;
};

TEST_F(KeypadTest, BuildsWithoutFindings) {
  EXPECT_TRUE(world().ValidateLoadedScene().empty());
}

TEST_F(KeypadTest, AKeyPulsesHalfASecondAndTakesTheNextPressAfterItsWait) {
  // Played and queued samples are added up below because part of the pulse may already have gone
  // out when the poke returns; the sum does not depend on how far it got. Here floor(36) + 1 = 37
  // clips of 10 make 370.
  auto& channel = world().system<rw::vr::Haptics>().channel(Hand::Right);
  player->PokeWithRight(Key("Key1"));
  EXPECT_EQ(pad->codeEntered, "1");
  // floor(0.5 * 72) + 1 light clips of 10 samples.
  EXPECT_EQ(channel.playedSampleCount() + static_cast<uint64_t>(channel.queuedSamples()), 370u);
  EXPECT_EQ(Key("Key1").GetComponent<KeyPadKeypress>()->handTouchingButton.get(),
            rig.right.object.get());
  // This press follows at once and must be dropped, while the same press a second later counts,
  // giving "11".
  player->PokeWithRight(Key("Key1"));
  EXPECT_EQ(pad->codeEntered, "1") << "still re-arming";
  player->Advance(1.0);
  player->PokeWithRight(Key("Key1"));
  EXPECT_EQ(pad->codeEntered, "11");
}

// The last row sets both flags and expects the arcade state, so arcadeMachine wins over safe. Each
// row uses a key of its own, so none is still re-arming from the row before.
TEST_F(KeypadTest, EachKindOfKeyPlaysItsOwnPressState) {
  struct Row {
    bool arcade, safe;
    const char* state;
  } rows[] = {{false, false, "PadButtonPush"}, {false, true, "SafeButtonPush"},
              {true, true, "ButtonAPush"}};
  const char* keys[] = {"Key4", "Key5", "Key6"};
  for (int i = 0; i < 3; ++i) {
    KeyPadKeypress* key = Key(keys[i]).GetComponent<KeyPadKeypress>();
    key->arcadeMachine = rows[i].arcade;
    key->safe = rows[i].safe;
    rw::Transform* cap = Key(keys[i]).transform().Find("Cap");
    // The rest depth is read before the press, since the cap moves along +z, into the wall, and
    // must return to exactly this value.
    const float rest = cap->localPosition().z;
    player->PokeWithRight(Key(keys[i]));
    player->Frames(1);
    EXPECT_EQ(key->keyPressAnim->currentStateName(), rows[i].state);
    EXPECT_GT(cap->localPosition().z, rest + 0.002f) << "the cap goes in";
    player->Advance(0.4);
    EXPECT_FLOAT_EQ(cap->localPosition().z, rest) << "and comes back out";
  }
}

TEST_F(KeypadTest, TheWindowKeepsTheLastDigitsAndEitherCodeOpens) {
  // The window holds four digits and drops the oldest. "97316" loses its 9 and leaves 7316, which
  // opens; "73160" loses its 7 and leaves 3160, which does not. The empty row presses green on an
  // empty window.
  struct Row {
    const char* typed;
    bool opens;
  } rows[] = {{"7316", true},  {"97316", true}, {"2580", true}, {"12580", true},
              {"731", false},  {"73160", false}, {"", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    // An open keypad ignores digits, so the door is marked closed by hand, and red then clears
    // what a failed row left in the window.
    pad->doorOpen = false;
    Red();
    Type(r.typed);
    EXPECT_LE(pad->codeEntered.size(), 4u);
    Green();
    EXPECT_EQ(pad->doorOpen, r.opens);
    if (r.opens) {
      EXPECT_EQ(pad->codeEntered, "") << "emptied on success";
    }
    // Red and green are pressed in every row and need their re-arm time before the next one.
    player->Advance(1.0);
  }
}

// With the second code cleared, a plain comparison would find the empty window equal to it and
// open the door without a digit.
TEST_F(KeypadTest, AnEmptySecondCodeNeverOpensOnAnEmptyWindow) {
  pad->keyPadCode2.clear();
  Green();
  EXPECT_FALSE(pad->doorOpen);
  EXPECT_FALSE(pad->Matches(""));
  EXPECT_TRUE(pad->Matches("7316"));
}

TEST_F(KeypadTest, AnOpenKeypadIgnoresDigitsUntilTheDoorIsLockedAgain) {
  Type("12");
  Red();
  EXPECT_EQ(pad->codeEntered, "") << "red clears the window";
  // The 1 was already pressed in "12", so it has to re-arm before it can count in 7316.
  player->Advance(1.0);
  Type("7316");
  Green();
  ASSERT_TRUE(pad->doorOpen);
  player->Advance(1.0);
  Type("45");
  EXPECT_EQ(pad->codeEntered, "");
  pad->lockDoorOnClose();
  EXPECT_FALSE(pad->doorOpen);
  EXPECT_EQ(drive->minAngle, 0);
  EXPECT_EQ(doorVolume->tag(), DoorHeadFade::kHeadFadeTag);
  // The 4 and 5 were pressed while the door was open. Waiting for them to re-arm makes sure the
  // locked keypad takes them this time.
  player->Advance(1.0);
  Type("45");
  EXPECT_EQ(pad->codeEntered, "45");
}

TEST_F(KeypadTest, TheOfficeDoorSetsItsFlagFreesTheDoorAndChangesTheScene) {
  RestartWith([](KeypadManager& k) {
    k.isOfficeDoor = k.isOfficeOffice = k.changeSceneBool = true;
  });
  player->Advance(2.5);  // the scene's own fade from black is over
  // The fader has to be at 0 first, or the scene's opening fade could pass for the loader's fade
  // further down.
  ASSERT_FLOAT_EQ(rig.fader->animatedLevel(), 0);
  Type("7316");
  Green();
  EXPECT_TRUE(Flag(1));
  EXPECT_FALSE(Flag(6));
  EXPECT_EQ(drive->minAngle, -100) << "the door swings by its handle";
  EXPECT_EQ(doorVolume->tag(), "Untagged");
  EXPECT_FALSE(block->activeSelf());
  EXPECT_TRUE(pad->unlockIt->isPlaying());
  // The two steps straddle the 1.5 s delay: 1.4 s after the press nothing has begun, and at 1.6 s
  // the fade is under way.
  player->Advance(1.4);
  EXPECT_FLOAT_EQ(rig.fader->animatedLevel(), 0) << "no fade before 1.5 s";
  player->Advance(0.2);
  EXPECT_GT(rig.fader->animatedLevel(), 0) << "the loader's fade has begun";
  player->Advance(2.1);
  // The loader goes to the loading scene first and leaves its real target in nextScene. From here
  // on the checks read the world and the store, not the objects of the keypad scene.
  EXPECT_EQ(world().activeSceneName(), scene_names::kLoading);
  EXPECT_EQ(HintSystem::hintSystem->nextScene, scene_names::kComicTemp)
      << "the loader's own target";
}

TEST_F(KeypadTest, TheEndOfGameDoorCompletesTheStoryAndStaysWithoutASceneChange) {
  RestartWith([](KeypadManager& k) { k.isOfficeDoor = k.isEndOfGame = true; });
  Type("2580");
  Green();
  EXPECT_TRUE(Flag(6));
  EXPECT_TRUE(HintSystem::hintSystem->gameComplete);
  EXPECT_FALSE(Flag(1));
  // Four seconds outlast the 1.4 + 0.2 + 2.1 = 3.7 s within which the office door test reaches the
  // loading scene, so a wrongly started change would show.
  player->Advance(4);
  EXPECT_NE(world().activeSceneName(), scene_names::kLoading) << "changeSceneBool is clear";
}

TEST_F(KeypadTest, TheLockerShowsWhatIsInsideAndLocksAgainOnClosing) {
  RestartWith([](KeypadManager& k) { k.officLocker = true; });
  Type("7316");
  Green();
  EXPECT_FALSE(lockerFade->GetComponent<rw::BoxCollider>()->enabled());
  for (const auto& o : pad->objectsInside) {
    EXPECT_TRUE(o->GetComponent<rw::Renderer>()->enabled());
    EXPECT_TRUE(o->GetComponent<rw::BoxCollider>()->enabled());
    EXPECT_FALSE(o->GetComponent<rw::Rigidbody>()->isKinematic());
  }
  EXPECT_EQ(drive->minAngle, -100);
  // Closing has to undo the opening for the head volume as well: its collider is off while the
  // locker stands open and on again once it is locked.
  pad->lockDoorOnClose();
  EXPECT_TRUE(lockerFade->GetComponent<rw::BoxCollider>()->enabled());
  EXPECT_EQ(drive->minAngle, 0);
}

TEST_F(KeypadTest, TheBreakRoomAndClosetSetTheirFlagsAndFreeTheirDoors) {
  struct Row {
    const char* name;
    std::function<void(KeypadManager&)> mode;
    std::vector<int> flags;
  } rows[] = {{"break room", [](KeypadManager& k) { k.isIntoBreakRoom = true; },
               {2, 3, 4, 5, 6, 7, 8}},
              {"closet", [](KeypadManager& k) { k.isIntoCloset = true; }, {15}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RestartWith(r.mode);
    // The flags are checked as clear first, so that finding them set afterwards proves the code
    // did it. This relies on the store being reset at the end of each row.
    for (int f : r.flags) EXPECT_FALSE(Flag(f));
    Type("7316");
    Green();
    for (int f : r.flags) EXPECT_TRUE(Flag(f)) << f;
    EXPECT_FALSE(Flag(1));
    EXPECT_EQ(drive->minAngle, -100);
    EXPECT_EQ(doorVolume->tag(), "Untagged");
    EXPECT_FALSE(block->activeSelf());
    // Start the game again with an empty save for the next row.
    HintSystem::hintSystem->Reset();
  }
}

TEST_F(KeypadTest, TheSafeOpensOnTheDigitThatCompletesItsCode) {
  RestartWith([](KeypadManager& k) { k.isASafe = true; });
  // The opener chooses its turn by the object's name. Left as "Door1Closet" and unlocked, the door
  // would turn by -100 degrees instead of the -10 expected below, so the rename comes before the
  // code is typed.
  opener->sceneObject().setName("Safe_door");
  Type("731");
  EXPECT_FALSE(pad->doorOpen);
  Type("6");
  EXPECT_TRUE(pad->doorOpen) << "no green key";
  EXPECT_TRUE(Flag(5));
  EXPECT_FALSE(headFadeCube->activeSelf());
  EXPECT_TRUE(Grabbable(0));
  EXPECT_TRUE(Grabbable(1));
  EXPECT_EQ(drive->minAngle, -100);
  // The drive's start angle matches the -10 degrees that the opener turns the door, while the
  // limit leaves it free to swing on to -100.
  EXPECT_EQ(drive->startAngle, -10);
  EXPECT_TRUE(opener->_isRotating);
  player->Advance(0.6);
  EXPECT_FALSE(opener->_isRotating);
  // Euler angles may come back as 350 rather than -10; DeltaAngle(0, 350) gives -10, so either
  // form passes.
  EXPECT_NEAR(rw::math::DeltaAngle(0, opener->transform().eulerAngles().y), -10, 0.01f);

  // Opened again with flag 5 already set (as the break-room code sets it before the safe was
  // ever opened): what is inside is released all the same, or the player could never take it.
  pad->lockDoorOnClose();
  pad->objectsInside[0]->GetComponent<rw::Grabbable>()->ignoreGrab = true;
  player->Advance(1.0);
  Type("7316");
  EXPECT_TRUE(pad->doorOpen);
  EXPECT_TRUE(Grabbable(0));
}

TEST_F(KeypadTest, AStartedSceneRestoresWhatTheFlagsSayWasOpened) {
  // RestartWith creates a new HintSystem, so this pointer serves the first run only and is fetched
  // again before the reset at the end.
  HintSystem* store = HintSystem::hintSystem.get();
  store->taskComplete[5] = store->taskComplete[8] = store->taskComplete[15] = true;
  // The restart reads its flags from the save, so changes made in memory have to be written out
  // first.
  ASSERT_TRUE(store->Save());

  RestartWith([](KeypadManager& k) { k.isASafe = true; });
  EXPECT_FALSE(headFadeCube->activeSelf());
  EXPECT_TRUE(Grabbable(0));
  EXPECT_TRUE(Grabbable(1));
  EXPECT_EQ(pad->objectsInside[1]->transform().position(), pogsSet->transform().position());
  EXPECT_EQ(pad->objectsInside[0]->transform().position(), noteSet->transform().position());

  struct Row {
    const char* name;
    std::function<void(KeypadManager&)> mode;
    // The drive's start angle and the door's visible turn are separate values: the break room door
    // has -99.045 in the drive but stands at -28, while the closet door has -90 for both.
    float startAngle, eulerY;
  } rows[] = {{"break room", [](KeypadManager& k) { k.isIntoBreakRoom = true; }, -99.045f, -28},
              {"closet", [](KeypadManager& k) { k.isIntoCloset = true; }, -90, -90}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RestartWith(r.mode);
    EXPECT_EQ(drive->minAngle, -100);
    EXPECT_FLOAT_EQ(drive->startAngle, r.startAngle);
    EXPECT_NEAR(rw::math::DeltaAngle(0, drive->transform().eulerAngles().y), r.eulerY, 0.01f);
    EXPECT_EQ(doorVolume->tag(), "Untagged");
    EXPECT_FALSE(block->activeSelf());
  }
  // A keypad whose flag is clear restores nothing.
  store = HintSystem::hintSystem.get();
  store->Reset();
  RestartWith([](KeypadManager& k) { k.isIntoCloset = true; });
  // These are the values Start gives a locked door, so the keypad has left them alone.
  EXPECT_EQ(drive->minAngle, 0);
  EXPECT_EQ(doorVolume->tag(), DoorHeadFade::kHeadFadeTag);
  EXPECT_TRUE(block->activeSelf());
}

TEST_F(KeypadTest, TheDoorOpenerTurnsEachDoorByItsOwnAmount) {
  struct Row {
    const char* name;
    bool unlocked;
    // An unlocked closet door swings wide on the first call and adds a nudge on the second, -110
    // degrees in all, while a locked one gets the nudge both times. The locker door turns about z
    // instead of y.
    Vector3 first, second;  // local Euler turns of two calls
  } rows[] = {{"Door1Closet", true, {0, -100, 0}, {0, -10, 0}},
              {"Door1Closet", false, {0, -10, 0}, {0, -10, 0}},
              {"locker_door", true, {0, 0, -1}, {0, 0, -1}},
              {"SafeDoor", true, {0, -10, 0}, {0, -10, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + (r.unlocked ? " unlocked" : " locked"));
    rw::SceneObject* door = world().CreateObject(r.name);
    auto* o = door->AddComponent<OpenDoorLitte>();
    o->isUnlocked = r.unlocked;
    rw::Quaternion expected = rw::Quaternion::identity();
    for (Vector3 turn : {r.first, r.second}) {
      o->OpenDoorALitte();
      // Each turn has to finish before the next call, as the expected rotation is built up from
      // whole turns.
      player->Advance(0.6);
      expected = expected * rw::Quaternion::Euler(turn);
      EXPECT_LT(rw::Quaternion::Angle(door->transform().localRotation(), expected), 0.05f);
    }
    world().Destroy(door);
  }
}

}  // namespace
