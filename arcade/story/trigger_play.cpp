/*
 * Turns trigger presses into shots: the frame update fires the first one itself and leaves the
 * rest to a routine, stopping the old routine before starting another so that two never overlap.
 */
#include "arcade/story/trigger_play.h"

#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/rigidbody.h"
#include "platform/vr/vr_input.h"

void TriggerPlay::OnUpdate() {
  const auto& input = world().system<rw::vr::VrInput>();
  const rw::vr::Controller pad = rightHand ? rw::vr::Controller::RTouch : rw::vr::Controller::LTouch;
  if (input.GetDown(rw::vr::Button::PrimaryIndexTrigger, pad)) {
    Shoot();
    // A new press restarts the rhythm: the next automatic shot is 0.35 s after this one.
    StopRoutine(startShooting);
    autoShootCheck = true;
    startShooting = StartRoutine(AutoShoot());
  } else if (autoShootCheck && input.GetUp(rw::vr::Button::PrimaryIndexTrigger, pad)) {
    autoShootCheck = false;
    StopRoutine(startShooting);
  }
}

void TriggerPlay::OnDisable() {
  // Automatic fire does not resume on enabling again, even with the trigger still held; it takes a
  // new press.
  autoShootCheck = false;
  StopRoutine(startShooting);
}

rw::Routine TriggerPlay::AutoShoot() {
  for (;;) {
    // The wait comes first because the press has already fired: shots fall at about 0, 0.35 and
    // 0.7 s.
    co_await rw::Wait(kAutoFireSeconds);
    Shoot();
  }
}

void TriggerPlay::Shoot() {
  if (!bulletTemplate) return;
  rw::Transform& gun = transform();
  rw::SceneObject* bullet =
      world().Instantiate(bulletTemplate, gun.position(), rw::Quaternion::identity());
  if (!bullet) return;
  // A bullet without a rigid body gets no push, but the sound still plays.
  if (auto* body = bullet->GetComponent<rw::Rigidbody>()) body->AddForce(gun.forward() * shootForce);
  if (auto* sound = GetComponent<rw::SoundSource>()) sound->Play();
}

void TriggerPlay::Validate(rw::Validator& v) const {
  v.Required(bulletTemplate, "bulletTemplate");
  v.Check(shootForce > 0, "shootForce", "must be above 0");
}
