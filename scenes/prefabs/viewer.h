#pragma once
// A viewer for the scenes that are only watched (the logo, the comics): a camera rig standing on
// the floor, its headset camera "CenterEyeAnchor" with the screen fader that scene loaders fade,
// and no hands, body or locomotion:
//
//   "Viewer"                 rw::vr::CameraRig (floor-level tracking origin)
//     "TrackingSpace"
//       "CenterEyeAnchor"    the headset camera; ScreenFader
//       "LeftHandAnchor", "RightHandAnchor"

#include "platform/core/world.h"

namespace rw {
class ScreenFader;
}

namespace scenes {

inline constexpr const char* kViewerName = "Viewer";

struct Viewer {
  rw::Ref<rw::SceneObject> root;
  rw::Ref<rw::SceneObject> centerEye;
  rw::Ref<rw::ScreenFader> fader;
};

// A viewer standing at the floor point `position`, in one build.
Viewer CreateViewer(rw::World& world, rw::Vector3 position = rw::Vector3::zero());

}  // namespace scenes
