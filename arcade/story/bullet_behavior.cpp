/*
 * Gives a bullet a limited life and a single impact. OnCreate schedules its removal in case it
 * hits nothing; the first contact that counts plays the effects and schedules removal after a
 * short delay.
 */
#include "arcade/story/bullet_behavior.h"

#include "arcade/story/cyber_games_manager.h"
#include "platform/core/validation.h"
#include "platform/media/particles.h"
#include "platform/media/sound.h"
#include "platform/media/visuals.h"
#include "platform/physics/contact.h"

void BulletBehavior::OnCreate() {
  if (rw::SceneObject* m = world().Find(CyberGamesManager::kObjectName))
    gamesManager = m->GetComponent<CyberGamesManager>();
  world().Destroy(&sceneObject(), kLifeSeconds);
}

void BulletBehavior::OnContactBegin(const rw::Contact& contact) {
  if (collideOnce) return;
  // The player's own gun is ignored before collideOnce is set, so the bullet can still hit
  // something afterwards.
  if (!enemyBullet && contact.otherObject().CompareTag("Gun")) return;
  collideOnce = true;
  if (rw::SceneObject* blast = particleBlast.get())
    if (auto* p = blast->GetComponent<rw::ParticleSystem>()) p->Play();
  if (rw::SceneObject* mesh = bulletMesh.get()) {
    // Only the renderer is switched off, because the impact sound sits on the same object and
    // still has to play.
    if (auto* r = mesh->GetComponent<rw::Renderer>()) r->setEnabled(false);
    if (auto* s = mesh->GetComponent<rw::SoundSource>()) s->Play();
  }
  world().Destroy(&sceneObject(), kAfterHitSeconds);
}

void BulletBehavior::Validate(rw::Validator& v) const {
  v.Required(particleBlast, "particleBlast");
  v.Required(bulletMesh, "bulletMesh");
  if (bulletMesh) {
    v.Check(bulletMesh->GetComponent<rw::Renderer>() != nullptr, "bulletMesh", "has no renderer");
    v.Check(bulletMesh->GetComponent<rw::SoundSource>() != nullptr, "bulletMesh",
            "has no impact sound");
  }
}
