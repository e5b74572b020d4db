#pragma once
// Routes every sound of the scene through the game's mixer group when the scene starts.

#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/media/sound.h"

class AudioAdjuster : public rw::Behaviour {
 public:
  // The sources found at the start.
  std::vector<rw::Ref<rw::SoundSource>> sources;
  // Scene data: the group every source is routed through.
  std::shared_ptr<rw::MixerGroup> phoneMixer;
  // Scene data: sources on objects tagged "Button" keep their own group.
  bool keyboardFix = false;

 protected:
  void OnStart() override;
};
