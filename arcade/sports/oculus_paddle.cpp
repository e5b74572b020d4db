#include "arcade/sports/oculus_paddle.h"

#include "platform/physics/rigidbody.h"

void OculusPaddle::GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) {
  rw::Grabbable::GrabBegin(hand, grabPoint);
  // The default hold carries a kinematic body under the hand, which gives way when it meets the
  // puck: a 3 m/s swing sends the puck off at under 1 m/s. Dynamic and at the top of the scene,
  // the grabber drives the paddle by velocity, and the solver hands the puck the swing's speed.
  transform().SetParent(nullptr, true);
  if (rw::Rigidbody* rb = body()) rb->setIsKinematic(false);
}
