/*
 * Plays a video when the player comes near, then flies the puck to the air hockey table.
 * OnTriggerEnter starts the video, and OnFixedUpdate notices its end and moves the puck one leg at
 * a time towards snapTo, which is itself moved from point to point. Between legs goToNextSpot is
 * off until NextLegSoon turns it on again. Land ends the flight and saves the flag that lets
 * OnCreate skip all of this next time.
 */
#include "arcade/sports/tv_trigger.h"

#include <algorithm>
#include <cmath>

#include "arcade/sports/air_hockey_manager.h"
#include "core/arcade_music_manager.h"
#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/particles.h"
#include "platform/media/video.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

void Place(rw::Transform& t, const rw::Transform& at) {
  t.SetPositionAndRotation(at.position(), at.rotation());
}

}  // namespace

void TvTrigger::OnCreate() {
  if (rw::Transform* first = snapToTransforms[totalMoveTimes].get(); first && snapTo)
    Place(*snapTo, *first);
  if (body) body->setUseGravity(false);
  const HintSystem* store = HintSystem::hintSystem.get();
  if (!store || !store->messageFromOrvex) return;
  videoFinished = true;
  if (airPuck && snapToTransforms[4]) Place(airPuck->transform(), *snapToTransforms[4]);
  SetPuckCollider(true);
  if (body) body->setUseGravity(true);
  if (airHockeyManager) airHockeyManager->TurnOnAirHockey();
  sceneObject().SetActive(false);
}

void TvTrigger::SetPuckCollider(bool on) {
  if (!airPuck) return;
  if (auto* mesh = airPuck->GetComponent<rw::MeshCollider>()) mesh->setEnabled(on);
}

void TvTrigger::OnTriggerEnter(rw::Collider& other) {
  if (!other.CompareTag("ThePlayer")) return;
  if (arcadeMusicManager) arcadeMusicManager->FadeOutTheMusice();
  if (mp) mp->Open(m_videoLocation, true);
  if (videoScreenRender) videoScreenRender->setEnabled(true);
  // With the box off, walking in again cannot restart the video.
  if (auto* box = GetComponent<rw::BoxCollider>()) box->setEnabled(false);
  rw::Log("Television: the break-room video plays");
}

void TvTrigger::OnFixedUpdate() {
  // videoFinished stays set, so this block runs once although the steps go on.
  if (!videoFinished && mp && mp->isFinished()) {
    videoFinished = true;
    if (videoScreenRender) videoScreenRender->setEnabled(false);
    if (particleSystem) particleSystem->Play();
    goToNextSpot = true;
    if (arcadeMusicManager) arcadeMusicManager->StartTheMusicAgain();
    mp->Close();
    rw::Log("Television: the video is over, the puck flies");
  }
  if (runTest) {
    if (particleSystem) particleSystem->Play();
    goToNextSpot = true;
    runTest = false;
  }
  // Land is reached only past this line, so without a puck or a target the flight never ends and
  // the table stays off.
  if (!goToNextSpot || !airPuck || !snapTo) return;
  const float s = time().deltaTime;
  // The timer runs from -2 to 1 at one unit per snapTime / 2 seconds, so a leg lasts 1.5 *
  // snapTime: a snapTime of 1 gives 1.5 s.
  dropTimer += s / (snapTime * 0.5f);
  rw::Transform& puck = airPuck->transform();
  if (dropTimer <= 1) {
    // The pull grows from 35^-2, about 0.0008, through 1 at timer 0 to 35 at the end. With a step
    // of 0.02 s the puck covers about 0.005% of the remaining way at first and 6% at timer 0, so
    // it hangs almost still and then rushes in.
    const float a = std::pow(35.0f, dropTimer);
    if (rw::Rigidbody* rb = body.get()) {
      rb->setVelocity(rw::Vector3::Lerp(rb->velocity(), rw::Vector3::zero(), std::min(1.0f, s * 4)));
      if (rb->useGravity()) rb->AddForce(-world().system<rw::PhysicsWorld>().gravity());
    }
    puck.SetPositionAndRotation(
        rw::Vector3::Lerp(puck.position(), snapTo->position(), std::min(1.0f, a * s * 3)),
        rw::Quaternion::Slerp(puck.rotation(), snapTo->rotation(), a * s * 2));
    return;
  }
  ++totalMoveTimes;
  // The glide only approaches the target, so the puck is put exactly on it before the next leg.
  Place(puck, *snapTo);
  if (totalMoveTimes < kFlightPoints) {
    // After the first leg the count is 1 and the target moves to point 1; the fifth leg makes it
    // 5, which leads to Land. If a point is missing, the target stays and the puck waits out that
    // leg in place.
    if (rw::Transform* next = snapToTransforms[totalMoveTimes].get()) Place(*snapTo, *next);
    goToNextSpot = false;
    NextLegSoon();
    return;
  }
  Land();
}

void TvTrigger::NextLegSoon() {
  Invoke(
      [this] {
        // The timer is above 1 after a leg; without going back to -2 the next leg would end in its
        // first step.
        dropTimer = -2;
        goToNextSpot = true;
      },
      0.01f);
}

void TvTrigger::Land() {
  goToNextSpot = false;
  if (HintSystem* store = HintSystem::hintSystem.get()) {
    store->messageFromOrvex = true;
    store->Save();
  }
  SetPuckCollider(true);
  if (body) body->setUseGravity(true);
  if (particleSystem) particleSystem->Stop();
  if (airHockeyManager) airHockeyManager->TurnOnAirHockey();
  rw::Log("Television: the puck is on the table");
}

void TvTrigger::Validate(rw::Validator& v) const {
  v.Required(mp, "mp");
  v.Required(videoScreenRender, "videoScreenRender");
  v.Required(particleSystem, "particleSystem");
  v.Required(snapTo, "snapTo");
  v.Required(body, "body");
  v.AllSet(snapToTransforms, "snapToTransforms");
  v.Required(airPuck, "airPuck");
  v.Required(airHockeyManager, "airHockeyManager");
  v.Required(arcadeMusicManager, "arcadeMusicManager");
  v.NotEmpty(m_videoLocation, "m_videoLocation");
  v.Check(GetComponent<rw::BoxCollider>() != nullptr, "volume",
          "the television needs a trigger box the player walks into");
  // snapTime is a divisor in the flight's timer.
  v.Check(snapTime > 0, "snapTime", "must be above 0");
  if (airPuck)
    v.Check(airPuck->GetComponent<rw::MeshCollider>() != nullptr, "airPuck",
            "the puck needs a mesh collider");
}
