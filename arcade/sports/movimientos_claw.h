#pragma once
// The claw driven from a keyboard, for desktop play: W/A/S/D move the whole claw within its
// four limit objects, the space bar lowers it; at the bottom it closes ("Cerrar"), rises, goes
// to the chute corner, lowers, opens ("Abrir") and rises again. Heights and limits are world
// positions; moves are along the claw's own axes.
//
// The keys act only while the claw's `screen` is active in the scene (a claw whose cabinet is
// off ignores them); the keyboard reaches the game only in the desktop's game-keyboard mode, so
// the simulator's own keys never steer it.

#include <array>

#include "platform/core/world.h"

namespace rw {
class Animator;
}

class MovimientosClaw : public rw::Behaviour {
 public:
  float alturaMaxima = 2;   // top hook height, world y
  float alturaMinima = 1;   // bottom hook height, world y
  rw::Ref<rw::SceneObject> Gancho;  // the hook; its animator has "Abrir" and "Cerrar"
  float speed = 0.3f;
  float speed_Claw = 0.3f;
  rw::Ref<rw::Transform> AlturaGancho;  // its world y is the hook height
  rw::Ref<rw::Transform> limitadorLeft, limitadorRight, limitadorFront, limitadorBack;
  bool PuedeControlarse = true;
  bool SoltarPremio = false;
  std::array<bool, 3> LlegadoALaCesta{};
  bool dentroDeLaCesda = false;
  bool bajarGanchoYSoltarPremio = false;
  bool subirGanchoDeLaCesta = false;
  // The game's screen: keys act only while it is active.
  rw::Ref<rw::SceneObject> screen;

  rw::Routine CerrarClaw(float waitTime);
  rw::Routine SoltarPremioEnLaCesta(float waitTime);
  rw::Routine AbrirClawEnlaCesta(float waitTime);

  void Validate(rw::Validator& v) const override;

 protected:
  void OnCreate() override;
  void OnFixedUpdate() override;

 private:
  void Move(rw::Vector3 delta);
  rw::Animator* HookAnimator();
  rw::Ref<rw::Animator> gancho_;
};
