/*
 * Bakes a font file into a one-channel OpenGL texture with a table of glyph boxes, and turns
 * strings into textured quads from that table. Load has to succeed first: until then the tables
 * are empty and Layout yields no quads. Layout decodes with NextCodepoint, looks glyphs up with
 * Find and works in baked pixels, y down, then aligns, flips and scales the result in a second
 * pass. Its per-line scratch vectors are mutable members, so const calls on one atlas still share
 * state and must not overlap.
 */
#include "font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/core/log.h"

namespace rw::desktop {

namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakePixels = 48;

struct Range {
  int first, count;
};
// ASCII, Latin-1, general punctuation (dashes, quotes, ellipsis, bullet), the euro sign and
// the replacement character.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2010, 24}, {0x20AC, 1}, {0xFFFD, 1}};

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  unsigned char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    data.insert(data.end(), chunk, chunk + n);
  std::fclose(f);
  return data;
}

}  // namespace

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A sequence cut off by the end of the string uses up just its lead byte; i still moves, so a
  // decoding loop ends.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: cp is 2, then
  // 0x82, then 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Stops on the offending byte, not past it, so C3 41 reads as U+FFFD and then 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Load(const std::string& ttfPath) {
  const std::vector<unsigned char> ttf = ReadFile(ttfPath);
  // info points into ttf, so the buffer must outlive the last stb call that uses it.
  stbtt_fontinfo info;
  if (ttf.empty() ||
      !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    LogError("Text: cannot read the font \"", ttfPath, "\"; text labels are not drawn");
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  stbtt_pack_context pack;
  // One texel of padding keeps linear filtering from picking up a neighbouring glyph's edge.
  if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
    LogError("Text: cannot bake the font atlas");
    return false;
  }
  std::vector<std::vector<stbtt_packedchar>> chars;
  std::vector<stbtt_pack_range> ranges;
  for (const Range& r : kRanges)
    chars.emplace_back(static_cast<size_t>(r.count));
  for (size_t k = 0; k < std::size(kRanges); ++k) {
    stbtt_pack_range pr{};
    pr.font_size = kBakePixels;
    pr.first_unicode_codepoint_in_range = kRanges[k].first;
    pr.num_chars = kRanges[k].count;
    pr.chardata_for_range = chars[k].data();
    ranges.push_back(pr);
  }
  const int packed =
      stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pack);
  if (!packed) LogWarning("Text: some glyphs did not fit the font atlas");

  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // descent is negative below the baseline, so subtracting it adds: the result is the 48 baked
  // pixels plus the scaled gap.
  lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

  // Slots no range fills keep present false, so Find passes over them.
  latin_.assign(256, Glyph{});
  extra_.clear();
  for (size_t k = 0; k < std::size(kRanges); ++k)
    for (int i = 0; i < kRanges[k].count; ++i) {
      const stbtt_packedchar& pc = chars[k][static_cast<size_t>(i)];
      Glyph g;
      g.x0 = pc.xoff, g.y0 = pc.yoff, g.x1 = pc.xoff2, g.y1 = pc.yoff2;
      g.s0 = pc.x0 / static_cast<float>(kAtlasSize), g.t0 = pc.y0 / static_cast<float>(kAtlasSize);
      g.s1 = pc.x1 / static_cast<float>(kAtlasSize), g.t1 = pc.y1 / static_cast<float>(kAtlasSize);
      g.advance = pc.xadvance;
      g.present = true;
      const uint32_t cp = static_cast<uint32_t>(kRanges[k].first + i);
      if (cp < 256)
        latin_[cp] = g;
      else
        extra_.emplace_back(cp, g);
    }
  // Find's binary search depends on this order.
  std::sort(extra_.begin(), extra_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The minifying filter reads mipmaps, so without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Find(uint32_t cp) const {
  if (cp < latin_.size() && latin_[cp].present) return latin_[cp];
  const auto it = std::lower_bound(extra_.begin(), extra_.end(), cp,
                                   [](const auto& e, uint32_t c) { return e.first < c; });
  if (it != extra_.end() && it->first == cp) return it->second;
  // The replacement glyph stands in for a missing one; the test stops the recursion after one
  // step.
  if (cp != 0xFFFD) return Find(0xFFFD);
  return latin_['?'];
}

float FontAtlas::Layout(std::string_view text, float wrapWidth, TextAlignment alignment,
                        std::vector<GlyphQuad>& out) const {
  out.clear();
  lines_.clear();
  lineWidths_.clear();
  if (latin_.empty()) return 0;
  constexpr size_t kNone = std::numeric_limits<size_t>::max();
  const float wrapPx = wrapWidth > 0 ? wrapWidth * lineHeight_ : 0;
  size_t lineStart = 0;
  size_t wordStart = kNone;  // first glyph after the line's last space
  float penX = 0, wordStartX = 0, widthBeforeSpace = 0;
  // Lines are half-open index ranges that follow on from each other; at a wrap, end lies before
  // the word that moves down.
  auto endLine = [&](size_t end, float width) {
    lines_.emplace_back(lineStart, end);
    lineWidths_.push_back(width);
    lineStart = end;
  };
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      endLine(out.size(), penX);
      penX = 0;
      wordStart = kNone;
      continue;
    }
    if (cp == '\r') continue;
    const Glyph& g = Find(cp == '\t' ? ' ' : cp);
    if (cp == ' ' || cp == '\t') {
      widthBeforeSpace = penX;
      penX += g.advance;
      // Spaces give no quad, so this is the index the next glyph will take.
      wordStart = out.size();
      wordStartX = penX;
      continue;
    }
    // With wrapPx 100, penX 90, g.x1 12 and the word begun at 60, 102 exceeds 100: the word moves
    // down and penX becomes 30.
    if (wrapPx > 0 && penX + g.x1 > wrapPx) {
      if (wordStart != kNone) {
        // The word moves down whole: its glyphs so far shift to the new line's start.
        endLine(wordStart, widthBeforeSpace);
        for (size_t k = wordStart; k < out.size(); ++k)
          out[k].x0 -= wordStartX, out[k].x1 -= wordStartX;
        penX -= wordStartX;
        wordStart = kNone;
      } else if (out.size() > lineStart) {
        endLine(out.size(), penX);  // a word longer than the line breaks where it must
        penX = 0;
      }
    }
    out.push_back({penX + g.x0, g.y0, penX + g.x1, g.y1, g.s0, g.t0, g.s1, g.t1});
    penX += g.advance;
  }
  endLine(out.size(), penX);

  // Read as rows of three: 5 gives column 2 and row 1, so right and middle.
  const int align = static_cast<int>(alignment);
  const int column = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float blockHeight = static_cast<float>(lines_.size()) * lineHeight_;
  // Height of the block's top edge above the anchor: 0, 48 or 96 for a block 96 pixels high.
  const float top = row == 0 ? 0 : (row == 1 ? blockHeight * 0.5f : blockHeight);
  float widest = 0;
  for (size_t l = 0; l < lines_.size(); ++l) {
    const float w = lineWidths_[l];
    widest = std::max(widest, w);
    float left = 0;
    if (column == 0) left = wrapPx > 0 ? -wrapPx * 0.5f : 0;
    if (column == 1) left = -w * 0.5f;
    // A wrapped column is centred on 0: with wrapPx 480 and w 100 the line runs from 140 to 240.
    if (column == 2) left = wrapPx > 0 ? wrapPx * 0.5f - w : -w;
    const float baseline = static_cast<float>(l) * lineHeight_ + ascent_;
    for (size_t k = lines_[l].first; k < lines_[l].second; ++k) {
      GlyphQuad& q = out[k];
      const float y0 = top - (baseline + q.y0), y1 = top - (baseline + q.y1);
      // Flipping y swaps top and bottom, so t1 goes with the lower edge. The braces are evaluated
      // before the assignment, so q is read unchanged.
      q = {(left + q.x0) / lineHeight_,
           y1 / lineHeight_,
           (left + q.x1) / lineHeight_,
           y0 / lineHeight_,
           q.s0,
           q.t1,
           q.s1,
           q.t0};
    }
  }
  return widest / lineHeight_;
}

}  // namespace rw::desktop
