#pragma once
// The claw machine's prize chute (a trigger volume). What drops into it:
//  - the penguin's sphere ("PengSphere"): switched off, the penguin is out, and the claw machine
//    is told the penguin has left it;
//  - a prize (tag "ClawPrize"): becomes grabbable (its own grabbable, else its parent's);
//  - the mini ball ("DreamBall"): unlocks "miniBall" and, 2 s later, takes the bouncier
//    `bballPhysicMaterial`.
// The chute starts with the penguin out once task 3 is done.

#include "platform/core/world.h"
#include "platform/physics/physics_material.h"

// What the chute needs of the claw machine's manager: the flag that says the penguin is still
// inside. The manager derives from it.
class ClawMachineManagerBase : public rw::Behaviour {
 public:
  bool penguinInMachine = true;
};

class RemoveIgnore : public rw::Behaviour {
 public:
  bool penguinIsOut = false;
  rw::Ref<ClawMachineManagerBase> clawMachineManager;
  rw::PhysicsMaterial bballPhysicMaterial;
  // The last mini ball seen.
  rw::Ref<rw::SceneObject> bballObject;

  void OnTriggerEnter(rw::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  rw::Routine ChangeBallMaterial();
};
