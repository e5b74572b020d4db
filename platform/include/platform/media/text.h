#pragma once
// Text labels: a line or block of text drawn at the object (facing -Z, like a sprite). Shown
// while enabled on an active object; hiding a label is disabling it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/maths.h"
#include "platform/core/object.h"

namespace rw {

enum class TextAlignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class TextLabel final : public Component {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string_view text) { setText(text); }

  // UTF-8.
  const std::string& text() const { return text_; }
  // Reuses the label's buffer, so rewriting a label of the same or a shorter length allocates
  // nothing.
  void setText(std::string_view text);
  // Room for a text of this many bytes, so writers that grow a text step by step (the
  // typewriter) allocate once.
  void reserve(size_t bytes) { text_.reserve(bytes); }
  // Bumped whenever the text changes, so a backend lays it out again only then.
  uint32_t version() const { return version_; }

  Color color = Color::white();
  float fontSize = 0.1f;  // line height in metres
  TextAlignment alignment = TextAlignment::MiddleCenter;
  float width = 1;  // wrapping width in metres, 0: no wrapping

  bool visible() const { return isActiveAndEnabled(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::string text_;
  uint32_t version_ = 1;
  bool registered_ = false;
};

}  // namespace rw
