#pragma once
// Text: DejaVu Sans baked once with stb_truetype into an alpha atlas, and a layout that turns a
// UTF-8 string into glyph quads with wrapping and the nine alignments of a text label.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/text.h"

namespace rw::desktop {

// One glyph's rectangle: corner (x0, y0) is its lower left and takes atlas coordinates
// (s0, t0); (x1, y1) its upper right with (s1, t1). Positions are y up, in line heights from the
// layout's anchor; atlas t runs from the atlas's top row.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float s0, t0, s1, t1;
};

class FontAtlas {
 public:
  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Bakes the font; false (logged) when the file cannot be read or baked. Text is then not drawn.
  bool Load(const std::string& ttfPath);
  bool loaded() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }

  // Lays out `text` into `out` (cleared first). Sizes are in line heights; `wrapWidth` (same
  // units, 0: none) breaks lines at spaces. Horizontally the block is anchored on 0: a left
  // alignment starts there (or at -wrapWidth/2 when wrapping), a right one ends there (or at
  // +wrapWidth/2); vertically an upper alignment hangs below 0, a lower one stands on it.
  // Returns the block's width.
  float Layout(std::string_view text, float wrapWidth, TextAlignment alignment,
               std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen, y down
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    float advance = 0;
    bool present = false;
  };
  const Glyph& Find(uint32_t codepoint) const;

  GLuint texture_ = 0;
  float lineHeight_ = 1;  // pixels at the baked size
  float ascent_ = 0;
  std::vector<Glyph> latin_;                              // code points 0..255
  std::vector<std::pair<uint32_t, Glyph>> extra_;         // sorted by code point
  mutable std::vector<std::pair<size_t, size_t>> lines_;  // glyph index range per line
  mutable std::vector<float> lineWidths_;
};

// Decodes one UTF-8 character starting at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace rw::desktop
