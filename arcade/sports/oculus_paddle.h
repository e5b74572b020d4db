#pragma once
// The player's air hockey paddle ("AirHockeyPaddle2"): a grabbable that stays a free dynamic body
// while it is held (not hung under the hand), so the hand drives it by velocity (the grabber
// steers such a body onto the hold pose every fixed step) and its strikes hand the puck real
// momentum; the solver also stops it at the rails. The puck tells it apart by name to pulse the
// holding hand on a hit.

#include "platform/interaction/grabbable.h"

class OculusPaddle : public rw::Grabbable {
 public:
  void GrabBegin(rw::Grabber& hand, rw::Collider* grabPoint) override;
};
