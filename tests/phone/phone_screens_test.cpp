// Power, lock and home, the home icons and their screens, the press rule, the auto-off timer,
// the quit menu and the music player, all through the fingertip.
#include <filesystem>

#include "platform/core/paths.h"
#include "scenes/loading/loading_scene.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

using PhoneScreens = PhoneTest;

bool Exists(const std::string& file) {
  return std::filesystem::exists(rw::paths::DataFolder() + file);
}

TEST_F(PhoneScreens, TheScreenStartsBlackAndTheSceneHasNoFindings) {
  EXPECT_TRUE(world().lastValidation().empty());
  EXPECT_EQ(ShownGroups(), "BlackScreen");
  EXPECT_FALSE(phone->phoneOn);
}

TEST_F(PhoneScreens, EveryTransitionOfTheScreenTable) {
  Press("PowerButton");
  EXPECT_EQ(ShownGroups(), "LockScreen");
  EXPECT_TRUE(phone->phoneOn);
  PressKey("LockScreen", "UnlockButton");
  EXPECT_EQ(ShownGroups(), "HomeScreen");

  struct Row {
    const char* icon;
    const char* shows;
  };
  // Music plays from the start on this phone, so its icon opens the playing screen; the
  // comfort icons follow the fresh-start settings (teleport, snap turns).
  const Row rows[] = {
      {"PhoneIcon", "DialScreen"},      {"TextIcon", "TextScreen"},
      {"SnakeIcon", "SnakeScreen"},     {"InfoIcon", "InfoScreen"},
      {"QuitIcon", "QuitScreen"},       {"HintIcon", "HintScreen"},
      {"MoveIcon", "TeleportScreen"},   {"TurnIcon", "TurningSnapScreen"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.icon);
    PressKey("HomeScreen", row.icon);
    EXPECT_EQ(ShownGroups(), row.shows);
    EXPECT_FALSE(phone->waitToTurnOff.running()) << "an open app keeps the phone on";
    Press("PowerButton");
    EXPECT_EQ(ShownGroups(), "HomeScreen");
    EXPECT_TRUE(phone->waitToTurnOff.running());
  }
  // The call screen and back, the music screens, the movement and turning screens.
  PressKey("HomeScreen", "PhoneIcon");
  EXPECT_EQ(ShownGroups(), "DialScreen");
  PressKey("DialScreen", "KeyCall");
  EXPECT_EQ(ShownGroups(), "CallActiveScreen");
  PressKey("CallActiveScreen", "HangUp");
  EXPECT_EQ(ShownGroups(), "DialScreen");
  Press("PowerButton");
  PressKey("HomeScreen", "MusicIcon");  // the dialler stopped the phone's music
  EXPECT_EQ(ShownGroups(), "MusicScreen");
  PressKey("MusicScreen", "Play");
  EXPECT_EQ(ShownGroups(), "PauseMusicScreen");
  PressKey("PauseMusicScreen", "Pause");
  EXPECT_EQ(ShownGroups(), "MusicScreen");
  Press("PowerButton");
  PressKey("HomeScreen", "MoveIcon");
  PressKey("TeleportScreen", "SmoothLocomotion");
  EXPECT_EQ(ShownGroups(), "SmoothScreenLeft");
  PressKey("SmoothScreenLeft", "SwapHands");
  EXPECT_EQ(ShownGroups(), "SmoothScreenRight");
  PressKey("SmoothScreenRight", "Teleport");
  EXPECT_EQ(ShownGroups(), "TeleportScreen");
  Press("PowerButton");
  PressKey("HomeScreen", "TurnIcon");
  PressKey("TurningSnapScreen", "SmoothTurning");
  EXPECT_EQ(ShownGroups(), "TurningSmoothScreen");
  PressKey("TurningSmoothScreen", "SnapTurning");
  EXPECT_EQ(ShownGroups(), "TurningSnapScreen");
}

TEST_F(PhoneScreens, OneTouchGivesOneActionAndOnePulse) {
  Press("PowerButton");
  PressKey("LockScreen", "UnlockButton");
  PressKey("HomeScreen", "PhoneIcon");
  player->Advance(0.5);  // the icon's pulse is over
  const uint64_t before = RightPulse();
  // The finger stays on the key: one digit, one pulse, however long it stays.
  player->FingertipInto(Hand::Right, Part("Screen/DialScreen/Key5"));
  EXPECT_EQ(RightPulse() - before, 150u);  // 15 light clips of 10 samples, queued at the press
  player->Advance(1.0);
  EXPECT_EQ(DialText(), "5");
  EXPECT_FALSE(phone->canPressButton);
  // Sliding onto the next key without leaving the first counts nothing either.
  player->PutFingertipAt(Hand::Right, Part("Screen/DialScreen/Key6").transform().position());
  player->Steps(3);
  EXPECT_EQ(DialText(), "5");
  player->FingertipOut(Hand::Right);
  player->RestHand(Hand::Right);
  player->Steps(2);
  EXPECT_TRUE(phone->canPressButton) << "lifting the finger re-arms the keys";
  PressKey("DialScreen", "Key6");
  EXPECT_EQ(DialText(), "56");
}

TEST_F(PhoneScreens, KeysOfHiddenScreensCannotBePressed) {
  // The home icons' volumes are off until the unlock, and hidden groups take no touch at all.
  Press("PowerButton");
  PressKey("HomeScreen", "PhoneIcon");
  PressKey("DialScreen", "Key1");
  EXPECT_EQ(ShownGroups(), "LockScreen");
  EXPECT_EQ(DialText(), "");
}

TEST_F(PhoneScreens, TheAutoOffTimers) {
  Press("PowerButton");
  player->Advance(9.5);
  EXPECT_EQ(ShownGroups(), "LockScreen");
  player->Advance(0.7);
  EXPECT_EQ(ShownGroups(), "BlackScreen") << "10 s on the lock screen";
  EXPECT_FALSE(phone->phoneOn);
  // The unlock button went off with the screen.
  EXPECT_FALSE(phone->unlockButton->enabled());

  PowerOnAndUnlock();
  player->Advance(29.5);
  EXPECT_EQ(ShownGroups(), "HomeScreen");
  player->Advance(0.7);
  EXPECT_EQ(ShownGroups(), "BlackScreen") << "30 s on the home screen";

  PowerOnAndUnlock();
  PressKey("HomeScreen", "InfoIcon");
  player->Advance(45);
  EXPECT_EQ(ShownGroups(), "InfoScreen") << "an open app keeps the phone on";
  Press("PowerButton");
  player->Advance(30.2);
  EXPECT_EQ(ShownGroups(), "BlackScreen");
}

TEST_F(PhoneScreens, TheMainMenuSavesBothFilesBeforeTheFade) {
  scenes::RegisterLoadingScene(world());
  world().RegisterScene(scene_names::kStartScreenFull, [](rw::World& w) {
    w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  });
  PowerOnAndUnlock();
  PressKey("HomeScreen", "QuitIcon");
  EXPECT_FALSE(Exists("/playerInfo.dat"));
  EXPECT_FALSE(Exists("/playerLoco.dat"));
  PressKey("QuitScreen", "MainMenu");
  EXPECT_TRUE(Exists("/playerInfo.dat"));
  EXPECT_TRUE(Exists("/playerLoco.dat"));
  EXPECT_EQ(world().activeSceneName(), kRoom) << "the view fades first";
  player.reset();
  Advance(8);
  EXPECT_EQ(world().activeSceneName(), scene_names::kStartScreenFull);
}

TEST_F(PhoneScreens, QuitSavesBothFilesAndEndsTheGameASecondLater) {
  PowerOnAndUnlock();
  PressKey("HomeScreen", "QuitIcon");
  PressKey("QuitScreen", "QuitGame");
  EXPECT_TRUE(Exists("/playerInfo.dat"));
  EXPECT_TRUE(Exists("/playerLoco.dat"));
  player->Advance(0.8);
  EXPECT_FALSE(world().quitRequested());
  player->Advance(0.3);
  EXPECT_TRUE(world().quitRequested());
}

TEST_F(PhoneScreens, TheMusicPlayer) {
  rw::SoundSource& music = *phone->musicSpeaker;
  EXPECT_TRUE(music.isPlaying()) << "the scene's first song plays from the start";
  EXPECT_FLOAT_EQ(music.volume(), SmartPhoneManager::kMusicHoldVolume);
  PowerOnAndUnlock();
  PressKey("HomeScreen", "MusicIcon");
  ASSERT_EQ(ShownGroups(), "PauseMusicScreen");
  EXPECT_EQ(phone->songNamePauseScreen->text(), "Office Music");
  const char* titles[] = {"Orion's Dream", "Grape Rock", "Office Music"};
  for (const char* title : titles) {
    PressKey("PauseMusicScreen", "Skip");
    EXPECT_EQ(phone->songNamePauseScreen->text(), title);
    EXPECT_EQ(phone->songNamePlayScreen->text(), title);
    EXPECT_TRUE(music.isPlaying());
  }
  EXPECT_EQ(music.clip(), phone->officeSongs[0]);

  // Paused: skip changes the title and stays silent; rewind leaves it stopped; play starts the
  // song from its beginning.
  PressKey("PauseMusicScreen", "Pause");
  EXPECT_TRUE(music.isPaused());
  PressKey("MusicScreen", "Skip");
  EXPECT_EQ(phone->songNamePlayScreen->text(), "Orion's Dream");
  EXPECT_FALSE(music.isPlaying());
  PressKey("MusicScreen", "Rewind");
  EXPECT_FALSE(music.isPlaying());
  PressKey("MusicScreen", "Play");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_LT(music.time(), 0.1f);
  EXPECT_EQ(music.clip(), phone->officeSongs[1]);
}

TEST_F(PhoneScreens, VisitingTheMusicScreenSavesTheProgressAtTheNextPower) {
  PowerOnAndUnlock();
  PressKey("HomeScreen", "PhoneIcon");  // stops the music: the icon now opens the stopped screen
  Press("PowerButton");
  EXPECT_FALSE(Exists("/playerInfo.dat"));
  PressKey("HomeScreen", "MusicIcon");
  EXPECT_TRUE(phone->wasOnMusicScreen);
  Press("PowerButton");
  EXPECT_TRUE(Exists("/playerInfo.dat"));
  EXPECT_FALSE(phone->wasOnMusicScreen);
  std::filesystem::remove(rw::paths::DataFolder() + "/playerInfo.dat");
  Press("PowerButton");
  EXPECT_FALSE(Exists("/playerInfo.dat")) << "once per visit";
}

}  // namespace
}  // namespace phone_testing
