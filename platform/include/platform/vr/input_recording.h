#pragma once
// Input recording and replay: a player's session as a file anyone can play back.
//
//   world.system<rw::vr::InputRecorder>().Start("bug.rwinput", "Sandbox", error);
//   ... frames ...                       // each frame's tracked input is written as it is applied
//
//   auto& replay = world.system<rw::vr::InputReplayer>();
//   replay.Load("bug.rwinput", error);   // then build replay.scene() and run:
//   while (!replay.finished()) world.RunFrame(replay.nextFrameTicks());
//
// Contract:
//  1. The recorder runs in the Input phase after every submitter (run_order kInputRecord) and
//     before the device applies the frame, and writes, per frame, the frame's unscaled length in
//     ticks and the TrackedInputFrame in force (head, both controllers with poses, buttons,
//     sticks, triggers, grips, headset worn, visible, input focus, head tracked, the keyboard,
//     the runtime's recentre count). Numbers are written in their shortest exact form, so a
//     replay reads back the very same bits.
//  2. The replayer submits the recorded frames one per frame, in order (run_order kInputReplay,
//     after any live backend, so it wins over the window's simulator); the caller runs each frame
//     with nextFrameTicks(). With the same scene, build and seed, the world then ends in the same
//     state as the recorded session, in any mode (headless or the window). After the last frame
//     the last one stays in force and finished() is true.
//  3. The file is text: a header line "rewind-input 1", "scene NAME", then one "f ..." line per
//     frame. A file that is missing, of another format or damaged is refused by Load with a
//     reason (the line number); nothing is replayed from it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/run_order.h"
#include "platform/core/world.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw::vr {

class VrDevice;

class InputRecorder final : public WorldSystem {
 public:
  explicit InputRecorder(World& world);
  ~InputRecorder() override;
  int order() const override { return run_order::kInputRecord; }
  void Input(World& world) override;

  // Opens (truncates) `path` and records from the next frame on; false with `error` set when the
  // file cannot be written.
  bool Start(const std::string& path, const std::string& scene, std::string& error);
  // Writes what is buffered and closes the file (also done when the world ends).
  void Stop();
  bool recording() const { return file_ != nullptr; }
  int64_t framesRecorded() const { return frames_; }

 private:
  World& world_;
  VrDevice& device_;
  std::FILE* file_ = nullptr;
  int64_t frames_ = 0;
  int64_t lastTicks_ = 0;
  std::string line_;
};

class InputReplayer final : public WorldSystem {
 public:
  explicit InputReplayer(World& world);
  int order() const override { return run_order::kInputReplay; }
  void Input(World& world) override;

  bool Load(const std::string& path, std::string& error);
  // The scene the recording started in.
  const std::string& scene() const { return scene_; }
  size_t frameCount() const { return frames_.size(); }
  size_t framesPlayed() const { return next_; }
  bool finished() const { return next_ >= frames_.size(); }
  // The length of the next frame to run (the last one's once finished).
  int64_t nextFrameTicks() const;

  struct Frame {
    int64_t ticks = 0;
    TrackedInputFrame input;
  };

 private:
  VrDevice& device_;
  std::string scene_;
  std::vector<Frame> frames_;
  size_t next_ = 0;
};

}  // namespace rw::vr
