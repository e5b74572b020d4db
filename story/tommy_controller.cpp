/*
 * Drives the faces with two chained routines and ends them on a hit. GoodTommy runs its cycles and
 * then starts NaughtyTommy, which in time enables hitBox. OnContactBegin passes a bullet's contact
 * with that collider to TommyHit, which stops both routines through their stored handles and plays
 * the timeline. The start and end animations and the screen are separate calls that leave this
 * chain alone.
 */
#include "story/tommy_controller.h"

#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/media/timeline.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

namespace {
void Face(const rw::Ref<rw::SceneObject>& face, bool shown) {
  if (rw::SceneObject* o = face.get()) o->SetActive(shown);
}
void Sound(const rw::Ref<rw::SceneObject>& face) {
  if (rw::SceneObject* o = face.get())
    if (auto* s = o->GetComponent<rw::SoundSource>()) s->Play();
}
}  // namespace

void TommyController::DoTommyStartAnimation() {
  if (rw::Animator* a = tommyAnimator.get()) a->Play("TommyStartAnimation");
}

void TommyController::TurnScreenOn() {
  if (rw::Renderer* r = tommyScreen.get()) r->material = screenMaterial;
}

void TommyController::HappyTommy() {
  // Stops a happy loop that is still running, so that two of them never flip the same faces.
  // goodTomCounter is not reset, so cycles already begun still count.
  StopRoutine(goodTommyRoutine);
  goodTommyRoutine = StartRoutine(GoodTommy());
}

void TommyController::DoTommyEndAnimation() {
  if (rw::SoundSource* s = downSound.get()) s->Play();
  if (rw::Animator* a = tommyAnimator.get()) a->Play("TommyEnd");
}

rw::Routine TommyController::GoodTommy() {
  for (;;) {
    // Tested before each cycle. The counter goes from 0 to 4, and four cycles of two 1 s faces
    // make 8 s; the fifth pass hides both faces and hands over to the mad loop.
    if (goodTomCounter >= kHappyCycles) {
      Face(happySprite1, false);
      Face(happySprite2, false);
      // dead_ keeps the mad loop from starting once Tommy has been hit.
      if (!dead_) naughtyTommyRoutine = StartRoutine(NaughtyTommy());
      co_return;
    }
    ++goodTomCounter;
    Face(happySprite1, true);
    Face(happySprite2, false);
    Sound(happySprite1);
    co_await rw::Wait(kFaceSeconds);
    Face(happySprite2, true);
    Face(happySprite1, false);
    Sound(happySprite2);
    co_await rw::Wait(kFaceSeconds);
  }
}

rw::Routine TommyController::NaughtyTommy() {
  while (alwaysTrue) {
    Face(madSprite1, true);
    Face(madSprite2, false);
    Sound(madSprite1);
    co_await rw::Wait(kFaceSeconds);
    Face(madSprite2, true);
    Face(madSprite1, false);
    Sound(madSprite2);
    co_await rw::Wait(kFaceSeconds);
    ++fightSpriteCounter;
    // Testing for equality makes this happen once in a run of the loop, as the counter only
    // climbs. A cycle lasts 2 s, so the fight begins 4 s into the loop, and the mad faces go on
    // flipping after it.
    if (fightSpriteCounter == kFightAfterMadCycles) {
      Face(fightSprite, true);
      Sound(fightSprite);
      if (rw::Collider* box = hitBox.get()) box->setEnabled(true);
    }
  }
}

void TommyController::OnContactBegin(const rw::Contact& contact) {
  // Contacts of another collider on this object can arrive here too; those with hitBox alone may
  // count as hits.
  if (contact.thisCollider != hitBox.get()) return;
  if (!contact.otherObject().CompareTag("Bullet")) return;
  TommyHit();
}

void TommyController::TommyHit() {
  if (dead_) return;
  // Set before anything else, so a second bullet returns at the test above and the timeline is not
  // played twice.
  dead_ = true;
  // The loops have to stop before the faces are switched, or their next flip would bring another
  // face up beside the dead one.
  StopRoutine(naughtyTommyRoutine);
  StopRoutine(goodTommyRoutine);
  Face(madSprite1, false);
  Face(madSprite2, false);
  Face(fightSprite, false);
  Face(deadSprite, true);
  Sound(deadSprite);
  if (rw::Collider* box = hitBox.get()) box->setEnabled(false);
  if (rw::TimelinePlayer* t = tommyPlayable.get()) t->Play();
  rw::Log("Tommy is hit");
}

void TommyController::Validate(rw::Validator& v) const {
  for (auto [face, name] : {std::pair{&happySprite1, "happySprite1"}, {&happySprite2, "happySprite2"},
                            {&madSprite1, "madSprite1"}, {&madSprite2, "madSprite2"},
                            {&deadSprite, "deadSprite"}, {&fightSprite, "fightSprite"}}) {
    // The loop walks pointers to the members, so each face is checked in place and reported under
    // its own name.
    v.Required(*face, name);
    if (*face) v.Check((*face)->GetComponent<rw::SoundSource>() != nullptr, name, "has no sound");
  }
  v.Required(screenMaterial, "screenMaterial");
  v.Required(tommyScreen, "tommyScreen");
  v.Required(hitBox, "hitBox");
  if (hitBox) {
    v.Check(&hitBox->sceneObject() == &sceneObject(), "hitBox",
            "must be on Tommy's own object, or his hits go unheard");
    v.Check(!hitBox->enabled(), "hitBox", "must start disabled: Tommy is hit only in his fight");
  }
  v.Required(tommyPlayable, "tommyPlayable");
  v.Required(tommyAnimator, "tommyAnimator");
  v.Required(downSound, "downSound");
}
