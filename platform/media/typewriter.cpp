/*
 * Types a text into a label letter by letter, with an optional blinking cursor at its end.
 * Enabling the component or setting a new target restarts the writing, and Advance then works out
 * from the elapsed time how many letters should show. Refresh rebuilds the label's text from that
 * count, and Finish reports the end of the writing once.
 */
#include "platform/media/typewriter.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/media/media_system.h"
#include "platform/media/text.h"

namespace rw {

namespace {
// UTF-8 bytes after a character's first have the form 10xxxxxx. In "é", the bytes C3 A9, only A9
// matches, so the pair counts as one letter.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int CountLetters(const std::string& s) {
  int n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Bytes taken by the first `letters` UTF-8 characters.
size_t PrefixBytes(const std::string& s, int letters) {
  // The loop stops at the first byte of the next character, so none is cut in two: for 2 letters
  // of "aéb" it returns 3. A count beyond the text gives its full size.
  size_t i = 0;
  for (int seen = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      if (seen == letters) break;
      ++seen;
    }
  }
  return i;
}
}  // namespace

int64_t TypewriterText::Now() const {
  return world().time().timeTicks;
}

TextLabel* TypewriterText::Label() {
  if (!label) label = GetComponent<TextLabel>();
  return label.get();
}

void TypewriterText::SetTarget(std::string_view text) {
  target_.assign(text.data(), text.size());
  targetLetters_ = CountLetters(target_);
  buffer_.reserve(target_.size() + 1);
  // Restarts the writing at once; on an inactive component the label is unchanged until OnEnable
  // runs.
  if (isActiveAndEnabled()) OnEnable();
}

void TypewriterText::StopCursor() {
  cursorEnabled = false;
  if (cursorShown_) {
    cursorShown_ = false;
    Refresh();
  }
}

void TypewriterText::StartCursor() {
  cursorEnabled = true;
}

void TypewriterText::ShowAll() {
  shown_ = targetLetters_;
  cursorShown_ = false;
  // Advance does nothing from here on, so the cursor no longer blinks either until the text is
  // restarted.
  active_ = false;
  Refresh();
  Finish();
}

void TypewriterText::Clear() {
  // Writing is dropped without a call to onFinished. The target is kept, so enabling again types
  // it anew.
  writing_ = false;
  active_ = false;
  cursorShown_ = false;
  shown_ = 0;
  if (TextLabel* l = Label()) l->setText({});
}

void TypewriterText::Refresh() {
  TextLabel* l = Label();
  if (!l) return;
  buffer_.assign(target_, 0, PrefixBytes(target_, shown_));
  if (cursorShown_) buffer_.push_back(cursor);
  l->setText(buffer_);
}

void TypewriterText::Finish() {
  const bool wasWriting = writing_;
  // Cleared before the handler runs, so a handler that sets a new target keeps the writing it has
  // just started.
  writing_ = false;
  if (wasWriting && onFinished) onFinished(*this);
}

void TypewriterText::Advance(int64_t nowTicks) {
  const int64_t delta = nowTicks - anchorTicks_;
  // Moved even while inactive, so that time is not added later.
  anchorTicks_ = nowTicks;
  if (!active_ || !isActiveAndEnabled()) return;
  elapsedTicks_ += delta;

  // Everything shows unless writing is still under way; a speed of zero or less shows the text at
  // once. At 10 letters a second, 0.35 s gives 3.5, so 3 letters.
  int shown = targetLetters_;
  if (writing_ && lettersPerSecond > 0) {
    const double letters = TicksToSeconds(elapsedTicks_) * static_cast<double>(lettersPerSecond);
    if (letters < targetLetters_) shown = static_cast<int>(letters);
  }
  bool cursorOn = false;
  if (cursorEnabled) {
    const int64_t blink = SecondsToTicks(cursorBlinkSeconds > 0 ? cursorBlinkSeconds : 0);
    // Even blink periods show the cursor: with 0.5 s, 1.2 s falls in period 2, so it is on. A
    // blink time of zero keeps it on and avoids dividing by zero.
    cursorOn = blink <= 0 || (elapsedTicks_ / blink) % 2 == 0;
  }
  if (shown != shown_ || cursorOn != cursorShown_) {
    shown_ = shown;
    cursorShown_ = cursorOn;
    Refresh();
  }
  // active_ stays set, so the cursor goes on blinking after the end. An empty target finishes on
  // the first active Advance.
  if (writing_ && shown_ >= targetLetters_) Finish();
}

void TypewriterText::OnCreate() {
  world().system<MediaSystem>().typewriters().Add(this);
  registered_ = true;
  Label();
}

void TypewriterText::OnEnable() {
  writing_ = true;
  active_ = true;
  shown_ = 0;
  elapsedTicks_ = 0;
  anchorTicks_ = Now();
  cursorShown_ = cursorEnabled;
  buffer_.reserve(target_.size() + 1);
  if (TextLabel* l = Label()) l->reserve(target_.size() + 1);
  Refresh();
}

void TypewriterText::OnDisable() {
  // The letters already shown stay in the label, and onFinished is not called.
  writing_ = false;
  active_ = false;
  if (cursorShown_) {
    cursorShown_ = false;
    Refresh();
  }
}

void TypewriterText::OnDestroy() {
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->typewriters().Remove(this);
  registered_ = false;
}

}  // namespace rw
