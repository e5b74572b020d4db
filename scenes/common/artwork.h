#pragma once
// The game's own logo, drawn in code: a cassette whose window shows two reels and a rewind mark,
// over the word "REWIND". White on transparent, so a sprite's colour tints it.

#include <memory>

namespace rw {
class Texture;
}

namespace scenes {

inline constexpr int kLogoWidth = 512;
inline constexpr int kLogoHeight = 320;

std::shared_ptr<rw::Texture> RewindLogo();

}  // namespace scenes
