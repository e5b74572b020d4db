/*
 * Answers a pinball's touch with points, a sound and a push, each skipped on its own if its target
 * is missing.
 */
#include "arcade/sports/bouncer.h"

#include "arcade/sports/pinball_manager.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"

void Bouncer::OnCreate() {
  // A source that is already assigned is kept; the bumper's own is only the fallback.
  if (!thisAudioSource) thisAudioSource = GetComponent<rw::SoundSource>();
}

void Bouncer::OnContactBegin(const rw::Contact& contact) {
  if (!contact.otherObject().CompareTag("Pinball")) return;
  if (pinballManager) pinballManager->AddScore(scoreAmount);
  if (thisAudioSource) thisAudioSource->Play();
  // The blast is centred on the bumper, so the push points away from it.
  if (contact.rigidbody) contact.rigidbody->AddExplosionForce(bounceStrength, transform().position(), kRadius);
}

void Bouncer::Validate(rw::Validator& v) const {
  v.Required(pinballManager, "pinballManager");
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "thisAudioSource", "the bumper has no sound");
}
