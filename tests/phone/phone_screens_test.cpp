// Power, lock and home, the home icons and their screens, the press rule, the auto-off timer,
// the quit menu and the music player, all through the fingertip.
#include <filesystem>

#include "platform/core/paths.h"
#include "scenes/loading/loading_scene.h"
#include "tests/phone/phone_fixture.h"

namespace phone_testing {
namespace {

using PhoneScreens = PhoneTest;

TEST_F(PhoneScreens, TheScreenStartsBlackAndTheValidatorIsContent) {
  EXPECT_TRUE(world().lastValidation().empty());
  EXPECT_EQ(ShownGroups(), "BlackScreen");
  EXPECT_FALSE(phone->phoneOn);
}

TEST_F(PhoneScreens, PowerShowsTheLockScreenAndUnlockTheHome) {
  Press("PowerButton");
  EXPECT_EQ(ShownGroups(), "LockScreen");
  EXPECT_TRUE(phone->phoneOn);
  PressKey("LockScreen", "UnlockButton");
  EXPECT_EQ(ShownGroups(), "HomeScreen");
}
}  // namespace
}  // namespace phone_testing
