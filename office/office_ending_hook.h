#pragma once
// What the phone needs of the office ending: the answered call of the final office starts it.
// The ending's own behaviour (the office lights, clock and finale) derives from this; until it
// exists a scene has no ending to start and the call ends as without one.

#include "platform/core/world.h"

class OfficeEndingHook : public rw::Behaviour {
 public:
  // Starts the ending's music and light show.
  virtual void playThatRap() = 0;
};
