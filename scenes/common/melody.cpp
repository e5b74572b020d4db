#include "scenes/common/melody.h"

#include <cmath>
#include <map>
#include <numbers>

#include "platform/media/placeholders.h"  // kSampleRate
#include "platform/media/sound.h"

namespace scenes {

std::shared_ptr<rw::AudioClip> Melody(const std::string& name, const std::vector<Note>& notes,
                                      float amplitude) {
  // Made once a run: scenes built again share the clip.
  static std::map<std::string, std::shared_ptr<rw::AudioClip>, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  constexpr int rate = rw::placeholder::kSampleRate;
  std::vector<float> samples;
  for (const Note& note : notes) {
    const int count = static_cast<int>(note.seconds * rate);
    const float voices = static_cast<float>(std::max<size_t>(1, note.frequenciesHz.size()));
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      // 10 ms attack, then a decay towards a third of full over the note, 10 ms release.
      const double attack = std::min(1.0, t / 0.01);
      const double release = std::min(1.0, (note.seconds - t) / 0.01);
      const double decay = 1.0 - 0.66 * t / note.seconds;
      double v = 0;
      for (float f : note.frequenciesHz) v += std::sin(2 * std::numbers::pi * f * t);
      samples.push_back(static_cast<float>(v / voices * amplitude * attack * release * decay));
    }
  }
  auto clip = rw::AudioClip::FromSamples(name, std::move(samples), rate);
  made.emplace(name, clip);
  return clip;
}

}  // namespace scenes
