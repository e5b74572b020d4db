/*
 * Hands the rig's body, head and camera to the teleport framework and installs itself as its
 * landing policy. Land then turns the body, works out where its origin must be for the head to
 * stand on the marker, and passes that to MoveBody.
 */
#include "locomotion/locomotion_controller.h"

#include "locomotion/simple_capsule_with_stick_movement.h"
#include "platform/core/validation.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/vr/camera_rig.h"

void LocomotionController::OnCreate() {
  Connect();
}

void LocomotionController::OnStart() {
  if (!CameraRig) CameraRig = world().FindFirstOfKind<rw::vr::CameraRig>();
  Connect();
}

// Runs at creation and again at start, once the camera rig may have been looked up. An empty
// reference leaves the framework's own field as it was.
void LocomotionController::Connect() {
  rw::TeleportController* t = teleport.get();
  if (!t) return;
  if (rw::CapsuleCollider* capsule = bodyCapsule.get()) t->body = &capsule->transform();
  if (rw::SceneObject* camera = actualCamera.get()) t->head = &camera->transform();
  if (CameraRig) t->cameraRig = CameraRig;
  t->landingPolicy = this;
}

void LocomotionController::Land(rw::TeleportController& controller,
                                const rw::TeleportLanding& landing) {
  // The body capsule's object: Connect made it the framework's body, which MoveBody places.
  rw::Transform& body = *landing.body;
  body.setRotation(landing.landingRotation);
  // Measured after the turn: the head's offset from the body is taken in the new facing.
  const rw::Transform* head = actualCamera ? &actualCamera->transform() : landing.head;
  const rw::Vector3 headPosition = head ? head->position() : body.position();
  const rw::Vector3 bodyPosition = body.position();
  // With the marker at x 5, the body at 1 and the head at 1.3, the body goes to 4.7, which puts
  // the head on 5.
  const rw::Vector3 landingPosition{landing.indicatorPosition.x + bodyPosition.x - headPosition.x,
                                    kLandingHeight,
                                    landing.indicatorPosition.z + bodyPosition.z - headPosition.z};
  controller.MoveBody(landingPosition, landing.landingRotation);
}

void LocomotionController::Validate(rw::Validator& v) const {
  v.Required(CameraRig, "CameraRig");
  v.Required(bodyCapsule, "bodyCapsule");
  v.Required(PlayerController, "PlayerController");
  v.Required(actualCamera, "actualCamera");
  v.Required(teleport, "teleport");
}
