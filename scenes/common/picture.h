#pragma once
// Pictures drawn in code for placeholder artwork: a canvas of RGBA pixels with filled shapes and
// text in a built-in 5 x 7 capitals font, turned into a texture. Every picture the game draws
// this way carries its name or its text, so a placeholder says what it stands for.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/maths.h"

namespace rw {
class Texture;
}

namespace scenes {

class Picture {
 public:
  Picture(int width, int height, rw::Color background);

  int width() const { return width_; }
  int height() const { return height_; }

  // Shapes in pixels from the top-left corner; colours blend by their alpha.
  void Rect(int x, int y, int w, int h, rw::Color c);
  void Frame(int x, int y, int w, int h, int thickness, rw::Color c);
  void Disc(float cx, float cy, float radius, rw::Color c);
  void Ring(float cx, float cy, float inner, float outer, rw::Color c);
  void Triangle(rw::Vector2 a, rw::Vector2 b, rw::Vector2 c, rw::Color colour);
  // A vertical blend from `top` to `bottom` over the whole picture.
  void Gradient(rw::Color top, rw::Color bottom);

  // Text in the built-in font (capitals, digits and common punctuation; lower case is drawn as
  // capitals), `scale` pixels per font dot, lines broken at '\n'.
  void Text(int x, int y, std::string_view text, int scale, rw::Color c);
  // Each line centred on `centreX`, the block's top at `y`.
  void TextCentred(int centreX, int y, std::string_view text, int scale, rw::Color c);
  static int TextWidth(std::string_view line, int scale);
  static int LineHeight(int scale) { return 9 * scale; }

  std::shared_ptr<rw::Texture> ToTexture(std::string name) const;

 private:
  void Blend(int x, int y, rw::Color c);

  int width_, height_;
  std::vector<uint8_t> rgba_;
};

// The picture of that name, drawn by `draw` on a canvas of the given size the first time it is
// asked for; later scene builds share the texture.
std::shared_ptr<rw::Texture> DrawOnce(const std::string& name, int width, int height,
                                      rw::Color background,
                                      const std::function<void(Picture&)>& draw);

}  // namespace scenes
