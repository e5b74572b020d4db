#pragma once
// Scenes that each carry their own copy of both stores, as the game's playable scenes do, so a
// test can start in any of them or move between them.

#include <initializer_list>
#include <string>

#include "core/hint_system.h"
#include "locomotion/locomotion_manager.h"
#include "platform/core/world.h"

namespace testing_support {

inline void RegisterStoreScenes(rw::World& world, std::initializer_list<const char*> names = {
                                                      "OfficeStart", "Loading", "ArcadeMainGame",
                                                      "StartScreenFull"}) {
  for (const char* name : names) {
    world.RegisterScene(name, [](rw::World& w) {
      w.CreateObject("HintSystem")->AddComponent<HintSystem>();
      w.CreateObject("LocomotionManager")->AddComponent<LocomotionManager>();
    });
  }
}

}  // namespace testing_support
