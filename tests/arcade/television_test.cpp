// The television: the first visit's video, the music around it and the puck's five-leg flight
// onto the table; later visits skip all of it and find the table on.

#include "core/arcade_music_manager.h"
#include "platform/media/particles.h"
#include "platform/media/text.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "tests/arcade/arcade_fixture.h"

namespace arcade_testing {
namespace {

class Television : public ArcadeWorld {
 protected:
  // The search takes in inactive objects, which the later-visit test relies on: there the
  // television's object is switched off and must still be found.
  TvTrigger& tv() { return *world().FindFirstOfKind<TvTrigger>(true); }
  // Walks the head from z = 7 to about 4.5, facing down the z axis, at 2 cm a frame for some 125
  // frames. The small steps let the trigger meet the head on its way instead of being jumped over.
  void WalkIn() {
    for (float z = 7; z > 4.5f; z -= 0.02f) {
      player->SetHeadPose({0, 1.6f, z}, Quaternion::Euler(0, 180, 0));
      player->Frames(1);
    }
  }
};

TEST_F(Television, TheFirstVisitPlaysTheVideoThenFliesThePuckOntoTheTableOnce) {
  Load(scene_names::kArcadeMainGame);
  ArcadeMusicManager& music = *world().FindFirstOfKind<ArcadeMusicManager>();
  Seconds(1);
  EXPECT_TRUE(music.audio->isPlaying());
  // Being in the room for a second opens no video; walking up to the television does.
  EXPECT_FALSE(tv().mp->isOpen());
  WalkIn();
  ASSERT_TRUE(tv().mp->isPlaying());
  EXPECT_EQ(tv().mp->relativePath(), "OrvexVids/Orvex_BreakRoom.mp4");
  EXPECT_NEAR(tv().mp->duration(), 12, 0.1);
  EXPECT_TRUE(tv().videoScreenRender->enabled());
  Seconds(0.5);
  EXPECT_FALSE(music.audio->isPlaying());  // faded out for the video
  // Walking out and in again starts nothing new.
  EXPECT_FALSE(tv().GetComponent<rw::BoxCollider>()->enabled());

  // About half a second of the 12 s video has already played, so this wait ends roughly 0.5 s into
  // the flight. The 14 s that follow reach about 14.5 s, short of the 15 s the legs take, and the
  // last 1.5 s reach about 16 s, past the end.
  Seconds(tv().mp->duration());
  EXPECT_TRUE(tv().videoFinished);
  EXPECT_FALSE(tv().videoScreenRender->enabled());
  EXPECT_TRUE(music.audio->isPlaying());
  EXPECT_TRUE(tv().particleSystem->isPlaying());
  EXPECT_FALSE(table().tableOn());
  // Five legs of 3 s with a moment between them.
  Seconds(5 * 3.0 - 1);
  EXPECT_FALSE(table().tableOn());
  EXPECT_FALSE(store().messageFromOrvex);
  Seconds(1.5);
  EXPECT_EQ(tv().totalMoveTimes, 5);
  EXPECT_TRUE(table().tableOn());
  EXPECT_TRUE(store().messageFromOrvex);
  EXPECT_FALSE(tv().particleSystem->isEmitting());
  EXPECT_TRUE(puck().GetComponent<rw::MeshCollider>()->enabled());
  EXPECT_TRUE(puckBody().useGravity());
  EXPECT_LT(Vector3::Distance(puck().transform().position(), tv().snapToTransforms[4]->position()), 1e-3f);
}

TEST_F(Television, ALaterVisitFindsTheTableOnAndTheTelevisionAtRest) {
  Load(scene_names::kArcadeMainGame);
  // The flag is set by hand and saved, so the next start reads it from disk without the video
  // having run.
  store().messageFromOrvex = true;
  store().Save();
  Restart();
  // The assets folder and the scenes are set up again after the restart, before anything is
  // loaded.
  rw::paths::SetStreamingAssetsFolder(REWIND_STREAMING_ASSETS_DIR);
  scenes::RegisterScenes(world());
  Load(scene_names::kArcadeMainGame);
  EXPECT_FALSE(tv().sceneObject().activeSelf());
  EXPECT_TRUE(tv().videoFinished);
  EXPECT_TRUE(table().tableOn());
  EXPECT_TRUE(opponent().enabled());
  EXPECT_TRUE(table().puckResetButton->activeSelf());
  EXPECT_TRUE(table().gameScoreTextP1F->enabled());
  EXPECT_TRUE(puck().GetComponent<rw::MeshCollider>()->enabled());
  // Exact equality, where the end of the flight is checked to within a millimetre: here the puck
  // is put on the last stop, not flown there.
  EXPECT_EQ(puck().transform().position(), tv().snapToTransforms[4]->position());
  WalkIn();
  EXPECT_FALSE(tv().mp->isOpen());
}

TEST_F(Television, TheTestSwitchFliesThePuckWithoutTheVideo) {
  Load(scene_names::kArcadeMainGame);
  tv().runTest = true;
  // One step is enough for the switch to clear itself and start the first leg, so a single setting
  // gives a single flight.
  Steps(1);
  EXPECT_FALSE(tv().runTest);
  EXPECT_TRUE(tv().goToNextSpot);
  EXPECT_FALSE(tv().mp->isOpen());
  Seconds(16);
  EXPECT_TRUE(table().tableOn());
}

}  // namespace
}  // namespace arcade_testing
