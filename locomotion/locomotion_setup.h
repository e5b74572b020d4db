#pragma once
// Configures the player rig from the comfort settings when the scene starts:
//   1. the smooth mover takes the speeds and the movement, stick and turning choices;
//   2. the snap turner takes the snap angle;
//   3. smooth movement: the teleport object goes inactive, the smooth mover is enabled, and
//      snap turns go to the stick that does not move;
//   4. smooth turning: the smooth mover is enabled, and neither the teleport framework (during
//      its aim) nor the snap turner turns the player.
// In teleport mode with snap turning the rig keeps the state its scene data gave it. Without a
// comfort store nothing changes.

#include "platform/core/world.h"

class LocomotionSetup : public rw::Behaviour {
 public:
  rw::Ref<rw::SceneObject> movePlayer;  // carries MovePlayerOculus
  rw::Ref<rw::SceneObject> snapTurn;    // carries SimpleCapsuleWithStickMovement
  rw::Ref<rw::SceneObject> teleport;    // carries the teleport framework's controller

  // Applies the current comfort settings; what OnStart does.
  void Apply();

  void Validate(rw::Validator& v) const override;

 protected:
  void OnStart() override;
};
