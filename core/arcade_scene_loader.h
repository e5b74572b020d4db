#pragma once
// Marks the arcade as reached when its scene starts: the resume point, flags 0 and 1, saved.

#include "platform/core/world.h"

class ArcadeSceneLoader : public rw::Behaviour {
 protected:
  void OnStart() override;
};
