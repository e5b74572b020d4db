/*
 * Reacts to what touches the head: a headset starts a scene change, a fade volume blacks the view
 * out, and a hat is put on. Fade volumes are kept in a fixed set of slots, so the view clears only
 * when the last remembered one is left. The clearing runs as a routine, which has to be stopped
 * whenever black is wanted again or a new clearing starts.
 */
#include "hands/collide_with_stuff_oculus.h"

#include "core/hint_system.h"
#include "core/my_scene_loader.h"
#include "core/scene_names.h"
#include "hands/door_head_fade.h"
#include "hands/wearing_hat.h"
#include "platform/core/log.h"
#include "platform/interaction/screen_fader.h"
#include "platform/media/achievements.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

constexpr const char* kHockeyHelmet = "HockeyHelmet";

// The hat tracker entry of a hat's collider name, or -1.
int HatEntry(const std::string& name) {
  if (name == "DetectiveHat") return 0;
  if (name == "KidHat") return 1;
  if (name == kHockeyHelmet) return 2;
  return -1;
}

}  // namespace

float FadeOutCurve::Evaluate(float time) const {
  const Key& a = keys[0];
  const Key& b = keys[1];
  // These two tests also protect the division below: past them, time lies strictly between the
  // keys, so their distance is above zero.
  if (time <= a.time) return a.value;
  if (time >= b.time) return b.value;
  // Flat tangents at both keys: the Hermite segment is a smoothstep between the values.
  const float s = (time - a.time) / (b.time - a.time);
  // At s = 0.25 the factor is 0.0625 * 2.5 = 0.156, so the change starts gently; at 0.5 it is
  // exactly half.
  return a.value + (b.value - a.value) * s * s * (3.0f - 2.0f * s);
}

void CollideWithStuffOculus::OnTriggerEnter(rw::Collider& other) {
  rw::SceneObject& o = other.sceneObject();
  if (rw::Transform* parent = o.transform().parent()) otherParent = &parent->sceneObject();

  if (o.CompareTag("VRSet") && !changingScene_) {
    // One transition per visit: the headset stays against the face while the view fades.
    if (MySceneLoader* loader =
            sceneChange ? sceneChange->GetComponent<MySceneLoader>() : nullptr) {
      changingScene_ = true;
      loader->LoadTry(scene_names::kCyberWorld);
    }
  }
  // A volume that finds no slot does not black the view out, since its exit could not be matched
  // to clear it.
  if (o.CompareTag(DoorHeadFade::kHeadFadeTag) && Remember(other)) {
    // A clearing still running would overwrite the black on its next frame.
    StopRoutine(fadeOutStuff);
    if (rw::ScreenFader* f = fader.get()) f->SetExplicitFade(1);
  }
  if (o.CompareTag("Hat") && !hatOnHead) PutOnHat(other);
}

// With two overlapping volumes, leaving the first keeps the view black and leaving the second
// starts the clearing. Forget is false for anything not remembered, so other exits start no fade.
void CollideWithStuffOculus::OnTriggerExit(rw::Collider& other) {
  // Whatever the volume is tagged by now: the head remembers it blacked the view out.
  if (Forget(other) && blackoutCount() == 0) {
    StopRoutine(fadeOutStuff);
    fadeOutStuff = StartRoutine(FadeOutStuff());
  }
  if (other.sceneObject().name() == kHockeyHelmet)
    if (rw::Light* lamp = flashLighty.get()) lamp->setEnabled(false);
}

void CollideWithStuffOculus::PutOnHat(rw::Collider& hatCollider) {
  // A hat's collider sits on a child of the hat; anything else tagged "Hat" is not wearable.
  rw::Transform* hatTransform = hatCollider.transform().parent();
  WearingHat* hat = hatTransform ? hatTransform->sceneObject().GetComponent<WearingHat>() : nullptr;
  if (!hat) return;

  // Set only once the hat proved wearable, so an unsuitable object does not block the next hat.
  hatOnHead = true;
  // Parenting comes before placing, because the local position and rotation set below are relative
  // to the head.
  hatTransform->SetParent(&transform(), true);

  const std::string& name = hatCollider.sceneObject().name();
  const int entry = HatEntry(name);
  // The store is written only the first time a known hat is worn; wearing it again neither saves
  // nor checks the achievement.
  if (HintSystem* store = HintSystem::hintSystem.get();
      store && entry >= 0 && !store->hatTracker[static_cast<size_t>(entry)]) {
    store->hatTracker[static_cast<size_t>(entry)] = true;
    store->Save();
    if (store->AllHatsWornCheck()) world().system<rw::Achievements>().Unlock("hatWearer");
  }

  const bool helmet = name == kHockeyHelmet;
  if (const rw::Transform* place = helmet ? hatPlacement2.get() : hatPlacement.get()) {
    hatTransform->setLocalPosition(place->localPosition());
    hatTransform->setLocalRotation(place->localRotation());
  }
  if (helmet)
    if (rw::Light* lamp = flashLighty.get()) lamp->setEnabled(true);

  hat->wearingTheHat = true;
  // Made kinematic so that physics does not pull the hat off its place on the head.
  if (rw::Rigidbody* body = hatTransform->sceneObject().GetComponent<rw::Rigidbody>())
    body->setIsKinematic(true);
}

rw::Routine CollideWithStuffOculus::FadeOutStuff() {
  float elapsed = 0;
  for (;;) {
    elapsed += time().deltaTime;
    rw::ScreenFader* f = fader.get();
    // Ends on an exact 0 whatever the curve's last value is. A duration of 0 also finishes here on
    // the first pass, before the division below.
    if (elapsed >= transitionDuration) {
      if (f) f->SetExplicitFade(0);
      co_return;
    }
    if (f) f->SetExplicitFade(fadeOutCurve.Evaluate(elapsed / transitionDuration));
    co_await rw::NextFrame();
  }
}

bool CollideWithStuffOculus::Remember(rw::Collider& volume) {
  rw::Ref<rw::Collider>* freeSlot = nullptr;
  for (rw::Ref<rw::Collider>& slot : blackouts_) {
    // A volume already held takes no second slot, so a single Forget is enough to release it.
    if (slot.get() == &volume) return true;
    // The first free slot is only noted, since the volume may still turn up in a later one.
    if (!slot && !freeSlot) freeSlot = &slot;
  }
  if (!freeSlot) {
    rw::LogError(sceneObject().path(), ": more than ", kMaxBlackouts,
                 " volumes black the view out at once; ", volume.sceneObject().path(),
                 " is not remembered");
    return false;
  }
  *freeSlot = &volume;
  return true;
}

bool CollideWithStuffOculus::Forget(rw::Collider& volume) {
  for (rw::Ref<rw::Collider>& slot : blackouts_)
    if (slot.get() == &volume) {
      slot.reset();
      return true;
    }
  return false;
}

int CollideWithStuffOculus::blackoutCount() const {
  int n = 0;
  for (const rw::Ref<rw::Collider>& slot : blackouts_)
    if (slot) ++n;
  return n;
}

void CollideWithStuffOculus::Validate(rw::Validator& v) const {
  v.Required(hatPlacement, "hatPlacement");
  v.Required(hatPlacement2, "hatPlacement2");
  v.Required(flashLighty, "flashLighty");
  v.Required(fader, "fader");
  v.Required(sceneChange, "sceneChange");
  // An empty sceneChange passes here, having been reported by the line above.
  v.Check(!sceneChange || sceneChange->GetComponent<MySceneLoader>(), "sceneChange",
          "carries no MySceneLoader");
}
