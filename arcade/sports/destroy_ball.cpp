/*
 * Starts the smoke and queues timed removals for the puff and the object, each on its own clock.
 */
#include "arcade/sports/destroy_ball.h"

#include "platform/core/validation.h"
#include "platform/media/particles.h"

void DestroyBall::DestroyTheBall() {
  rw::World& w = world();
  if (smoke) {
    rw::SceneObject* puff = w.Instantiate(smoke, transform().position(), transform().rotation());
    smokePuff = puff;
    if (puff)
      if (auto* particles = puff->GetComponent<rw::ParticleSystem>()) {
        particles->Play();
        // The last particle can be born as emission ends: 1 s of duration and 0.5 s of lifetime
        // keep the puff 1.5 s.
        w.Destroy(puff, particles->duration + particles->startLifetime);
      }
  }
  w.Destroy(&sceneObject(), kVanishSeconds);
}

void DestroyBall::Validate(rw::Validator& v) const {
  v.Check(smoke != nullptr, "smoke", "no smoke template");
}
