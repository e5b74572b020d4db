/*
 * Drops a bomb at a fixed speed and sets it off once, on the girl or at the bottom. Explode starts
 * the effect and returns its length, and the caller uses that length to delay what follows: ending
 * the game or removing the bomb.
 */
#include "arcade/sports/bomb.h"

#include "arcade/sports/arcade_sound_system.h"
#include "arcade/sports/falling_item.h"
#include "arcade/sports/game_manager.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/media/sound.h"
#include "platform/physics/collider.h"

void Bomb::OnCreate() {
  // The fall speed is copied once, so a later change of currentFallSpeed leaves this bomb's speed
  // alone.
  gameManager = falling_item::FindGame(world());
  arcadeSoundSystem = falling_item::FindSpeaker(world());
  if (const GameManager* game = gameManager.get()) thisBombsSpeed = game->currentFallSpeed;
  anim = GetComponent<rw::Animator>();
  if (rw::Animator* a = anim.get(); a && a->controller()) exploadId_ = a->controller()->FindBool("Expload");
}

void Bomb::OnUpdate() { falling_item::Fall(*this, gameManager.get(), thisBombsSpeed); }

// Without an animator it returns 0, so the caller's follow-up gets no delay.
float Bomb::Explode() {
  exploded_ = true;
  if (ArcadeSoundSystem* sounds = arcadeSoundSystem.get(); sounds && sounds->audioExplosion)
    sounds->audioExplosion->Play();
  rw::Animator* a = anim.get();
  if (!a) return 0;
  // The state is still the fuse's until the animator's next advance: its length is the wait.
  const float length = a->currentStateLength();
  if (exploadId_ >= 0) a->SetBool(exploadId_, true);
  return length;
}

void Bomb::OnTriggerEnter(rw::Collider& other) {
  if (exploded_) return;
  const std::string& name = other.sceneObject().name();
  if (name == falling_item::kGirlName) {
    const float length = Explode();
    // The callback holds its own Ref and tests it again, because the game may be gone when the
    // delay ends.
    rw::Ref<GameManager> game = gameManager;
    Invoke([game] {
      if (GameManager* g = game.get()) g->gameStart = false;
    }, length);
  } else if (name == falling_item::kBottomName) {
    // Explode runs first, as an argument, and its result is the delay before removal.
    world().Destroy(&sceneObject(), Explode());
  }
}

void Bomb::Validate(rw::Validator& v) const {
  v.Required(anim, "anim");
  if (const rw::Animator* a = anim.get())
    v.Check(a->controller() && a->controller()->FindBool("Expload") >= 0, "anim",
            "needs the bool \"Expload\"");
}
