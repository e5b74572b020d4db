/*
 * Sorts each new contact of the puck by the other object's tag or name and answers with a sound,
 * the scoring flag or a haptic pulse. The tests are independent of each other, and a missing
 * component only silences its own reaction.
 */
#include "arcade/sports/puck_bounce_noise.h"

#include "arcade/sports/puck_can_score.h"
#include "hands/oculus_haptic.h"
#include "platform/core/validation.h"
#include "platform/interaction/grabbable.h"
#include "platform/interaction/grabber.h"
#include "platform/media/sound.h"
#include "platform/physics/contact.h"

void PuckBounceNoise::OnCreate() {
  if (!source) source = GetComponent<rw::SoundSource>();
  if (!puckCanScore) puckCanScore = GetComponent<PuckCanScore>();
}

void PuckBounceNoise::OnContactBegin(const rw::Contact& contact) {
  const rw::SceneObject& other = contact.otherObject();
  if (other.CompareTag("AirHockeySide") && source) {
    // An impact at 5 m/s plays at 5 / 20 = 0.25; from 20 m/s upwards the clamp holds the volume at
    // 1.
    source->setVolume(rw::math::Clamp01(contact.relativeVelocity.magnitude() / kFullVolumeSpeed));
    source->Play();
  }
  if (other.CompareTag("AirHockeyTop") && puckCanScore) puckCanScore->puckCanScore = true;
  if (other.name() == "AirHockeyPaddle2") {
    const rw::Grabbable* paddle = other.GetComponent<rw::Grabbable>();
    // grabbedBy() is followed only once isGrabbed() holds, so a paddle nobody is holding gives no
    // pulse.
    if (paddle && paddle->isGrabbed())
      if (auto* haptic = paddle->grabbedBy()->GetComponent<OculusHaptic>())
        haptic->VibrateTimeFunction(VibrationForce::Light, 0.2f);
  }
}

void PuckBounceNoise::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "the puck has no sound source");
  v.Check(GetComponent<PuckCanScore>() != nullptr, "puckCanScore", "the puck has no PuckCanScore");
}
