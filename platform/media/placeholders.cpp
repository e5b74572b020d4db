#include "platform/media/placeholders.h"

#include <cmath>
#include <map>

#include "platform/core/random.h"
#include "platform/media/material.h"
#include "platform/media/sound.h"

namespace rw::placeholder {

namespace {
// The transparent comparator std::less<> lets the find functions search with a string_view without
// building a string.
struct Registry {
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};
Registry& Assets() {
  static Registry r;
  return r;
}

size_t SampleCount(double seconds) {
  // NaN, infinite, zero and negative times give no samples, and the cast never sees a negative
  // number.
  return std::isfinite(seconds) && seconds > 0
             ? static_cast<size_t>(std::llround(seconds * kSampleRate))
             : 0;
}

std::shared_ptr<AudioClip> Keep(std::shared_ptr<AudioClip> clip) {
  // A name used again replaces the earlier entry, while those who hold the old asset keep it. The
  // clip must not be null, as its name is read here.
  Assets().clips[clip->name()] = clip;
  return clip;
}

std::shared_ptr<Texture> Keep(std::shared_ptr<Texture> texture) {
  Assets().textures[texture->name()] = texture;
  return texture;
}

uint8_t Byte(float v) {
  // Clamped first so that the result fits a byte. 0.5 gives 127.5, which rounds to 128.
  return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

// The index counts pixels, not bytes: pixel 3 fills bytes 12 to 15, in the order red, green, blue,
// alpha.
void PutPixel(std::vector<uint8_t>& px, size_t i, Color c) {
  px[i * 4 + 0] = Byte(c.r);
  px[i * 4 + 1] = Byte(c.g);
  px[i * 4 + 2] = Byte(c.b);
  px[i * 4 + 3] = Byte(c.a);
}

std::vector<uint8_t> Pixels(int width, int height) {
  return std::vector<uint8_t>(
      width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0);
}
}  // namespace

std::shared_ptr<AudioClip> Tone(std::string name, double seconds, float frequencyHz,
                                float amplitude) {
  const size_t n = SampleCount(seconds);
  std::vector<float> samples(n);
  // The fade lasts 1/200 s, or 5 ms, at each end, because a wave cut off abruptly is heard as a
  // click. Limiting it to half the samples keeps the two ramps from overlapping in very short
  // tones.
  const size_t fade = std::min(n / 2, static_cast<size_t>(kSampleRate / 200));
  for (size_t i = 0; i < n; ++i) {
    float gain = amplitude;
    if (fade > 0 && i < fade) gain *= static_cast<float>(i) / static_cast<float>(fade);
    // n - 1 - i counts the samples still to come, so the last one gets gain 0, just as the first
    // does.
    if (fade > 0 && n - 1 - i < fade)
      gain *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
    samples[i] = gain * std::sin(2 * kPi * frequencyHz * static_cast<float>(i) / kSampleRate);
  }
  return Keep(AudioClip::FromSamples(std::move(name), std::move(samples), kSampleRate));
}

std::shared_ptr<AudioClip> Noise(std::string name, double seconds, float amplitude, uint64_t seed) {
  // The generator is local and seeded by the caller, so the same seed, length and amplitude give
  // the same noise.
  Random random(seed);
  std::vector<float> samples(SampleCount(seconds));
  for (float& s : samples)
    s = random.Range(-amplitude, amplitude);
  return Keep(AudioClip::FromSamples(std::move(name), std::move(samples), kSampleRate));
}

std::shared_ptr<AudioClip> KeepClip(std::shared_ptr<AudioClip> clip) {
  return Keep(std::move(clip));
}

std::shared_ptr<AudioClip> Chord(std::string name, double seconds,
                                 std::initializer_list<float> frequenciesHz, float amplitude) {
  const size_t n = SampleCount(seconds);
  std::vector<float> samples(n);
  const size_t fade = std::min(n / 2, static_cast<size_t>(kSampleRate / 200));
  // The amplitude is shared out so that the sum cannot exceed it: three notes at 0.6 get 0.2 each.
  // An empty list gives silence and avoids a division by zero.
  const float each = frequenciesHz.size() > 0 ? amplitude / static_cast<float>(frequenciesHz.size())
                                              : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    float gain = each;
    if (fade > 0 && i < fade) gain *= static_cast<float>(i) / static_cast<float>(fade);
    if (fade > 0 && n - 1 - i < fade)
      gain *= static_cast<float>(n - 1 - i) / static_cast<float>(fade);
    float v = 0;
    for (float f : frequenciesHz)
      v += std::sin(2 * kPi * f * static_cast<float>(i) / kSampleRate);
    samples[i] = gain * v;
  }
  return Keep(AudioClip::FromSamples(std::move(name), std::move(samples), kSampleRate));
}

std::shared_ptr<AudioClip> Silence(std::string name, double seconds) {
  // A vector built from a count alone is filled with zeros, which is the silence.
  return Keep(AudioClip::FromSamples(std::move(name), std::vector<float>(SampleCount(seconds)),
                                     kSampleRate));
}

std::shared_ptr<Texture> SolidTexture(std::string name, int width, int height, Color color) {
  std::vector<uint8_t> px = Pixels(width, height);
  for (size_t i = 0; i < px.size() / 4; ++i)
    PutPixel(px, i, color);
  return Keep(Texture::FromPixels(std::move(name), width, height, std::move(px)));
}

std::shared_ptr<Texture> CheckerTexture(std::string name, int width, int height, Color a, Color b,
                                        int cell) {
  // A cell below 1 would divide by zero or flip the sign of the pattern.
  if (cell < 1) cell = 1;
  std::vector<uint8_t> px = Pixels(width, height);
  for (int y = 0; y < height && !px.empty(); ++y)
    for (int x = 0; x < width; ++x)
      PutPixel(px, static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x),
               ((x / cell) + (y / cell)) % 2 == 0 ? a : b);
  return Keep(Texture::FromPixels(std::move(name), width, height, std::move(px)));
}

std::shared_ptr<AudioClip> FindClip(std::string_view name) {
  auto& clips = Assets().clips;
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> FindTexture(std::string_view name) {
  auto& textures = Assets().textures;
  auto it = textures.find(name);
  return it == textures.end() ? nullptr : it->second;
}

}  // namespace rw::placeholder
