#pragma once
// Video players: open an MP4 (or any file FFmpeg reads) under the streaming assets folder and
// play it on a surface.
//
// Opening reads the file's real duration (and picture size) with FFmpeg; playback then runs in
// unscaled time like sound and finishes once that duration has passed. Headless that is the
// whole of it; the desktop backend decodes the frame at time() from fullPath() into surface()
// and shows it on targetRenderer.
//
// isFinished() is false while nothing is open, false again right after a file opens, and true
// once playback has reached the end (it stays true until the next Open, Play, Stop or Close).
// A file that is missing, unreadable or outside the streaming assets folder is logged as an
// error naming the path, and the player reports finished at once: a game that waits for the
// end of a video goes on instead of waiting for ever.
//
//   Play   starts or resumes; a finished player starts again from the beginning; a closed one
//          opens `file` (the video the scene data gives it) and plays that
//   Pause  holds the current picture
//   Stop   stops and rewinds to the beginning (not finished)
//   Close  forgets the file (not finished)
//
// Sound: a file with a sound track plays it through `audioSource`, in step with the picture. The
// source gives the sound its volume, mute, mixer group and spatial settings (2D, or 3D at the
// source's object); without one, opening such a file adds a 2D source at full volume to the
// player's object. The player drives the source: its clip is the track
// (AudioClip::ForVideoTrack), and Play, Pause, Stop, Close and the end of the file play, pause
// and stop it with the picture, so headless the source's state follows the video. The desktop
// backend streams the track from the file at the player's time while both the player and its
// source play; a source paused by someone else (the game's pause) silences the video's sound
// without stopping its picture, and un-pausing it resumes the sound at the picture's time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rw {

class Renderer;
class SoundSource;
class Texture;

enum class VideoState : uint8_t { Closed, Stopped, Playing, Paused, Finished };

class VideoPlayer final : public Component {
 public:
  VideoPlayer() = default;

  // The file scene data sets, relative to the streaming assets folder; Play on a closed player
  // opens it.
  std::string file;

  // `relativePath` is relative to rw::paths::StreamingAssetsFolder(), with "/" separators and
  // no ".." (e.g. "OrvexVids/Trial1.mp4"). Returns false (logged) when the file cannot be used.
  bool Open(std::string_view relativePath, bool autoPlay = true);
  void Play();
  void Pause();
  void Stop();
  void Close();

  VideoState state() const { return state_; }
  bool isOpen() const { return state_ != VideoState::Closed; }
  bool isPlaying() const { return state_ == VideoState::Playing; }
  bool isFinished() const { return state_ == VideoState::Finished; }
  // The last Open failed; error() says why.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // The opened file, as given and as a full path (empty when closed).
  const std::string& relativePath() const { return relativePath_; }
  const std::string& fullPath() const { return fullPath_; }
  // Seconds of playback and of the file.
  double time() const;
  int64_t timeTicks() const { return timeTicks_; }
  double duration() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Counts Opens, so a backend knows when to open its decoder again.
  uint32_t openSerial() const { return openSerial_; }

  // Where the pictures go: the renderer shows the video in place of its material's texture
  // while a file is open, and the surface texture (sized like the file) holds the frames for
  // any material that uses it.
  Ref<Renderer> targetRenderer;
  const std::shared_ptr<Texture>& surface();

  // Where the file's sound plays (see the top); set by the scene, or made at the first open of
  // a file with sound.
  Ref<SoundSource> audioSource;
  // The opened file has a sound track.
  bool hasAudio() const { return hasAudio_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's unscaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  void Fail(std::string message);
  // Brings the sound source to the player's state.
  void SoundFollows();
  int64_t Now() const;

  std::string relativePath_;
  std::string fullPath_;
  std::string error_;
  std::shared_ptr<Texture> surface_;
  VideoState state_ = VideoState::Closed;
  int64_t timeTicks_ = 0;
  int64_t durationTicks_ = 0;
  int64_t anchorTicks_ = 0;
  int width_ = 0, height_ = 0;
  uint32_t openSerial_ = 0;
  bool registered_ = false;
  bool hasAudio_ = false;
  bool pausedSound_ = false;  // the player paused its source (and so resumes it)
};

}  // namespace rw
