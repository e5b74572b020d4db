/*
 * Asks the world's VR device on each call and caches nothing.
 */
#include "core/device_info.h"

#include "platform/vr/vr_device.h"

std::string HeadsetModelName(rw::World& world) {
  return world.system<rw::vr::VrDevice>().modelName();
}
