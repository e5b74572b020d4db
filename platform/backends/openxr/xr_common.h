#pragma once
// What the OpenXR backend's files share: the loader's headers with the platforms we bind, the
// change of handedness between OpenXR's space and the world's, and result texts.

#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_EGL
#define XR_USE_PLATFORM_XLIB
// The binding structures name these native types; only their sizes matter here, so opaque
// stand-ins keep X11's and EGL's headers (and their macros) out of the backend.
using Display = struct _XDisplay;
using GLXFBConfig = struct __GLXFBConfigRec*;
using GLXDrawable = unsigned long;
using GLXContext = struct __GLXcontextRec*;
using EGLDisplay = void*;
using EGLConfig = void*;
using EGLContext = void*;
using PFNEGLGETPROCADDRESSPROC = void (*(*)(const char*))();
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include <string>

#include "platform/core/maths.h"
#include "platform/vr/tracked_input_frame.h"

namespace rw::openxr {

// OpenXR is right-handed with -Z forward; the world is left-handed with +Z forward. Mirroring
// the Z axis takes one to the other: positions flip z, rotations flip the x and y parts.
inline Vector3 FromXr(const XrVector3f& v) { return {v.x, v.y, -v.z}; }
inline Quaternion FromXr(const XrQuaternionf& q) { return Quaternion(-q.x, -q.y, q.z, q.w); }
inline vr::Pose FromXr(const XrPosef& p) {
  return {FromXr(p.position), FromXr(p.orientation)};
}
inline XrPosef IdentityPose() {
  XrPosef p;
  p.orientation = {0, 0, 0, 1};
  p.position = {0, 0, 0};
  return p;
}

// "XR_ERROR_RUNTIME_UNAVAILABLE", or the number when the instance cannot say.
std::string ResultText(XrInstance instance, XrResult result);

}  // namespace rw::openxr
