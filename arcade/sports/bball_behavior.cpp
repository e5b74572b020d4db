/*
 * Plays a bounce sound when the ball hits something hard enough; slower touches stay silent.
 */
#include "arcade/sports/bball_behavior.h"

#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/contact.h"

void BBallBehavior::OnCreate() {
  if (!source) source = GetComponent<rw::SoundSource>();
}

void BBallBehavior::OnContactBegin(const rw::Contact& contact) {
  if (contact.relativeVelocity.magnitude() > kBounceSpeed && source) source->Play();
}

void BBallBehavior::Validate(rw::Validator& v) const {
  // The hoop check in BBallManager works with three ball slots, so only three numbers are
  // possible.
  v.Check(ballNumber >= 1 && ballNumber <= 3, "ballNumber", "is not 1, 2 or 3");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the ball has no bounce sound");
  v.Check(sceneObject().CompareTag("Ball"), "tag", "the ball is not tagged \"Ball\"");
}
