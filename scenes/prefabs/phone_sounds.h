#pragma once
// The phone's placeholder sounds, made in code: the dial pad's DTMF tones, the busy signal, the
// ring, the hotline's hold music, the three office songs (short tone melodies), and the spoken
// lines of the hint hotline and the incoming call.

#include <array>
#include <memory>
#include <string_view>

namespace rw {
class AudioClip;
}

namespace scenes {

// What the hotline says for each task flag (the first flag still clear picks the line), and in
// scenes that only ever give the opening hint.
extern const std::array<std::string_view, 22> kHintLines;
extern const std::string_view kHintStartLine;
extern const std::string_view kIncomingCallLine;

struct PhoneSounds {
  std::array<std::shared_ptr<rw::AudioClip>, 12> dialSounds;  // 1-9, star, 0, pound
  std::shared_ptr<rw::AudioClip> busySignal, incomingRing, initialCall, psychicMusic;
  std::array<std::shared_ptr<rw::AudioClip>, 22> hintClips;
  std::shared_ptr<rw::AudioClip> hintStartHint;
  std::array<std::shared_ptr<rw::AudioClip>, 3> officeSongs;
};

// Generated once per process (the clips are kept by name; the voices on disk as well).
const PhoneSounds& GetPhoneSounds();

}  // namespace scenes
