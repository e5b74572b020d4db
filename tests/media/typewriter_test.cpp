// The typewriter writes its target into a label letter by letter at its rate, blinks a cursor,
// and tells when it is done; ShowAll, Clear, StopCursor and re-enabling as the terminal uses them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/media/text.h"
#include "platform/media/typewriter.h"
#include "tests/support/test_world.h"

namespace {

using rw::TextLabel;
using rw::TypewriterText;

class MediaTypewriterTest : public testing_support::TestWorld {
 protected:
  MediaTypewriterTest() {
    // Built like scene data, so the typewriter is off before it is ever enabled.
    world().BeginBuild();
    auto* screen = world().CreateObject("ScreenText");
    label = screen->AddComponent<TextLabel>("old text");
    writer = screen->AddComponent<TypewriterText>();
    writer->setEnabled(false);     // as placed in the scene: off until the story switches it on
    writer->lettersPerSecond = 8;  // one letter every 9 frames
    writer->cursorEnabled = false;
    writer->onFinished = [this](TypewriterText&) { ++finished; };
    world().EndBuild();
  }
  TextLabel* label = nullptr;
  TypewriterText* writer = nullptr;
  int finished = 0;
};

TEST_F(MediaTypewriterTest, WritesLetterByLetterAtItsRateAndTellsWhenDone) {
  writer->SetTarget("Hello");
  EXPECT_EQ(label->text(), "old text");  // nothing happens while it is off
  writer->setEnabled(true);
  struct Step {
    int frames;
    const char* text;
    int finished;
  } steps[] = {{0, "", 0},      {8, "", 0},     {1, "H", 0},     {9, "He", 0},
               {18, "Hell", 0}, {8, "Hell", 0}, {1, "Hello", 1}, {100, "Hello", 1}};
  for (const Step& s : steps) {
    Frames(s.frames);
    EXPECT_EQ(label->text(), s.text);
    EXPECT_EQ(finished, s.finished);
  }
  EXPECT_FALSE(writer->isWriting());
}

TEST_F(MediaTypewriterTest, CountsLettersNotBytes) {
  writer->SetTarget("Grüße");
  writer->setEnabled(true);
  Frames(27);
  EXPECT_EQ(label->text(), "Grü");
  EXPECT_EQ(writer->lettersShown(), 3);
}

TEST_F(MediaTypewriterTest, TheCursorBlinksAfterTheTextUntilStopped) {
  writer->cursorEnabled = true;
  writer->cursorBlinkSeconds = 0.25f;  // 18 frames on, 18 off
  writer->SetTarget("Hi");
  writer->setEnabled(true);
  EXPECT_EQ(label->text(), "_");
  Frames(9);
  EXPECT_EQ(label->text(), "H_");
  Frames(9);
  EXPECT_EQ(label->text(), "Hi");  // cursor off for the second quarter second
  Frames(18);
  EXPECT_EQ(label->text(), "Hi_");  // written, still blinking
  writer->StopCursor();
  EXPECT_EQ(label->text(), "Hi");
  Frames(40);
  EXPECT_EQ(label->text(), "Hi");
}

TEST_F(MediaTypewriterTest, TheTerminalsSequenceShowAllRewriteAndClear) {
  writer->SetTarget("WELCOME PLAYER");
  writer->setEnabled(true);
  Frames(20);
  writer->StopCursor();
  writer->ShowAll();
  EXPECT_EQ(label->text(), "WELCOME PLAYER");
  EXPECT_EQ(finished, 1);
  Frames(50);
  EXPECT_EQ(finished, 1);

  writer->setEnabled(false);
  writer->SetTarget("TRIALS ONLINE");
  writer->setEnabled(true);
  EXPECT_EQ(label->text(), "");  // writing starts over with the new target
  Frames(9 * 3);
  EXPECT_EQ(label->text(), "TRI");

  writer->Clear();
  writer->setEnabled(false);
  EXPECT_EQ(label->text(), "");
  label->setText("entry 1");  // what the terminal writes itself afterwards
  Frames(200);
  EXPECT_EQ(label->text(), "entry 1");
  EXPECT_EQ(finished, 1);
}

TEST_F(MediaTypewriterTest, DisablingStopsTheWritingWhereItIs) {
  writer->SetTarget("ABCDEF");
  writer->setEnabled(true);
  Frames(18);
  writer->setEnabled(false);
  Frames(100);
  EXPECT_EQ(label->text(), "AB");
  EXPECT_EQ(finished, 0);
}

TEST_F(MediaTypewriterTest, LabelsCountTheirChanges) {
  const uint32_t before = label->version();
  label->setText("old text");
  EXPECT_EQ(label->version(), before);
  label->setText("new");
  EXPECT_EQ(label->version(), before + 1);
}

}  // namespace
