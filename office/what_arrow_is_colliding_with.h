#pragma once
// On the computer's on-screen arrow: the name of the on-screen button (a collider tagged
// "CompButton") under it, or empty. Buttons of hidden windows are out of the simulation, so only
// the visible window's buttons are ever hit.

#include <string>

#include "platform/core/world.h"

class WhatArrowIsCollidingWith : public rw::Behaviour {
 public:
  std::string buttonCollidingWith;

  void OnTriggerEnter(rw::Collider& other) override;
  // The button it names leaving empties it.
  void OnTriggerExit(rw::Collider& other) override;
};
