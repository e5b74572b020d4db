/*
 * Plays the recorded lines in list order, one per OnEnable, on a single source whose clip is
 * replaced each time.
 */
#include "story/start_timeline_audio_trigger.h"

#include "platform/core/validation.h"
#include "platform/media/sound.h"

void StartTimelineAudioTrigger::OnEnable() {
  const int line = ++howManyEnables - 1;
  rw::SoundSource* voice = robotVoiceSpot.get();
  if (!voice || line >= static_cast<int>(robolines.size())) return;
  voice->setClip(robolines[static_cast<size_t>(line)]);
  voice->Play();
}

void StartTimelineAudioTrigger::Validate(rw::Validator& v) const {
  v.Required(robotVoiceSpot, "robotVoiceSpot");
  v.AtLeast(robolines.size(), 1, "robolines");
  v.AllSet(robolines, "robolines");
}
