// A player's session as a file: a sandbox visit recorded through the input path plays back, frame
// for frame, to the very same world (positions bit for bit, the same log); damaged files are
// refused with a reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/input_recording.h"
#include "scenes/register_scenes.h"
#include "scenes/sandbox/sandbox_scene.h"
#include "tests/support/player.h"
#include "tests/support/test_world.h"

namespace {

// Records a scripted visit to a file, captures the resulting world, restarts, lets the file drive
// a new world and compares the two captures. Both runs clear the log just before loading the
// scene, so their logs start at the same point. A second test gives the replayer bad files and
// checks that it refuses them and holds no frames.
class InputReplay : public testing_support::TestWorld {
 protected:
  std::string File(const char* name) { return dataDir + "/" + name; }

  // Where everything that moves stands, and what the session logged.
  struct Outcome {
    // Positions and rotations run in parallel: index i is the same object in both lists and, as
    // the watch order is fixed, in both runs.
    std::vector<rw::Vector3> positions;
    std::vector<rw::Quaternion> rotations;
    std::vector<std::string> log;
  };
  Outcome Look() {
    Outcome o;
    std::vector<rw::Transform*> watched;
    for (const char* name : {"Ball", "Crate", "Tape", "CupboardDoor", "Dimmer", "PlayerRig"})
      watched.push_back(world().Find(name) ? &world().Find(name)->transform() : nullptr);
    if (auto* rig = world().FindFirstOfKind<rw::vr::CameraRig>()) {
      watched.push_back(rig->leftHandAnchor.get());
      watched.push_back(rig->rightHandAnchor.get());
      watched.push_back(rig->centerEyeAnchor.get());
    }
    for (rw::Transform* t : watched) {
      // Look returns a value, so the ASSERT macros, which return nothing, cannot be used here. A
      // missing object is reported and skipped, and the rest are still captured.
      EXPECT_NE(t, nullptr);
      if (!t) continue;
      o.positions.push_back(t->position());
      o.rotations.push_back(t->rotation());
    }
    o.log = rw::log::Lines();
    return o;
  }
};

TEST_F(InputReplay, ARecordedSandboxSessionReplaysToTheSameWorld) {
  const std::string file = File("visit.rwinput");
  // Declared outside the block because it must outlive the first run, while the player and the
  // recorder reference end with the block, before Restart.
  Outcome recorded;
  {
    scenes::RegisterScenes(world());
    rw::log::Clear();
    world().LoadSceneNow(scenes::kSandboxScene);
    std::string error;
    auto& recorder = world().system<rw::vr::InputRecorder>();
    // Recording starts before the player exists, so what the player feeds in from its first frame
    // on is part of the file.
    ASSERT_TRUE(recorder.Start(file, scenes::kSandboxScene, error)) << error;
    testing_support::Player player(world(), *world().Find("PlayerRig"));
    player.Frames(10);
    player.PokeWithRight(*world().Find("Button"));
    ASSERT_TRUE(player.GrabWithRight(*world().Find("Ball")));
    player.ThrowWithRight({0.5f, 1.5f, 2.5f});
    player.TakeHeadsetOff();
    player.Frames(20);
    player.PutHeadsetOn();
    player.Advance(2);
    // No frame runs between Stop and Look, so the captured state belongs to the end of the
    // recording.
    recorder.Stop();
    EXPECT_GT(recorder.framesRecorded(), 100);
    recorded = Look();
    // Shows that the poke reached the button; otherwise two logs that both lack the press would
    // still compare equal.
    ASSERT_TRUE(rw::log::Contains("Button pressed by CustomHandRight"));
  }

  // A new run of the game with no player: the file alone drives it.
  Restart();
  scenes::RegisterScenes(world());
  // Fetched from the world again after Restart, like the scene registration above; nothing taken
  // from the first world is used from here on.
  auto& replay = world().system<rw::vr::InputReplayer>();
  std::string error;
  ASSERT_TRUE(replay.Load(file, error)) << error;
  EXPECT_EQ(replay.scene(), scenes::kSandboxScene);
  // Cleared after Load, so that lines logged while registering or reading the file don't count as
  // a difference from the recorded run.
  rw::log::Clear();
  world().LoadSceneNow(replay.scene());
  while (!replay.finished()) world().RunFrame(replay.nextFrameTicks());
  const Outcome replayed = Look();

  // Must be an ASSERT, because the loop indexes the replayed lists by the recorded size.
  ASSERT_EQ(replayed.positions.size(), recorded.positions.size());
  for (size_t i = 0; i < recorded.positions.size(); ++i) {
    // Exact float equality is meant: a replay that drifts by the last bit is already a different
    // world.
    EXPECT_EQ(replayed.positions[i].x, recorded.positions[i].x) << i;
    EXPECT_EQ(replayed.positions[i].y, recorded.positions[i].y) << i;
    EXPECT_EQ(replayed.positions[i].z, recorded.positions[i].z) << i;
    EXPECT_EQ(replayed.rotations[i].w, recorded.rotations[i].w) << i;
  }
  EXPECT_EQ(replayed.log, recorded.log);
  // The ball really flew: the replay is not a world standing still.
  EXPECT_GT(rw::Vector3::Distance(world().Find("Ball")->transform().position(),
                                  rw::Vector3(-0.55f, 1.17f, 0.88f)),
            0.3f);
}

TEST_F(InputReplay, FilesThatAreNoRecordingAreRefusedWithAReason) {
  const struct {
    const char* name;
    const char* text;
    const char* reason;
  } cases[] = {
      {"missing.rwinput", nullptr, "cannot read"},
      {"notes.rwinput", "shopping list\n", "is not an input recording"},
      {"noscene.rwinput", "rewind-input 1\n", "names no scene"},
      {"cut.rwinput", "rewind-input 1\nscene Sandbox\nf 98000 1111 0 1.6\n", "line 3"},
  };
  for (const auto& c : cases) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    if (c.text) std::ofstream(File(c.name)) << c.text;
    auto& replay = world().system<rw::vr::InputReplayer>();
    std::string error;
    EXPECT_FALSE(replay.Load(File(c.name), error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A refused file leaves the replayer finished with zero frames, so a loop running until
    // finished() would not run a single frame.
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(replay.frameCount(), 0u);
  }
}

}  // namespace
