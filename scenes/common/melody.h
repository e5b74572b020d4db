#pragma once
// Placeholder music and jingles: chords one after another, each a sum of sine tones with a short
// attack and a decay, so a sequence sounds like a tune rather than a test tone. Kept by name like
// the other placeholder clips.

#include <memory>
#include <string>
#include <vector>

namespace rw {
class AudioClip;
}

namespace scenes {

struct Note {
  double seconds;
  std::vector<float> frequenciesHz;  // empty: a rest
};

std::shared_ptr<rw::AudioClip> Melody(const std::string& name, const std::vector<Note>& notes,
                                      float amplitude = 0.4f);

}  // namespace scenes
