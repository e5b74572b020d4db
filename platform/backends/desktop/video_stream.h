#pragma once
// One video file decoded with FFmpeg into RGBA pictures, frame by frame in presentation order.
// The FFmpeg types stay behind a pointer, so only video_stream.cpp includes FFmpeg.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rw::desktop {

class VideoStream {
 public:
  VideoStream();
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // Opens the file's best video stream; false with `error` set when it cannot be decoded.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool isOpen() const;

  // Moves the picture to the last frame whose time is at or before `seconds` (the first frame
  // before it). Going back, or far ahead, seeks. True when `rgba()` holds a new picture.
  bool ShowAt(double seconds);

  int width() const { return width_; }
  int height() const { return height_; }
  // width x height x 4 bytes, rows top to bottom; empty before the first picture.
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // Time of the picture shown, seconds from the file's start (negative before the first).
  double shownSeconds() const { return shownSeconds_; }
  int64_t framesDecoded() const { return framesDecoded_; }

 private:
  struct Ffmpeg;
  bool DecodeNext();
  void Seek(double seconds);
  void Convert();

  std::unique_ptr<Ffmpeg> ff_;
  std::vector<uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  double shownSeconds_ = -1;
  double pendingSeconds_ = 0;
  bool havePending_ = false;
  bool inputEnded_ = false;
  bool decoderEnded_ = false;
  int64_t framesDecoded_ = 0;
};

}  // namespace rw::desktop
