#pragma once
// A test world with the headless player attached: tests write controls into `player()` between
// frames and read what behaviours saw during the frames.

#include "platform/vr/camera_rig.h"
#include "platform/vr/haptics.h"
#include "platform/vr/headless_input.h"
#include "platform/vr/vr_device.h"
#include "platform/vr/vr_input.h"
#include "tests/support/test_world.h"

namespace vr_testing {

class VrTest : public testing_support::TestWorld {
 protected:
  rw::vr::HeadlessInput& player() { return world().system<rw::vr::HeadlessInput>(); }
  rw::vr::VrDevice& device() { return world().system<rw::vr::VrDevice>(); }
  rw::vr::VrInput& input() { return world().system<rw::vr::VrInput>(); }
  rw::vr::Haptics& haptics() { return world().system<rw::vr::Haptics>(); }
};

}  // namespace vr_testing
