/*
 * Simulates particles on scaled game time. Play starts a cycle and its burst, then each Advance
 * moves and ages the particles, removes expired ones and emits new ones. anchorTicks_ holds the
 * time of the last step, from which the next delta is taken. Stopping ends emission, but particles
 * not cleared live on until their lifetime is over. Buffers pass between systems through a shared
 * list of spares.
 */
#include "platform/media/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/media/media_system.h"

namespace rw {

namespace {

// Particle buffers of systems that have left the world, kept for the next system that plays. A
// pooled prefab's particle system is constructed afresh on every reuse, so without these each
// reuse's first Play would allocate its buffer again. Main thread only, like the world.
constexpr size_t kMostSpareBuffers = 256;
std::vector<std::vector<Particle>>& SpareBuffers() {
  static std::vector<std::vector<Particle>> spares;
  return spares;
}

}  // namespace

int64_t ParticleSystem::Now() const {
  return world().time().timeTicks;
}

float ParticleSystem::time() const {
  return static_cast<float>(TicksToSeconds(cycleTicks_));
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTicks_ = 0;
  emitDebt_ = 0;
  anchorTicks_ = Now();
  const size_t needed = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
  // Only an empty system may swap buffers, since particles left from an earlier run would
  // otherwise be lost to the spares.
  if (particles_.empty() && particles_.capacity() < needed) {
    auto& spares = SpareBuffers();
    for (size_t i = spares.size(); i-- > 0;) {
      if (spares[i].capacity() < needed) continue;
      particles_.swap(spares[i]);  // ours, smaller or none, goes among the spares
      if (spares[i].capacity() == 0) spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    // Reserved before the burst below, so that emitting up to maxParticles does not reallocate.
    particles_.reserve(needed);  // allocates only when no spare was big enough
  }
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return transform().TransformPoint(p.position);
}

// Adds up to count particles and stops at maxParticles; the rest are dropped, not postponed.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction spread evenly over the sphere.
    const float z = random_.Range(-1.0f, 1.0f);
    // An even z together with an even angle covers the sphere evenly. The max below keeps rounding
    // from putting a negative number under the root.
    const float a = random_.Range(0.0f, 2 * kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 dir(r * std::cos(a), r * std::sin(a), z);
    Particle p;
    p.position = dir * (shapeRadius * random_.Value());
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime > 0 ? startLifetime : 0;
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Advance(int64_t nowTicks) {
  const int64_t deltaTicks = nowTicks - anchorTicks_;
  // The anchor moves even while the system is inactive, so time spent disabled is not caught up in
  // one large step later.
  anchorTicks_ = nowTicks;
  if (!isActiveAndEnabled() || deltaTicks <= 0) return;
  const float dt = static_cast<float>(TicksToSeconds(deltaTicks));

  const Vector3 gravity = Vector3::down() * (9.81f * gravityModifier);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so the step uses the new velocity; swapping the two
    // lines would change the paths.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    const int64_t durationTicks = SecondsToTicks(duration > 0 ? duration : 0);
    int64_t emitTicks = deltaTicks;
    cycleTicks_ += deltaTicks;
    // With a 1 s duration, 0.9 s elapsed and a 0.3 s step, the cycle reaches 1.2 s. A looping
    // system wraps to 0.2 s and bursts again; otherwise only 0.1 s of the step still emits.
    if (cycleTicks_ >= durationTicks) {
      if (looping && durationTicks > 0) {
        cycleTicks_ %= durationTicks;
        Emit(burstCount);
      } else {
        emitTicks -= cycleTicks_ - durationTicks;  // only the part inside the cycle emits
        cycleTicks_ = durationTicks;
        emitting_ = false;
      }
    }
    // Fractions of a particle carry over between frames. At 10 per second and 0.016 s steps the
    // debt grows by 0.16, so the seventh step emits one and keeps 0.12.
    emitDebt_ += emissionRate * TicksToSeconds(emitTicks > 0 ? emitTicks : 0);
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= n;
    Emit(n);
  }
  // The system counts as playing until the last particle has expired, not just until emission
  // ends.
  if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnCreate() {
  MediaSystem& media = world().system<MediaSystem>();
  media.particleSystems().Add(this);
  random_.Seed(media.NextParticleSeed());
  registered_ = true;
}

void ParticleSystem::OnEnable() {
  anchorTicks_ = Now();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
}

void ParticleSystem::OnDestroy() {
  if (particles_.capacity() > 0 && SpareBuffers().size() < kMostSpareBuffers) {
    // Clearing keeps the capacity, which is the part worth saving, and means that spares hold no
    // particles.
    particles_.clear();
    SpareBuffers().push_back(std::move(particles_));
    particles_ = {};
  }
  if (!registered_) return;
  if (auto* media = world().findSystem<MediaSystem>()) media->particleSystems().Remove(this);
  registered_ = false;
}

}  // namespace rw
