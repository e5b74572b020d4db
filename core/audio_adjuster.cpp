#include "core/audio_adjuster.h"

#include "platform/core/log.h"

void AudioAdjuster::OnStart() {
  sources.clear();
  for (rw::SoundSource* s : rw::FindAllSoundSources(world()))
    sources.emplace_back(s);
  // Without a group the sources keep theirs rather than losing them to the master bus.
  if (!phoneMixer) {
    rw::LogWarning(sceneObject().path(), ": no mixer group to route the scene's sounds through");
    return;
  }
  for (const auto& source : sources) {
    if (keyboardFix && source->sceneObject().CompareTag("Button")) continue;
    source->setOutputMixerGroup(phoneMixer);
  }
}
