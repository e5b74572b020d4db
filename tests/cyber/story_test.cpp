// The cyber world's story: the cue triggers count their switch-ons and run one step per count
// (nothing past the last), Tommy holds the story until he is shot in his fight, Delia's clips and
// idle loop, and the end's single hand-over to the office, watched on the second video.

#include <gtest/gtest.h>

#include <memory>

#include "arcade/story/gun_pick_up.h"
#include "arcade/story/mini_furbo_controller.h"
#include "arcade/story/mini_sammy_manager.h"
#include "arcade/story/robo_manager.h"
#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "platform/core/paths.h"
#include "platform/media/achievements.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/media/video.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/cyber/cyber_prefabs.h"
#include "scenes/register_scenes.h"
#include "story/delia_manager.h"
#include "story/end_timeline_trigger.h"
#include "story/start_time_line_trigger.h"
#include "story/start_timeline_audio_trigger.h"
#include "story/tommy_controller.h"
#include "story/tommy_timeline_activation.h"
#include "scenes/autoplay/autoplay.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace cyber_testing {
namespace {

using rw::Vector3;

class CyberStory : public testing_support::TestWorld {
 protected:
  CyberStory() {
    rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
    scenes::RegisterScenes(world());
  }
  void Load() {
    world().LoadSceneNow(scene_names::kCyberWorld);
    for (const auto& f : world().lastValidation()) ADD_FAILURE() << f.objectPath << " " << f.field << ": " << f.problem;
    player = std::make_unique<testing_support::Player>(world(), *world().Find("PlayerRig"));
    player->Frames(1);
  }
  template <class T>
  T& Find() { return *world().FindFirstOfKind<T>(true); }
  rw::TimelinePlayer& Timeline(const char* name) {
    return *world().Find(name)->GetComponent<rw::TimelinePlayer>();
  }
  // One more switch-on of a cue object, as its timeline gives it.
  static void SwitchOn(rw::Behaviour& trigger) {
    trigger.sceneObject().SetActive(false);
    trigger.sceneObject().SetActive(true);
    trigger.sceneObject().SetActive(false);
  }
  std::unique_ptr<testing_support::Player> player;
};

TEST_F(CyberStory, TheArrivalRunsItsSixteenCuesAndNothingAfter) {
  Load();
  auto& start = Find<StartTimeLineTrigger>();
  auto& lines = Find<StartTimelineAudioTrigger>();
  RoboManager& robot = Find<RoboManager>();
  player->Advance(0.6);
  EXPECT_EQ(start.howManyEnables, 1);
  EXPECT_EQ(HintSystem::hintSystem->sceneAtQuit, scene_names::kCyberWorld);
  player->Advance(0.5);
  EXPECT_EQ(start.howManyEnables, 2);
  EXPECT_TRUE(robot.moving());
  player->Advance(3);  // cue 3 and the first line
  EXPECT_EQ(lines.howManyEnables, 1);
  EXPECT_EQ(robot.roboVoiceSpot->clip(), lines.robolines[0]);
  EXPECT_TRUE(robot.roboVoiceSpot->isPlaying());
  EXPECT_TRUE(robot.talkLights[0]->activeSelf());
  player->Advance(8.6);  // past cue 6: the world's music fades out over 1 s and stops
  EXPECT_FALSE(world().Find("CyberMusic")->GetComponent<rw::SoundSource>()->isPlaying());
  rw::Transform& rightHand = world().Find("CustomHandRight")->transform();
  rw::Transform& leftHand = world().Find("CustomHandLeft")->transform();
  EXPECT_FALSE(rightHand.Find("RightHandGun")->sceneObject().activeSelf());  // still hidden
  player->Advance(24.4);
  EXPECT_EQ(start.howManyEnables, 14);
  EXPECT_TRUE(rightHand.Find("RightHandGun")->sceneObject().activeSelf());
  EXPECT_TRUE(leftHand.Find("LeftHandGun")->sceneObject().activeSelf());
  EXPECT_FALSE(rightHand.Find("HandModelRight")->sceneObject().activeSelf());
  player->Advance(2.1);
  EXPECT_EQ(start.howManyEnables, 16);
  EXPECT_EQ(lines.howManyEnables, 5);
  EXPECT_EQ(Timeline("FurboPlayable").state(), rw::TimelineState::Playing);
  // More switch-ons than steps do nothing: no line beyond the last, no second Furbo timeline.
  Timeline("FurboPlayable").Stop();
  robot.roboVoiceSpot->Stop();
  SwitchOn(start);
  SwitchOn(lines);
  EXPECT_EQ(start.howManyEnables, 17);
  EXPECT_EQ(lines.howManyEnables, 6);
  EXPECT_EQ(Timeline("FurboPlayable").state(), rw::TimelineState::Stopped);
  EXPECT_FALSE(robot.roboVoiceSpot->isPlaying());
}

TEST_F(CyberStory, TheWavesCreaturesAndBulletsWaitReadyAndUnseenFromTheFirstFrame) {
  Load();
  // Each pool holds at least the most its wave keeps alive (76 furbos walking, 76 fish in the
  // air), so the busiest moment builds nothing.
  rw::World& w = world();
  const struct {
    const char* prefab;
    int atLeast;
  } pools[] = {{scenes::kMiniFurboPrefab, 76}, {scenes::kMiniFishPrefab, 76}, {scenes::kCyberBulletPrefab, 12}};
  for (const auto& pool : pools)
    EXPECT_GE(w.ParkedInstanceCount(w.FindPrefab(pool.prefab)), pool.atLeast) << pool.prefab;
  EXPECT_TRUE(w.FindAllOfKind<MiniFurboController>(true).empty()) << "none is in the scene yet";
  EXPECT_TRUE(w.FindAllOfKind<MiniSammyManager>(true).empty());
  EXPECT_EQ(w.FindWithTag("Bullet"), nullptr);
}

TEST_F(CyberStory, TommyHoldsTheStoryUntilHeIsShotInHisFight) {
  Load();
  Timeline("StartPlayable").Stop();
  world().Find("GunHandOut")->GetComponent<GunPickUp>()->MakeGunHandsYea();
  TommyController& tommy = Find<TommyController>();
  auto& cues = Find<TommyTimelineActivation>();
  rw::TimelinePlayer& story = Timeline("AfterSammy");
  story.Play();
  player->Advance(10.6);
  EXPECT_EQ(cues.howManyEnables, 9);
  EXPECT_EQ(story.state(), rw::TimelineState::Paused);
  EXPECT_TRUE(tommy.happySprite1->activeSelf() || tommy.happySprite2->activeSelf());
  // Happy for 8 s, then mad; a shot before the fight face meets nothing.
  const Vector3 hand{0.25f, 1.25f, -0.3f};
  const Vector3 face = tommy.transform().position();
  player->MoveHand(rw::vr::Hand::Right, hand, rw::Quaternion::LookRotation(face - hand));
  player->Advance(9);
  EXPECT_FALSE(tommy.hitBox->enabled());
  player->SetIndexTrigger(rw::vr::Hand::Right, 1);
  player->Advance(1);
  player->SetIndexTrigger(rw::vr::Hand::Right, 0);
  player->Advance(0.5);
  EXPECT_EQ(story.state(), rw::TimelineState::Paused);
  EXPECT_EQ(cues.howManyEnables, 9);
  EXPECT_FALSE(tommy.deadSprite->activeSelf());
  // The fight face comes at the end of the second mad cycle.
  player->Advance(2.6);
  ASSERT_TRUE(tommy.fightSprite->activeSelf());
  ASSERT_TRUE(tommy.hitBox->enabled());
  player->SetIndexTrigger(rw::vr::Hand::Right, 1);
  player->Advance(0.4);
  player->SetIndexTrigger(rw::vr::Hand::Right, 0);
  EXPECT_TRUE(tommy.deadSprite->activeSelf());
  EXPECT_FALSE(tommy.hitBox->enabled());
  player->Advance(0.8);
  EXPECT_EQ(cues.howManyEnables, 10);
  player->Advance(4);
  EXPECT_FALSE(tommy.madSprite1->activeSelf());
  EXPECT_FALSE(tommy.madSprite2->activeSelf());
  EXPECT_EQ(cues.howManyEnables, 11);
  EXPECT_EQ(Timeline("EndPlayable").state(), rw::TimelineState::Playing);
}

// Delia and the end trigger on their own: two video players on the build's clips.
class Screens : public testing_support::TestWorld {
 protected:
  Screens() { rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR); }
  rw::VideoPlayer* Video(const char* name) {
    return world().CreateObject(name)->AddComponent<rw::VideoPlayer>();
  }
};

TEST_F(Screens, DeliaLoopsIdleClipsAfterAStoryClipAndHoldsAtTheLastStoryClip) {
  rw::World& w = world();
  w.BeginBuild();
  rw::VideoPlayer* mp = Video("Delia");
  auto* d = mp->sceneObject().AddComponent<DeliaManager>();
  d->mp = mp;
  for (int i = 1; i <= 5; ++i) d->videoPathMainVids.push_back("DeliaVids/DeliaStory" + std::to_string(i) + ".mp4");
  for (int i = 1; i <= 4; ++i) d->videoIdleVids.push_back("DeliaVids/DeliaIdle" + std::to_string(i) + ".mp4");
  w.EndBuild();
  d->PlaySecondClipForIntro();
  Frames(1);
  EXPECT_EQ(mp->state(), rw::VideoState::Playing);
  EXPECT_NEAR(mp->duration(), 6, 0.1);
  Advance(6.1);  // the story clip ends: an idle clip follows at once
  EXPECT_EQ(mp->state(), rw::VideoState::Playing);
  EXPECT_NEAR(mp->duration(), 3, 0.1);
  d->playDelia = false;
  Advance(3.2);
  EXPECT_TRUE(mp->isFinished());
  // AdvanceStory walks the five clips and then repeats the last instead of reading past them.
  for (int i = 0; i < 7; ++i) d->AdvanceStory();
  EXPECT_EQ(d->storyCounter, 5);
  EXPECT_EQ(mp->state(), rw::VideoState::Playing);
  EXPECT_NE(std::string(mp->fullPath()).find("DeliaStory5.mp4"), std::string::npos);
}

TEST_F(Screens, TheEndWatchesTheSecondVideoAndHandsOverOnce) {
  rw::World& w = world();
  w.BeginBuild();
  w.CreateObject("HintSystem")->AddComponent<HintSystem>();
  rw::VideoPlayer* mp = Video("DeliaHere");
  rw::VideoPlayer* mp2 = Video("DeliaThere");
  mp2->file = "DeliaVids/DeliaIdle1.mp4";
  rw::SceneObject* cue = w.CreateObject("EndCue");
  cue->SetActive(false);
  auto* e = cue->AddComponent<EndTimelineTrigger>();
  e->mp = mp;
  e->mp2 = mp2;
  e->deliaHere = &mp->sceneObject();
  e->deliaThere = &mp2->sceneObject();
  rw::SceneObject* change = w.CreateObject("SceneChange");
  change->AddComponent<MySceneLoader>()->sceneAfter = scene_names::kOfficeEnd;
  e->sceneChange = change;
  w.EndBuild();
  // Delia's first video ends long before the second starts: that is not the end.
  mp->Open("DeliaVids/DeliaIdle2.mp4");
  for (int i = 0; i < 6; ++i) {
    cue->SetActive(true);
    cue->SetActive(false);
  }
  cue->SetActive(true);  // cue 7: the first video stops
  Advance(3.5);
  EXPECT_FALSE(e->changeScene);
  cue->SetActive(false);
  cue->SetActive(true);  // cue 8: the second video plays, and stays on
  EXPECT_TRUE(e->movieTracker);
  Advance(3.2);
  EXPECT_TRUE(mp2->isFinished());
  EXPECT_TRUE(e->changeScene);
  const size_t transitions = w.runningRoutineCount();
  EXPECT_EQ(transitions, 1u);  // the loader's wait before "Loading"
  cue->SetActive(false);
  cue->SetActive(true);  // cue 9 asks again: refused
  EXPECT_EQ(e->howManyEnables, 9);
  EXPECT_EQ(w.runningRoutineCount(), transitions);
  Advance(2.1);
  EXPECT_EQ(HintSystem::hintSystem->nextScene, scene_names::kOfficeEnd);
}

TEST_F(CyberStory, DeliasVideoHoldsWithTheHeadsetOffPauseAndGoesOnAfter) {
  Load();
  DeliaManager& delia = Find<DeliaManager>();
  player->Advance(5.1);  // the pauser arms once the headset has been worn for 5 s
  delia.PlayFirstClipForIntro();
  player->Advance(1);
  rw::VideoPlayer& video = *delia.mp;
  ASSERT_EQ(video.state(), rw::VideoState::Playing);
  const double at = video.time();
  player->TakeHeadsetOff();
  player->Advance(10);  // longer than the clip: it must not run on, or idle clips would follow
  EXPECT_EQ(video.state(), rw::VideoState::Paused);
  EXPECT_NEAR(video.time(), at, 0.1);
  player->PutHeadsetOn();
  player->Advance(0.5);
  EXPECT_EQ(video.state(), rw::VideoState::Playing);
  EXPECT_GT(video.time(), at);
  EXPECT_NE(video.fullPath().find("DeliaStory1.mp4"), std::string::npos);
}

TEST_F(CyberStory, TheScriptedPlaythroughFightsBothWavesAndReachesTheOfficesEnd) {
  autoplay::ScriptBook book;
  scenes::RegisterAutoplayScripts(book);
  // From the cyber world on: the run ends at the closing comic's return to the title.
  EXPECT_EQ(autoplay::PlayThrough(world(), book, scene_names::kCyberWorld), 0);
  EXPECT_TRUE(world().system<rw::Achievements>().IsUnlocked("furboWin"));
}

}  // namespace
}  // namespace cyber_testing
