#pragma once
// The robot host through which Orvex speaks, in the arcade and the cyber world: three light
// patterns (the red and blue pair, the green chase, the white health display), the welcome lines
// in the arcade (or the completed-game line once the story is done), the lift between its two
// markers, talk lights while it speaks, shaking, and the neck's turn.
//
// Everything starts when the robot's object is created:
//  1. talk, green, red and blue lights off;
//  2. the three patterns start (each tests its own flag once per cycle);
//  3. with `doRoboWelcome`, the welcome (or, with the story complete, the completed-game line);
//  4. with `inArcade`, every talk light on.
// The lift moves on fixed steps: StartSequence rises from the bottom marker to the top marker at
// 1.5 x `roboRiseSpeed` m/s, EnderSequence sinks at 0.25 x; the bottom marker is read in world
// space, the top marker's local position is used as a world position (so it is kept a root or
// under an unmoved parent). Markers that coincide are a content error: the lift then stands still.
// The voice follows the game's rule for voice lines: a line asked for while `roboVoiceSpot` plays
// is dropped.

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace rw {
class Animator;
class AudioClip;
class BoxCollider;
class ParticleSystem;
class SoundSource;
}  // namespace rw

class RoboManager : public rw::Behaviour {
 public:
  static constexpr int kGreenLightCount = 6;
  static constexpr int kWhiteLightCount = 4;
  static constexpr int kWelcomeLineCount = 5;
  static constexpr float kRedBlueSeconds = 1.25f;
  static constexpr float kGreenStepSeconds = 0.25f;
  static constexpr float kWhiteSeconds = 0.75f;
  static constexpr float kWelcomeDelaySeconds = 10;
  static constexpr float kAfterFirstLineSeconds = 180;
  static constexpr float kAfterLaterLineSeconds = 60;
  static constexpr float kEndLineDelaySeconds = 5;
  static constexpr float kShakeMetres = 0.15f;
  static constexpr float kRiseFactor = 1.5f;
  static constexpr float kSinkFactor = 0.25f;

  // Lit while the robot speaks.
  std::vector<rw::Ref<rw::SceneObject>> talkLights;
  rw::Ref<rw::SceneObject> redLight;
  rw::Ref<rw::SceneObject> blueLight;
  // Six lights; a single lit one runs 0..5 and back.
  std::vector<rw::Ref<rw::SceneObject>> greenLights;
  // Four lights showing the health: light 4 - roboHealth blinks.
  std::vector<rw::Ref<rw::SceneObject>> whiteLights;
  bool redBlueBlinkBool = true;
  bool greenBlinkBool = true;
  bool whiteBlinkBool = true;
  int roboHealth = 4;  // 1 to 4
  // The neck, with bool parameters "moveLeft", "moveRight" and "moveCenter".
  rw::Ref<rw::Animator> neckAnim;
  rw::Ref<rw::Transform> topPositionRobo;
  rw::Ref<rw::Transform> bottomPositionRobo;
  float roboRiseSpeed = 1;  // metres per second, the lift's base speed
  std::vector<std::shared_ptr<rw::AudioClip>> roboGlitchAnnoyedClips;
  int circuitDestroyedTalkCounter = 0;
  // Spoken in the arcade once the story is complete, in place of the welcome.
  std::shared_ptr<rw::AudioClip> endClip;
  rw::Ref<rw::SoundSource> roboVoiceSpot;
  // The gun on its pedestal (cyber world): grabbable only once this is enabled.
  rw::Ref<rw::BoxCollider> gunBoxCollider;
  // Release the gun when the next lift move ends.
  bool activateGun = false;
  rw::Ref<rw::ParticleSystem> particleObject;
  bool shakeRobot = false;
  float shakeAmount = 0;  // the last random offset
  rw::Vector3 startingPos;  // the centre of the shaking
  bool doRoboWelcome = false;
  std::vector<std::shared_ptr<rw::AudioClip>> roboWelcomeClips;
  int roboWelcomeCounter = 0;  // the next welcome line
  bool inArcade = false;

  // Rise from the bottom marker to the top one / sink back; a move does not stop one running.
  void StartSequence();
  void EnderSequence();
  // At the top marker at once, which becomes the shaking centre.
  void TestStart();
  void TalkLightsOnForEnd();
  void TalkLightsOffForEnd();
  // Talk lights on now, off after `tTime` seconds (the first such timer to end switches them off).
  void RoboTrashTalkLights(float tTime);
  // Head right for 1 s, held `waitTime` s, back to the centre over 1 s.
  void TurnHeadToTalkToMirel(float waitTime);
  // The annoyed line `circuitDestroyedTalkCounter` (none when the list has no such entry).
  void PlayAnnoyedGlitchPhrase();

  // A lift move is under way.
  bool moving() const { return liftsRunning_ > 0; }

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetTalkLights(bool on);
  // Plays the clip on the voice unless the voice already speaks; true when it plays.
  bool Speak(const std::shared_ptr<rw::AudioClip>& clip);
  rw::Routine RedBlueBlink();
  rw::Routine GreenChase();
  rw::Routine WhiteHealth();
  rw::Routine Welcome();
  rw::Routine EndLine();
  rw::Routine Lift(rw::Vector3 from, rw::Vector3 to, float factor);
  rw::Routine TimedTalkLights(float seconds);
  rw::Routine HeadTurn(float waitTime);
  rw::Routine SpeakWithLights(std::shared_ptr<rw::AudioClip> clip);

  int liftsRunning_ = 0;
};
