/*
 * Keeps the state, time and sound of one video, while the media system supplies its size, length
 * and whether it has audio. Open checks the path, probes the file and prepares the texture and
 * sound source; Play, Pause and Stop change the state, and Advance moves the time until the end.
 * After such a change SoundFollows brings the sound source in line with the picture. A video that
 * cannot be opened counts as finished, so code waiting for its end is not held up.
 */
#include "platform/media/video.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/media/material.h"
#include "platform/media/media_system.h"
#include "platform/media/sound.h"

namespace rw {

namespace {
// Scene data names files below the streaming assets folder; a path that leaves it (absolute,
// "..", a backslash or a NUL) is refused rather than followed.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The start may equal the size, as after the slash in "a/", where substr gives an empty part;
  // one step further it would throw.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

int64_t VideoPlayer::Now() const {
  // Reads unscaledTimeTicks, unlike the timeline player and the typewriter, which read timeTicks.
  // Anchors must come from this same clock.
  return world().time().unscaledTimeTicks;
}

const std::shared_ptr<Texture>& VideoPlayer::surface() {
  // Made on first use and then kept, so those holding the texture keep the same one when another
  // file is opened.
  if (!surface_) surface_ = Texture::ForVideo(sceneObject().name() + " video", this);
  return surface_;
}

bool VideoPlayer::Open(std::string_view relativePath, bool autoPlay) {
  Close();
  ++openSerial_;
  relativePath_.assign(relativePath.data(), relativePath.size());
  // Set before the path is checked, because Fail logs the full path and uses it to look up earlier
  // failures.
  fullPath_ = paths::StreamingAssetsFolder() + "/" + relativePath_;
  if (!StaysInside(relativePath)) {
    Fail("is not a path inside the streaming assets folder");
    return false;
  }
  MediaSystem& media = world().system<MediaSystem>();
  const MediaSystem::VideoInfo info = media.ProbeVideo(fullPath_);
  if (!info.ok) {
    Fail(info.error);
    return false;
  }
  durationTicks_ = SecondsToTicks(info.durationSeconds);
  width_ = info.width;
  height_ = info.height;
  surface()->setSize(width_, height_);
  // Must come before Play: from Closed, Play would call Open again.
  state_ = VideoState::Stopped;
  hasAudio_ = info.hasAudio;
  if (hasAudio_) {
    // A source already assigned is used as it is; otherwise one is added to this object and kept
    // for later files.
    if (!audioSource) {
      SoundSource* own = sceneObject().AddComponent<SoundSource>();
      own->setPlayOnAwake(false);
      audioSource = own;
    }
    // The clip is marked as a video track. SoundFollows and Close look for that mark, so a
    // different clip put on the source by other code is left alone.
    audioSource->setClip(
        AudioClip::ForVideoTrack(relativePath_ + " sound", info.durationSeconds));
    audioSource->setLoop(false);
  }
  if (autoPlay) Play();
  // Without autoPlay this stops the source; after Play it finds the sound already running and
  // leaves it so.
  SoundFollows();
  return true;
}

void VideoPlayer::Fail(std::string message) {
  MediaSystem& media = world().system<MediaSystem>();
  // Repeated failures of one path need not each be logged, but the state and error below are set
  // every time.
  if (media.FirstVideoFailure(fullPath_))
    LogError("Video ", fullPath_, " (on ", sceneObject().path(), ") ", message,
             "; treated as finished");
  error_ = std::move(message);
  // Finished at once, so whatever waits for the end of this video goes on.
  state_ = VideoState::Finished;
}

void VideoPlayer::Play() {
  switch (state_) {
    case VideoState::Closed:
      if (!file.empty()) {
        // Open has already started the playback, or failed, so there is nothing more to do here.
        Open(file, true);
        return;
      }
      LogWarning("Video player on ", sceneObject().path(), " has no file open to play");
      return;
    case VideoState::Finished:
      // A failed video stays finished; one that ran to its end starts again from zero.
      if (failed()) return;
      timeTicks_ = 0;
      break;
    case VideoState::Playing:
      return;
    case VideoState::Stopped:
    case VideoState::Paused:
      break;
  }
  state_ = VideoState::Playing;
  anchorTicks_ = Now();
  SoundFollows();
}

void VideoPlayer::Pause() {
  if (state_ != VideoState::Playing) return;
  // Counts the time since the last frame first. That may bring the video to its end, hence the
  // second look at the state, so that Finished is not turned into Paused.
  Advance(Now());
  if (state_ == VideoState::Playing) state_ = VideoState::Paused;
  SoundFollows();
}

void VideoPlayer::Stop() {
  if (state_ == VideoState::Closed) return;
  if (failed()) return;  // stays finished: there is nothing to rewind to
  state_ = VideoState::Stopped;
  timeTicks_ = 0;
  SoundFollows();
}

void VideoPlayer::Close() {
  state_ = VideoState::Closed;
  relativePath_.clear();
  fullPath_.clear();
  error_.clear();
  timeTicks_ = 0;
  durationTicks_ = 0;
  width_ = height_ = 0;
  if (hasAudio_ && audioSource && audioSource->clip() && audioSource->clip()->isVideoTrack())
    audioSource->setClip(nullptr);
  hasAudio_ = false;
  pausedSound_ = false;
}

double VideoPlayer::time() const {
  return TicksToSeconds(timeTicks_);
}
double VideoPlayer::duration() const {
  return TicksToSeconds(durationTicks_);
}

void VideoPlayer::Advance(int64_t nowTicks) {
  const int64_t delta = nowTicks - anchorTicks_;
  // Moved before the state check, so time spent paused, stopped or inactive is not added when
  // playback goes on.
  anchorTicks_ = nowTicks;
  if (state_ != VideoState::Playing || !isActiveAndEnabled()) return;
  timeTicks_ += delta;
  // The sound keeps the picture's time, also after the game held it paused for a while.
  if (SoundSource* s = hasAudio_ ? audioSource.get() : nullptr; s && s->isPlaying())
    s->setTime(static_cast<float>(TicksToSeconds(std::min(timeTicks_, durationTicks_))));
  // The time is held at the exact length: in a 10 s video, 9.98 s plus a 0.03 s frame ends at 10,
  // not 10.01. A video of no length finishes on its first playing Advance.
  if (timeTicks_ >= durationTicks_) {
    timeTicks_ = durationTicks_;
    state_ = VideoState::Finished;
    SoundFollows();
  }
}

// Safe to repeat for an unchanged state, as it acts on what the source is doing at the moment. It
// does nothing when the source holds a clip that is not a video track.
void VideoPlayer::SoundFollows() {
  SoundSource* s = hasAudio_ ? audioSource.get() : nullptr;
  if (!s || !s->clip() || !s->clip()->isVideoTrack()) return;
  switch (state_) {
    case VideoState::Playing:
      if (s->isPaused()) {
        // Paused with the picture, it resumes with it; one paused by someone else (the game's
        // pause) stays paused until they resume it.
        if (pausedSound_) s->UnPause();
      } else if (!s->isPlaying()) {
        // The place is set before the start, so a sound begun in the middle of the video begins
        // where the picture is.
        s->setTime(static_cast<float>(time()));
        s->Play();
      }
      pausedSound_ = false;
      break;
    case VideoState::Paused:
      // pausedSound_ is set only if the sound was really playing, so one that the game had already
      // paused is not resumed by the next Play.
      if (s->isPlaying()) {
        s->Pause();
        pausedSound_ = true;
      }
      break;
    case VideoState::Stopped:
    case VideoState::Finished:
    case VideoState::Closed:
      s->Stop();
      pausedSound_ = false;
      break;
  }
}

void VideoPlayer::OnCreate() {
  world().system<MediaSystem>().videoPlayers().Add(this);
  registered_ = true;
}

void VideoPlayer::OnEnable() {
  // Keeps the time spent disabled out of the video's time; the state itself is not changed here.
  anchorTicks_ = Now();
}

void VideoPlayer::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->videoPlayers().Remove(this);
  registered_ = false;
}

}  // namespace rw
