/*
 * Works the claw as a state machine spread over boolean flags: the fixed step moves it for the
 * phase whose flag is set, and the coroutines supply the pauses and set the next flag. The cycle
 * runs from key control through CerrarClaw, SoltarPremio, SoltarPremioEnLaCesta,
 * bajarGanchoYSoltarPremio, AbrirClawEnlaCesta and subirGanchoDeLaCesta back to PuedeControlarse.
 * Nothing moves until the height marker and all four limits are set.
 */
#include "arcade/sports/movimientos_claw.h"

#include "platform/core/log.h"
#include "platform/core/validation.h"
#include "platform/media/animation.h"
#include "platform/vr/vr_input.h"

using rw::vr::Key;

void MovimientosClaw::OnCreate() {
  PuedeControlarse = true;
  SoltarPremio = false;
}

rw::Animator* MovimientosClaw::HookAnimator() {
  // Taken once the scene has set the hook (the builder fills the fields after creation).
  if (!gancho_ && Gancho) gancho_ = Gancho->GetComponent<rw::Animator>();
  return gancho_.get();
}

void MovimientosClaw::Move(rw::Vector3 delta) {
  rw::Transform& t = transform();
  t.setPosition(t.position() + t.rotation() * delta);
}

void MovimientosClaw::OnFixedUpdate() {
  if (!AlturaGancho || !limitadorLeft || !limitadorRight || !limitadorFront || !limitadorBack)
    return;
  const float s = time().deltaTime;
  const float hookY = AlturaGancho->position().y;
  const rw::Vector3 at = transform().position();

  if (SoltarPremio) {
    if (hookY <= alturaMaxima)
      Move({0, speed_Claw * s, 0});
    else
      LlegadoALaCesta[0] = true;
    // The margin stops the claw short of the limit: with the left limit at x = 2 it moves left
    // until it is below 2.5.
    if (at.x >= limitadorLeft->position().x + 0.5f)
      Move({-speed * s, 0, 0});
    else
      LlegadoALaCesta[1] = true;
    if (at.z >= limitadorFront->position().z + 0.5f)
      Move({0, 0, -speed * s});
    else
      LlegadoALaCesta[2] = true;
    // SoltarPremio stays set during the routine's 1.5 s wait, so dentroDeLaCesda is what keeps
    // later steps from starting the routine again.
    if (LlegadoALaCesta[0] && LlegadoALaCesta[1] && LlegadoALaCesta[2] && !dentroDeLaCesda) {
      rw::Log("Dentro de la cesta");
      dentroDeLaCesda = true;
      StartRoutine(SoltarPremioEnLaCesta(1.5f));
    }
  }
  if (bajarGanchoYSoltarPremio) {
    if (AlturaGancho->position().y > alturaMinima) {
      rw::Log("Bajando");
      Move({0, -speed_Claw * s, 0});
    } else {
      StartRoutine(AbrirClawEnlaCesta(1));
      // Cleared in the same step, so the wait inside the routine cannot see a second one started.
      bajarGanchoYSoltarPremio = false;
    }
  }
  if (subirGanchoDeLaCesta) {
    if (AlturaGancho->position().y <= alturaMaxima) {
      Move({0, speed_Claw * s, 0});
    } else {
      // Control returns only above alturaMaxima; given back at the bottom, it would meet the
      // alturaMinima test below and close the claw again.
      PuedeControlarse = true;
      subirGanchoDeLaCesta = false;
    }
  }
  if (!PuedeControlarse) return;
  // The keys belong to the game only while its screen shows.
  const bool keysOn = !screen || screen->activeInHierarchy();
  const rw::vr::VrInput& input = world().system<rw::vr::VrInput>();
  const float step = speed * s;
  if (keysOn) {
    // Keys are tested before the move, so the last step may pass a limit slightly, by 0.006 units
    // at speed 0.3 and 0.02 s.
    const rw::Vector3 now = transform().position();
    if (input.GetKey(Key::A) && now.x > limitadorLeft->position().x) Move({-step, 0, 0});
    if (input.GetKey(Key::D) && now.x < limitadorRight->position().x) Move({step, 0, 0});
    if (input.GetKey(Key::W) && now.z < limitadorBack->position().z) Move({0, 0, step});
    if (input.GetKey(Key::S) && now.z > limitadorFront->position().z) Move({0, 0, -step});
  }
  // Reaching the bottom ends control even with the screen off, and clearing PuedeControlarse keeps
  // this to one CerrarClaw per descent.
  if (AlturaGancho->position().y <= alturaMinima) {
    StartRoutine(CerrarClaw(2));
    PuedeControlarse = false;
  } else if (keysOn && input.GetKey(Key::Space)) {
    Move({0, -speed_Claw * s, 0});
  }
}

// The wait is used twice: with 2, the hook closes 2 s after reaching the bottom and has 2 s more
// to shut before the claw rises.
rw::Routine MovimientosClaw::CerrarClaw(float waitTime) {
  co_await rw::Wait(waitTime);
  rw::Log("Cerrar gancho");
  if (rw::Animator* hook = HookAnimator()) {
    hook->SetBool("Abrir", false);
    hook->SetBool("Cerrar", true);
  }
  co_await rw::Wait(waitTime);
  rw::Log("Subiendo gancho");
  SoltarPremio = true;
}

rw::Routine MovimientosClaw::SoltarPremioEnLaCesta(float waitTime) {
  co_await rw::Wait(waitTime);
  // Must go off as the descent begins, or the rise towards alturaMaxima would work against it.
  SoltarPremio = false;
  dentroDeLaCesda = false;
  bajarGanchoYSoltarPremio = true;
  rw::Log("bajando gancho");
  co_await rw::Wait(waitTime);
}

rw::Routine MovimientosClaw::AbrirClawEnlaCesta(float waitTime) {
  co_await rw::Wait(waitTime);
  rw::Log("Abriendo Gancho");
  if (rw::Animator* hook = HookAnimator()) {
    hook->SetBool("Abrir", true);
    hook->SetBool("Cerrar", false);
  }
  co_await rw::Wait(waitTime);
  subirGanchoDeLaCesta = true;
  // Left set, these would make the next trip count as arrived at its first step.
  LlegadoALaCesta = {};
}

void MovimientosClaw::Validate(rw::Validator& v) const {
  v.Required(Gancho, "Gancho");
  v.Required(AlturaGancho, "AlturaGancho");
  v.Required(limitadorLeft, "limitadorLeft");
  v.Required(limitadorRight, "limitadorRight");
  v.Required(limitadorFront, "limitadorFront");
  v.Required(limitadorBack, "limitadorBack");
  v.Check(alturaMaxima > alturaMinima, "alturaMaxima", "must be above alturaMinima");
  if (Gancho)
    v.Check(Gancho->GetComponent<rw::Animator>() != nullptr, "Gancho", "the hook needs an animator");
}
