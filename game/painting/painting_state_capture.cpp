#include "game/painting/painting_state_capture.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/log_tag.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/canvas.h"
#include "game/painting/detail/page_on_screen.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/general_ui_button.h"
#include "game/painting/painting_logic.h"
#include "game/painting/painting_ui_capture_overlay.h"
#include "game/shell/analytics_helper.h"
#include "game/shell/manager.h"

// This file's log prefixes.
static constexpr Engine::LogTag kLogPaintingStateCapture{"PaintingStateCapture"};
static constexpr Engine::LogTag kLogPaintingActivity{"PaintingActivity"};

namespace MFN::Painting {

using Engine::GalleryPermission;
using Engine::GalleryService;

PaintingPageConfig* PaintingStateCapture::config() const {
  PaintingLogic* logic = m_paintingLogic.Get();
  return logic ? logic->config() : nullptr;
}

std::string PaintingStateCapture::saveLocation() const {
  PaintingPageConfig* page = config();
  return page ? page->SaveLocation() : std::string();
}

void PaintingStateCapture::OnEnable() {
  const Globals::CHARACTERS character = Manager::Instance()->Character();
  PaintingPageConfig* page = config();
  // A book page is free painting: it rescues nobody.
  if (Manager::Instance()->BookPage().empty()) Manager::Instance()->SaveArtwork(character, page ? page->id() : 0);

  m_kept.reset();
  m_counting = m_captureRunning = m_leaveWhenDone = false;
  const bool rectangular = page && page->shape() == PaintingShape::Rectangular;
  m_captureFrame = rectangular ? m_captureFrameRectangle : m_captureFrameSquare;
  if (!m_captureFrame) {
    ReturnToTool();
    kLogPaintingStateCapture.Warning("Capture Frame is null so we have nothing to capture");
    return;
  }
  if (m_saveToCameraRoll)
    CheckDevicePermissions();
  else
    ContinueToCapture();  // m_canSaveToCameraRoll keeps its last answer
}

void PaintingStateCapture::OnDisable() {
  if (auto* overlay = m_captureOverlay.Get(); overlay && m_overlaySubscription)
    overlay->Event_Complete.Unsubscribe(m_overlaySubscription);
  m_overlaySubscription = 0;
  CancelInvoke("ChangeStateTwo");
  CancelInvoke("ChangeStateOne");
  CancelInvoke("Capture");
  m_counting = false;
}

bool PaintingStateCapture::FinishThenLeave() {
  if (!IsActiveAndEnabled() || m_kept) return false;
  if (m_counting) {
    CancelInvoke("ChangeStateTwo");
    CancelInvoke("ChangeStateOne");
    CancelInvoke("Capture");
    kLogPaintingStateCapture.Info("Leaving during the countdown: the picture is taken now");
    Capture();
  }
  // Nothing under way (the grown-ups' permission panel is asking): the page may go.
  if (!m_counting && !m_captureRunning) return false;
  m_leaveWhenDone = true;
  return true;
}

void PaintingStateCapture::CheckDevicePermissions() {
  const GalleryPermission answer = GalleryService::CheckPermission(kAlbum);
  kLogPaintingActivity.Info(std::string("Permission: ") + Engine::GalleryPermissionName(answer));
  m_canSaveToCameraRoll = answer == GalleryPermission::Granted;
  switch (answer) {
    case GalleryPermission::Granted:
      ContinueToCapture();
      AnalyticsHelper::LogPaintingPermissions(true);
      break;
    case GalleryPermission::ShouldAsk:
      if (auto* panel = m_saveAuthorisePopover.Get()) {
        panel->GetGameObject()->SetActive(true);
        panel->TurnOn();
      }
      break;
    case GalleryPermission::Denied:
      // The picture cannot be kept; the child still sees it, and is told so
      // on the card, rather than the camera doing nothing.
      AnalyticsHelper::LogPaintingPermissions(false);
      ContinueToCapture();
      break;
  }
}

void PaintingStateCapture::UE_HandleUserPermissions() {
  if (auto* panel = m_saveAuthorisePopover.Get()) {
    panel->TurnOffImmediate();
    panel->GetGameObject()->SetActive(false);
  }
  GalleryService::RequestPermission();
  CheckDevicePermissions();
}

void PaintingStateCapture::ContinueToCapture() {
  if (auto* frame = m_captureFrame.Get()) frame->GetGameObject()->SetActive(true);
  if (auto* overlay = m_captureOverlay.Get(); overlay && !m_overlaySubscription)
    m_overlaySubscription = overlay->Event_Complete.Subscribe([this] { HandleCaptureTransistionComplete(); });
  if (auto* button = m_captureButton.Get()) button->Hide();
  if (m_skipCountdown)
    Capture();
  else
    ChangeStateThree();
  AnalyticsHelper::LogPaintingSaved(Manager::Instance()->Character());
}

void PaintingStateCapture::ShowCountdown(const char* state) {
  if (auto* machine = m_countdownStates.Get()) machine->ChangeState(std::string(state));
}

void PaintingStateCapture::CountStep(const Engine::AssetKey& word) {
  // The beep first and the word just after it: played together, the beep
  // hid the word a child listens for.
  detail::PlaySfx(m_sfxCountdownBeep);
  detail::PlayVo(word, c_wordAfterBeep);
}

void PaintingStateCapture::ChangeStateThree() {
  m_counting = true;
  CountStep(m_voCountThree);
  ShowCountdown("three");
  Invoke("ChangeStateTwo", 0.75f, [this] { ChangeStateTwo(); });
}
void PaintingStateCapture::ChangeStateTwo() {
  CountStep(m_voCountTwo);
  ShowCountdown("two");
  Invoke("ChangeStateOne", 0.75f, [this] { ChangeStateOne(); });
}
void PaintingStateCapture::ChangeStateOne() {
  CountStep(m_voCountOne);
  ShowCountdown("one");
  Invoke("Capture", 0.75f, [this] { Capture(); });
}

void PaintingStateCapture::Capture() {
  m_counting = false;
  m_captureRunning = true;
  detail::PlaySfx(m_sfxCapture);
  ShowCountdown("capture");
  StartCoroutine("CaptureRoutine", CaptureRoutine());
}

Engine::Rect PaintingStateCapture::RectTransformToScreenSpace(const Engine::RectTransform& frame) {
  return detail::ElementScreenRect(frame);
}

Engine::Routine PaintingStateCapture::CaptureRoutine() {
  co_await Engine::WaitForEndOfFrame{};
  Engine::RectTransform* frame = m_captureFrame.Get();
  if (!frame) {
    m_captureRunning = false;
    co_return;
  }
  // The frame follows the page as the chosen camera shows it, at any screen shape.
  if (PaintingLogic* logic = m_paintingLogic.Get())
    if (auto page = detail::PageScreenRect(*logic)) detail::CoverScreenRect(*frame, *page);
  const Engine::Rect area = RectTransformToScreenSpace(*frame);
  const int w = int(area.width), h = int(area.height);
  if (w <= 0 || h <= 0) {
    kLogPaintingStateCapture.Warning("Capture frame covers no pixels on screen");
    m_captureRunning = false;
    HandleCaptureTransistionComplete();
    co_return;
  }
  if (!m_tempTexture)
    m_tempTexture = std::make_unique<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24, false);
  else
    m_tempTexture->Reinitialize(w, h, Engine::TextureFormat::RGB24, false);
  m_tempTexture->ReadPixels(area, 0, 0, false);
  m_tempTexture->Apply();

  std::unique_ptr<Engine::Texture2D> resized;
  const Engine::Texture2D* picture = m_tempTexture.get();
  if (m_resize) {
    PaintingPageConfig* page = config();
    const bool rectangular = page && page->shape() == PaintingShape::Rectangular;
    resized = Resize(*m_tempTexture, m_resizeSize, rectangular ? m_resizeSizeRectangular : m_resizeSize);
    picture = resized.get();
  }
  // The gallery encodes the picture before it returns, so the resized copy
  // may go after it. Its answer comes in a later frame: the card waits for
  // it, so that it praises only a picture that was kept.
  auto outcome = std::make_shared<std::optional<bool>>();
  if (m_saveToCameraRoll && m_canSaveToCameraRoll) {
    PaintingLogic* logic = m_paintingLogic.Get();
    SaveImageToCameraRoll(*picture, logic ? logic->ReplayLink() : std::nullopt,
                          [outcome](bool kept) { *outcome = kept; });
  } else {
    // Keeping switched off asks for no copy; a denied gallery has none.
    *outcome = !m_saveToCameraRoll;
    if (m_saveToCameraRoll)
      kLogPaintingStateCapture.Warning("The picture cannot be kept: no album folder can be written");
  }
  // The card shows the picture exactly as it was saved.
  if (resized) m_savedPicture = std::move(resized);
  auto known = [outcome] { return outcome->has_value(); };
  Engine::WaitUntil answered{known};
  if (!known()) co_await answered;
  m_kept = **outcome;
  m_captureRunning = false;
  if (m_leaveWhenDone) {
    if (PaintingLogic* logic = m_paintingLogic.Get()) logic->GoBackToRoom();
    co_return;
  }

  Engine::Texture2D* shown = m_savedPicture && m_resize ? m_savedPicture.get() : m_tempTexture.get();
  PaintingPageConfig* page = config();
  if (auto* overlay = m_captureOverlay.Get())
    overlay->Reveal(shown, page ? page->shape() : PaintingShape::Square, *m_kept);
  else
    HandleCaptureTransistionComplete();
  detail::PlayVo(*m_kept ? m_voFeedback : m_voNotKept, 1);
}

std::unique_ptr<Engine::Texture2D> PaintingStateCapture::Resize(const Engine::Texture2D& texture, int width,
                                                                int height) {
  Engine::RenderTexture* previous = Engine::RenderTexture::Active();
  Engine::RenderTexture* target = Engine::RenderTexture::GetTemporary(width, height, 24);
  Engine::RenderTexture::SetActive(target);
  Engine::Graphics::Blit(&texture, target);
  auto result = std::make_unique<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBA32, true);
  result->ReadPixels({0, 0, float(width), float(height)}, 0, 0);
  result->Apply();
  Engine::RenderTexture::SetActive(previous);
  Engine::RenderTexture::ReleaseTemporary(target);
  return result;
}

std::string PaintingStateCapture::GalleryFileName() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[96];
  std::snprintf(text, sizeof text, "mfn_%04d%02d%02d%02d%02d%02d%03d_.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return text;
}

void PaintingStateCapture::SaveImageToCameraRoll(const Engine::Texture2D& texture,
                                                 std::optional<FernHall::Games::Painting::PaintingReplayLink> replay,
                                                 std::function<void(bool kept)> done) {
  kLogPaintingStateCapture.Info("Saving Image to Camera Roll");
  auto saved = [replay = std::move(replay), done = std::move(done)](bool success, const std::string& path) mutable {
    if (success)
      kLogPaintingStateCapture.Info("Saved image to gallery Successfully!");
    else
      kLogPaintingStateCapture.Warning("Image Failed save to gallery!");
    if (done) done(success);
    if (!success || !replay) return;
    // Under the name the album gave it (a taken name gets a number).
    replay->picture = path.substr(path.find_last_of('/') + 1);
    replay->pictureBytes = FernHall::Games::Painting::PaintingReplayLink::FileBytes(path);
    replay->Save();
  };
  GalleryService::SaveImage(texture, kAlbum, GalleryFileName(), std::move(saved));
}

void PaintingStateCapture::HandleCaptureTransistionComplete() {
  if (auto* machine = m_countdownStates.Get()) machine->ExitState();
  // Scheduled on this component, so the call outlives the state's deactivation.
  Engine::Ref<GeneralUIButton> button = m_captureButton;
  Invoke("ShowCaptureButton", 2, [button] {
    if (auto* b = button.Get()) b->Show();
  });
  ReturnToTool();
}

void PaintingStateCapture::ReturnToTool() {
  if (PaintingLogic* logic = m_paintingLogic.Get()) logic->DoSelectTool(logic->currentSelectedTool());
}

}  // namespace MFN::Painting
