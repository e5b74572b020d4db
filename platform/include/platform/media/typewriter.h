#pragma once
// Typewriter text: writes its target text into a text label letter by letter.
//
// Enabling the component starts writing its target from the first letter (the label is
// cleared first): after t seconds of scaled time floor(t x lettersPerSecond) letters show,
// counted in UTF-8 characters. While the component is enabled a cursor blinks after the text,
// also once the text is complete, until StopCursor. When the last letter is written (or
// ShowAll cuts the writing short) onFinished runs, once per writing. Disabling stops the
// writing and leaves the written text in the label (without the cursor).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace rw {

class TextLabel;

class TypewriterText final : public Component {
 public:
  TypewriterText() = default;

  // The label written into; when left empty, the label on the same object.
  Ref<TextLabel> label;
  float lettersPerSecond = 20;
  bool cursorEnabled = true;
  char cursor = '_';
  float cursorBlinkSeconds = 0.5f;  // shown for this long, hidden for as long

  // A new target; while enabled, writing starts again with it.
  void SetTarget(std::string_view text);
  const std::string& target() const { return target_; }
  // Stops the blinking and removes the cursor from the label (until StartCursor).
  void StopCursor();
  void StartCursor();
  // Writes the whole target at once and stops the effect (no cursor); runs onFinished if the
  // writing had not finished yet.
  void ShowAll();
  // Empties the label and stops the writing.
  void Clear();

  bool isWriting() const { return writing_; }
  // Writing or blinking after the text: what ShowAll, Clear and disabling end.
  bool isActive() const { return active_; }
  // UTF-8 characters of the target written so far.
  int lettersShown() const { return shown_; }

  std::function<void(TypewriterText&)> onFinished;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's scaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  TextLabel* Label();
  void Refresh();
  void Finish();
  int64_t Now() const;

  std::string target_;
  std::string buffer_;  // what the label shows; reused so writing allocates nothing
  int targetLetters_ = 0;
  int shown_ = 0;
  int64_t elapsedTicks_ = 0;
  int64_t anchorTicks_ = 0;
  bool writing_ = false;
  bool active_ = false;
  bool cursorShown_ = false;
  bool registered_ = false;
};

}  // namespace rw
