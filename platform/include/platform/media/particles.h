#pragma once
// Particle systems: a simple emitter whose particles a renderer draws as camera-facing squares.
//
// Particles live in the system's local space, so moving, turning or scaling the object moves,
// turns and scales the whole effect (a renderer maps them through the transform, see
// WorldPosition). The system advances in scaled time once a frame.
//
//   Play  starts emitting from the beginning of its duration (nothing if it is already playing)
//   Stop  stops emitting; particles already out live their lifetime (Stop(true) removes them)
// A non-looping system emits for `duration` seconds and is playing until its last particle
// has died; a looping one emits until stopped. isPlaying() is false from Stop on.

#include <cstdint>
#include <vector>

#include "platform/core/maths.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace rw {

struct Particle {
  Vector3 position;  // local to the system's object
  Vector3 velocity;  // local metres per second
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
};

class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;

  // Settings; change them while stopped.
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  float startLifetime = 1;  // seconds each particle lives
  float startSpeed = 1;     // metres per second, outwards
  float startSize = 0.1f;   // metres
  Color startColor = Color::white();
  float emissionRate = 10;  // particles per second
  int burstCount = 0;       // particles emitted at once when a cycle begins
  int maxParticles = 200;
  float shapeRadius = 0.1f;   // emitted from a sphere of this radius, moving outwards
  float gravityModifier = 0;  // times 9.81 m/s^2 downwards (in local space)
  bool playOnAwake = true;

  void Play();
  void Stop(bool clear = false);
  void Clear();

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Seconds into the current cycle.
  float time() const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's world position, through the object's transform (scale included).
  Vector3 WorldPosition(const Particle& p) const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The media system's frame advance, with the world's scaled clock in ticks; only the system
  // calls it.
  friend class MediaSystem;
  void Advance(int64_t nowTicks);

  void Emit(int count);
  int64_t Now() const;

  std::vector<Particle> particles_;
  Random random_;
  int64_t cycleTicks_ = 0;
  int64_t anchorTicks_ = 0;
  double emitDebt_ = 0;  // fractional particles owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  bool registered_ = false;
};

}  // namespace rw
