/*
 * Opens a video file with FFmpeg, reads its stream headers and reports duration, size and whether
 * it has usable audio. Each failure fills error with a phrase and returns false before out is
 * touched, so out is written only on success. The input is closed by a guard object on every
 * return path.
 */
#include "video_probe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace rw::media_detail {

namespace {
std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// Owns the opened input, so the early returns below need no cleanup of their own.
struct InputCloser {
  AVFormatContext* ctx = nullptr;
  ~InputCloser() {
    if (ctx) avformat_close_input(&ctx);
  }
};
}  // namespace

bool ProbeVideoFile(const std::string& path, ProbedVideo& out, std::string& error) {
  // Our own log line names the file; FFmpeg's would only repeat it on stderr.
  av_log_set_level(AV_LOG_QUIET);

  // Only plain files: a path must never make the demuxer reach for the network or another
  // protocol.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  InputCloser input;
  // The explicit prefix stops a colon inside the path from being read as a protocol name.
  const std::string url = "file:" + path;
  int rc = avformat_open_input(&input.ctx, url.c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not the
  // open worked.
  av_dict_free(&options);
  if (rc < 0) {
    // A failed open has already freed the context, so the guard must have nothing to close.
    input.ctx = nullptr;
    error = "cannot be opened (" + AvError(rc) + ")";
    return false;
  }
  rc = avformat_find_stream_info(input.ctx, nullptr);
  if (rc < 0) {
    error = "cannot be read (" + AvError(rc) + ")";
    return false;
  }
  const int video = av_find_best_stream(input.ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) {
    error = "holds no video stream";
    return false;
  }
  const AVStream* stream = input.ctx->streams[video];

  double seconds = 0;
  if (input.ctx->duration != AV_NOPTS_VALUE && input.ctx->duration > 0) {
    // The container's duration counts in AV_TIME_BASE units, so 2500000 is 2.5 seconds. The
    // stream's own duration, in its own time base, is used only when the container gives none.
    seconds = static_cast<double>(input.ctx->duration) / AV_TIME_BASE;
  } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  }
  if (!(seconds > 0)) {
    error = "has no known duration";
    return false;
  }
  out.durationSeconds = seconds;
  out.width = stream->codecpar->width;
  out.height = stream->codecpar->height;
  // Asking for a decoder makes the search pass over audio that this FFmpeg build cannot decode.
  const AVCodec* audioDecoder = nullptr;
  out.hasAudio =
      av_find_best_stream(input.ctx, AVMEDIA_TYPE_AUDIO, -1, video, &audioDecoder, 0) >= 0 &&
      audioDecoder != nullptr;
  return true;
}

}  // namespace rw::media_detail
