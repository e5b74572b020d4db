/*
 * Drives the texture of each open video player from the media layer's clock. Sync opens streams,
 * uploads new pictures, rebuilds the renderer-to-texture list and drops entries it did not meet in
 * this sweep; the lookups read what the last Sync left. GL calls run in Sync and the destructor,
 * so both need the GL context current.
 */
#include "video_decoders.h"

#include "platform/core/log.h"
#include "platform/media/media_system.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "texture_cache.h"

namespace rw::desktop {

// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002,
// so a changed generation finds a different entry.
uint64_t VideoDecoders::Key(const VideoPlayer& p) {
  return (static_cast<uint64_t>(p.refIndex()) << 32) | p.refGeneration();
}

VideoDecoders::~VideoDecoders() {
  for (auto& [key, e] : entries_)
    if (e->texture) glDeleteTextures(1, &e->texture);
}

void VideoDecoders::Sync(MediaSystem& media) {
  ++sweep_;
  targets_.clear();
  media.videoPlayers().ForEach([&](VideoPlayer& player) {
    if (!player.isOpen() || player.failed() || player.fullPath().empty()) return;
    std::unique_ptr<Entry>& slot = entries_[Key(player)];
    if (!slot) slot = std::make_unique<Entry>();
    Entry& e = *slot;
    // Stamped before the broken check, so a failed file keeps its entry and is not reopened and
    // logged each frame.
    e.seenSweep = sweep_;
    if (e.openSerial != player.openSerial()) {
      e.openSerial = player.openSerial();
      std::string error;
      e.broken = !e.stream.Open(player.fullPath(), error);
      if (e.broken) LogError("Video: ", error);
    }
    if (e.broken) return;
    if (e.stream.ShowAt(player.time())) {
      const auto& rgba = e.stream.rgba();
      const int w = e.stream.width(), h = e.stream.height();
      if (e.texture && w == e.textureWidth && h == e.textureHeight) {
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      } else {
        // The wrap settings below act on the bound texture, so they rely on this call leaving
        // e.texture bound.
        UploadRgba(e.texture, w, h, rgba.data(), false);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.textureWidth = w;
        e.textureHeight = h;
      }
    }
    if (e.texture && player.targetRenderer)
      targets_.emplace_back(player.targetRenderer.get(), e.texture);
  });
  // Players that closed or left the world give their decoder and texture back.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second->seenSweep != sweep_) {
      if (it->second->texture) glDeleteTextures(1, &it->second->texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GLuint VideoDecoders::TextureOf(const VideoPlayer& player) const {
  const auto it = entries_.find(Key(player));
  return it == entries_.end() || it->second->broken ? 0 : it->second->texture;
}

GLuint VideoDecoders::TextureForRenderer(const Renderer* renderer) const {
  for (const auto& [r, texture] : targets_)
    if (r == renderer) return texture;
  return 0;
}

// Sums live entries, so the total drops when a player's entry is erased.
int64_t VideoDecoders::framesDecoded() const {
  int64_t n = 0;
  for (const auto& [key, e] : entries_)
    n += e->stream.framesDecoded();
  return n;
}

}  // namespace rw::desktop
