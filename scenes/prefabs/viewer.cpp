/*
 * Sets the tracking origin to the floor, then builds a camera rig at a point and hangs a fader on
 * its headset camera.
 */
#include "scenes/prefabs/viewer.h"

#include "platform/interaction/screen_fader.h"
#include "platform/vr/camera_rig.h"
#include "platform/vr/vr_device.h"

namespace scenes {

Viewer CreateViewer(rw::World& world, rw::Vector3 position) {
  world.system<rw::vr::VrDevice>().setTrackingOriginType(rw::vr::TrackingOrigin::FloorLevel);
  world.BeginBuild();
  Viewer v;
  rw::SceneObject* root = world.CreateObject(kViewerName);
  root->transform().setPosition(position);
  rw::vr::CameraRig::Build(*root);
  v.root = root;
  // Build must run first, since this lookup relies on the anchors it makes.
  v.centerEye = &root->transform().Find("TrackingSpace/CenterEyeAnchor")->sceneObject();
  v.fader = v.centerEye->AddComponent<rw::ScreenFader>();
  world.EndBuild();
  return v;
}

}  // namespace scenes
