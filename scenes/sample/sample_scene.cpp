/*
 * Registers a scene with a spinning turntable and a metronome that holds a reference to its
 * transform, so that each beat logs the yaw the per-frame rotation has reached.
 */
#include "scenes/sample/sample_scene.h"

#include "platform/core/log.h"

namespace scenes {

namespace {

class Turntable : public rw::Behaviour {
 public:
  float degreesPerSecond = 45;

 protected:
  void OnUpdate() override {
    transform().Rotate({0, degreesPerSecond * time().deltaTime, 0});
  }
};

class Metronome : public rw::Behaviour {
 public:
  rw::Ref<rw::Transform> watched;

 protected:
  void OnStart() override { StartRoutine(Tick()); }

 private:
  rw::Routine Tick() {
    for (int beat = 1;; ++beat) {
      // The wait comes before the log, so beat 1 falls a second after the start and reads about 45
      // degrees, beat 2 about 90.
      co_await rw::Wait(1.0f);
      const float yaw = watched ? watched->eulerAngles().y : 0.0f;
      rw::Log("Beat ", beat, ": turntable at ", static_cast<int>(yaw), " degrees");
    }
  }
};

}  // namespace

void RegisterSampleScene(rw::World& world) {
  world.RegisterScene(kSampleScene, [](rw::World& w) {
    rw::SceneObject* table = w.CreateObject("Turntable");
    table->AddComponent<Turntable>();
    rw::SceneObject* metronome = w.CreateObject("Metronome");
    metronome->AddComponent<Metronome>()->watched = &table->transform();
  });
}

}  // namespace scenes
