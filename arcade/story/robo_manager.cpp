/*
 * Drives the robot's lights, voice, neck and lift as independent routines that run side by side
 * and share the object's fields. OnCreate starts the light patterns and perhaps a spoken line,
 * while the public methods start the other routines on request. Each spoken line goes through
 * Speak, whose result tells the talking routines whether to light the talk lights. Lift moves the
 * object on fixed steps, and OnUpdate adds the shaking around startingPos.
 */
#include "arcade/story/robo_manager.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/hint_system.h"
#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

namespace {

// An unset light is skipped, so a partly wired robot still runs its patterns.
void SetActive(const rw::Ref<rw::SceneObject>& light, bool on) {
  if (rw::SceneObject* o = light.get()) o->SetActive(on);
}

// An index outside the list is ignored, which lets GreenChase pass -1 for "no light yet" and lets
// short lists work.
void SetActiveAt(const std::vector<rw::Ref<rw::SceneObject>>& lights, int index, bool on) {
  if (index >= 0 && index < static_cast<int>(lights.size())) SetActive(lights[index], on);
}

// The chase runs out along the six lights and back, never lighting the ends twice in a row.
constexpr std::array<int, 10> kChase{0, 1, 2, 3, 4, 5, 4, 3, 2, 1};

}  // namespace

void RoboManager::OnCreate() {
  SetTalkLights(false);
  for (const auto& light : greenLights) SetActive(light, false);
  SetActive(redLight, false);
  SetActive(blueLight, false);
  StartRoutine(RedBlueBlink());
  StartRoutine(GreenChase());
  StartRoutine(WhiteHealth());
  if (doRoboWelcome) {
    const HintSystem* store = HintSystem::hintSystem.get();
    if (store && store->gameComplete)
      StartRoutine(EndLine());
    else
      StartRoutine(Welcome());
  }
  // Has to follow the switch-off at the top of OnCreate, or the arcade robot would start with its
  // talk lights dark.
  if (inArcade) SetTalkLights(true);
}

void RoboManager::SetTalkLights(bool on) {
  for (const auto& light : talkLights) SetActive(light, on);
}

// False covers a missing voice, a missing clip and a busy voice alike; callers that get true may
// rely on the clip being non-null.
bool RoboManager::Speak(const std::shared_ptr<rw::AudioClip>& clip) {
  rw::SoundSource* voice = roboVoiceSpot.get();
  if (!voice || !clip) return false;
  if (voice->isPlaying()) return false;  // voice lines are never queued
  voice->setClip(clip);
  voice->Play();
  return true;
}

// ---- light patterns ---------------------------------------------------------------------------

rw::Routine RoboManager::RedBlueBlink() {
  // Tested once per cycle of two waits, 2.5 s in all, so clearing the flag lets the cycle finish
  // and leaves red lit.
  while (redBlueBlinkBool) {
    SetActive(redLight, false);
    SetActive(blueLight, true);
    co_await rw::Wait(kRedBlueSeconds);
    SetActive(redLight, true);
    SetActive(blueLight, false);
    co_await rw::Wait(kRedBlueSeconds);
  }
}

rw::Routine RoboManager::GreenChase() {
  int previous = -1;
  while (greenBlinkBool) {
    // One round is ten steps of 0.25 s, 2.5 s in all. The flag is not looked at inside it, so a
    // stopped chase ends on the last entry and light 1 stays lit.
    for (int index : kChase) {
      // The new light goes on before the old one goes off, and previous outlives the round so that
      // light 1 is put out when the next round lights 0.
      SetActiveAt(greenLights, index, true);
      SetActiveAt(greenLights, previous, false);
      previous = index;
      co_await rw::Wait(kGreenStepSeconds);
    }
  }
}

rw::Routine RoboManager::WhiteHealth() {
  while (whiteBlinkBool) {
    // Health outside 1 to 4 leaves the white lights as they are. Both values are taken once per
    // cycle, so a change of health during the waits shows from the next cycle.
    const bool shown = roboHealth >= 1 && roboHealth <= kWhiteLightCount;
    const int blinking = kWhiteLightCount - roboHealth;
    // With health 2, blinking is 2: lights 0 to 2 go dark, light 2 comes back after the wait, and
    // light 3 is not touched. With health 4 only light 0 blinks.
    if (shown)
      for (int i = 0; i <= blinking; ++i) SetActiveAt(whiteLights, i, false);
    co_await rw::Wait(kWhiteSeconds);
    if (shown) SetActiveAt(whiteLights, blinking, true);
    co_await rw::Wait(kWhiteSeconds);
  }
}

// ---- lines ------------------------------------------------------------------------------------

rw::Routine RoboManager::Welcome() {
  roboWelcomeCounter = 0;
  // The log's lines for the welcome, written out now as the scene starts rather than as each line
  // is spoken in the middle of play.
  std::vector<std::string> logLines;
  logLines.reserve(roboWelcomeClips.size());
  for (size_t i = 0; i < roboWelcomeClips.size(); ++i) logLines.push_back(rw::log::Format("Robot: welcome line ", i + 1));
  co_await rw::Wait(kWelcomeDelaySeconds);
  while (roboWelcomeCounter < static_cast<int>(roboWelcomeClips.size())) {
    // A copy of the pointer, so the clip stays alive across the wait even if the list changes.
    const std::shared_ptr<rw::AudioClip> line = roboWelcomeClips[roboWelcomeCounter];
    // Advanced before speaking, so a line the voice drops is skipped rather than retried, though
    // the pause after it still runs. The log index below subtracts the 1 again.
    ++roboWelcomeCounter;
    if (Speak(line)) {
      rw::log::Write(rw::LogLevel::Info, logLines[static_cast<size_t>(roboWelcomeCounter - 1)]);
      SetTalkLights(true);
      co_await rw::Wait(line->length());
      SetTalkLights(false);
    }
    // Leaves at once after the last line instead of sitting through one more pause.
    if (roboWelcomeCounter >= static_cast<int>(roboWelcomeClips.size())) break;
    // The counter already points past the line just handled, so 1 means the first line: 180 s
    // follow it, and 60 s follow each later one.
    co_await rw::Wait(roboWelcomeCounter == 1 ? kAfterFirstLineSeconds : kAfterLaterLineSeconds);
  }
}

rw::Routine RoboManager::EndLine() {
  co_await rw::Wait(kEndLineDelaySeconds);
  co_await SpeakWithLights(endClip);
}

// The clip is taken by value because a routine outlives the call that started it; a reference
// could dangle by the time the wait ends.
rw::Routine RoboManager::SpeakWithLights(std::shared_ptr<rw::AudioClip> clip) {
  if (!Speak(clip)) co_return;
  SetTalkLights(true);
  co_await rw::Wait(clip->length());
  SetTalkLights(false);
}

void RoboManager::PlayAnnoyedGlitchPhrase() {
  // The list may be shorter than the counter says: then there is nothing to say.
  if (circuitDestroyedTalkCounter < 0 ||
      circuitDestroyedTalkCounter >= static_cast<int>(roboGlitchAnnoyedClips.size()))
    return;
  // The counter is only read here, so repeated calls ask for the same line until it is changed
  // elsewhere.
  Speak(roboGlitchAnnoyedClips[circuitDestroyedTalkCounter]);
}

void RoboManager::TalkLightsOnForEnd() {
  SetTalkLights(true);
}

void RoboManager::TalkLightsOffForEnd() {
  SetTalkLights(false);
}

void RoboManager::RoboTrashTalkLights(float tTime) {
  StartRoutine(TimedTalkLights(tTime));
}

rw::Routine RoboManager::TimedTalkLights(float seconds) {
  SetTalkLights(true);
  co_await rw::Wait(seconds);
  SetTalkLights(false);
}

// ---- neck -------------------------------------------------------------------------------------

void RoboManager::TurnHeadToTalkToMirel(float waitTime) {
  StartRoutine(HeadTurn(waitTime));
}

// Each bool is held for one second and then cleared. With waitTime 3 the whole move takes 5 s.
// neckAnim is tested anew after each wait, as it may have gone in the meantime.
rw::Routine RoboManager::HeadTurn(float waitTime) {
  if (neckAnim) neckAnim->SetBool("moveRight", true);
  co_await rw::Wait(1);
  if (neckAnim) neckAnim->SetBool("moveRight", false);
  co_await rw::Wait(waitTime);
  if (neckAnim) neckAnim->SetBool("moveCenter", true);
  co_await rw::Wait(1);
  if (neckAnim) neckAnim->SetBool("moveCenter", false);
}

// ---- lift and shaking -------------------------------------------------------------------------

void RoboManager::StartSequence() {
  if (!topPositionRobo || !bottomPositionRobo) return;
  StartRoutine(
      Lift(bottomPositionRobo->position(), topPositionRobo->localPosition(), kRiseFactor));
}

void RoboManager::EnderSequence() {
  if (!topPositionRobo || !bottomPositionRobo) return;
  StartRoutine(
      Lift(topPositionRobo->localPosition(), bottomPositionRobo->position(), kSinkFactor));
}

void RoboManager::TestStart() {
  if (!topPositionRobo) return;
  const rw::Vector3 top = topPositionRobo->localPosition();
  transform().setPosition(top);
  startingPos = top;
}

rw::Routine RoboManager::Lift(rw::Vector3 from, rw::Vector3 to, float factor) {
  // Both positions were read when the move was started, so markers moved later do not alter a
  // running lift.
  const float distance = rw::Vector3::Distance(from, to);
  // Markers in one place give no speed to move at (the validator reports them): stand still.
  if (!(distance > 0) || !(roboRiseSpeed > 0) || !(factor > 0)) {
    rw::LogWarning(sceneObject().path(), ": the lift stands still (markers ", distance,
                   " m apart, speed ", roboRiseSpeed, ")");
    co_return;
  }
  // Counted only after the early exit, so a lift that stands still never shows in moving(). A
  // count rather than a flag, because moves can overlap.
  ++liftsRunning_;
  // The share of the path covered per fixed step. For 3 m at speed 1, factor 1.5 and a 0.02 s step
  // it is 0.01, so the move takes about 2 s. It is fixed here, so a later change of roboRiseSpeed
  // affects the next move only.
  const float step = roboRiseSpeed / distance * time().fixedDeltaTime * factor;
  float t = 0;
  for (;;) {
    co_await rw::NextFixedStep();
    t += step;
    if (t > 1) break;
    transform().setPosition(rw::Vector3::Lerp(from, to, t));
  }
  // Whichever lift ends first, up or down, uses up the request; the gun and the particles are each
  // optional.
  if (activateGun) {
    activateGun = false;
    if (gunBoxCollider) gunBoxCollider->setEnabled(true);
    if (particleObject) particleObject->Stop();
  }
  // The loop breaks before placing the object past the end, so this puts it exactly on the target.
  transform().setPosition(to);
  --liftsRunning_;
}

void RoboManager::OnUpdate() {
  if (!shakeRobot) return;
  // Two draws in two statements: their order must not depend on the compiler.
  const float dx = world().random().Range(-kShakeMetres, kShakeMetres);
  const float dz = world().random().Range(-kShakeMetres, kShakeMetres);
  shakeAmount = dz;
  rw::Vector3 p = transform().position();
  // Offsets are taken from startingPos, not from the current position, so the shaking cannot
  // wander off. Height is left alone, which lets a lift carry on meanwhile.
  p.x = startingPos.x + dx;
  p.z = startingPos.z + dz;
  transform().setPosition(p);
}

void RoboManager::Validate(rw::Validator& v) const {
  v.AllSet(talkLights, "talkLights");
  v.Required(redLight, "redLight");
  v.Required(blueLight, "blueLight");
  v.Exactly(greenLights.size(), kGreenLightCount, "greenLights");
  v.AllSet(greenLights, "greenLights");
  v.Exactly(whiteLights.size(), kWhiteLightCount, "whiteLights");
  v.AllSet(whiteLights, "whiteLights");
  v.Required(roboVoiceSpot, "roboVoiceSpot");
  v.Required(neckAnim, "neckAnim");
  v.Required(topPositionRobo, "topPositionRobo");
  v.Required(bottomPositionRobo, "bottomPositionRobo");
  // An unset marker is already reported above, and its position could not be read here.
  if (topPositionRobo && bottomPositionRobo)
    v.Check(rw::Vector3::Distance(topPositionRobo->localPosition(),
                                  bottomPositionRobo->position()) > 0,
            "topPositionRobo", "stands where bottomPositionRobo is: the lift cannot move");
  v.Check(roboRiseSpeed > 0, "roboRiseSpeed", "must be above 0");
  if (doRoboWelcome) {
    v.Exactly(roboWelcomeClips.size(), kWelcomeLineCount, "roboWelcomeClips");
    v.AllSet(roboWelcomeClips, "roboWelcomeClips");
    v.Required(endClip, "endClip");
  }
}
