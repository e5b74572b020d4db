/*
 * Draws flat shapes and dot-matrix text into an array of RGBA bytes held in memory. Every shape
 * comes down to Blend, which clips to the canvas and lays one pixel's colour over what is already
 * there, so later drawing covers earlier drawing. Text looks its characters up in a constant table
 * and paints their dots as small rectangles. When a picture is finished its bytes become a
 * texture, and DrawOnce keeps that texture under its name for the rest of the run.
 */
#include "scenes/common/picture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/media/material.h"

namespace scenes {

namespace {

// The font: 5 x 7 dots a glyph, one string of five per row, '#' for a dot.
struct Glyph {
  char c;
  // Top row first. Text reads columns 0 to 4 of each row without checking its length, so every
  // string must hold at least five characters.
  const char* rows[7];
};

// There is no entry for a space or for lower case: a space finds nothing and leaves a gap, and
// FindGlyph folds lower case before it searches.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'"', {" # # ", " # # ", "     ", "     ", "     ", "     ", "     "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'&', {" ##  ", "#  # ", "# #  ", " #   ", "# # #", "#  # ", " ## #"}},
    {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
};

const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

constexpr int kAdvance = 6;  // dots from one glyph to the next

// Clamps before scaling, since a value outside 0 to 1 would not fit the byte, then rounds to the
// nearest step: 0.5 becomes 127.5 and then 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Picture::Picture(int width, int height, rw::Color background)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width * height) * 4) {
  // Stored directly and not through Blend, so the background's own alpha is kept: alpha 0 gives a
  // clear canvas.
  for (size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = Byte(background.r);
    rgba_[i + 1] = Byte(background.g);
    rgba_[i + 2] = Byte(background.b);
    rgba_[i + 3] = Byte(background.a);
  }
}

void Picture::Blend(int x, int y, rw::Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[static_cast<size_t>(y * width_ + x) * 4];
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  const float dstA = p[3] / 255.0f;
  // Half-transparent paint gives 0.5 + 1 * 0.5 = 1 on an opaque pixel and 0.5 on a clear one.
  const float outA = a + dstA * (1 - a);
  auto mix = [&](uint8_t dst, float src) {
    if (outA <= 0) return uint8_t{0};
    // Stored colours are not multiplied by their alpha, so the mix is divided by the resulting
    // alpha. Red at alpha 0.5 on a clear pixel gives (1 * 0.5 + 0) / 0.5 = 1: the red stays full
    // and only the alpha is halved.
    return Byte((src * a + dst / 255.0f * dstA * (1 - a)) / outA);
  };
  p[0] = mix(p[0], c.r);
  p[1] = mix(p[1], c.g);
  p[2] = mix(p[2], c.b);
  p[3] = Byte(outA);
}

// Cuts the loops to the canvas first, so an overhang costs nothing: with x = -3 and w = 5 only
// columns 0 and 1 are painted. A width or height of zero or less paints nothing.
void Picture::Rect(int x, int y, int w, int h, rw::Color c) {
  for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c);
}

void Picture::Frame(int x, int y, int w, int h, int t, rw::Color c) {
  Rect(x, y, w, t, c);
  Rect(x, y + h - t, w, t, c);
  // The side bars run between the top and bottom bars, so a translucent frame is not blended twice
  // at its corners. This needs w and h of at least 2 * t.
  Rect(x, y + t, t, h - 2 * t, c);
  Rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Picture::Disc(float cx, float cy, float radius, rw::Color c) {
  Ring(cx, cy, -1, radius, c);
}

void Picture::Ring(float cx, float cy, float inner, float outer, rw::Color c) {
  const int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
  const int y0 = static_cast<int>(std::floor(cy - outer)), y1 = static_cast<int>(std::ceil(cy + outer));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured from the pixel's centre, and a pixel is painted whole or not at all. For cx = 8
      // and outer = 2, column 6 is 1.5 away and can be painted, while column 10 is 2.5 away and
      // cannot.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d <= outer && d >= inner) Blend(x, y, c);
    }
}

void Picture::Triangle(rw::Vector2 a, rw::Vector2 b, rw::Vector2 c, rw::Color colour) {
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  auto edge = [](rw::Vector2 p, rw::Vector2 q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  };
  // Twice the signed area. Corners in one line give zero, which must not reach the divisions
  // below.
  const float area = edge(a, b, c.x, c.y);
  if (area == 0) return;
  for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
    for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // Dividing by the signed area makes all three weights positive inside the triangle,
      // whichever way round its corners are given. A pixel centre exactly on an edge counts as
      // inside.
      const float w0 = edge(b, c, px, py) / area, w1 = edge(c, a, px, py) / area,
                  w2 = edge(a, b, px, py) / area;
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) Blend(x, y, colour);
    }
}

void Picture::Gradient(rw::Color top, rw::Color bottom) {
  for (int y = 0; y < height_; ++y) {
    // Runs from 0 on the first row to 1 on the last: with a height of 5, row 2 gets 0.5. A single
    // row would divide by zero, so it takes the top colour.
    const float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0;
    const rw::Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t);
    Rect(0, y, width_, 1, c);
  }
}

int Picture::TextWidth(std::string_view line, int scale) {
  if (line.empty()) return 0;
  // The last glyph's blank column is left off: three characters at scale 2 take (3 * 6 - 1) * 2 =
  // 34 pixels. A line break would count as a character, so pass one line at a time.
  return (static_cast<int>(line.size()) * kAdvance - 1) * scale;
}

void Picture::Text(int x, int y, std::string_view text, int scale, rw::Color c) {
  int penX = x, penY = y;
  for (char ch : text) {
    if (ch == '\n') {
      penX = x;
      penY += LineHeight(scale);
      continue;
    }
    if (const Glyph* g = FindGlyph(ch))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#') Rect(penX + col * scale, penY + row * scale, scale, scale, c);
    penX += kAdvance * scale;
  }
}

void Picture::TextCentred(int centreX, int y, std::string_view text, int scale, rw::Color c) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Each line is measured on its own. Three characters at scale 1 are 17 wide, so with centreX =
    // 50 the line starts at 50 - 8 = 42.
    Text(centreX - TextWidth(line, scale) / 2, y, line, scale, c);
    if (end == std::string_view::npos) break;
    start = end + 1;
    y += LineHeight(scale);
  }
}

std::shared_ptr<rw::Texture> Picture::ToTexture(std::string name) const {
  return rw::Texture::FromPixels(std::move(name), width_, height_, rgba_);
}

// Only the name is the key: a second call with the same name returns the first picture, whatever
// size, background or draw function it passes.
std::shared_ptr<rw::Texture> DrawOnce(const std::string& name, int width, int height,
                                      rw::Color background,
                                      const std::function<void(Picture&)>& draw) {
  static std::map<std::string, std::shared_ptr<rw::Texture>, std::less<>> drawn;
  if (auto it = drawn.find(name); it != drawn.end()) return it->second;
  Picture p(width, height, background);
  draw(p);
  auto texture = p.ToTexture(name);
  // Entered only after draw has returned, so draw may itself call DrawOnce for other pictures.
  drawn.emplace(name, texture);
  return texture;
}

}  // namespace scenes
