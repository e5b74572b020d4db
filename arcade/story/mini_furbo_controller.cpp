/*
 * Steers one furbo along the floor and turns its three ways of ending into a burst. The target is
 * looked up once at creation and chased in each update until `moveFurbo` clears. A bullet, the
 * player's volume and the manager's call all lead to `Burst`, and `canHit` decides which of them
 * counts: the first one clears it. A hit leaves the manager's list at once, a win only after a
 * delay.
 */
#include "arcade/story/mini_furbo_controller.h"

#include "arcade/story/cyber_games_manager.h"
#include "platform/core/validation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"

void MiniFurboController::OnCreate() {
  canHit = true;
  moveFurbo = true;
  // Without a manager or its target, `target_` stays null and the furbo stands still, since
  // nothing looks it up again.
  if (rw::SceneObject* m = world().Find(CyberGamesManager::kObjectName)) {
    gamesManager = m->GetComponent<CyberGamesManager>();
    if (gamesManager) target_ = gamesManager->myTarget ? &gamesManager->myTarget->transform() : nullptr;
  }
}

void MiniFurboController::OnUpdate() {
  if (!moveFurbo) return;
  rw::SceneObject* body = furboBod.get();
  const rw::Transform* target = target_.get();
  if (!body || !target) return;
  const rw::Vector3 goal = target->position();
  modifiedPlayerPosition = {goal.x, 0, goal.z};
  rw::Transform& t = body->transform();
  // The goal's height is 0, so a body above the floor sinks as it walks. At 0.25 m/s a 0.02 s
  // frame moves it 0.005 m, and MoveTowards stops on the goal instead of overshooting.
  t.setPosition(rw::Vector3::MoveTowards(t.position(), modifiedPlayerPosition,
                                         speed * time().deltaTime));
}

void MiniFurboController::MakeMiniFurboLaugh() {
  rw::SoundSource* source = furboAudioSource.get();
  if (!source) return;
  randLaughter = world().random().Range(0, kLaughCount);
  source->setClip(laughter[static_cast<size_t>(randLaughter)]);
  source->Play();
}

void MiniFurboController::Burst() {
  canHit = false;
  moveFurbo = false;
  rw::SceneObject* body = furboBod.get();
  if (!body) return;
  // The body leaves play: no second hit, no second burst.
  for (rw::Component* c : body->components())
    if (auto* collider = dynamic_cast<rw::Collider*>(c)) collider->setEnabled(false);
  const rw::Vector3 centre = body->transform().position();
  for (const auto& partRef : furboParts) {
    rw::SceneObject* part = partRef.get();
    if (!part) continue;
    rw::Rigidbody* rb = part->GetComponent<rw::Rigidbody>();
    if (!rb) continue;
    // Switched on before the push, which needs a live body to act on.
    rb->setEnabled(true);
    if (auto* collider = part->GetComponent<rw::Collider>()) collider->setEnabled(true);
    rb->AddExplosionForce(kBurstForce, centre, kBurstRadius, kBurstUpward);
  }
  world().Destroy(body, kBurstSeconds);
}

void MiniFurboController::KillTheFurbo() {
  if (!furboBod) return;
  // Read before `Burst` clears it; afterwards a live furbo and a spent one would look the same.
  const bool alive = canHit;
  Burst();
  if (!alive) return;  // already burst: already off the list or on its way
  rw::Ref<rw::SceneObject> body = furboBod;
  rw::Ref<CyberGamesManager> manager = gamesManager;
  // The removal comes at 2 s and the body's return at 3 s, so the list lets go of the furbo first.
  Invoke([body, manager] {
    if (manager) manager->RemoveFurbo(body.get());
  }, CyberGamesManager::kEndRemovalSeconds);
}

void MiniFurboController::OnContactBegin(const rw::Contact& contact) {
  if (!canHit || !contact.otherObject().CompareTag("Bullet")) return;
  // Cleared before the manager is called, so a further contact during those calls is turned away.
  canHit = false;
  if (CyberGamesManager* m = gamesManager.get()) {
    m->FurboKillCheck();
    m->RemoveFurbo(furboBod.get());
  }
  Burst();
}

void MiniFurboController::OnTriggerEnter(rw::Collider& other) {
  if (!canHit || !other.CompareTag("ThePlayer")) return;
  canHit = false;
  if (CyberGamesManager* m = gamesManager.get()) {
    m->MakeOrvexLaugh();
    m->RemoveFurbo(furboBod.get());
  }
  Burst();
}

void MiniFurboController::Validate(rw::Validator& v) const {
  v.Required(furboBod, "furboBod");
  v.AllSet(furboParts, "furboParts");
  for (const auto& part : furboParts)
    if (part) v.Check(part->GetComponent<rw::Rigidbody>() != nullptr, "furboParts",
                      "a part has no rigid body to fly apart with");
  v.Required(furboAudioSource, "furboAudioSource");
  v.AllSet(laughter, "laughter");
}
