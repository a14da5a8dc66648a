/*
 * Plays video clips by decoding forward until the shown frame catches up with the play time. An
 * effects-phase hook hands the frame's delta time to each playing, active player; Step adds it to
 * m_time, derives the frame index due and decodes up to it. Prepare must succeed first: it takes
 * over a decoder whose frame 0 is already decoded, so m_frame starts at 0. Stop and Fail both
 * close the decoder and return m_frame to -1, after which Play prepares again.
 */
#include "engine/fx/video_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/background_thread.h"
#include "engine/core/live_list.h"
#include "engine/core/log_tag.h"
#include "engine/core/time.h"
#include "engine/fx/detail/video_decoder.h"
#include "engine/fx/detail/video_preparation.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"VideoPlayer"};

namespace Engine {
namespace {
constexpr const char* kHookName = "Engine.VideoPlayers";
// Play time that reaches a frame's start within this shows that frame (float steps of 1/60 s).
constexpr double kTimeSlack = 1e-6;

LiveList<VideoPlayer>& Players() {
  static LiveList<VideoPlayer> list(kHookName);
  return list;
}

void StepAll() {
  Players().ForEach([](VideoPlayer& p) {
    // A disabled player keeps m_playing but gets no time, so it continues from the same m_time
    // once enabled.
    if (p.IsPlaying() && p.IsActiveAndEnabled()) p.Step(Time::DeltaTime());
  });
}
}  // namespace

VideoPlayer::VideoPlayer() : m_decoder(std::make_unique<detail::VideoDecoder>()) {}
// Defined here because the header only forward-declares VideoDecoder, and unique_ptr needs the
// full type to delete it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Install() {
  App::EnsureHook(FramePhase::Effects, kHookName, StepAll);
  Players();
}

void VideoPlayer::SetClip(const VideoClip& clip) {
  // The same path only renames the clip: playback, work begun ahead and the known frame count all
  // stay.
  if (clip.originalPath == m_clip.originalPath) {
    m_clip.name = clip.name;
    return;
  }
  Stop();
  m_clip = clip;
  m_knownFrameCount = 0;
}

void VideoPlayer::SetTargetTexture(Engine::Texture* target) {
  m_target = target;
  // Shows the current picture at once, since a paused player would not copy again until its next
  // frame.
  if (m_frame >= 0) CopyToTarget();
}

double VideoPlayer::FrameRate() const { return m_decoder->FrameRate(); }
int VideoPlayer::Width() const { return m_decoder->Width(); }
int VideoPlayer::Height() const { return m_decoder->Height(); }
int64_t VideoPlayer::FrameCount() const {
  return m_knownFrameCount > 0 ? m_knownFrameCount : m_decoder->FrameCountHint();
}

void VideoPlayer::Fail(const std::string& reason) {
  const std::string& shown = m_clip.name.empty() ? m_clip.originalPath : m_clip.name;
  kLog.Error("Cannot play '" + shown + "': " + reason);
  m_decoder->Close();
  m_prepared = m_playing = m_paused = false;
  m_frame = -1;
  m_time = 0;
  // Raised last, so listeners find the player already stopped.
  ErrorReceived.Raise(this, reason);
}

void VideoPlayer::PrepareAhead() {
  // Without threads the work would run here and now, in this frame rather
  // than Prepare's: it is left to Prepare.
  if (m_prepared || m_ahead || !m_clip.IsSet() || !CanStartThreads()) return;
  m_ahead = detail::VideoPreparation::Start(m_clip.originalPath);
}

bool VideoPlayer::DecodeNext() {
  if (!m_texture) m_texture = std::make_unique<Texture2D>(std::max(1, Width()), std::max(1, Height()));
  return m_decoder->DecodeNext(*m_texture);
}

bool VideoPlayer::Prepare() {
  if (m_prepared) return true;
  if (!m_clip.IsSet()) {
    Fail("no video clip or url is set");
    return false;
  }
  // Work begun ahead is joined here (or done here when no worker took it up).
  std::shared_ptr<detail::VideoPreparation> preparation = std::exchange(m_ahead, nullptr);
  if (!preparation) preparation = std::make_shared<detail::VideoPreparation>(m_clip.originalPath);
  preparation->Finish();
  if (!preparation->decoder) {
    Fail(preparation->error);
    return false;
  }
  // This decoder has already delivered frame 0, so the next DecodeNext yields frame 1.
  m_decoder = std::move(preparation->decoder);
  m_texture = std::move(preparation->picture);
  m_prepared = true;
  m_frame = 0;
  m_time = 0;
  CopyToTarget();
  PrepareCompleted.Raise(this);
  return true;
}

void VideoPlayer::Play() {
  Install();
  if (!m_prepared && !Prepare()) return;
  Players().Add(this);
  m_playing = true;
  m_paused = false;
}

void VideoPlayer::Pause() {
  if (!m_playing) return;
  m_playing = false;
  m_paused = true;
}

void VideoPlayer::Stop() {
  m_playing = m_paused = m_prepared = false;
  m_ahead.reset();
  m_decoder->Close();
  m_frame = -1;
  m_time = 0;
}

void VideoPlayer::Step(double seconds) {
  if (!m_playing || seconds <= 0) return;
  m_time += seconds;
  const double fps = FrameRate();
  bool changed = false;
  for (;;) {
    // At 30 fps, 0.1 s gives frame 3 even if rounding leaves the product just under 3. A long step
    // decodes each frame in between but copies only the last one.
    const int64_t due = static_cast<int64_t>(std::floor(m_time * fps + kTimeSlack));
    if (m_frame >= due) break;
    if (DecodeNext()) {
      ++m_frame;
      changed = true;
      continue;
    }
    // The clip has m_frame + 1 frames and its time is up.
    m_knownFrameCount = m_frame + 1;
    const double duration = static_cast<double>(m_knownFrameCount) / fps;
    if (!m_looping) {
      m_playing = false;
      m_time = duration;
      if (changed) CopyToTarget();
      LoopPointReached.Raise(this);
      return;
    }
    // Carries the overshoot into the next pass: with 30 frames at 30 fps, 1.05 s becomes 0.05 s
    // and frame 1 is due. The clamp covers an end reached slightly early through kTimeSlack.
    m_time = std::max(0.0, m_time - duration);
    if (!m_decoder->Rewind() || !DecodeNext()) {
      Fail("cannot rewind to loop");
      return;
    }
    m_frame = 0;
    changed = true;
    LoopPointReached.Raise(this);
    if (!m_playing) return;  // a listener stopped it
  }
  if (changed) CopyToTarget();
}

void VideoPlayer::CopyToTarget() {
  Engine::Texture* target = m_target.Get();
  if (!target || !m_texture) return;
  if (auto* rt = dynamic_cast<RenderTexture*>(target); rt && !rt->IsCreated()) rt->Create();
  const int tw = target->Width(), th = target->Height();
  const int sw = m_texture->Width(), sh = m_texture->Height();
  if (tw <= 0 || th <= 0 || !target->HasPixels()) return;
  // Nearest texel, sampled at texel centres, so equal sizes copy exactly.
  std::vector<int> columns(tw);
  // Going from 4 texels to 2 picks columns 1 and 3. Computed once, as every row uses the same
  // columns.
  for (int x = 0; x < tw; ++x) columns[x] = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / tw));
  for (int y = 0; y < th; ++y) {
    const Color32* src = m_texture->Row(std::min(sh - 1, static_cast<int>((y + 0.5) * sh / th)));
    Color32* dst = target->Row(y);
    for (int x = 0; x < tw; ++x) dst[x] = src[columns[x]];
  }
  target->MarkChanged();
}

void VideoPlayer::OnEnable() {
  if (m_playOnAwake && !m_playing) Play();
}

void VideoPlayer::OnDestroy() {
  m_ahead.reset();
  m_decoder->Close();
  m_playing = false;
}

}  // namespace Engine
