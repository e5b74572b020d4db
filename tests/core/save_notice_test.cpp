// A save that fails is a message the player must see: headless it is printed as a notice, apart
// from the log (the desktop window shows it too: tests/desktop).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "core/hint_system.h"
#include "platform/backends/headless.h"
#include "platform/core/log.h"
#include "tests/support/test_world.h"

namespace {

class SaveNotice : public testing_support::TestWorld {};

TEST_F(SaveNotice, AFailedSaveIsPrintedHeadless) {
  HintSystem* h = world().CreateObject("HintSystem")->AddComponent<HintSystem>();
  Frames(1);
  // Another program holding the data folder makes the write fail however privileged we are.
  const int other = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(h->Save());
  rw::RunHeadless(world(), {.frameSeconds = 1.0 / 72.0, .seconds = 0.05});
  const std::string printed = testing::internal::GetCapturedStdout();
  ::close(other);
  EXPECT_NE(printed.find("Notice: Progress not saved"), std::string::npos) << printed;
  EXPECT_EQ(rw::log::LatestPlayerNotice().text.rfind("Progress not saved", 0), 0u);
}

}  // namespace
