#pragma once
// Keeps one FFmpeg stream per open video player and shows, each frame, the picture at the
// player's time in a GL texture. The player's own clock (the media layer) decides time, pause
// and end; this only follows it.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "video_stream.h"

namespace rw {
class MediaSystem;
class Renderer;
class VideoPlayer;
}  // namespace rw

namespace rw::desktop {

class VideoDecoders {
 public:
  VideoDecoders() = default;
  ~VideoDecoders();
  VideoDecoders(const VideoDecoders&) = delete;
  VideoDecoders& operator=(const VideoDecoders&) = delete;

  // Follows every registered player: opens, seeks, decodes and uploads as needed.
  void Sync(MediaSystem& media);

  // The texture showing the player's current picture; 0 before its first one.
  GLuint TextureOf(const VideoPlayer& player) const;
  // The video a renderer shows in place of its material's texture this frame, or 0.
  GLuint TextureForRenderer(const Renderer* renderer) const;

  int64_t framesDecoded() const;

 private:
  struct Entry {
    uint32_t generation = 0;
    uint32_t openSerial = 0;
    bool broken = false;  // this open of the file could not be decoded (logged once)
    uint32_t seenSweep = 0;
    VideoStream stream;
    GLuint texture = 0;
    int textureWidth = 0, textureHeight = 0;
  };
  static uint64_t Key(const VideoPlayer& p);

  std::unordered_map<uint64_t, std::unique_ptr<Entry>> entries_;
  std::vector<std::pair<const Renderer*, GLuint>> targets_;
  uint32_t sweep_ = 0;
};

}  // namespace rw::desktop
