// The title VCR as a player works it: the door and tape state table, the menu, the tapes as save
// slots, erasing, the arcade tape and the bouncing logo, all through fingertip presses and a hand
// carrying the tapes.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "core/my_scene_loader.h"
#include "core/screen_saver.h"
#include "platform/core/log.h"
#include "platform/media/achievements.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "scenes/title/title_parts.h"
#include "tests/scenes/title_fixture.h"

namespace title_testing {
namespace {

namespace fs = std::filesystem;

std::string Target(rw::World& world) {
  auto* loader = world.Find("SceneChanger")->GetComponent<MySceneLoader>();
  return loader->sceneAfter;
}

TEST_F(TitleTest, TheDoorAndTapeStatesFollowTheButtons) {
  Open();
  rw::SceneObject& tape = Object("Tape1");
  const rw::Vector3 home = tape.transform().position();
  EXPECT_TRUE(Shown(vcr->screenSaver));
  EXPECT_FALSE(Shown(vcr->loadingScreen));
  EXPECT_TRUE(vcr->dvdDoorClosed);

  // Door closed, empty: Record and Play do nothing and give no pulse.
  EXPECT_FALSE(Record());
  EXPECT_FALSE(Play());
  // Eject: opening empty for 2 s, every button ignored meanwhile.
  EXPECT_TRUE(Eject());
  EXPECT_TRUE(vcr->tapeBusy);
  EXPECT_FALSE(vcr->dvdDoorClosed);
  EXPECT_FALSE(Shown(vcr->screenSaver));
  EXPECT_TRUE(Shown(vcr->loadingScreen));
  EXPECT_TRUE(Shown(vcr->ejectText));
  EXPECT_FALSE(Shown(vcr->closeText));
  EXPECT_FALSE(Eject());
  player->Advance(2.0);
  EXPECT_FALSE(vcr->tapeBusy);
  EXPECT_TRUE(vcr->dvdCollideSpot->enabled());
  // Door open, empty: Eject closes it again (2 s), and the slot takes nothing meanwhile.
  EXPECT_TRUE(Eject());
  EXPECT_TRUE(Shown(vcr->closeText));
  EXPECT_FALSE(Shown(vcr->ejectText));
  EXPECT_FALSE(vcr->dvdCollideSpot->enabled());
  player->Advance(2.0);
  EXPECT_FALSE(vcr->tapeBusy);
  EXPECT_TRUE(vcr->dvdDoorClosed);
  EXPECT_FALSE(PushIntoSlot("Tape1"));  // the door is shut
  player->Advance(2.5);                  // tape 1 floats back home

  // Open again, put tape 1 in: the store now holds tape 1's slot.
  EXPECT_TRUE(Eject());
  player->Advance(2.1);
  ASSERT_TRUE(PushIntoSlot("Tape1"));
  EXPECT_TRUE(vcr->tapeInVCR);
  EXPECT_EQ(vcr->vhsTapeInVCR.get(), &tape);
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/tape1.dat");
  EXPECT_FALSE(Record());  // the door is open
  EXPECT_FALSE(Play());

  // Eject with the tape in: closing with tape takes 11.5 s and ends on the menu.
  EXPECT_TRUE(Eject());
  EXPECT_TRUE(Shown(vcr->closeText));
  player->Advance(2.3);
  EXPECT_TRUE(Shown(vcr->playarrowText));
  EXPECT_FALSE(Shown(vcr->closeText));
  EXPECT_FALSE(Play());
  player->Advance(7.9);
  EXPECT_TRUE(Shown(vcr->menuHome));  // drawn at 10 s
  EXPECT_FALSE(Shown(vcr->loadingScreen));
  EXPECT_TRUE(vcr->tapeBusy);
  EXPECT_FALSE(vcr->VCRPlaySpeaker->isPlaying());
  player->Advance(1.4);
  EXPECT_FALSE(vcr->tapeBusy);
  EXPECT_TRUE(vcr->VCRPlaySpeaker->isPlaying());
  EXPECT_EQ(Percentage(), "NEW GAME");

  // Eject from the menu: 6 s, the tape is handed back and floats home; door open, empty.
  EXPECT_TRUE(Eject());
  EXPECT_FALSE(Shown(vcr->menuHome));
  EXPECT_TRUE(Shown(vcr->ejectText));
  EXPECT_FALSE(vcr->VCRPlaySpeaker->isPlaying());
  player->Advance(5.6);  // 5.85 s after the press
  EXPECT_TRUE(vcr->tapeInVCR);
  player->Advance(0.2);
  EXPECT_FALSE(vcr->tapeInVCR);
  EXPECT_FALSE(vcr->tapeBusy);
  EXPECT_TRUE(vcr->dvdCollideSpot->enabled());
  player->Advance(1.0);
  EXPECT_LT((tape.transform().position() - home).magnitude(), 0.001f);
  EXPECT_TRUE(tape.GetComponentInChildren<rw::BoxCollider>()->enabled());
  // ... and it can go in again.
  ASSERT_TRUE(PushIntoSlot("Tape1"));
}

TEST_F(TitleTest, TheDoorSwingsOpenAndShutWithItsStates) {
  Open();
  rw::Animator* flap = vcr->vcrFlap.get();
  rw::SceneObject& door = Object("TapeDoor");
  EXPECT_TRUE(Eject());  // and the player's pause after it: 0.25 s and a few steps
  player->Advance(0.05);
  EXPECT_FALSE(flap->IsInState("DVDOpen"));  // the motor runs first, 0.4 s
  player->Advance(0.15);
  EXPECT_TRUE(flap->IsInState("DVDOpen"));
  player->Advance(1.7);
  EXPECT_NEAR(rw::math::DeltaAngle(0, door.transform().localEulerAngles().x), -80, 0.5f);
  EXPECT_TRUE(Eject());
  player->Advance(0.2);
  EXPECT_TRUE(flap->IsInState("DVDClose"));
  player->Advance(1.0);
  EXPECT_NEAR(rw::math::DeltaAngle(0, door.transform().localEulerAngles().x), 0, 0.5f);
}

TEST_F(TitleTest, RecordMovesThroughTheMenuAndPlayConfirms) {
  Open();
  InsertAndClose("Tape1");
  EXPECT_TRUE(Shown(vcr->playUnderline));
  EXPECT_FALSE(Shown(vcr->eraseUnderline));
  // A second press needs the fingertip to have left the button: a poke always leaves.
  EXPECT_TRUE(Record());
  EXPECT_FALSE(vcr->playSelected);
  EXPECT_FALSE(Shown(vcr->playUnderline));
  EXPECT_TRUE(Shown(vcr->eraseUnderline));
  EXPECT_TRUE(Record());
  EXPECT_TRUE(vcr->playSelected);
  EXPECT_TRUE(Record());

  // Play on Erase: the confirmation page, Return selected.
  EXPECT_TRUE(Play());
  EXPECT_EQ(vcr->recordPressCounter, 1);
  EXPECT_FALSE(Shown(vcr->allScreenTyping));
  EXPECT_TRUE(Shown(vcr->allScreenTyping2));
  EXPECT_TRUE(Shown(vcr->returnUnderline));
  EXPECT_FALSE(Shown(vcr->erase2Underline));
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Shown(vcr->erase2Underline));
  EXPECT_TRUE(Record());
  // Return: back to page 0 with Play selected, the slot untouched.
  EXPECT_TRUE(Play());
  EXPECT_EQ(vcr->recordPressCounter, 0);
  EXPECT_TRUE(vcr->playSelected);
  EXPECT_TRUE(Shown(vcr->allScreenTyping));
  EXPECT_FALSE(Shown(vcr->allScreenTyping2));
  EXPECT_FALSE(fs::exists(TapeFile("/tape1.dat")));

  // Play on Play: the scene change to the new game's office starts.
  EXPECT_TRUE(Play());
  EXPECT_TRUE(vcr->tapeBusy);
  EXPECT_EQ(Target(world()), "OfficeStart");
  EXPECT_FALSE(Play());  // busy now
}

TEST_F(TitleTest, ErasingATapeRewritesItsFileAsANewGame) {
  WriteTape("/tape2.dat", SavedIn("ArcadeMainGame", 5));
  Open();
  InsertAndClose("Tape2");
  EXPECT_EQ(Percentage(), "26/100 Complete");
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());   // Erase: the confirmation
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());   // Erase again: erased at once
  EXPECT_EQ(Percentage(), "NEW GAME");
  EXPECT_EQ(vcr->recordPressCounter, 0);
  EXPECT_TRUE(Shown(vcr->allScreenTyping));
  const auto erased = ReadTape("/tape2.dat");
  EXPECT_EQ(erased.sceneAtQuit, "StartScreenFull");  // the scene the erase was saved in
  EXPECT_FALSE(erased.taskComplete[0]);
  // A new game from there starts in the office.
  EXPECT_TRUE(Play());
  EXPECT_EQ(Target(world()), "OfficeStart");
}

TEST_F(TitleTest, AnEraseThatCannotBeWrittenKeepsTheTapeAndTheConfirmation) {
  WriteTape("/tape1.dat", SavedIn("CyberWorld", 3));
  Open();
  InsertAndClose("Tape1");
  EXPECT_EQ(Percentage(), "16/100 Complete");
  // Another program saving in the data folder all along makes every write fail.
  const int other = ::open(TapeFile("/tape1.dat").parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());
  ::close(other);
  EXPECT_TRUE(rw::log::Contains("could not be erased"));
  EXPECT_EQ(vcr->recordPressCounter, 1);
  EXPECT_TRUE(Shown(vcr->allScreenTyping2));
  EXPECT_EQ(Percentage(), "16/100 Complete");
  EXPECT_TRUE(HintSystem::hintSystem->taskComplete[2]);  // the store holds the tape's game again
  EXPECT_EQ(ReadTape("/tape1.dat").sceneAtQuit, "CyberWorld");
  // Return, then Play goes on with the game the tape still holds.
  EXPECT_TRUE(Record());
  EXPECT_TRUE(Play());
  EXPECT_TRUE(Play());
  EXPECT_EQ(Target(world()), "CyberWorld");
}

TEST_F(TitleTest, EachTapeIsItsOwnSaveSlotAndACorruptOneStartsFresh) {
  WriteTape("/tape1.dat", SavedIn("OfficeEnd", 7));
  {
    std::ofstream bad(TapeFile("/tape2.dat"), std::ios::binary);
    bad << "not a save at all";
  }
  Open();
  InsertAndClose("Tape1");
  EXPECT_EQ(Percentage(), "37/100 Complete");

  // Tape 2's file is unreadable: it shows a new game and the bad file is kept aside.
  ASSERT_TRUE(Eject());
  player->Advance(6.1);
  ASSERT_TRUE(PushIntoSlot("Tape2"));
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/tape2.dat");
  ASSERT_TRUE(Eject());
  player->Advance(11.6);
  EXPECT_EQ(Percentage(), "NEW GAME");
  EXPECT_FALSE(HintSystem::hintSystem->taskComplete[0]);  // nothing of tape 1 carried over
  EXPECT_TRUE(rw::log::Contains("Cannot read the save file"));
  EXPECT_TRUE(fs::exists(TapeFile("/tape2.dat.unreadable")));
  // From now on the run's saves go to tape 2's file; tape 1's stays as it was.
  ASSERT_TRUE(HintSystem::hintSystem->Save());
  EXPECT_EQ(ReadTape("/tape2.dat").sceneAtQuit, "StartScreenFull");
  EXPECT_EQ(ReadTape("/tape1.dat").sceneAtQuit, "OfficeEnd");
}

TEST_F(TitleTest, ASecondTapeIsNotTakenWhileOneIsIn) {
  Open();
  ASSERT_TRUE(Eject());
  player->Advance(2.1);
  ASSERT_TRUE(PushIntoSlot("Tape1"));
  EXPECT_FALSE(PushIntoSlot("Tape3"));
  EXPECT_EQ(vcr->vhsTapeInVCR.get(), world().Find("Tape1"));
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/tape1.dat");
}

TEST_F(TitleTest, TheArcadeTapeAlwaysPlaysTheArcadeButSavesToItsOwnFile) {
  WriteTape("/arcadeTape.dat", SavedIn("CyberWorld", 4));
  Open();
  InsertAndClose("ArcadeTape");
  EXPECT_TRUE(vcr->arcadeDisk);
  EXPECT_EQ(Percentage(), "Arcade Mode");
  EXPECT_EQ(HintSystem::hintSystem->saveFileName, "/arcadeTape.dat");
  EXPECT_TRUE(Play());
  EXPECT_EQ(Target(world()), "ArcadeOnlyMode");
}

TEST_F(TitleTest, AStoryTapeAfterTheArcadeTapeIsAStoryAgain) {
  Open();
  InsertAndClose("ArcadeTape");
  ASSERT_TRUE(Eject());
  player->Advance(6.1);
  ASSERT_TRUE(PushIntoSlot("Tape3"));
  ASSERT_TRUE(Eject());
  player->Advance(11.6);
  EXPECT_FALSE(vcr->arcadeDisk);
  EXPECT_EQ(Percentage(), "NEW GAME");
  EXPECT_TRUE(Play());
  EXPECT_EQ(Target(world()), "OfficeStart");
}

TEST_F(TitleTest, PlayResumesOnlyWhereAStoryCanGoOn) {
  // The store's sceneAtQuit after LoadUpTheGame -> where Play goes; a name no story goes on in
  // starts in the office, logged.
  const struct {
    const char* saved;
    const char* target;
    bool logged;
  } cases[] = {
      {"None", "OfficeStart", false},          {"StartScreenFull", "OfficeStart", false},
      {"OfficeStart", "OfficeStart", false},
      {"ComicTemp", "ArcadeMainGame", false},    {"ArcadeMainGame", "ArcadeMainGame", false},
      {"CyberWorld", "CyberWorld", false},       {"OfficeEnd", "OfficeEnd", false},
      {"Loading", "OfficeStart", true},          {"ArcadeOnlyMode", "OfficeStart", true},
      {"Sandbox", "OfficeStart", true},          {"../../etc", "OfficeStart", true},
  };
  Open();
  InsertAndClose("Tape1");
  for (const auto& c : cases) {
    rw::log::Clear();
    HintSystem::hintSystem->sceneAtQuit = c.saved;
    EXPECT_EQ(vcr->ResumeScene(), c.target) << c.saved;
    EXPECT_EQ(rw::log::Contains("where a story cannot go on"), c.logged) << c.saved;
  }
  // Through the buttons: a tape saved while "Loading" was active starts in the office.
  WriteTape("/tape1.dat", SavedIn("Loading", 2));
  rw::log::Clear();
  EXPECT_TRUE(Play());
  EXPECT_EQ(Target(world()), "OfficeStart");
  EXPECT_EQ(rw::log::Count("VCR: the tape /tape1.dat was saved in \"Loading\", where a story "
                           "cannot go on; it starts in \"OfficeStart\""),
            1);
}

TEST_F(TitleTest, TheCompletionShownForEachCountOfTheFirstSevenTasks) {
  const char* shown[] = {"NEW GAME",        "5/100 Complete",  "11/100 Complete",
                         "16/100 Complete", "21/100 Complete", "26/100 Complete",
                         "32/100 Complete", "37/100 Complete"};
  Open();
  InsertAndClose("Tape1");
  HintSystem& store = *HintSystem::hintSystem;
  for (int count = 0; count <= 7; ++count) {
    store.taskComplete = {};
    for (int i = 0; i < count; ++i) store.taskComplete[static_cast<size_t>(i)] = true;
    // Flags beyond the first seven never count.
    for (int i = 7; i < HintSystem::kTaskCount; ++i) store.taskComplete[static_cast<size_t>(i)] = true;
    vcr->SwitchTheScreenStuffOn();
    EXPECT_EQ(Percentage(), shown[count]) << count;
  }
  store.gameComplete = true;
  vcr->SwitchTheScreenStuffOn();
  EXPECT_EQ(Percentage(), "100/100 Complete");
}

TEST_F(TitleTest, TheLogoBouncesInsideTheScreenAndChangesColourAtEachEdge) {
  Open();
  rw::SceneObject& logo = Object("BouncingLogo");
  auto* saver = logo.GetComponent<ScreenSaver>();
  auto* sprite = logo.GetComponent<rw::SpriteRenderer>();
  const rw::Transform& screen = world().Find("TVPicture")->transform();
  int colourChanges = 0;
  rw::Color last = sprite->color;
  float lr = saver->lrDirection, fb = saver->fbDirection;
  int turns = 0;
  for (int frame = 0; frame < 72 * 30; ++frame) {
    player->Frames(1);
    const rw::Vector3 at = screen.InverseTransformPoint(logo.transform().position());
    ASSERT_LT(std::abs(at.x), scenes::title::kScreenWidth / 2) << frame;
    ASSERT_LT(std::abs(at.y), scenes::title::kScreenHeight / 2) << frame;
    if (saver->lrDirection != lr || saver->fbDirection != fb) {
      ++turns;
      lr = saver->lrDirection;
      fb = saver->fbDirection;
      if (!(sprite->color == last)) ++colourChanges;
      last = sprite->color;
    }
  }
  EXPECT_GE(turns, 6);
  // Six colours: a draw may repeat the last one only after four tries in a row.
  EXPECT_GE(colourChanges, turns - 1);

  // Without colours the logo keeps its own.
  saver->colorBank.clear();
  const rw::Color kept = sprite->color;
  player->Advance(15);
  EXPECT_TRUE(sprite->color == kept);
  // The first Eject hides it.
  EXPECT_TRUE(Eject());
  EXPECT_FALSE(Shown(vcr->screenSaver));
}

TEST_F(TitleTest, TheRoomsPicturesChangeOnceTheStoryIsFinished) {
  Open();
  const char* during[] = {"LogoPainting", "Old80sPhoto", "QmvPoster", "PhoneInstructions",
                          "ControllerInstructions"};
  const char* after[] = {"RatingPainting", "EightiesPoster", "KivoBeatPoster", "QmvEndPoster"};
  for (const char* name : during) EXPECT_TRUE(world().Find(name)) << name;
  for (const char* name : after) EXPECT_FALSE(world().Find(name)) << name;

  // Back at the title with the story finished (the closing comic leads here).
  HintSystem::hintSystem->gameComplete = true;
  player.reset();
  Open();
  for (const char* name : during) EXPECT_FALSE(world().Find(name)) << name;
  for (const char* name : after) EXPECT_TRUE(world().Find(name)) << name;
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("vantorl"));
}

}  // namespace
}  // namespace title_testing
