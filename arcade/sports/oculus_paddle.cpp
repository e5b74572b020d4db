#include "arcade/sports/oculus_paddle.h"

#include "platform/physics/rigidbody.h"

void OculusPaddle::GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) {
  rw::Grabbable::GrabBegin(hand, grabPoint);
  // The default hold makes the body kinematic and hangs it under the hand, so the hand's motion
  // places it without a velocity: a paddle carried that way would slip through the puck instead
  // of striking it. Dynamic and at the top of the scene, the grabber drives it by velocity.
  transform().SetParent(nullptr, true);
  if (rw::Rigidbody* rb = body()) rb->setIsKinematic(false);
}
