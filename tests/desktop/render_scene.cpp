/*
 * Builds the small world shared by the render and simulator tests, and returns the values it was
 * built from, so a test can project the box's centre to a pixel and know what to expect there. The
 * fader goes on the rig's eye anchor after the build has ended.
 */
#include "tests/desktop/render_scene.h"

#include <memory>

#include "platform/interaction/screen_fader.h"
#include "platform/media/material.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"

namespace desktop_testing {

RenderScene BuildBoxOnFloor(rw::World& world) {
  RenderScene s;
  s.floorColor = {0.2f, 0.7f, 0.25f, 1};
  s.objectColor = {0.85f, 0.12f, 0.1f, 1};
  s.objectPosition = {0, 1.0f, 2.5f};

  world.BeginBuild();
  auto floorMaterial = std::make_shared<rw::Material>(std::string(), "Floor");
  floorMaterial->color = s.floorColor;
  world.CreateObject("Floor")->AddComponent<rw::Renderer>(rw::MeshKind::Plane, floorMaterial);

  auto boxMaterial = std::make_shared<rw::Material>(std::string(), "Box");
  boxMaterial->color = s.objectColor;
  rw::SceneObject* box = world.CreateObject("Box");
  box->transform().setPosition(s.objectPosition);
  // The simulator tests rely on this size: half of 0.6 m puts the front face at z 2.2, and a poke
  // must end 0.27 to 0.3 m from the centre.
  box->transform().setLocalScale({0.6f, 0.6f, 0.6f});
  box->AddComponent<rw::Renderer>(rw::MeshKind::Box, boxMaterial);

  rw::SceneObject* sun = world.CreateObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  rw::Light* light = sun->AddComponent<rw::Light>();
  light->type = rw::LightType::Directional;
  light->intensity = 0.8f;

  rw::SceneObject* rig = world.CreateObject("Rig");
  rw::vr::CameraRig::Build(*rig);
  world.EndBuild();
  // Found by path: inside a scene load the rig's own hooks (which fill its fields) wait for the
  // end of the load.
  rw::SceneObject& eye = rig->transform().Find("TrackingSpace/CenterEyeAnchor")->sceneObject();
  // Tests capture within the first few frames, when a fade-in would still cover the picture.
  eye.AddComponent<rw::ScreenFader>()->fadeOnStart = false;
  return s;
}

}  // namespace desktop_testing
