/*
 * Runs one picture capture, from entering the state to handing control back to the current tool.
 * OnEnable picks the frame for the page's shape and goes to the permission check or straight to
 * ContinueToCapture, which counts down or calls Capture at once. Capture starts a routine that
 * reads the screen, hands the pixels to the gallery, waits for the answer and then shows the card
 * or leaves the page. The overlay's completion event ends the state through
 * HandleCaptureTransistionComplete. m_counting, m_captureRunning and m_kept mark how far a capture
 * has come, and FinishThenLeave relies on them being changed in that order.
 */
#include "game/painting/painting_state_capture.h"

#include <chrono>
#include <cstdio>
#include <cstring>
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
// Used just for the permission answer, which is therefore logged under the activity's name and not
// this state's.
static constexpr Engine::LogTag kLogPaintingActivity{"PaintingActivity"};

namespace MFN::Painting {

using Engine::GalleryPermission;
using Engine::GalleryService;

// Null once the logic is gone or has no page. Callers look it up afresh and treat null as a square
// page with id 0.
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

  // The last capture's outcome must be cleared here: while m_kept holds a value, FinishThenLeave
  // takes the picture as settled and lets the page go.
  m_kept.reset();
  m_counting = m_captureRunning = m_leaveWhenDone = false;
  const bool rectangular = page && page->shape() == PaintingShape::Rectangular;
  m_captureFrame = rectangular ? m_captureFrameRectangle : m_captureFrameSquare;
  // Tested before anything is subscribed or scheduled, so this early return has nothing to undo.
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
  // The id is zeroed even when the overlay is gone, because ContinueToCapture subscribes only
  // while it is 0.
  if (auto* overlay = m_captureOverlay.Get(); overlay && m_overlaySubscription)
    overlay->Event_Complete.Unsubscribe(m_overlaySubscription);
  m_overlaySubscription = 0;
  // The names must match those given to Invoke in the ChangeState steps. "ShowCaptureButton" is
  // left out on purpose: it is still pending when the state ends, and cancelling it would leave
  // the button hidden.
  CancelInvoke("ChangeStateTwo");
  CancelInvoke("ChangeStateOne");
  CancelInvoke("Capture");
  m_counting = false;
}

bool PaintingStateCapture::FinishThenLeave() {
  if (!IsActiveAndEnabled() || m_kept) return false;
  // The pending step is cancelled before Capture is called by hand, otherwise the countdown would
  // reach Capture a second time. Capture swaps m_counting for m_captureRunning, so the test below
  // then falls through to the waiting case.
  if (m_counting) {
    CancelInvoke("ChangeStateTwo");
    CancelInvoke("ChangeStateOne");
    CancelInvoke("Capture");
    kLogPaintingStateCapture.Info("Leaving during the countdown: the picture is taken now");
    Capture();
  }
  // Nothing under way (the grown-ups' permission panel is asking): the page may go.
  if (!m_counting && !m_captureRunning) return false;
  // CaptureRoutine reads this once the outcome is known and goes back to the room in place of
  // showing the card.
  m_leaveWhenDone = true;
  return true;
}

void PaintingStateCapture::CheckDevicePermissions() {
  const GalleryPermission answer = GalleryService::CheckPermission(kAlbum);
  kLogPaintingActivity.Info(std::string("Permission: ") + Engine::GalleryPermissionName(answer));
  // Only Granted opens the saving branch of CaptureRoutine. After Denied the capture still runs,
  // with the outcome set to not kept.
  m_canSaveToCameraRoll = answer == GalleryPermission::Granted;
  switch (answer) {
    case GalleryPermission::Granted:
      ContinueToCapture();
      AnalyticsHelper::LogPaintingPermissions(true);
      break;
    // The capture pauses here with neither m_counting nor m_captureRunning set, until
    // UE_HandleUserPermissions checks again.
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
  // The panel is put away before the new check, because an answer that is still ShouldAsk turns it
  // on again.
  if (auto* panel = m_saveAuthorisePopover.Get()) {
    panel->TurnOffImmediate();
    panel->GetGameObject()->SetActive(false);
  }
  GalleryService::RequestPermission();
  CheckDevicePermissions();
}

void PaintingStateCapture::ContinueToCapture() {
  if (auto* frame = m_captureFrame.Get()) frame->GetGameObject()->SetActive(true);
  // Subscribed before the capture starts, since this event is what ends the state after the card.
  // The id guard keeps it to one subscription per activation, so the ending does not run twice.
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
  // With steps 0.75 s apart, a word starting 0.12 s after its beep has 0.63 s before the next
  // beep.
  detail::PlayVo(word, c_wordAfterBeep);
}

// Each step schedules the next by name: "three" at 0 s, "two" at 0.75 s, "one" at 1.5 s and the
// picture at 2.25 s. m_counting stays true throughout, which tells FinishThenLeave that there is
// something to cancel.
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

// Both flags change together before the routine starts, so FinishThenLeave never finds a gap
// between countdown and capture in which the page could go.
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
  // The pixels are read after the frame has been drawn; earlier, the screen would not yet hold the
  // finished picture.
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
  // Fractions are cut off: a frame 600.7 pixels wide gives a 600-pixel texture, and one under a
  // pixel wide gives 0 and is refused below.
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

  PaintingPageConfig* page = config();
  const bool rectangular = page && page->shape() == PaintingShape::Rectangular;
  // With the default sizes a rectangular page is saved as 512 x 384 and a square one, or no page,
  // as 512 x 512.
  const int resizedWidth = m_resizeSize, resizedHeight = rectangular ? m_resizeSizeRectangular : m_resizeSize;
  // Its answer comes in a later frame: the card waits for it, so that it
  // praises only a picture that was kept.
  auto outcome = std::make_shared<std::optional<bool>>();
  // The picture as saved, scaled on the gallery's save thread with the
  // encode and the write, so that none of them sits in this frame.
  auto scaled = std::make_shared<Engine::ImageData>();
  // Stays without pixels unless the scaled save below is taken; the card's code uses that to tell
  // whether there is a copy to scale from.
  Grab grab;
  m_savedPicture.reset();
  if (m_saveToCameraRoll && m_canSaveToCameraRoll) {
    PaintingLogic* logic = m_paintingLogic.Get();
    // Fetched in the same step as the pixels, before waiting for the save, so the records belong
    // to the picture just taken.
    std::optional<FernHall::Games::Painting::PaintingReplayLink> replay = logic ? logic->ReplayLink() : std::nullopt;
    // Captures the shared outcome by value, so a late answer still has somewhere to write if the
    // routine has ended by then.
    auto done = [outcome](bool kept) { *outcome = kept; };
    if (m_resize) {
      // The save thread scales a copy: the screen texture stays as it is.
      const Engine::Color32* pixels = m_tempTexture->PixelData();
      grab.width = m_tempTexture->Width(), grab.height = m_tempTexture->Height();
      grab.pixels =
          std::make_shared<std::vector<Engine::Color32>>(pixels, pixels + size_t(grab.width) * size_t(grab.height));
      SaveScaledToCameraRoll(grab, resizedWidth, resizedHeight, scaled, std::move(replay), done);
    } else {
      SaveImageToCameraRoll(*m_tempTexture, std::move(replay), done);
    }
  } else {
    // Keeping switched off asks for no copy; a denied gallery has none.
    *outcome = !m_saveToCameraRoll;
    if (m_saveToCameraRoll)
      kLogPaintingStateCapture.Warning("The picture cannot be kept: no album folder can be written");
  }
  auto known = [outcome] { return outcome->has_value(); };
  Engine::WaitUntil answered{known};
  // When nothing was sent to the gallery the outcome is already set, and the card follows without
  // a further wait.
  if (!known()) co_await answered;
  // The outcome surely holds a value here, as the wait ends on nothing else. m_kept is set before
  // m_captureRunning is cleared, or the capture would briefly look as if it had never started.
  m_kept = **outcome;
  m_captureRunning = false;
  if (m_leaveWhenDone) {
    if (PaintingLogic* logic = m_paintingLogic.Get()) logic->GoBackToRoom();
    co_return;
  }

  if (m_resize) {
    // The card shows the picture exactly as it was saved (scaled here when
    // the save thread did not scale it: nothing was saved).
    if (scaled->Empty() && grab.pixels) *scaled = Scaled(grab, resizedWidth, resizedHeight);
    // There are three sources, in order: the save thread's result, the copy scaled just above, and
    // the screen texture itself. The last serves when no copy was made, for example when the
    // gallery denied access.
    if (!scaled->Empty())
      m_savedPicture = TextureOf(*scaled);
    else if (m_tempTexture && m_tempTexture->HasPixels())
      m_savedPicture = Resize(*m_tempTexture, resizedWidth, resizedHeight);
  }
  Engine::Texture2D* shown = m_savedPicture && m_resize ? m_savedPicture.get() : m_tempTexture.get();
  // Looked up again because the page may have changed or gone while the save was awaited.
  page = config();
  // Without an overlay no completion event will come, so the state is ended directly.
  if (auto* overlay = m_captureOverlay.Get())
    overlay->Reveal(shown, page ? page->shape() : PaintingShape::Square, *m_kept);
  else
    HandleCaptureTransistionComplete();
  detail::PlayVo(*m_kept ? m_voFeedback : m_voNotKept, 1);
}

std::unique_ptr<Engine::Texture2D> PaintingStateCapture::Resize(const Engine::Texture2D& texture, int width,
                                                                int height) {
  // ReadPixels takes its pixels from the active render target, so the temporary one must be active
  // until the read is done. The previous target is restored before the temporary one is released,
  // leaving later drawing unaffected.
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
  // Taken from the same instant as the seconds and padded to three digits, so 7 ms becomes "007"
  // and names sort by time within a second. The calendar fields need 1900 and 1 added because tm
  // counts years from 1900 and months from 0.
  const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[96];
  std::snprintf(text, sizeof text, "mfn_%04d%02d%02d%02d%02d%02d%03d_.png", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return text;
}

GalleryService::SaveCallback PaintingStateCapture::SavedCallback(
    std::optional<FernHall::Games::Painting::PaintingReplayLink> replay, std::function<void(bool kept)> done) {
  // `done` is called on success and failure alike, since CaptureRoutine waits for it and would
  // otherwise never finish. The replay link is written only for a saved picture. Its name is the
  // part after the last slash; a path with no slash is used whole, because npos + 1 wraps to 0.
  return [replay = std::move(replay), done = std::move(done)](bool success, const std::string& path) mutable {
    if (success)
      kLogPaintingStateCapture.Info("Saved image to gallery Successfully!");
    else
      kLogPaintingStateCapture.Warning("Image Failed save to gallery!");
    if (done) done(success);
    if (!success || !replay) return;
    // Under the name the album gave it (a taken name gets a number).
    replay->picture = path.substr(path.find_last_of('/') + 1);
    // The size can be read only now that the file exists, and both fields must be filled before
    // Save writes the link.
    replay->pictureBytes = FernHall::Games::Painting::PaintingReplayLink::FileBytes(path);
    replay->Save();
  };
}

void PaintingStateCapture::SaveImageToCameraRoll(const Engine::Texture2D& texture,
                                                 std::optional<FernHall::Games::Painting::PaintingReplayLink> replay,
                                                 std::function<void(bool kept)> done) {
  kLogPaintingStateCapture.Info("Saving Image to Camera Roll");
  GalleryService::SaveImage(texture, kAlbum, GalleryFileName(), SavedCallback(std::move(replay), std::move(done)));
}

void PaintingStateCapture::SaveScaledToCameraRoll(const Grab& grab, int width, int height,
                                                  std::shared_ptr<Engine::ImageData> scaled,
                                                  std::optional<FernHall::Games::Painting::PaintingReplayLink> replay,
                                                  std::function<void(bool kept)> done) {
  kLogPaintingStateCapture.Info("Saving Image to Camera Roll");
  // Copying `grab` copies the shared pointer, not the pixels, so the vector emptied here is the
  // one CaptureRoutine holds. `scaled` must be filled before that: the routine falls back to those
  // pixels when it finds `scaled` empty. The gallery gets its own copy, as the card still needs
  // `scaled`.
  auto scale = [grab, scaled = std::move(scaled), width, height](Engine::ImageData& picture) {
    *scaled = Scaled(grab, width, height);
    std::vector<Engine::Color32>().swap(*grab.pixels);  // the screen's pixels are not needed any more
    picture = *scaled;
  };
  // An empty image is passed because the scale step supplies the real one.
  GalleryService::SaveImage(Engine::ImageData{}, kAlbum, GalleryFileName(),
                            SavedCallback(std::move(replay), std::move(done)), std::move(scale));
}

Engine::ImageData PaintingStateCapture::Scaled(const Grab& grab, int width, int height) {
  // Four channels let each pixel be written as a Color32. The grab must hold width x height
  // pixels, which the caller ensures by copying exactly that many.
  Engine::ImageData picture{width, height, 4, {}};
  picture.pixels.resize(picture.RowBytes() * size_t(height));
  Engine::Graphics::Resample(grab.pixels->data(), grab.width, grab.height,
                             reinterpret_cast<Engine::Color32*>(picture.pixels.data()), width, height);
  return picture;
}

std::unique_ptr<Engine::Texture2D> PaintingStateCapture::TextureOf(const Engine::ImageData& picture) {
  auto texture =
      std::make_unique<Engine::Texture2D>(picture.width, picture.height, Engine::TextureFormat::RGBA32, true);
  // Copies the bytes unconverted, so the picture must be four-channel like the RGBA32 texture; 512
  // x 384 comes to 786,432 bytes.
  std::memcpy(static_cast<void*>(texture->PixelData()), picture.pixels.data(), picture.pixels.size());
  texture->Apply();
  return texture;
}

// Reached from the overlay's event, or directly when there is no overlay or the frame covers no
// pixels.
void PaintingStateCapture::HandleCaptureTransistionComplete() {
  if (auto* machine = m_countdownStates.Get()) machine->ExitState();
  // Scheduled on this component, so the call outlives the state's deactivation.
  Engine::Ref<GeneralUIButton> button = m_captureButton;
  // The lambda holds a reference to the button, not this component, and tests it when the two
  // seconds are up, as the button may be gone by then.
  Invoke("ShowCaptureButton", 2, [button] {
    if (auto* b = button.Get()) b->Show();
  });
  ReturnToTool();
}

void PaintingStateCapture::ReturnToTool() {
  // Selecting the tool that is already current is what moves the activity out of the capture
  // state.
  if (PaintingLogic* logic = m_paintingLogic.Get()) logic->DoSelectTool(logic->currentSelectedTool());
}

}  // namespace MFN::Painting
