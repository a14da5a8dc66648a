/*
 * Turns the packets of a WebM file held in memory into RGBA texture rows with libvpx. Open loads
 * the bytes, has ReadWebm split them into packets and starts a codec; DecodeNext then feeds
 * packets in stored order until one yields a picture, which ToRgba converts. What an open clip
 * needs sits in one State, installed only once every step of Open has succeeded, so a failed Open
 * leaves the decoder closed. Pictures can build on earlier ones, so going back means a fresh codec
 * and packet 0.
 */
#include "engine/fx/detail/video_decoder.h"

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/files.h"
#include "engine/fx/detail/webm_reader.h"
#include "engine/render/texture2d.h"

namespace Engine::detail {

namespace {
// Clips are a few seconds long; a larger file is not one of ours.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

uint8_t Clamp255(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Integer YUV to RGB factors (x 2^16), per colour matrix and range.
struct YuvMatrix {
  int y, yOffset, rv, gu, gv, bu;
};
YuvMatrix MatrixOf(const vpx_image_t& img) {
  const bool full = img.range == VPX_CR_FULL_RANGE;
  const bool bt709 = img.cs == VPX_CS_BT_709;
  // Limited range stretches 16..235 (luma) and 16..240 (chroma) to 0..255.
  const double ys = full ? 1.0 : 255.0 / 219.0, cs = full ? 1.0 : 255.0 / 224.0;
  const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
  // The cast cuts toward zero, so the half is added away from zero; this rounds the negative gu
  // and gv to nearest too.
  auto fixed = [](double v) { return static_cast<int>(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
  // For limited-range BT.601, y is 255/219 x 65536 = 76309 and rv is 255/224 x 1.402 x 65536 =
  // 104597.
  return {fixed(ys),
          full ? 0 : 16,
          fixed(cs * 2 * (1 - kr)),
          fixed(-cs * 2 * (1 - kb) * kb / kg),
          fixed(-cs * 2 * (1 - kr) * kr / kg),
          fixed(cs * 2 * (1 - kb))};
}

// Writes the 8-bit planar picture `img` into `target`, row 0 at the bottom.
void ToRgba(const vpx_image_t& img, Texture2D& target) {
  const YuvMatrix m = MatrixOf(img);
  const int w = static_cast<int>(img.d_w), h = static_cast<int>(img.d_h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* ys = img.planes[VPX_PLANE_Y] + static_cast<ptrdiff_t>(y) * img.stride[VPX_PLANE_Y];
    // With a shift of 1, picture rows 0 and 1 both read chroma row 0.
    const int cy = y >> img.y_chroma_shift;
    const uint8_t* us = img.planes[VPX_PLANE_U] + static_cast<ptrdiff_t>(cy) * img.stride[VPX_PLANE_U];
    const uint8_t* vs = img.planes[VPX_PLANE_V] + static_cast<ptrdiff_t>(cy) * img.stride[VPX_PLANE_V];
    Color32* out = target.Row(h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const int cx = x >> img.x_chroma_shift;
      // 32768 is half of 2^16, so the later shift rounds: with y = 76309, luma 235 gives 219 x
      // 76309 + 32768, which shifts down to 255.
      const int l = (ys[x] - m.yOffset) * m.y + 32768;
      const int u = us[cx] - 128, v = vs[cx] - 128;
      out[x] = Color32(Clamp255((l + m.rv * v) >> 16), Clamp255((l + m.gu * u + m.gv * v) >> 16),
                       Clamp255((l + m.bu * u) >> 16), 255);
    }
  }
}
}  // namespace

struct VideoDecoder::State {
  std::vector<uint8_t> bytes;  // the whole file; the frames point into it
  WebmVideo video;
  vpx_codec_ctx_t codec{};
  bool codecOpen = false;
  size_t next = 0;  // the next frame to decode

  ~State() { CloseCodec(); }
  void CloseCodec() {
    if (codecOpen) vpx_codec_destroy(&codec);
    codecOpen = false;
  }
  // Serves both Open and Rewind. If the start fails, codecOpen stays false and DecodeNext returns
  // false until a later call succeeds.
  bool OpenCodec(std::string& error) {
    CloseCodec();
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    config.w = static_cast<unsigned>(video.width);
    config.h = static_cast<unsigned>(video.height);
    vpx_codec_iface_t* iface = video.codec == WebmVideo::Codec::Vp9 ? vpx_codec_vp9_dx() : vpx_codec_vp8_dx();
    if (vpx_codec_dec_init(&codec, iface, &config, 0) != VPX_CODEC_OK) {
      error = std::string("cannot start the decoder: ") + vpx_codec_error(&codec);
      return false;
    }
    codecOpen = true;
    next = 0;
    return true;
  }
};

// Defaulted here, where State is complete, because the unique_ptr must be able to destroy it.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
  Close();
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A failed size query returns the largest uintmax_t, so without the test of ec it would be
  // reported as a file that is too large.
  if (!ec && size > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    return false;
  }
  auto s = std::make_unique<State>();
  auto bytes = Files::ReadBytes(path, &error);
  if (!bytes) return false;
  // The bytes move into the State before parsing, so the packet spans point at the buffer that
  // lives as long as they do.
  s->bytes = std::move(*bytes);
  auto video = ReadWebm(s->bytes, error);
  if (!video) return false;
  s->video = std::move(*video);
  if (!s->OpenCodec(error)) return false;
  m_state = std::move(s);
  return true;
}

void VideoDecoder::Close() { m_state.reset(); }
bool VideoDecoder::IsOpen() const { return m_state != nullptr; }
int VideoDecoder::Width() const { return m_state ? m_state->video.width : 0; }
int VideoDecoder::Height() const { return m_state ? m_state->video.height : 0; }
double VideoDecoder::FrameRate() const { return m_state ? m_state->video.FrameRate() : 0; }
// Counts packets, including those that show no picture, so DecodeNext may succeed fewer times than
// this.
int64_t VideoDecoder::FrameCountHint() const {
  return m_state ? static_cast<int64_t>(m_state->video.frames.size()) : 0;
}

bool VideoDecoder::DecodeNext(Texture2D& target) {
  State* s = m_state.get();
  if (!s || !s->codecOpen) return false;
  // A packet may hold only frames that are not shown; decode until one is.
  while (s->next < s->video.frames.size()) {
    const std::span<const uint8_t> packet = s->video.frames[s->next++];
    if (vpx_codec_decode(&s->codec, packet.data(), static_cast<unsigned>(packet.size()), nullptr, 0) != VPX_CODEC_OK)
      return false;  // a broken frame ends the clip
    // A null iterator asks for the packet's first picture, the only one taken. The codec owns it
    // and may reuse it at the next decode, so it is converted before returning.
    vpx_codec_iter_t iter = nullptr;
    const vpx_image_t* img = vpx_codec_get_frame(&s->codec, &iter);
    if (!img) continue;
    const int w = static_cast<int>(img->d_w), h = static_cast<int>(img->d_h);
    // Only 8-bit pictures of the size the track states are shown.
    if ((img->fmt & VPX_IMG_FMT_HIGHBITDEPTH) || w != s->video.width || h != s->video.height) return false;
    if (target.Width() != w || target.Height() != h) target.Reinitialize(w, h);
    ToRgba(*img, target);
    target.Apply(false);
    return true;
  }
  return false;
}

bool VideoDecoder::Rewind() {
  State* s = m_state.get();
  std::string error;
  return s && s->OpenCodec(error);
}

}  // namespace Engine::detail
