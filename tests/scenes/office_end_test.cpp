// "OfficeEnd" as it is built and played: every reference filled, the rap video of the song's
// length, the last call on the phone starting the finale, the player standing in the dark when
// the office is gone, and the closing comic after the eyes.

#include <gtest/gtest.h>

#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "office/lights_manager.h"
#include "office/music_end_office.h"
#include "phone/smart_phone_manager.h"
#include "platform/media/sound.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "scenes/office/office_end_scene.h"
#include "scenes/register_scenes.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace {

using rw::Vector3;
using rw::vr::Hand;

class OfficeEnd : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
    scenes::RegisterScenes(world());
    world().LoadSceneNow(scene_names::kOfficeEnd);
    rig = world().Find("PlayerRig");
    ASSERT_TRUE(rig);
    player = std::make_unique<testing_support::Player>(world(), *rig);
    ending = world().FindFirstOfKind<MusicEndOffice>();
    ASSERT_TRUE(ending);
  }
  void TearDown() override {
    player.reset();
    TestWorld::TearDown();
  }
  bool Shown(const char* group) {
    rw::Transform* g = world().Find("SmartPhone(Clone)")->transform().Find(group);
    return g && g->sceneObject().activeSelf();
  }
  // The phone rings; the player picks it up and answers with a fingertip.
  void AnswerTheCall() {
    player->Advance(5.2);
    ASSERT_TRUE(Shown("Screen/IncomingCallScreen"));
    rw::SceneObject* phone = world().Find("SmartPhone(Clone)");
    ASSERT_TRUE(player->GrabWithLeft(*phone));
    player->MoveHand(Hand::Left, Vector3(-0.1f, 1.3f, 0.3f));
    player->Frames(3);
    player->PokeWithRight(phone->transform().Find("Screen/IncomingCallScreen/Answer")->sceneObject());
    ASSERT_TRUE(Shown("Screen/CallActiveScreenNoHangUp"));
  }

  rw::SceneObject* rig = nullptr;
  std::unique_ptr<testing_support::Player> player;
  rw::Ref<MusicEndOffice> ending;
};

TEST_F(OfficeEnd, BuildsWithoutFindingsWithTheRoomTheShowAndTheEyes) {
  for (const auto& f : world().lastValidation())
    ADD_FAILURE() << f.objectPath << " " << f.field << ": " << f.problem;
  EXPECT_GE(ending->robotEyes.size(), 6u);
  for (const auto& eye : ending->robotEyes) EXPECT_FALSE(eye->activeSelf()) << "closed at first";
  EXPECT_GE(ending->lightsManager->lights.size(), 5u);
  EXPECT_EQ(ending->changeScene->GetComponent<MySceneLoader>()->sceneAfter, scene_names::kComicEnd);
  // The rap is the song's length, with a sound track for the room.
  rw::VideoPlayer* video = ending->mp;
  ASSERT_TRUE(video->Open(video->file, false)) << video->error();
  EXPECT_NEAR(video->duration(), MusicEndOffice::kSongSeconds, 0.1);
  EXPECT_TRUE(video->hasAudio());
  video->Close();
  EXPECT_FALSE(ending->started());
}

TEST_F(OfficeEnd, TheLastCallStartsTheFinaleAndThePlayerStandsInTheDark) {
  AnswerTheCall();
  EXPECT_FALSE(ending->started()) << "the message plays first";
  player->Advance(1.1 + world().FindFirstOfKind<SmartPhoneManager>()->initialCall->length());
  EXPECT_TRUE(Shown("Screen/HomeScreen"));
  EXPECT_TRUE(ending->started());
  EXPECT_TRUE(HintSystem::hintSystem->gameComplete);

  // The show: the video on the screen, then the dark; the floor went with the office but the
  // player stays where they stood.
  player->Advance(8);
  EXPECT_TRUE(ending->mp->isPlaying());
  EXPECT_TRUE(ending->videoMesh->activeInHierarchy());
  const float standing = rig->transform().position().y;
  player->Advance(MusicEndOffice::kSongSeconds + 7);
  EXPECT_FALSE(world().Find("TheOffice"));
  player->Advance(3);
  EXPECT_TRUE(ending->robotEyes[0]->activeSelf());
  EXPECT_NEAR(rig->transform().position().y, standing, 0.05f);

  // The eyes, the fade, the loader's own wait, then the loading scene bound for the comic.
  for (int f = 0; f < 72 * 20 && world().activeSceneName() == scene_names::kOfficeEnd; ++f)
    player->Frames(1);
  EXPECT_EQ(world().activeSceneName(), scene_names::kLoading);
  EXPECT_EQ(HintSystem::hintSystem->nextScene, scene_names::kComicEnd);
}

TEST_F(OfficeEnd, APhoneStillInTheHandVanishesWithTheLights) {
  AnswerTheCall();
  player->Advance(1.1 + world().FindFirstOfKind<SmartPhoneManager>()->initialCall->length());
  ASSERT_TRUE(ending->started());
  const uint64_t errors = rw::log::ErrorCount();
  player->Advance(3 + 4.7 + 0.5 + MusicEndOffice::kSongSeconds + 6.5);
  EXPECT_FALSE(world().Find("SmartPhone(Clone)")) << "hidden with the lights";
  player->Advance(10);  // past the last eye
  EXPECT_TRUE(ending->robotEyes.back()->activeSelf());
  EXPECT_EQ(rw::log::ErrorCount(), errors) << rw::log::LastError();
}

}  // namespace
