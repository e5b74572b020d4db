/*
 * Runs one fish from its fling to its end, which comes from a bullet, the player or the manager.
 * All three go through `Vanish`, which clears `canHit`, and they differ in the effects, the
 * manager calls and the delay before the body is destroyed. The renderer and box collider that
 * `Vanish` switches off are looked up once, at creation.
 */
#include "arcade/story/mini_sammy_manager.h"

#include "arcade/story/cyber_games_manager.h"
#include "platform/core/validation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

void MiniSammyManager::OnCreate() {
  canHit = true;
  if (rw::SceneObject* m = world().Find(CyberGamesManager::kObjectName))
    gamesManager = m->GetComponent<CyberGamesManager>();
  if (rw::SceneObject* body = fishBod.get()) {
    mesh_ = body->GetComponent<rw::Renderer>();
    box_ = body->GetComponent<rw::BoxCollider>();
  }
  if (rw::SoundSource* fling = flingAudioSource.get()) fling->Play();
}

void MiniSammyManager::Vanish() {
  canHit = false;
  // The mesh and the box are switched off, not the whole object, so a splat or a particle burst
  // can play on until the delayed destroy.
  if (rw::Renderer* r = mesh_.get()) r->setEnabled(false);
  if (rw::BoxCollider* b = box_.get()) b->setEnabled(false);
}

void MiniSammyManager::OnContactBegin(const rw::Contact& contact) {
  if (!canHit || !contact.otherObject().CompareTag("Bullet")) return;
  // Comes before the manager calls, so a second contact in the meantime finds `canHit` false.
  Vanish();
  if (CyberGamesManager* m = gamesManager.get()) {
    m->FishKillCheck();
    m->RemoveFish(fishBod.get());
  }
  world().Destroy(fishBod.get(), kGoneSeconds);
}

void MiniSammyManager::OnTriggerEnter(rw::Collider& other) {
  if (!canHit || !other.CompareTag("ThePlayer")) return;
  Vanish();
  if (rw::SoundSource* splat = splatAudioSource.get()) splat->Play();
  if (CyberGamesManager* m = gamesManager.get()) {
    m->MakeOrvexLaugh();
    m->RemoveFish(fishBod.get());
  }
  world().Destroy(fishBod.get(), kGoneSeconds);
}

void MiniSammyManager::KillTheFish() {
  if (!canHit) return;  // already gone or going
  if (rw::SceneObject* blast = particleBlast.get())
    if (auto* p = blast->GetComponent<rw::ParticleSystem>()) p->Play();
  Vanish();
  rw::Ref<rw::SceneObject> body = fishBod;
  rw::Ref<CyberGamesManager> manager = gamesManager;
  // Runs at 2 s, ahead of the destroy at 3 s, so the list lets go of the fish first.
  Invoke([body, manager] {
    if (manager) manager->RemoveFish(body.get());
  }, CyberGamesManager::kEndRemovalSeconds);
  world().Destroy(fishBod.get(), kBurstSeconds);
}

void MiniSammyManager::Validate(rw::Validator& v) const {
  v.Required(fishBod, "fishBod");
  if (fishBod) {
    v.Check(fishBod->GetComponent<rw::Renderer>() != nullptr, "fishBod", "has no mesh renderer");
    v.Check(fishBod->GetComponent<rw::BoxCollider>() != nullptr, "fishBod", "has no box collider");
  }
  v.Required(flingAudioSource, "flingAudioSource");
  v.Required(splatAudioSource, "splatAudioSource");
  v.Required(particleBlast, "particleBlast");
}
