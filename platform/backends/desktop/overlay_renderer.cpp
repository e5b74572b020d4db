/*
 * Draws the flat layer over a finished picture, in window pixels with the origin at the top left.
 * Draw goes through the frame's state in a fixed order, from the fader at the bottom to the help
 * panel or status line on top. Rect and Text queue quads in the shared vertex stream, and Flush
 * draws them with one texture and one mode. So each panel queues and flushes its boxes before its
 * text. Init must have succeeded before Draw is called.
 */
#include "overlay_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "gl_math.h"
#include "gl_program.h"
#include "shaders.h"

namespace rw::desktop {

// The order here is the order on the panel. DrawHelp measures these lines, so a longer or
// additional one makes the whole panel's text smaller when space runs out.
const std::vector<HelpLine>& HelpLines() {
  static const std::vector<HelpLine> lines = {
      {"Right mouse button (hold)", "look around"},
      {"W A S D", "walk the head in the room (Shift: faster)"},
      {"Q / E", "head down / up"},
      {"Mouse", "moves the active hand in front of the view"},
      {"Mouse wheel", "hand nearer / farther (finer while gripping)"},
      {"Ctrl + mouse / wheel", "turn the wrist / roll it (knobs, lids, levers)"},
      {"Space", "reach: the hand goes to what the cursor points at"},
      {"Tab", "switch the active hand (left / right)"},
      {"Left mouse button", "grip (hold)"},
      {"G", "grip on / off (stays closed)"},
      {"T", "index trigger (hold)"},
      {"F or middle button", "poke what the cursor points at"},
      {"1 / 2", "A / B (right controller)"},
      {"3 / 4", "X / Y (left controller)"},
      {"Arrow keys", "thumbstick of the active hand"},
      {"C", "thumbstick click of the active hand"},
      {"Gamepad", "sticks, triggers, shoulders (grip), A B X Y"},
      {"R", "recentre the headset"},
      {"H", "take the headset off / put it on"},
      {"Esc or O", "system overlay (controllers paused)"},
      {"F2", "keys to the game / back to the simulator"},
      {"F1", "this help"},
  };
  return lines;
}

const std::vector<HelpLine>& HowToLines() {
  static const std::vector<HelpLine> lines = {
      {"Pick up", "point at it, Space (reach), hold the left button"},
      {"Throw", "while holding, move the mouse and let go as it moves"},
      {"Press a button", "point at it and press F (or the middle button)"},
      {"Teleport", "Tab to the left hand, hold Up, aim, let go"},
      {"Snap turn", "right hand: Left / Right arrow"},
      {"Turn a knob", "grip it, hold Ctrl and move the mouse"},
      {"Pull a handle", "grip it and move the mouse (past the edge too)"},
      {"Red cursor", "too far: walk closer with W A S D"},
      {"Type to the game", "F2, type, F2 again to walk"},
  };
  return lines;
}

// The GL context must still be current here, as deleting the program is a GL call.
OverlayRenderer::~OverlayRenderer() {
  if (program_) glDeleteProgram(program_);
}

// On failure the stream is not created either, so Draw must not be called after a false result. A
// uniform the shader lacks gets location -1, which glUniform calls ignore.
bool OverlayRenderer::Init() {
  program_ = BuildProgram("overlay", shaders::kUnlitVertex, shaders::kUnlitFragment);
  if (!program_) return false;
  mvp_ = glGetUniformLocation(program_, "uMvp");
  tex_ = glGetUniformLocation(program_, "uTex");
  texMode_ = glGetUniformLocation(program_, "uTexMode");
  tint_ = glGetUniformLocation(program_, "uTint");
  stream_ = std::make_unique<VertexStream>();
  return true;
}

// Lays the text out at size 1 and scales the result, so widths grow in proportion to size. It
// overwrites glyphs_, the scratch list Text also uses. Without a loaded font the width is 0.
float OverlayRenderer::TextWidth(std::string_view text, float size) {
  if (!font_ || !font_->loaded()) return 0;
  return font_->Layout(text, 0, TextAlignment::UpperLeft, glyphs_) * size;
}

// The controls beside "how to" by task; the text size is chosen so that every line fits inside
// the panel and the panel inside the view.
void OverlayRenderer::DrawHelp(float line) {
  struct Column {
    const char* heading;
    const std::vector<HelpLine>* lines;
    float keys = 0, actions = 0;  // widths at size 1
  };
  Column columns[2] = {{"Controls", &HelpLines()}, {"How to", &HowToLines()}};
  const char* title = "Desktop controls (the simulated headset)";
  float widthAt1 = 0, rowsAt1 = 0;
  for (Column& c : columns) {
    for (const HelpLine& l : *c.lines) {
      c.keys = std::max(c.keys, TextWidth(l.keys, 1));
      c.actions = std::max(c.actions, TextWidth(l.action, 1));
    }
    // Each column takes its widest key, a gap of 0.8, its widest action and 1.6 after it. The last
    // 1.6 covers the panel's left margin of 0.6 and leaves 1.0 at the right.
    widthAt1 += c.keys + 0.8f + c.actions + 1.6f;
    rowsAt1 = std::max(rowsAt1, static_cast<float>(c.lines->size()) * 1.2f);
  }
  widthAt1 = std::max(widthAt1, TextWidth(title, 1.1f) + 1.2f);
  // The 4.2 is the 1.9 above the headings, the 1.3 from heading to first line and 1.0 at the
  // bottom. It must change together with the offsets used below.
  rowsAt1 += 4.2f;  // title, headings, margins
  // The smallest of three limits wins. With 22 control lines the panel is 22 * 1.2 + 4.2 = 30.6
  // rows high, so in a window 360 high the text is at most 340 / 30.6 = 11.1 pixels, below the
  // usual 12.
  const float size = std::min({line, (width_ - 20) / std::max(widthAt1, 1.0f),
                               (height_ - 20) / std::max(rowsAt1, 1.0f)});
  const float x = 10, y = 10;
  Rect(x, y, widthAt1 * size, rowsAt1 * size, {0.05f, 0.06f, 0.08f, 0.82f});
  Flush(0, 0);
  const Color heading{1, 0.9f, 0.55f, 1}, key{0.7f, 0.88f, 1, 1}, body{0.95f, 0.95f, 0.95f, 1};
  Text(title, x + size * 0.6f, y + size * 0.4f, size * 1.1f, heading);
  float left = x + size * 0.6f;
  for (const Column& c : columns) {
    float ty = y + size * 1.9f;
    Text(c.heading, left, ty, size, heading);
    ty += size * 1.3f;
    const float second = left + (c.keys + 0.8f) * size;
    for (const HelpLine& l : *c.lines) {
      Text(l.keys, left, ty, size, key);
      Text(l.action, second, ty, size, body);
      ty += size * 1.2f;
    }
    left = second + (c.actions + 1.6f) * size;
  }
  Flush(font_->texture(), 2);
}

// Corners go bottom left, bottom right, top right, top left, the same order as in Text; y runs
// down, so y + h is the bottom edge.
void OverlayRenderer::Rect(float x, float y, float w, float h, const Color& c) {
  stream_->Quad({x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}, {x, y, 0}, 0, 0, 0, 0, c);
}

void OverlayRenderer::Text(std::string_view text, float x, float y, float size, const Color& c) {
  if (!font_ || !font_->loaded()) return;
  font_->Layout(text, 0, TextAlignment::UpperLeft, glyphs_);
  for (const GlyphQuad& q : glyphs_) {
    // Layout is y up from the anchor; the overlay's pixels run down.
    const float x0 = x + q.x0 * size, x1 = x + q.x1 * size;
    // For an anchor y of 100 and size 20, a glyph from -0.8 to -0.1 gets its bottom at 116 and its
    // top at 102.
    const float yBottom = y - q.y0 * size, yTop = y - q.y1 * size;
    stream_->Quad({x0, yBottom, 0}, {x1, yBottom, 0}, {x1, yTop, 0}, {x0, yTop, 0}, q.s0, q.t0,
                  q.s1, q.t1, c);
  }
}

void OverlayRenderer::Flush(GLuint texture, int mode) {
  glUniform1i(texMode_, mode);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  stream_->Draw();
}

// Stores the font and size that the helpers read, then sets the GL state shared by all the flushes
// below. The caller's framebuffer binding is left alone.
void OverlayRenderer::Draw(const OverlayState& s, const FontAtlas& font, int width, int height) {
  font_ = &font;
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque picture stays opaque: a half-transparent quad over
  // alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  const Mat4 ortho = Mat4::PixelOrtho(width_, height_);
  glUniformMatrix4fv(mvp_, 1, GL_FALSE, ortho.m);
  glUniform1i(tex_, 0);
  glUniform4f(tint_, 1, 1, 1, 1);
  const GLuint atlas = font.texture();

  // The fader covers the picture of the world; the simulator's own notices stay readable.
  if (s.fadeAlpha > 0) {
    Rect(0, 0, width_, height_,
         {s.fadeColor.r, s.fadeColor.g, s.fadeColor.b, math::Clamp01(s.fadeAlpha)});
    Flush(0, 0);
  }

  // The text height that the panels scale from: 20 pixels in a window 720 high, held at 22 for
  // 1080 and at 12 for 360.
  const float line = std::clamp(height_ / 36.0f, 12.0f, 22.0f);
  const Color text{0.95f, 0.95f, 0.95f, 1};
  const Color panel{0.05f, 0.06f, 0.08f, 0.78f};
  if (s.systemMenu || s.headsetOff) {
    // When both states hold, the system overlay's message is the one shown.
    const char* title = s.systemMenu ? "System overlay open: the game has lost input focus"
                                     : "Headset off: the game has lost VR focus";
    const char* hint = s.systemMenu ? "Esc or O to close it" : "H to put the headset back on";
    const float w = std::min(width_ - 40, line * 30), h = line * 3.4f;
    const float x = (width_ - w) / 2, y = height_ * 0.4f;
    Rect(x, y, w, h, panel);
    Flush(0, 0);
    Text(title, x + line, y + line * 0.6f, line, text);
    Text(hint, x + line, y + line * 1.9f, line * 0.85f, {0.75f, 0.85f, 1, 1});
    Flush(atlas, 2);
  }

  if (s.notice) {
    // Bottom middle, where the eye goes after a failed reach; smaller text for a long message, so
    // it stays inside the window.
    const float size =
        std::min(line, (width_ - 24) / std::max(TextWidth(s.notice, 1) + 1.2f, 1.0f));
    // The added 1.2 is a margin of 0.6 on each side. For a message 30 wide at size 1 in a window
    // 400 wide, the size is at most 376 / 31.2 = 12.05, which makes the box 376 wide.
    const float w = TextWidth(s.notice, size) + size * 1.2f;
    const float x = std::max(6.0f, (width_ - w) / 2), y = height_ - line * 3.4f;
    Rect(x, y, std::min(w, width_ - 12), size * 1.6f, {0.35f, 0.08f, 0.05f, 0.82f});
    Flush(0, 0);
    Text(s.notice, x + size * 0.6f, y + size * 0.3f, size, {1, 0.95f, 0.9f, 1});
    Flush(atlas, 2);
  }

  if (s.showHint && !s.help) {
    // Each hand's grip and haptic output as two small bars, bottom left (left hand) and bottom
    // right (right hand), so a press's pulse is seen without a gamepad.
    const float barW = line * 4, barH = line * 0.35f, pad = line * 0.3f;
    // The box holds the labels in its first 2.3 lines, then the bar, then one pad; vertically two
    // bars and three pads. With a line of 20 that is 132 by 32 pixels, with the bars 6 and 19
    // below its top.
    const float boxW = barW + line * 2.6f, boxH = barH * 2 + pad * 3;
    for (int h = 0; h < vr::kHandCount; ++h) {
      const float x = h == 0 ? 6 : width_ - boxW - 6, y = height_ - boxH - 6;
      Rect(x, y, boxW, boxH, {0, 0, 0, 0.45f});
      const float bx = x + line * 2.3f;
      const float values[2] = {math::Clamp01(s.grip[h]), math::Clamp01(s.haptic[h])};
      const Color fills[2] = {{0.4f, 0.85f, 1, 0.95f}, {1, 0.6f, 0.2f, 0.95f}};
      for (int m = 0; m < 2; ++m) {
        const float by = y + pad + static_cast<float>(m) * (barH + pad);
        Rect(bx, by, barW, barH, {0.25f, 0.25f, 0.28f, 0.9f});
        if (values[m] > 0) Rect(bx, by, barW * values[m], barH, fills[m]);
      }
    }
    Flush(0, 0);
    // The labels wait for a second loop so that both hands' boxes share one flush and both hands'
    // texts another. The box position is worked out again here and must match the first loop.
    for (int h = 0; h < vr::kHandCount; ++h) {
      const float x = h == 0 ? 6 : width_ - boxW - 6, y = height_ - boxH - 6;
      const float small = barH * 1.7f;
      Text(h == 0 ? "L grip" : "R grip", x + pad, y + pad * 0.4f, small, {0.8f, 0.9f, 1, 0.9f});
      Text("buzz", x + pad, y + pad * 1.4f + barH, small, {1, 0.8f, 0.6f, 0.9f});
    }
    Flush(atlas, 2);
  }

  if (s.gameKeyboard) {
    // Always shown, so a player whose WASD stopped walking sees why.
    const char* banner = "Keys go to the game    F2: back to the simulator";
    const float size = line * 0.8f;
    // The width is estimated at 0.55 of the text size for each character, not measured. The 48
    // characters here give 27.4 times the size, about 438 pixels at size 16.
    const float w = size * 0.55f * static_cast<float>(std::strlen(banner)) + size;
    Rect(width_ - w - 6, 6, w, size * 1.5f, {0.45f, 0.2f, 0.05f, 0.8f});
    Flush(0, 0);
    Text(banner, width_ - w - 6 + size * 0.5f, 6 + size * 0.25f, size, {1, 0.95f, 0.85f, 1});
    Flush(atlas, 2);
  }

  // The help panel takes the place of the status line, so the two never share the top left corner.
  if (s.help) {
    DrawHelp(line);
  } else if (s.showHint) {
    const bool left = s.activeHand == vr::Hand::Left;
    const bool latched = s.gripLatched[left ? 0 : 1];
    char status[96];
    // The longest status is 48 characters, well within the buffer; snprintf would cut a longer one
    // short.
    std::snprintf(status, sizeof status, "F1: controls    hand: %s%s%s", left ? "left" : "right",
                  latched ? " (grip on)" : "", s.gamepad ? "    gamepad" : "");
    const float size = line * 0.8f;
    Rect(6, 6, size * 0.55f * static_cast<float>(std::strlen(status)) + size, size * 1.5f,
         {0, 0, 0, 0.45f});
    Flush(0, 0);
    Text(status, 6 + size * 0.5f, 6 + size * 0.25f, size, {0.9f, 0.9f, 0.9f, 0.9f});
    Flush(atlas, 2);
  }
  // Only blending is switched off again. The depth test stays disabled, and the viewport and
  // program stay as set above, so later drawing must set what it needs.
  glDisable(GL_BLEND);
}

}  // namespace rw::desktop
