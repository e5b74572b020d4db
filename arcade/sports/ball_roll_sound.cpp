/*
 * Starts and stops a rolling sound from the ball's ongoing contacts, judging surface and speed at
 * each report.
 */
#include "arcade/sports/ball_roll_sound.h"

#include "platform/media/sound.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"

void BallRollSound::OnCreate() {
  if (!ballRolling) ballRolling = GetComponent<rw::SoundSource>();
}

void BallRollSound::OnContactStay(const rw::Contact& contact) {
  const auto* body = GetComponent<rw::Rigidbody>();
  const bool rolling = contact.otherObject().CompareTag("RunWay") && body &&
                       body->velocity().magnitude() >= kRollingSpeed;
  // Acts only on a change, so Play is not called again at every contact report while rolling.
  if (rolling && !soundGoing) {
    soundGoing = true;
    if (ballRolling) ballRolling->Play();
  } else if (!rolling && soundGoing) {
    soundGoing = false;
    if (ballRolling) ballRolling->Stop();
  }
}
