#pragma once
// Reads a video file's duration and picture size. The only code that sees FFmpeg's headers is
// its implementation (ffmpeg/video_probe.cpp).

#include <string>

namespace rw::media_detail {

struct ProbedVideo {
  double durationSeconds = 0;
  int width = 0;
  int height = 0;
  bool hasAudio = false;  // a sound track this build can decode
};

// False with `error` set when the file cannot be opened, holds no video stream or has no
// known duration.
bool ProbeVideoFile(const std::string& path, ProbedVideo& out, std::string& error);

}  // namespace rw::media_detail
