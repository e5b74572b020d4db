#pragma once
// One video file's sound track decoded with FFmpeg into mono 16-bit samples at kRate (mono, so
// OpenAL can place it in the room), read in order from a position. The FFmpeg types stay behind
// a pointer, so only video_sound_stream.cpp includes FFmpeg.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rw::desktop {

class VideoSoundStream {
 public:
  static constexpr int kRate = 44100;

  VideoSoundStream();
  ~VideoSoundStream();
  VideoSoundStream(const VideoSoundStream&) = delete;
  VideoSoundStream& operator=(const VideoSoundStream&) = delete;

  // Opens the file's best sound track; false with `error` set when it cannot be decoded.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool isOpen() const;

  // The next Read starts at `seconds` from the file's start (clamped at 0).
  void Seek(double seconds);
  // Fills `out` from the current position; returns the samples written, fewer than asked only
  // at the end of the track.
  size_t Read(std::span<int16_t> out);
  // Seconds from the file's start of the next sample Read gives.
  double position() const;

 private:
  struct Ffmpeg;
  bool DecodeMore();

  std::unique_ptr<Ffmpeg> ff_;
  std::vector<int16_t> pending_;  // decoded, not yet read, from pendingAt_
  size_t pendingAt_ = 0;
  int64_t nextSample_ = 0;        // index (at kRate) of pending_[pendingAt_]
  int64_t skipBefore_ = 0;        // after a seek: samples before this index are dropped
  bool positioned_ = false;       // nextSample_ is known (the first frame after open or seek)
  bool ended_ = false;
};

}  // namespace rw::desktop
