// The office clock: the device's local time in 12-hour form, refreshed every 60 s while it runs.

#include <gtest/gtest.h>

#include "office/change_time.h"
#include "platform/media/text.h"
#include "tests/support/test_world.h"

namespace {

class Clock : public testing_support::TestWorld {
 protected:
  // The labels are handed over before the first frame runs, so the component's first refresh
  // already writes the given time.
  void Make(int hour, int minute) {
    clock->Set({1994, 12, 24, hour, minute, 0});
    rw::SceneObject* o = world().CreateObject("OfficeClock");
    time = o->AddComponent<ChangeTime>();
    time->hourText = world().CreateObject("Hour", &o->transform())->AddComponent<rw::TextLabel>();
    time->minuteText =
        world().CreateObject("Minute", &o->transform())->AddComponent<rw::TextLabel>();
    Frames(1);
  }
  std::string Shows() const { return time->hourText->text() + ":" + time->minuteText->text(); }

  ChangeTime* time = nullptr;
};

TEST_F(Clock, ShowsTheHourInTwelveHourFormAndTheMinuteWithTwoDigits) {
  // Only hours past 12 are reduced: 13 shows as 1 and 23 as 11, while 12 stays 12 and midnight
  // stays 0.
  struct Row {
    int hour, minute;
    const char* shows;
  } rows[] = {{0, 5, "0:05"},   {13, 7, "1:07"},   {12, 0, "12:00"},
              {23, 59, "11:59"}, {9, 10, "9:10"}};
  for (const Row& r : rows) {
    Make(r.hour, r.minute);
    EXPECT_EQ(Shows(), r.shows);
    world().Destroy(&time->sceneObject());
    Frames(1);
  }
}

TEST_F(Clock, KeepsTimeEveryMinuteAndStopsWhenTold) {
  Make(10, 15);
  // The refresh counts 60 s from the clock's start, not from the full minute, so the 10:16 set
  // here shows only after both 30 s waits.
  clock->Set({1994, 12, 24, 10, 16, 0});
  Advance(30);
  EXPECT_EQ(Shows(), "10:15") << "not aligned to the minute";
  Advance(30);
  EXPECT_EQ(Shows(), "10:16");
  time->setTime = false;
  clock->Set({1994, 12, 24, 10, 17, 0});
  // 61 s is longer than one refresh, so a clock still running would show 10:17 here.
  Advance(61);
  EXPECT_EQ(Shows(), "10:16") << "stopped";
}

}  // namespace
