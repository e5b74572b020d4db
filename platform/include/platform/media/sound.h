#pragma once
// Sound clips, mixer groups and sound sources.
//
// A source plays in unscaled time: the world's time scale never slows or freezes sound, so a
// pause of the game pauses its sources explicitly. The media system advances every source once
// a frame (after the frame updates); a non-looping source whose clip has run out stops and
// rewinds. Backends read the state below to play the sound; headless, the state is all there is.
//
// States and calls:
//   Play     stopped: starts from the current position (0 unless set with setTime)
//            playing: restarts from the beginning
//            paused:  resumes where it was paused (a music player's play key continues)
//   Pause    playing -> paused; otherwise nothing
//   UnPause  paused -> playing; otherwise nothing (a stopped source stays stopped)
//   Stop     -> stopped, position back to 0
// isPlaying() is false while paused: a paused source is not heard, and game code that drops a
// voice line while its voice "is playing" must not be blocked by a pause. isPaused() tells a
// paused source from a stopped one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/object.h"

namespace rw {

class World;

// A sound asset, shared between sources. Its length is fixed at creation; samples are optional
// (headless play needs only the length; a backend without samples plays silence).
class AudioClip {
 public:
  // A clip of the given length without samples.
  static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds);
  // Mono clips from samples; the length is samples / rate.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int sampleRate);
  static std::shared_ptr<AudioClip> FromSamples16(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate);
  // The sound track of a video file: a clip of the track's length whose samples a backend
  // streams from the file (video.h), so it holds none and is never played as a buffer.
  static std::shared_ptr<AudioClip> ForVideoTrack(std::string name, double lengthSeconds);

  const std::string& name() const { return name_; }
  // Seconds.
  float length() const;
  int64_t lengthTicks() const { return lengthTicks_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  // At most one of the two holds data.
  const std::vector<float>& samples() const { return samples_; }
  const std::vector<int16_t>& samples16() const { return samples16_; }
  bool hasSamples() const { return !samples_.empty() || !samples16_.empty(); }
  bool isVideoTrack() const { return videoTrack_; }

  AudioClip(std::string name, int64_t lengthTicks);  // prefer the factories

 private:
  std::string name_;
  int64_t lengthTicks_ = 0;
  int sampleRate_ = 0;
  std::vector<float> samples_;
  std::vector<int16_t> samples16_;
  bool videoTrack_ = false;
};

// A named bus that sources are routed through; its volume multiplies theirs.
class MixerGroup {
 public:
  explicit MixerGroup(std::string name, float volume = 1);
  const std::string& name() const { return name_; }
  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void setVolume(float v);

 private:
  std::string name_;
  float volume_ = 1;
};

enum class RolloffMode : uint8_t { Logarithmic, Linear, Custom };
enum class SoundState : uint8_t { Stopped, Playing, Paused };

class SoundSource final : public Component {
 public:
  SoundSource() = default;

  void Play();
  void Pause();
  void UnPause();
  void Stop();

  bool isPlaying() const { return state_ == SoundState::Playing; }
  bool isPaused() const { return state_ == SoundState::Paused; }
  SoundState state() const { return state_; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Giving a different clip stops the source (and rewinds it); the same clip changes nothing.
  void setClip(std::shared_ptr<AudioClip> clip);

  // Position in the clip in seconds, as of the last advance (or call that moved it).
  float time() const;
  int64_t timeTicks() const { return timeTicks_; }
  // Seeks; clamped to the clip. Without a clip the position stays 0.
  void setTime(float seconds);

  float volume() const { return volume_; }
  // Clamped to [0, 1]; NaN reads as 0.
  void setVolume(float v);
  // volume x the mixer group's volume: what a backend plays at.
  float effectiveVolume() const;

  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  // Starts playing when the source is created or enabled (and stops when disabled).
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  bool mute() const { return mute_; }
  void setMute(bool on) { mute_ = on; }

  // Spatial settings for backends. 0 = plain 2D, 1 = fully positioned at the object.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float blend);  // clamped to [0, 1]
  bool spatialize() const { return spatialize_; }
  void setSpatialize(bool on) { spatialize_ = on; }
  float minDistance() const { return minDistance_; }
  void setMinDistance(float metres);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float metres);
  RolloffMode rolloffMode() const { return rolloff_; }
  void setRolloffMode(RolloffMode mode) { rolloff_ = mode; }
  // The Custom roll-off: gain (0 to 1) over the distance as a fraction of maxDistance (0 at the
  // source, 1 at the maximum distance and beyond). Without keys it is the default, full at the
  // source and easing out to silence at the maximum distance.
  const Curve& customRolloffCurve() const;
  void setCustomRolloffCurve(Curve curve) { customRolloff_ = std::move(curve); }
  // How much of the volume is heard at `metres` from the source, by the roll-off mode (1 for a
  // 2D source, spatialBlend below 0.5):
  //   Logarithmic  minDistance / d, d clamped to [minDistance, maxDistance]
  //   Linear       1 at minDistance falling straight to 0 at maxDistance
  //   Custom       customRolloffCurve() at d / maxDistance, clamped to [0, 1]
  float DistanceGain(float metres) const;

  const std::shared_ptr<MixerGroup>& outputMixerGroup() const { return mixer_; }
  void setOutputMixerGroup(std::shared_ptr<MixerGroup> group) { mixer_ = std::move(group); }

  // Counts every Play that (re)started the clip from its beginning or a seek position, so a
  // backend can tell "started again" from "still playing" without comparing positions.
  uint32_t playSerial() const { return playSerial_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's unscaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  int64_t Now() const;

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<MixerGroup> mixer_;
  SoundState state_ = SoundState::Stopped;
  int64_t timeTicks_ = 0;
  int64_t anchorTicks_ = 0;  // unscaled clock at the last advance while playing
  float volume_ = 1;
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  RolloffMode rolloff_ = RolloffMode::Logarithmic;
  Curve customRolloff_;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  bool spatialize_ = false;
  bool registered_ = false;
  uint32_t playSerial_ = 0;
};

// Every sound source in the loaded scenes, persistent ones included, also those on inactive
// objects (what a pause of the whole game reaches).
std::vector<SoundSource*> FindAllSoundSources(const World& world);

}  // namespace rw
