#pragma once
// What is drawn over the finished picture: the screen fader's full-view quad, the system
// overlay and headset-off notices, the control hint and the help panel.

#include <epoxy/gl.h>

#include <memory>
#include <string_view>
#include <vector>

#include "font_atlas.h"
#include "platform/vr/controls.h"
#include "vertex_stream.h"

namespace rw::desktop {

struct OverlayState {
  float fadeAlpha = 0;
  Color fadeColor;
  bool showHint = true;
  bool help = false;
  bool systemMenu = false;
  bool headsetOff = false;
  vr::Hand activeHand = vr::Hand::Right;
  bool gripLatched[vr::kHandCount] = {false, false};
  bool gamepad = false;
  bool gameKeyboard = false;
  // A short message to the player (a reach too far, a grip on nothing); null for none.
  const char* notice = nullptr;
  // Each hand's grip (0..1) and haptic output (0..1) this frame, for the meters.
  float grip[vr::kHandCount] = {0, 0};
  float haptic[vr::kHandCount] = {0, 0};
};

// The help panel's lines: a control and what it does.
struct HelpLine {
  const char* keys;
  const char* action;
};
const std::vector<HelpLine>& HelpLines();
// The help panel's "how to" part: a task and how it is done.
const std::vector<HelpLine>& HowToLines();

class OverlayRenderer {
 public:
  OverlayRenderer() = default;
  ~OverlayRenderer();
  OverlayRenderer(const OverlayRenderer&) = delete;
  OverlayRenderer& operator=(const OverlayRenderer&) = delete;

  bool Init();
  // Draws into the bound framebuffer of the given size.
  void Draw(const OverlayState& state, const FontAtlas& font, int width, int height);

 private:
  void Rect(float x, float y, float w, float h, const Color& c);
  // Text with its top-left corner at (x, y), `size` pixels a line.
  void Text(std::string_view text, float x, float y, float size, const Color& c);
  // Width of `text` at `size` pixels a line.
  float TextWidth(std::string_view text, float size);
  void DrawHelp(float line);
  void Flush(GLuint texture, int mode);

  GLuint program_ = 0;
  GLint mvp_ = -1, tex_ = -1, texMode_ = -1, tint_ = -1;
  const FontAtlas* font_ = nullptr;
  std::unique_ptr<VertexStream> stream_;
  std::vector<GlyphQuad> glyphs_;
  float width_ = 1, height_ = 1;
};

}  // namespace rw::desktop
