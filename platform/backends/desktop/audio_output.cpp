/*
 * Mirrors the media layer's sound sources and video players onto OpenAL, with the media layer's
 * clock as the authority on what plays and from where. Open makes the device and context; until it
 * succeeds, Sync does nothing. Sync then gives a source a voice, or a video with sound a stream,
 * brings it in line with the state the media layer reports, and deletes those it did not meet in
 * the current sweep. The listener stays at the origin, so sources are placed in head-local
 * coordinates. State owns the OpenAL objects, and Render pulls the mix out when the device is a
 * loopback one.
 */
#include "audio_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/media/media_system.h"
#include "platform/media/sound.h"
#include "platform/media/video.h"
#include "video_sound_stream.h"

namespace rw::desktop {

namespace {

// Rate of the generated tone, and the fallback for a clip that reports no rate of its own.
constexpr int kToneRate = 22050;
// The sounding part of a generated tone, and also the shortest buffer made for one.
constexpr double kToneSeconds = 0.12;
// Drift between OpenAL's position and the media layer's that real-time play corrects.
constexpr float kDriftSeconds = 0.25f;
// A video's sound streams through this many buffers of kStreamSamples each (about 0.19 s
// queued ahead of what is heard).
constexpr int kStreamBuffers = 4;
constexpr int kStreamSamples = 2048;
// A video time that moved by more than this against the frame's step was a seek or a restart.
constexpr double kVideoJumpSeconds = 0.5;

// 32-bit FNV-1a. The cast to uint8_t gives the same hash whether char is signed or not, and the
// multiplication wraps by design.
uint32_t NameHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s)
    h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// Opens the default device with standard error silenced: on a machine without a sound card the
// sound libraries print a dozen lines of their own before failing, where our one line says it.
ALCdevice* OpenDefaultDeviceQuietly() {
  // Text already waiting in the buffer must reach the real standard error before the descriptor is
  // swapped.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Silenced only when the old descriptor was saved, since otherwise it could not be put back.
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  // Anything the libraries left in the buffer goes to /dev/null now; after the swap back it would
  // be printed.
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return device;
}

int16_t ToPcm(float v) {
  const float c = v < -1 ? -1 : (v > 1 ? 1 : v);
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

struct AudioOutput::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  // Whether each source can have its own distance model; without it the inverse model set in Open
  // holds for all of them.
  bool perSourceModel = false;
  bool outOfVoicesLogged = false;
  // Looked up only for a loopback device, null otherwise.
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  struct Voice {
    ALuint source = 0;
    // Held, so its buffer outlives every OpenAL source that plays it.
    std::shared_ptr<AudioClip> clip;
    // The source's play serial as of the last Sync; a different one means it was played again
    // since.
    uint32_t playSerial = 0;
    uint32_t seenSweep = 0;
  };
  struct Buffer {
    // Weak, so the cache does not keep a clip alive, and able to tell a dead clip from a new one
    // at the same address.
    std::weak_ptr<AudioClip> clip;
    ALuint buffer = 0;
  };
  // A video player's sound track, streamed from its file.
  struct Stream {
    ALuint source = 0;
    ALuint buffers[kStreamBuffers] = {};
    // Start (seconds in the file) of each queued buffer, oldest first.
    double starts[kStreamBuffers] = {};
    // How many entries of starts are valid, counted from the front.
    int queued = 0;
    VideoSoundStream file;
    uint32_t openSerial = 0;
    bool broken = false;
    bool needsStart = true;  // the queue is empty: the next heard frame seeks and fills it
    double lastVideoTime = 0;
    uint32_t seenSweep = 0;
  };
  std::unordered_map<uint64_t, Voice> voices;
  std::unordered_map<uint64_t, std::unique_ptr<Stream>> streams;
  std::vector<int16_t> streamScratch = std::vector<int16_t>(kStreamSamples);
  std::unordered_map<const AudioClip*, Buffer> buffers;
  uint32_t sweep = 0;
  uint32_t collectCountdown = 0;

  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context is released before it is destroyed, and the device closes last. After a
  // failed Open the maps are empty, so no al call is made without a context.
  ~State() {
    for (auto& [key, v] : voices)
      alDeleteSources(1, &v.source);
    for (auto& [key, st] : streams) {
      alDeleteSources(1, &st->source);
      alDeleteBuffers(kStreamBuffers, st->buffers);
    }
    for (auto& [clip, b] : buffers)
      alDeleteBuffers(1, &b.buffer);
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  // Voices playing the same clip share one buffer. The map is keyed by raw address, so a hit
  // counts only if the weak pointer still leads to this very clip; otherwise the address was
  // reused and the old buffer is replaced.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    Buffer& b = buffers[clip.get()];
    if (b.buffer && b.clip.lock() == clip) return b.buffer;
    if (b.buffer) alDeleteBuffers(1, &b.buffer);
    b.clip = clip;
    alGenBuffers(1, &b.buffer);
    std::vector<int16_t> pcm;
    int rate = clip->sampleRate() > 0 ? clip->sampleRate() : kToneRate;
    if (!clip->samples16().empty()) {
      pcm = clip->samples16();
    } else if (!clip->samples().empty()) {
      pcm.reserve(clip->samples().size());
      for (float v : clip->samples())
        pcm.push_back(ToPcm(v));
    } else {
      rate = kToneRate;
      // The buffer spans the clip's length up to the cap, tone first and then silence, so offsets
      // and looping still follow the clip. A 2 s clip within the cap gets 44100 samples, of which
      // about the first 2646 sound.
      const double seconds = std::fmin(std::fmax(clip->length(), kToneSeconds), kMaxToneSeconds);
      pcm.assign(static_cast<size_t>(seconds * rate), 0);
      // A pitch per clip name, so different silent clips sound different.
      const float hz = 330.0f + static_cast<float>(NameHash(clip->name()) % 600);
      const size_t tone = static_cast<size_t>(kToneSeconds * rate);
      for (size_t i = 0; i < tone && i < pcm.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Ramps the tone over 10 ms at both ends to avoid clicks: at t = 0.005 the factor is 0.5.
        const float edge =
            std::fmin(1.0f, std::fmin(t, static_cast<float>(kToneSeconds) - t) / 0.01f);
        pcm[i] = ToPcm(0.25f * edge * std::sin(2 * kPi * hz * t));
      }
    }
    if (pcm.empty()) pcm.assign(1, 0);
    alBufferData(b.buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
    return b.buffer;
  }

  // Volume, position relative to the head and distance settings of a source.
  void Place(const SoundSource& src, ALuint source, Vector3 headPos, Quaternion headInv) {
    // A muted source keeps playing at zero gain, so it is at the right position when unmuted.
    float gain = src.mute() ? 0.0f : src.effectiveVolume();
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (src.spatialBlend() >= 0.5f && src.rolloffMode() == RolloffMode::Custom) {
      // OpenAL has no curve of its own: the source's curve sets the gain, OpenAL only places
      // the sound left or right.
      const Vector3 local = headInv * (src.transform().position() - headPos);
      alSource3f(source, AL_POSITION, local.x, local.y, -local.z);
      // Turns off OpenAL's own attenuation, which would otherwise be applied on top of the curve.
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
      gain *= src.DistanceGain(local.magnitude());
    } else if (src.spatialBlend() >= 0.5f) {
      // Head-local position; OpenAL's axes are right-handed (forward is -Z), ours left-handed.
      const Vector3 local = headInv * (src.transform().position() - headPos);
      alSource3f(source, AL_POSITION, local.x, local.y, -local.z);
      // With the inverse model this is the distance of full gain: at 1, a sound 4 away plays at a
      // quarter. The floor keeps it above zero.
      alSourcef(source, AL_REFERENCE_DISTANCE, std::fmax(src.minDistance(), 0.01f));
      alSourcef(source, AL_MAX_DISTANCE, std::fmax(src.maxDistance(), src.minDistance()));
      alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
      if (perSourceModel)
        alSourcei(source, AL_DISTANCE_MODEL,
                  src.rolloffMode() == RolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                           : AL_INVERSE_DISTANCE_CLAMPED);
    } else {
      // A flat sound sits at the listener itself, so it is neither panned nor weakened by
      // distance.
      alSource3f(source, AL_POSITION, 0, 0, 0);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcef(source, AL_GAIN, gain);
  }

  // Refills one buffer from the file; false at the end of the track.
  bool FillStreamBuffer(Stream& st, ALuint buffer) {
    // Taken before Read, which moves the position on.
    const double start = st.file.position();
    const size_t n = st.file.Read(streamScratch);
    if (n == 0) return false;
    // The last read of a track may be short, so the size comes from n and not from the scratch
    // buffer.
    alBufferData(buffer, AL_FORMAT_MONO16, streamScratch.data(),
                 static_cast<ALsizei>(n * sizeof(int16_t)), VideoSoundStream::kRate);
    alSourceQueueBuffers(st.source, 1, &buffer);
    // Needs a free place in starts: callers fill only after emptying the queue or taking a buffer
    // off it.
    st.starts[st.queued++] = start;
    return true;
  }

  // The buffers themselves stay in st.buffers for the next fill. The stop must come first, as
  // OpenAL does not let a playing source change its buffer.
  void EmptyStream(Stream& st) {
    alSourceStop(st.source);
    alSourcei(st.source, AL_BUFFER, 0);  // unqueues every buffer
    st.queued = 0;
    st.needsStart = true;
  }

  // Seconds in the file of what is heard now.
  double StreamPosition(const Stream& st) {
    // OpenAL counts the offset from the front of the queue, played buffers included, so the oldest
    // start is the base: a start of 10.0 and an offset of half kRate give 10.5.
    if (st.queued == 0) return st.file.position();
    ALint offset = 0;
    alGetSourcei(st.source, AL_SAMPLE_OFFSET, &offset);
    return st.starts[0] + static_cast<double>(offset) / VideoSoundStream::kRate;
  }

  // Runs once per Sync for each usable stream: pauses or empties it when the video is not heard,
  // otherwise places it, restarts it after a jump or too much drift, and tops up its queue.
  void FollowVideo(const VideoPlayer& player, Stream& st, Vector3 headPos, Quaternion headInv,
                   bool followClock) {
    const SoundSource* src = player.audioSource.get();
    const double videoTime = player.time();
    const bool jumped = std::fabs(videoTime - st.lastVideoTime) > kVideoJumpSeconds;
    // Updated even when nothing is heard, so that ordinary play is not taken for a jump later.
    st.lastVideoTime = videoTime;
    const bool heard = player.isPlaying() && src && src->isPlaying() && src->isActiveAndEnabled();
    ALint alState = AL_INITIAL;
    alGetSourcei(st.source, AL_SOURCE_STATE, &alState);
    if (!heard) {
      const bool held = player.state() == VideoState::Paused || (src && src->isPaused());
      // A pause keeps the queue so that sound resumes where it stopped. A seek during the pause
      // makes the queue stale, so it is emptied and refilled from the new time.
      if (held && !jumped) {
        if (alState == AL_PLAYING) alSourcePause(st.source);
      } else if (st.queued > 0) {
        EmptyStream(st);
      }
      return;
    }
    Place(*src, st.source, headPos, headInv);
    if (!st.needsStart &&
        (jumped || ((followClock || alState == AL_PAUSED) &&
                    std::fabs(StreamPosition(st) - videoTime) > kDriftSeconds)))
      EmptyStream(st);
    if (st.needsStart) {
      st.file.Seek(videoTime);
      st.needsStart = false;
      for (ALuint b : st.buffers)
        if (!FillStreamBuffer(st, b)) break;
      if (st.queued > 0) alSourcePlay(st.source);
      return;
    }
    // Buffers heard to the end are refilled with what follows and queued again.
    ALint processed = 0;
    alGetSourcei(st.source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && st.queued > 0; ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(st.source, 1, &b);
      // Keeps starts in step with the queue: {1, 2, 3, 4} becomes {2, 3, 4}, and the refill adds
      // its start at the end.
      for (int k = 1; k < st.queued; ++k) st.starts[k - 1] = st.starts[k];
      --st.queued;
      // At the end of the track nothing is queued, and the remaining buffers simply play out.
      FillStreamBuffer(st, b);
    }
    // Resumed after a pause, or the queue ran dry between frames and was refilled.
    if ((alState == AL_PAUSED || alState == AL_STOPPED || alState == AL_INITIAL) && st.queued > 0)
      alSourcePlay(st.source);
  }

  // Compares what OpenAL is doing with what the source reports and makes only the calls that close
  // the gap, so a voice already in step is left playing undisturbed.
  void Apply(const SoundSource& src, Voice& v, Vector3 headPos, Quaternion headInv,
             bool followClock) {
    const std::shared_ptr<AudioClip>& clip = src.clip();
    ALint alState = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &alState);
    if (!clip || src.state() == SoundState::Stopped) {
      if (alState == AL_PLAYING || alState == AL_PAUSED) alSourceStop(v.source);
      v.playSerial = src.playSerial();
      return;
    }
    if (v.clip != clip) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
      // Replaced only once the new buffer is attached, so the old clip lives as long as its buffer
      // is in use.
      v.clip = clip;
      // Sends a playing source through the start branch below, since the new buffer has not begun.
      alState = AL_INITIAL;
    }

    Place(src, v.source, headPos, headInv);
    alSourcei(v.source, AL_LOOPING, src.loop() ? AL_TRUE : AL_FALSE);

    const bool restarted = v.playSerial != src.playSerial();
    v.playSerial = src.playSerial();
    if (src.state() == SoundState::Paused) {
      if (alState == AL_PLAYING) alSourcePause(v.source);
      return;
    }
    // Playing.
    if (restarted || alState == AL_INITIAL || alState == AL_STOPPED) {
      // OpenAL ran out before the media clock (or never started): only a position still inside
      // the clip is worth playing.
      if (!restarted && alState == AL_STOPPED && !src.loop() &&
          src.time() >= clip->length() - 0.05f)
        return;
      // On a stopped source the offset takes effect at the next play, so the sound begins at the
      // media clock's time and not at zero.
      alSourceStop(v.source);
      alSourcef(v.source, AL_SEC_OFFSET, src.time());
      alSourcePlay(v.source);
      return;
    }
    if (alState == AL_PAUSED) {
      alSourcef(v.source, AL_SEC_OFFSET, src.time());
      alSourcePlay(v.source);
      return;
    }
    // Small differences are left alone, because a seek in the middle of a sound can be heard.
    if (followClock) {
      ALfloat offset = 0;
      alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
      if (std::fabs(offset - src.time()) > kDriftSeconds)
        alSourcef(v.source, AL_SEC_OFFSET, src.time());
    }
  }
};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() = default;

bool AudioOutput::isOpen() const {
  return s_ != nullptr;
}

// Builds the state aside and moves it into s_ only when everything worked, so isOpen also means
// there is a current context.
bool AudioOutput::Open(Device device) {
  auto s = std::make_unique<State>();
  if (device == Device::Loopback) {
    // Loopback is an optional extension, so its functions are looked up by name; if either is
    // missing, no device is opened.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    s->device = open && s->renderSamples ? open(nullptr) : nullptr;
    s->loopback = true;
  } else {
    s->device = OpenDefaultDeviceQuietly();
  }
  if (!s->device) {
    Log("Sound: no sound device could be opened; the game runs without sound");
    return false;
  }
  // A loopback device has no hardware format to take over. Stereo floats match the span that
  // Render fills.
  const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                       ALC_STEREO_SOFT,
                                       ALC_FORMAT_TYPE_SOFT,
                                       ALC_FLOAT_SOFT,
                                       ALC_FREQUENCY,
                                       kLoopbackRate,
                                       ALC_HRTF_SOFT,
                                       ALC_FALSE,
                                       0};
  s->context = alcCreateContext(s->device, s->loopback ? loopbackAttributes : nullptr);
  if (!s->context || !alcMakeContextCurrent(s->context)) {
    Log("Sound: the sound device gave no context; the game runs without sound");
    return false;
  }
  s->perSourceModel = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
  if (s->perSourceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListener3f(AL_POSITION, 0, 0, 0);
  // Looks along -Z with +Y up, which is why Place negates z.
  const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
  alListenerfv(AL_ORIENTATION, orientation);
  const char* name = alcGetString(s->device, ALC_DEVICE_SPECIFIER);
  Log("Sound: playing through \"", name ? name : "?", "\"");
  s_ = std::move(s);
  return true;
}

void AudioOutput::Sync(MediaSystem& media, Vector3 headPosition, Quaternion headRotation,
                       bool followClock) {
  if (!s_) return;
  State& s = *s_;
  ++s.sweep;
  const Quaternion headInv = Quaternion::Inverse(headRotation.normalized());
  media.soundSources().ForEach([&](SoundSource& src) {
    // A video's sound track is streamed below, with its player.
    if (src.clip() && src.clip()->isVideoTrack()) return;
    // Index in the high half, generation in the low: index 3, generation 2 gives
    // 0x0000000300000002. A new source in a reused slot therefore gets a new voice.
    const uint64_t key = (static_cast<uint64_t>(src.refIndex()) << 32) | src.refGeneration();
    auto it = s.voices.find(key);
    if (it == s.voices.end()) {
      // A voice is made the first time a source is heard.
      if (src.state() == SoundState::Stopped || !src.clip()) return;
      State::Voice v;
      // Clears any earlier error, so the check below speaks only for this call.
      alGetError();
      alGenSources(1, &v.source);
      if (alGetError() != AL_NO_ERROR) {
        if (!s.outOfVoicesLogged)
          LogWarning("Sound: out of OpenAL sources; some sounds are not heard");
        s.outOfVoicesLogged = true;
        // No voice is stored, so the next Sync tries again.
        return;
      }
      v.playSerial = src.playSerial() - 1;  // a first play counts as a restart
      it = s.voices.emplace(key, v).first;
    }
    it->second.seenSweep = s.sweep;
    s.Apply(src, it->second, headPosition, headInv, followClock);
  });
  // Sources that left the world stop with them.
  for (auto it = s.voices.begin(); it != s.voices.end();) {
    if (it->second.seenSweep != s.sweep) {
      alDeleteSources(1, &it->second.source);
      it = s.voices.erase(it);
    } else {
      ++it;
    }
  }
  media.videoPlayers().ForEach([&](VideoPlayer& player) {
    // A player skipped here is not marked as seen, so a stream it had is deleted at the end of
    // this sweep.
    if (!player.isOpen() || player.failed() || !player.hasAudio() || !player.audioSource) return;
    const uint64_t key =
        (static_cast<uint64_t>(player.refIndex()) << 32) | player.refGeneration();
    std::unique_ptr<State::Stream>& slot = s.streams[key];
    if (!slot) {
      auto st = std::make_unique<State::Stream>();
      alGetError();
      alGenSources(1, &st->source);
      alGenBuffers(kStreamBuffers, st->buffers);
      if (alGetError() != AL_NO_ERROR) {
        if (!s.outOfVoicesLogged)
          LogWarning("Sound: out of OpenAL sources; some sounds are not heard");
        s.outOfVoicesLogged = true;
        // Removes the empty slot that the lookup created; the loops below would otherwise follow a
        // null pointer.
        s.streams.erase(key);
        return;
      }
      slot = std::move(st);
    }
    State::Stream& st = *slot;
    st.seenSweep = s.sweep;
    // The player has opened a file anew, so what is queued belongs to the old one. If opening
    // fails, the stream stays silent until the serial changes again.
    if (st.openSerial != player.openSerial()) {
      st.openSerial = player.openSerial();
      s.EmptyStream(st);
      std::string error;
      st.broken = !st.file.Open(player.fullPath(), error);
      if (st.broken) LogError("Video: ", error);
      st.lastVideoTime = player.time();
    }
    if (!st.broken) s.FollowVideo(player, st, headPosition, headInv, followClock);
  });
  for (auto it = s.streams.begin(); it != s.streams.end();) {
    if (it->second->seenSweep != s.sweep) {
      alSourceStop(it->second->source);
      // The source goes first, which releases the buffers still queued on it.
      alDeleteSources(1, &it->second->source);
      alDeleteBuffers(kStreamBuffers, it->second->buffers);
      it = s.streams.erase(it);
    } else {
      ++it;
    }
  }
  // Runs on the first Sync and then on every 301st call. An expired clip is held by no voice, so
  // its buffer is free to delete.
  if (s.collectCountdown-- == 0) {
    s.collectCountdown = 300;
    for (auto it = s.buffers.begin(); it != s.buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = s.buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
}

int AudioOutput::Render(std::span<float> stereo) {
  if (!s_ || !s_->loopback) return 0;
  // Two floats make a frame: 1024 floats give 512 frames, and an odd float at the end is left
  // untouched.
  const int frames = static_cast<int>(stereo.size() / 2);
  s_->renderSamples(s_->device, stereo.data(), frames);
  return frames;
}

// Asks OpenAL and not the media layer, so muted voices count while those that have run out do not.
int AudioOutput::playingVoices() const {
  if (!s_) return 0;
  int n = 0;
  for (const auto& [key, v] : s_->voices) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING ? 1 : 0;
  }
  for (const auto& [key, st] : s_->streams) {
    ALint state = 0;
    alGetSourcei(st->source, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING ? 1 : 0;
  }
  return n;
}

}  // namespace rw::desktop
