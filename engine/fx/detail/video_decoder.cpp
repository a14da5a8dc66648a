/*
 * Decodes one video file with FFmpeg and writes its frames into a texture. Open builds a complete
 * State and installs it only when every check has passed, so the other methods test m_state to
 * know whether a file is open. DecodeNext pulls a frame from the codec, feeding it packets as
 * needed, converts it to RGBA and copies it bottom row first. Rewind seeks to the start and resets
 * the codec, after which DecodeNext can go on.
 */
#include "engine/fx/detail/video_decoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/render/texture2d.h"

namespace Engine::detail {

// Owns every FFmpeg object of an open file. The free functions accept null, so an early return
// from Open can destroy a half-built State.
struct VideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double fps = 0;
  int64_t frameCount = 0;
  bool flushing = false;  // the file has no more packets; draining the decoder
  std::vector<uint8_t> rgba;  // one converted frame, top row first

  ~State() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}
}  // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete State type to
// delete it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  // The old file is closed first, so a failed Open leaves the decoder closed rather than on the
  // previous file.
  Close();
  auto s = std::make_unique<State>();
  // This level is global to FFmpeg in the process, not limited to this decoder.
  av_log_set_level(AV_LOG_QUIET);  // failures are reported through the engine log
  int rc = avformat_open_input(&s->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = AvError(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(s->format, nullptr)) < 0) {
    error = "no stream information (" + AvError(rc) + ")";
    return false;
  }
  const AVCodec* decoder = nullptr;
  s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s->stream < 0 || !decoder) {
    error = "no video stream";
    return false;
  }
  AVStream* stream = s->format->streams[s->stream];
  s->codec = avcodec_alloc_context3(decoder);
  if (!s->codec || avcodec_parameters_to_context(s->codec, stream->codecpar) < 0) {
    error = "cannot set up the decoder";
    return false;
  }
  if ((rc = avcodec_open2(s->codec, decoder, nullptr)) < 0) {
    error = "cannot open the decoder (" + AvError(rc) + ")";
    return false;
  }
  // Each side may be 1 to 4096 pixels, which also bounds the RGBA buffer allocated per frame.
  if (s->codec->width <= 0 || s->codec->height <= 0 || s->codec->width > 4096 || s->codec->height > 4096) {
    error = "unsupported frame size";
    return false;
  }
  AVRational rate = av_guess_frame_rate(s->format, stream, nullptr);
  // A rate of 30000/1001 gives about 29.97; without a usable rate, 30 is assumed.
  s->fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  s->frameCount = stream->nb_frames;
  s->packet = av_packet_alloc();
  s->frame = av_frame_alloc();
  m_state = std::move(s);
  return true;
}

void VideoDecoder::Close() { m_state.reset(); }
bool VideoDecoder::IsOpen() const { return m_state != nullptr; }
int VideoDecoder::Width() const { return m_state ? m_state->codec->width : 0; }
int VideoDecoder::Height() const { return m_state ? m_state->codec->height : 0; }
double VideoDecoder::FrameRate() const { return m_state ? m_state->fps : 0; }
int64_t VideoDecoder::FrameCountHint() const { return m_state ? m_state->frameCount : 0; }

bool VideoDecoder::DecodeNext(Texture2D& target) {
  State* s = m_state.get();
  if (!s) return false;
  // The codec may need several packets before it yields a frame, or yield several from one packet.
  // So a frame is asked for first, and a packet is read only on EAGAIN.
  for (;;) {
    int rc = avcodec_receive_frame(s->codec, s->frame);
    if (rc == 0) break;
    if (rc != AVERROR(EAGAIN)) return false;  // end of stream or a broken frame
    if (s->flushing) return false;
    rc = av_read_frame(s->format, s->packet);
    if (rc < 0) {
      s->flushing = true;
      // A null packet puts the codec into draining, so the frames it still holds come out on the
      // next turns of the loop.
      avcodec_send_packet(s->codec, nullptr);
      continue;
    }
    if (s->packet->stream_index == s->stream) avcodec_send_packet(s->codec, s->packet);
    // Each packet read holds a reference that must be released, including packets of other
    // streams, such as audio, which are not sent.
    av_packet_unref(s->packet);
  }
  const int w = s->frame->width, h = s->frame->height;
  if (w != s->codec->width || h != s->codec->height || w <= 0 || h <= 0) {
    av_frame_unref(s->frame);
    return false;  // a size change mid-stream is not supported
  }
  // Returns the same scaler while size and pixel format stay the same and otherwise replaces it,
  // so the result must be stored back. Source and target sizes are equal, so only the format is
  // converted.
  s->scaler = sws_getCachedContext(s->scaler, w, h, static_cast<AVPixelFormat>(s->frame->format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s->scaler) {
    av_frame_unref(s->frame);
    return false;
  }
  s->rgba.resize(size_t(w) * size_t(h) * 4);
  uint8_t* dst[4] = {s->rgba.data(), nullptr, nullptr, nullptr};
  // Four bytes per pixel with no padding: a 640 pixel wide frame has a stride of 2560.
  int dstStride[4] = {w * 4, 0, 0, 0};
  sws_scale(s->scaler, s->frame->data, s->frame->linesize, 0, h, dst, dstStride);
  av_frame_unref(s->frame);

  if (target.Width() != w || target.Height() != h) target.Reinitialize(w, h);
  // Video rows run top down; texture row 0 is the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(target.Row(h - 1 - y), s->rgba.data() + size_t(y) * size_t(w) * 4, size_t(w) * 4);
  target.Apply(false);
  return true;
}

bool VideoDecoder::Rewind() {
  State* s = m_state.get();
  if (!s) return false;
  if (av_seek_frame(s->format, s->stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(s->format, -1, INT64_MIN, 0, 0, 0) < 0)
    return false;
  // Drops frames decoded from the old position and takes the codec out of draining; after the end
  // of the file it would otherwise yield nothing more.
  avcodec_flush_buffers(s->codec);
  s->flushing = false;
  return true;
}

}  // namespace Engine::detail
