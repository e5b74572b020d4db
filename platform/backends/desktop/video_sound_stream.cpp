/*
 * Decodes a file's sound track on demand: Read drains pending_ and calls DecodeMore when it runs
 * dry, which pulls packets through the decoder and the resampler. Positions are counted in output
 * samples at kRate; the first frame after an open or a seek anchors that count, and the samples
 * before the target are cut off. Open has to succeed before Seek or Read has an effect.
 */
#include "video_sound_stream.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace rw::desktop {

namespace {
// Converted samples of one decoded frame go here first; a frame of sound is far shorter.
constexpr int kConvertSamples = 16384;
}  // namespace

// Owns the FFmpeg objects of one open file. Its destructor copes with members still null, so Open
// can drop a half-built one at any step.
struct VideoSoundStream::Ffmpeg {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwrContext* resampler = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  bool inputEnded = false;
  std::vector<int16_t> converted = std::vector<int16_t>(kConvertSamples);

  ~Ffmpeg() {
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool StartResampler() {
    // Freed first because Seek calls this again: a fresh resampler holds no samples from the old
    // position.
    swr_free(&resampler);
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, kRate, &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0)
      return false;
    return swr_init(resampler) >= 0;
  }
};

VideoSoundStream::VideoSoundStream() = default;
VideoSoundStream::~VideoSoundStream() = default;

bool VideoSoundStream::isOpen() const {
  return ff_ != nullptr;
}

void VideoSoundStream::Close() {
  ff_.reset();
  pending_.clear();
  pendingAt_ = 0;
  nextSample_ = skipBefore_ = 0;
  positioned_ = ended_ = false;
}

bool VideoSoundStream::Open(const std::string& path, std::string& error) {
  Close();
  // Built locally and moved to ff_ as the last step, so a failed Open leaves the stream closed.
  auto ff = std::make_unique<Ffmpeg>();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // With the explicit prefix a path containing a colon is not taken for another protocol's name.
  const std::string url = "file:" + path;
  const int r = avformat_open_input(&ff->format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (r < 0) {
    ff->format = nullptr;
    error = "cannot open the sound of \"" + path + "\"";
    return false;
  }
  if (avformat_find_stream_info(ff->format, nullptr) < 0) {
    error = "cannot read the streams of \"" + path + "\"";
    return false;
  }
  const AVCodec* decoder = nullptr;
  ff->stream = av_find_best_stream(ff->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (ff->stream < 0 || !decoder) {
    error = "\"" + path + "\" has no sound track this build can decode";
    return false;
  }
  // Only the sound track's packets are wanted from this reader.
  for (unsigned i = 0; i < ff->format->nb_streams; ++i)
    if (static_cast<int>(i) != ff->stream) ff->format->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* stream = ff->format->streams[ff->stream];
  ff->codec = avcodec_alloc_context3(decoder);
  if (!ff->codec || avcodec_parameters_to_context(ff->codec, stream->codecpar) < 0 ||
      avcodec_open2(ff->codec, decoder, nullptr) < 0 || !ff->StartResampler()) {
    error = "cannot start the sound decoder for \"" + path + "\"";
    return false;
  }
  ff->timeBase = av_q2d(stream->time_base);
  // Timestamps may start above zero; this offset is subtracted so that times count from the
  // track's start.
  ff->startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  ff->packet = av_packet_alloc();
  ff->frame = av_frame_alloc();
  if (!ff->packet || !ff->frame) {
    error = "cannot decode the sound of \"" + path + "\"";
    return false;
  }
  ff_ = std::move(ff);
  pending_.reserve(kConvertSamples * 4);
  return true;
}

void VideoSoundStream::Seek(double seconds) {
  if (!ff_) return;
  Ffmpeg& ff = *ff_;
  const double target = seconds > 0 ? seconds : 0;
  const int64_t ts = ff.startPts + static_cast<int64_t>(target / ff.timeBase);
  // Lands at or before the target, often early; skipBefore_ removes the surplus.
  av_seek_frame(ff.format, ff.stream, ts, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(ff.codec);
  ff.StartResampler();
  ff.inputEnded = false;
  pending_.clear();
  pendingAt_ = 0;
  skipBefore_ = static_cast<int64_t>(std::llround(target * kRate));
  // Lets position() report the target before anything is decoded.
  nextSample_ = skipBefore_;
  positioned_ = false;
  ended_ = false;
}

double VideoSoundStream::position() const {
  // If the track ends before the seek target, nextSample_ stays short of it and the target is
  // reported.
  return static_cast<double>(std::max(nextSample_, skipBefore_)) / kRate;
}

// Needs an open stream. Returns true with at least one unread sample in pending_, or false with
// ended_ set, which holds until Seek, Close or Open.
bool VideoSoundStream::DecodeMore() {
  Ffmpeg& ff = *ff_;
  for (;;) {
    const int r = avcodec_receive_frame(ff.codec, ff.frame);
    if (r == 0) {
      if (!positioned_) {
        // The first frame after an open or a seek says where the samples are.
        int64_t pts = ff.frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = ff.frame->pts;
        const double seconds =
            pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts - ff.startPts) * ff.timeBase;
        // Later frames are counted on from here, not placed by their own timestamps. A time before
        // the start counts as 0.
        nextSample_ = static_cast<int64_t>(std::llround(std::max(seconds, 0.0) * kRate));
        positioned_ = true;
      }
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(ff.converted.data())};
      const int made = swr_convert(ff.resampler, out, kConvertSamples,
                                   const_cast<const uint8_t**>(ff.frame->extended_data),
                                   ff.frame->nb_samples);
      av_frame_unref(ff.frame);
      // The resampler may keep a short frame's samples back and give none yet.
      if (made <= 0) continue;
      // Compact what was read before appending, so the buffer stays at its warm size.
      if (pendingAt_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_));
        pendingAt_ = 0;
      }
      // Example: a seek to 2 s sets skipBefore_ to 88200. If the first frame starts at 85995 with
      // 1024 samples, it and the next are dropped whole, and the third, at 88043, loses its first
      // 157, so pending_ starts at exactly 88200.
      int from = 0;
      const int64_t pendingEnd = nextSample_ + static_cast<int64_t>(pending_.size());
      if (pendingEnd < skipBefore_)
        from = static_cast<int>(std::min<int64_t>(made, skipBefore_ - pendingEnd));
      if (pending_.empty()) nextSample_ += from;
      pending_.insert(pending_.end(), ff.converted.begin() + from, ff.converted.begin() + made);
      if (!pending_.empty()) return true;
      continue;
    }
    // EAGAIN asks for more input; any other failure, or EAGAIN with the input used up, is the end.
    if (r != AVERROR(EAGAIN) || ff.inputEnded) {
      ended_ = true;
      return false;
    }
    if (av_read_frame(ff.format, ff.packet) < 0) {
      ff.inputEnded = true;
      // The null packet makes the decoder hand out the frames it still holds.
      avcodec_send_packet(ff.codec, nullptr);
      continue;
    }
    if (ff.packet->stream_index == ff.stream) avcodec_send_packet(ff.codec, ff.packet);
    av_packet_unref(ff.packet);
  }
}

size_t VideoSoundStream::Read(std::span<int16_t> out) {
  if (!ff_) return 0;
  size_t written = 0;
  while (written < out.size()) {
    // With 867 samples left and 1000 asked for, the first pass copies 867, DecodeMore refills, and
    // the second copies 133.
    if (pendingAt_ >= pending_.size()) {
      if (ended_ || !DecodeMore()) break;
    }
    const size_t n = std::min(out.size() - written, pending_.size() - pendingAt_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_), n,
                out.begin() + static_cast<std::ptrdiff_t>(written));
    pendingAt_ += n;
    nextSample_ += static_cast<int64_t>(n);
    written += n;
  }
  return written;
}

}  // namespace rw::desktop
