/*
 * Plays the finale opening as one timed routine, or sets up its end state on a load. `OnStart`
 * goes straight to the open front, the sound and the grabbable headset without noises or smoke,
 * while `OpenItUp` starts `Rotate`, which gets there in steps. `opening_` is set on both paths,
 * and on the second it is already true about 26 s before the front moves.
 */
#include "arcade/story/open_the_cab.h"

#include <algorithm>

#include "arcade/story/open_machine_manager.h"
#include "arcade/story/story_flags.h"
#include "core/arcade_music_manager.h"
#include "platform/interaction/grabbable.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"

void OpenTheCab::OnStart() {
  if (arcadeOnlyMode || !story_flags::Get(OpenMachineManager::kCkReturnTask) ||
      !story_flags::Get(OpenMachineManager::kTwReturnTask))
    return;
  opening_ = true;
  if (rw::Transform* front = theCab.get()) {
    const rw::Vector3 e = front->localEulerAngles();
    front->setLocalEulerAngles({e.x, e.y, -kOpenDegrees});
  }
  if (vrHeadset) vrHeadset->Play();
  if (headsetGrab) headsetGrab->ignoreGrab = false;
}

void OpenTheCab::OnUpdate() {
  if (!testItOut) return;
  // Cleared first, so setting it once gives one opening and not one in each frame.
  testItOut = false;
  OpenItUp();
}

void OpenTheCab::OpenItUp() {
  opening_ = true;
  StartRoutine(Rotate(kOpenSeconds));
}

rw::Routine OpenTheCab::Rotate(float duration) {
  co_await rw::Wait(1);
  if (mainMusic)
    if (auto* music = mainMusic->sceneObject().GetComponent<ArcadeMusicManager>()) music->FadeOutTheMusice();
  co_await rw::Wait(1);
  if (cabNoises) cabNoises->Play();
  co_await rw::Wait(21);
  if (leftSmoke) leftSmoke->Play();
  if (rightSmoke) rightSmoke->Play();
  co_await rw::Wait(3);
  rw::Transform* front = theCab.get();
  // Without a front the routine ends here, and the headset stays silent.
  if (!front) co_return;
  // x and y as they are now; only z moves.
  const rw::Vector3 start = front->localEulerAngles();
  // Turns the reading into a signed angle: 350 becomes -10, and the swing then ends at -117.
  const float from = start.z > 180 ? start.z - 360 : start.z;
  const float to = from - kOpenDegrees;
  float elapsed = 0;
  while (true) {
    // A zero duration would divide by zero, so it goes to the end at once. Otherwise 5.5 of 11 s
    // gives 0.5, a turn of 53.5 degrees.
    const float t = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
    front->setLocalEulerAngles({start.x, start.y, from + (to - from) * t});
    // Tested after the angle is set, so the last pass, with `t` at 1, is still applied.
    if (elapsed >= duration) break;
    co_await rw::NextFrame();
    elapsed += time().deltaTime;
  }
  if (vrHeadset) vrHeadset->Play();
  if (headsetGrab) headsetGrab->ignoreGrab = false;
}

void OpenTheCab::Validate(rw::Validator& v) const {
  v.Required(leftSmoke, "leftSmoke");
  v.Required(rightSmoke, "rightSmoke");
  v.Required(theCab, "theCab");
  v.Required(cabNoises, "cabNoises");
  v.Required(mainMusic, "mainMusic");
  v.Check(!mainMusic || mainMusic->sceneObject().GetComponent<ArcadeMusicManager>(), "mainMusic",
          "its object carries no ArcadeMusicManager");
  v.Required(vrHeadset, "vrHeadset");
}
