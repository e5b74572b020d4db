/*
 * Assembles the teleport rig under a given object: a "Teleport" child with the controller and its
 * optional aim and transition components, a destination marker with an orientation arrow, and a
 * renderer for the aim arc. A second call on the same rig returns the controller found there, so
 * the options and visuals of the first build stay. Everything is created between BeginBuild and
 * EndBuild, and the controller's references to marker, camera rig and body are filled in before
 * the build closes.
 */
#include "platform/interaction/teleport_builder.h"

#include <memory>

#include "platform/core/world.h"
#include "platform/interaction/teleport_hooks.h"
#include "platform/interaction/teleport_visuals.h"
#include "platform/media/visuals.h"
#include "platform/vr/camera_rig.h"

namespace rw {

namespace {

constexpr const char* kTeleport = "Teleport";

SceneObject& Child(SceneObject& parent, const char* name) {
  return *parent.world().CreateObject(name, &parent.transform());
}

// A renderer on its own child, so its scale leaves the child's siblings alone.
void Shape(SceneObject& parent, const char* name, MeshKind kind, Vector3 localPosition,
           Vector3 scale, Color color) {
  SceneObject& o = Child(parent, name);
  o.transform().setLocalPosition(localPosition);
  o.transform().setLocalScale(scale);
  auto material = std::make_shared<Material>(std::string{}, std::string(name));
  material->color = color;
  Renderer* r = o.AddComponent<Renderer>(kind, std::move(material));
  r->castShadows = false;
}

}  // namespace

TeleportController* BuildTeleportFramework(SceneObject& rig, const TeleportBuildOptions& options) {
  // A child of this name that carries no controller does not count, and a new framework is then
  // built beside it.
  if (Transform* existing = rig.transform().Find(kTeleport))
    if (auto* controller = existing->sceneObject().GetComponent<TeleportController>())
      return controller;

  World& world = rig.world();
  // Hooks wait for the end of the build, so the controller starts with its fields in place.
  world.BeginBuild();
  SceneObject& root = Child(rig, kTeleport);
  auto* controller = root.AddComponent<TeleportController>();
  if (options.parabolicAim) root.AddComponent<ParabolicTeleportAim>();
  if (options.instantTransition) root.AddComponent<InstantTeleportTransition>();

  SceneObject& marker = Child(root, "DestinationMarker");
  // The controller moves and tilts the marker object itself, so the disc's scale and lift sit on a
  // child and survive those writes.
  Shape(marker, "Disc", MeshKind::Cylinder, Vector3{0, 0.005f, 0}, Vector3{0.5f, 0.005f, 0.5f},
        Color{0.2f, 0.8f, 1.0f, 0.6f});
  SceneObject& indicator = Child(marker, "OrientationIndicator");
  Shape(indicator, "Arrow", MeshKind::Box, Vector3{0, 0.02f, 0.2f}, Vector3{0.06f, 0.02f, 0.3f},
        Color{1, 1, 1, 0.9f});
  marker.SetActive(false);

  SceneObject& arc = Child(root, "AimArc");
  auto arcMaterial = std::make_shared<Material>(std::string{}, std::string("TeleportArc"));
  Renderer* arcRenderer = arc.AddComponent<Renderer>(MeshKind::Custom, std::move(arcMaterial));
  // The custom mesh starts empty and belongs to this arc alone; the renderer stays off until there
  // is something to draw.
  arcRenderer->customMesh = std::make_shared<Mesh>();
  arcRenderer->castShadows = false;
  auto* arcVisual = arc.AddComponent<TeleportArcVisual>();
  arcVisual->teleport = controller;
  arcVisual->renderer = arcRenderer;
  arcRenderer->setEnabled(false);

  controller->marker = &marker;
  controller->orientationIndicator = &indicator.transform();
  // If no camera rig is found here, the field stays null and the controller searches its parents
  // and then the world when it starts.
  controller->cameraRig = rig.GetComponentInChildren<vr::CameraRig>(true);
  controller->body = &rig.transform();
  world.EndBuild();
  return controller;
}

}  // namespace rw
