/*
 * Turns a requested time into an RGBA picture. ShowAt seeks if the jump calls for it, then pulls
 * frames with DecodeNext, moving each due one from pending to shown, until one lies in the future;
 * that one waits for a later call. Convert then runs once, on the last due frame. After a seek
 * shownSeconds_ is negative, which makes the next decoded frame acceptable whatever its time.
 */
#include "video_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace rw::desktop {

namespace {
// A jump ahead longer than this seeks instead of decoding every frame in between.
constexpr double kSeekAheadSeconds = 2.0;
// Tolerance for "at or before": timestamps are rounded to the stream's time base.
constexpr double kEpsilon = 1e-4;
}  // namespace

// Owns the FFmpeg objects of one open file; the destructor accepts null members, so Open can give
// up at any step.
struct VideoStream::Ffmpeg {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* shown = nullptr;    // the latest frame at or before the requested time
  AVFrame* pending = nullptr;  // decoded, but later than the requested time
  SwsContext* scaler = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  bool shownIsNew = false;

  ~Ffmpeg() {
    sws_freeContext(scaler);
    av_frame_free(&shown);
    av_frame_free(&pending);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Seconds from the stream's start, taking the decoder's best estimate, then the raw timestamp,
  // then 0 when the frame has neither.
  double Seconds(const AVFrame* f) const {
    int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = f->pts;
    if (pts == AV_NOPTS_VALUE) return 0;
    return static_cast<double>(pts - startPts) * timeBase;
  }
};

VideoStream::VideoStream() = default;
VideoStream::~VideoStream() = default;

bool VideoStream::isOpen() const {
  return ff_ != nullptr;
}

// framesDecoded_ is left alone, so it goes on counting across reopened files.
void VideoStream::Close() {
  ff_.reset();
  rgba_.clear();
  width_ = height_ = 0;
  shownSeconds_ = -1;
  havePending_ = inputEnded_ = decoderEnded_ = false;
}

bool VideoStream::Open(const std::string& path, std::string& error) {
  Close();
  auto ff = std::make_unique<Ffmpeg>();
  char message[256] = {};
  int r = avformat_open_input(&ff->format, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    av_strerror(r, message, sizeof message);
    error = "cannot open \"" + path + "\": " + message;
    return false;
  }
  if (avformat_find_stream_info(ff->format, nullptr) < 0) {
    error = "cannot read the streams of \"" + path + "\"";
    return false;
  }
  const AVCodec* decoder = nullptr;
  ff->stream = av_find_best_stream(ff->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (ff->stream < 0 || !decoder) {
    error = "\"" + path + "\" has no video stream this build can decode";
    return false;
  }
  const AVStream* stream = ff->format->streams[ff->stream];
  ff->codec = avcodec_alloc_context3(decoder);
  if (!ff->codec || avcodec_parameters_to_context(ff->codec, stream->codecpar) < 0 ||
      avcodec_open2(ff->codec, decoder, nullptr) < 0) {
    error = "cannot start the video decoder for \"" + path + "\"";
    return false;
  }
  ff->timeBase = av_q2d(stream->time_base);
  ff->startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  ff->packet = av_packet_alloc();
  ff->shown = av_frame_alloc();
  ff->pending = av_frame_alloc();
  if (!ff->packet || !ff->shown || !ff->pending || ff->codec->width <= 0 ||
      ff->codec->height <= 0) {
    error = "cannot decode pictures of \"" + path + "\"";
    return false;
  }
  // The size the file declares; Convert replaces it with that of the actual frame.
  width_ = ff->codec->width;
  height_ = ff->codec->height;
  ff_ = std::move(ff);
  return true;
}

// Decodes into pending, overwriting it, so call it only while havePending_ is false; the caller
// sets that flag. False means no more frames until a seek or a new Open.
bool VideoStream::DecodeNext() {
  Ffmpeg& ff = *ff_;
  if (decoderEnded_) return false;
  for (;;) {
    const int r = avcodec_receive_frame(ff.codec, ff.pending);
    if (r == 0) {
      ++framesDecoded_;
      pendingSeconds_ = ff.Seconds(ff.pending);
      return true;
    }
    if (r != AVERROR(EAGAIN)) {
      decoderEnded_ = true;  // the end of the file (or a broken one): the last picture stays
      return false;
    }
    if (inputEnded_) {
      decoderEnded_ = true;
      return false;
    }
    if (av_read_frame(ff.format, ff.packet) < 0) {
      inputEnded_ = true;
      avcodec_send_packet(ff.codec, nullptr);  // drain the frames the decoder still holds
      continue;
    }
    if (ff.packet->stream_index == ff.stream) avcodec_send_packet(ff.codec, ff.packet);
    av_packet_unref(ff.packet);
  }
}

void VideoStream::Seek(double seconds) {
  Ffmpeg& ff = *ff_;
  const double target = seconds < 0 ? 0 : seconds;
  // With a time base of 1/1024 and a start of 1000, 2 s becomes 1000 + 2048 = 3048.
  const int64_t ts = ff.startPts + static_cast<int64_t>(target / ff.timeBase);
  av_seek_frame(ff.format, ff.stream, ts, AVSEEK_FLAG_BACKWARD);
  // Without the flush the decoder would still give out frames from before the jump, or stay in its
  // drained state.
  avcodec_flush_buffers(ff.codec);
  av_frame_unref(ff.pending);
  havePending_ = inputEnded_ = decoderEnded_ = false;
  shownSeconds_ = -1;
}

// Example at 25 pictures a second: with 1.00 shown, a request for 1.09 takes 1.04 and 1.08, keeps
// 1.12 pending and converts 1.08. A request for 1.10 then changes nothing and returns false.
bool VideoStream::ShowAt(double seconds) {
  if (!ff_) return false;
  Ffmpeg& ff = *ff_;
  // With 5.0 shown, 4.9 and 7.5 seek while 6.5 decodes its way forward.
  if (shownSeconds_ >= 0 &&
      (seconds + kEpsilon < shownSeconds_ || seconds > shownSeconds_ + kSeekAheadSeconds))
    Seek(seconds);
  ff.shownIsNew = false;
  for (;;) {
    if (!havePending_) {
      if (!DecodeNext()) break;
      havePending_ = true;
    }
    // The very first picture shows even if its time is a little after the request, so the
    // surface is never blank once playback has begun.
    if (pendingSeconds_ <= seconds + kEpsilon || shownSeconds_ < 0) {
      // av_frame_move_ref does not release what its destination holds, so the old picture goes
      // first.
      av_frame_unref(ff.shown);
      av_frame_move_ref(ff.shown, ff.pending);
      shownSeconds_ = pendingSeconds_;
      havePending_ = false;
      ff.shownIsNew = true;
      continue;
    }
    break;
  }
  if (ff.shownIsNew) Convert();
  return ff.shownIsNew;
}

void VideoStream::Convert() {
  Ffmpeg& ff = *ff_;
  const AVFrame* f = ff.shown;
  if (f->width <= 0 || f->height <= 0) return;
  width_ = f->width;
  height_ = f->height;
  // Reuses the scaler while size and pixel format stay the same and replaces it when they change.
  ff.scaler = sws_getCachedContext(ff.scaler, f->width, f->height,
                                   static_cast<AVPixelFormat>(f->format), width_, height_,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!ff.scaler) return;
  // Widened before multiplying, so the product is not computed in int. A 1920x1080 picture takes
  // 8,294,400 bytes.
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
  uint8_t* planes[4] = {rgba_.data(), nullptr, nullptr, nullptr};
  // Rows are packed without padding, as the texture upload expects.
  int strides[4] = {width_ * 4, 0, 0, 0};
  sws_scale(ff.scaler, f->data, f->linesize, 0, f->height, planes, strides);
}

}  // namespace rw::desktop
