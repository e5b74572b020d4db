#pragma once
// The arcade television that holds back the air hockey table until the player has seen Orvex's
// break-room video.
//
//  1. Creation: `snapTo` goes to flight point 0 and the puck's gravity off. If the progress
//     store's `messageFromOrvex` is set (an earlier visit saw it all), the puck lies on point 4
//     with gravity and collider on, the table is switched on and the television deactivates
//     itself: nothing below happens.
//  2. The player's body ("ThePlayer") entering the volume: the music fades out, the video plays
//     on the screen, and the volume's collider switches off (once only).
//  3. Every fixed step: the video's end hides the screen, starts the particles and the flight and
//     the music again, and closes the video; `runTest` starts the flight without the video; the
//     flight glides the puck through the five points, 3 s a leg (with snapTime 2) and 0.01 s
//     between legs. After the last the table is switched on and `messageFromOrvex` saved.
// The puck is expected to sit still, its mesh collider off, until its flight begins.

#include <array>
#include <string>

#include "platform/core/world.h"

namespace rw {
class BoxCollider;
class ParticleSystem;
class Renderer;
class Rigidbody;
class VideoPlayer;
}  // namespace rw
class AirHockeyManager;
class ArcadeMusicManager;

class TvTrigger : public rw::Behaviour {
 public:
  static constexpr int kFlightPoints = 5;
  static constexpr const char* kBreakRoomVideo = "OrvexVids/Orvex_BreakRoom.mp4";

  // Relative to the streaming assets folder.
  std::string m_videoLocation = kBreakRoomVideo;
  rw::Ref<rw::VideoPlayer> mp;
  rw::Ref<rw::Renderer> videoScreenRender;  // shown only while the video plays
  rw::Ref<rw::ParticleSystem> particleSystem;  // plays while the puck flies
  rw::Ref<rw::Transform> snapTo;               // the flight's moving target
  rw::Ref<rw::Rigidbody> body;                 // the puck's
  float snapTime = 2;
  float dropTimer = -2;  // progress of the current leg
  int totalMoveTimes = 0;  // finished legs
  std::array<rw::Ref<rw::Transform>, kFlightPoints> snapToTransforms;  // point 4: on the table
  rw::Ref<rw::SceneObject> airPuck;
  bool goToNextSpot = false;  // a leg is under way
  // Test switch: found set in a fixed step, it is cleared and the flight starts without video.
  bool runTest = false;
  rw::Ref<AirHockeyManager> airHockeyManager;
  bool videoFinished = false;
  rw::Ref<ArcadeMusicManager> arcadeMusicManager;

  void OnTriggerEnter(rw::Collider& other) override;
  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;

 private:
  void SetPuckCollider(bool on);
  void Land();
  void NextLegSoon();
};
