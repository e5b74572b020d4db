/*
 * Starts the sound source found beside it, looked up at each call, and does nothing when there is
 * none.
 */
#include "story/playsound.h"

#include "platform/core/validation.h"
#include "platform/media/sound.h"

void Playsound::Clicky() {
  if (rw::SoundSource* source = GetComponent<rw::SoundSource>()) source->Play();
}

void Playsound::Validate(rw::Validator& v) const {
  v.Check(GetComponent<rw::SoundSource>() != nullptr, "source", "needs a sound source on its object");
}
