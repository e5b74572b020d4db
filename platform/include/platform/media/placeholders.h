#pragma once
// Placeholder assets, generated in code so scenes can be built and played before the real
// sounds and pictures exist. Generated clips and textures are kept in a registry by name, so a
// scene built twice shares one copy.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/maths.h"

namespace rw {

class AudioClip;
class Texture;

namespace placeholder {

inline constexpr int kSampleRate = 22050;

// A sine tone, faded in and out over 5 ms so it does not click.
std::shared_ptr<AudioClip> Tone(std::string name, double seconds, float frequencyHz,
                                float amplitude = 0.5f);
// Seeded white noise.
std::shared_ptr<AudioClip> Noise(std::string name, double seconds, float amplitude = 0.3f,
                                 uint64_t seed = 1);
std::shared_ptr<AudioClip> Silence(std::string name, double seconds);
// A voice line: `text` spoken by the speech synthesiser espeak-ng (a Debian package), kept on disk
// in the user's cache folder (~/.cache/rewind/voices) so later runs load it instead of speaking
// again.
// Without the synthesiser it is a murmur of tones as long as the text would take to say (one log
// line). The text is ours, never outside input; it is handed over on standard input, not through
// a shell.
std::shared_ptr<AudioClip> Speech(std::string name, std::string_view text);
// Several sine tones at once (a chord), faded in and out like Tone.
std::shared_ptr<AudioClip> Chord(std::string name, double seconds,
                                 std::initializer_list<float> frequenciesHz,
                                 float amplitude = 0.5f);

std::shared_ptr<Texture> SolidTexture(std::string name, int width, int height, Color color);
// Squares of `cell` pixels, `a` at the top-left.
std::shared_ptr<Texture> CheckerTexture(std::string name, int width, int height, Color a, Color b,
                                        int cell = 8);

// A clip or texture generated earlier under that name, or null.
std::shared_ptr<AudioClip> FindClip(std::string_view name);
std::shared_ptr<Texture> FindTexture(std::string_view name);

}  // namespace placeholder
}  // namespace rw
