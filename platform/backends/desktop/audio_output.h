#pragma once
// Sound through OpenAL Soft: one OpenAL source per sound source that has played, one buffer per
// clip. Every frame the sources follow the media layer's state (play, pause, stop, restart,
// volume, loop, distances, roll-off) and sit where their objects are relative to the head, so
// the listener never moves and only source positions change.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/maths.h"

namespace rw {
class MediaSystem;
class AudioClip;
}  // namespace rw

namespace rw::desktop {

class AudioOutput {
 public:
  enum class Device { Default, Loopback };

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device; false (with a logged note) when there is none: the game then runs silent.
  bool Open(Device device);
  bool isOpen() const;

  // `followClock`: real-time play, where OpenAL's position is pulled back to the media layer's
  // when the two drift apart (fixed-step runs render sound slower or faster than the clock).
  void Sync(MediaSystem& media, Vector3 headPosition, Quaternion headRotation, bool followClock);

  // Loopback only: renders the next frames of the mix as interleaved stereo floats at
  // kLoopbackRate. Returns the frames rendered (0 without a loopback device).
  int Render(std::span<float> stereo);
  static constexpr int kLoopbackRate = 44100;  // DesktopBackend::kLoopbackSampleRate

  // OpenAL sources currently playing.
  int playingVoices() const;

  // The samples played for a clip that has none: a short tone at its start, then silence to
  // the clip's length (at most kMaxToneSeconds), so silent placeholders are still heard.
  static constexpr double kMaxToneSeconds = 30;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace rw::desktop
