#pragma once
// PaintingStateCapture: the activity's capture state. Entering it records
// the rescue, checks the gallery permission, optionally counts down three,
// two, one, photographs the screen inside the frame of the page's shape,
// scales the picture to a fixed size, saves it into the gallery album
// "Marrowfen" and shows it in the overlay; then the activity returns to the
// current tool's state. The screen texture is kept for later captures; a
// picture that is scaled hands a copy of its pixels to the gallery's save
// thread, which scales, encodes and writes it off the frame.
//
// The card praises only a picture that was kept: when no folder of the
// album can be written (permission Denied) or the save fails, it shows the
// picture with a gentle "could not keep it" instead, and the page stays as
// it is. Leaving the page during the countdown takes the picture at once
// and leaves once it is saved.
// PaintingStateComplete is an empty state kept for authored scenes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/state_machine.h"
#include "engine/image/image_data.h"
#include "engine/math/rect.h"
#include "engine/render/texture2d.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/window_panel.h"
#include "painting/canvas/painting_replay_link.h"

namespace MFN::Painting {

class GeneralUIButton;
class PaintingLogic;
class PaintingPageConfig;
class PaintingUICaptureOverlay;

class PaintingStateCapture : public Engine::Component {
 public:
  static constexpr const char* kAlbum = "Marrowfen";

  Engine::Ref<PaintingLogic> m_paintingLogic;
  Engine::Ref<PaintingUICaptureOverlay> m_captureOverlay;      // optional
  Engine::Ref<Engine::SceneStateMachine> m_countdownStates;    // optional: "three", "two", "one", "capture"
  Engine::Ref<GeneralUIButton> m_captureButton;
  Engine::Ref<Engine::RectTransform> m_captureFrameSquare, m_captureFrameRectangle;
  Engine::Ref<Engine::WindowPanel> m_saveAuthorisePopover;
  bool m_saveToCameraRoll = true;
  bool m_skipCountdown = true;
  int m_jpgQuality = 100;  // declared; no operation reads it
  bool m_resize = true;
  int m_resizeSize = 512;             // width, and height of a square page
  int m_resizeSizeRectangular = 384;  // height of a rectangular page
  Engine::AssetKey m_sfxCountdownBeep, m_sfxCapture, m_voFeedback;
  // Said instead of the praise when the picture could not be kept.
  Engine::AssetKey m_voNotKept;
  // Voices counting "three", "two", "one" after the beeps (each optional).
  Engine::AssetKey m_voCountThree, m_voCountTwo, m_voCountOne;
  // Seconds from each beep to its word: the beep (a short tick) is over before the word begins.
  static constexpr float c_wordAfterBeep = 0.12f;

  PaintingPageConfig* config() const;
  std::string saveLocation() const;
  Engine::Texture2D* tempTexture() const { return m_tempTexture.get(); }
  bool canSaveToCameraRoll() const { return m_canSaveToCameraRoll; }

  // The authorisation panel's confirmation.
  void UE_HandleUserPermissions();
  // The page is being left: a countdown under way ends in the picture at
  // once. True while the picture is still to be taken or saved (the
  // activity is then left when it has been); false when the page may go now.
  bool FinishThenLeave();
  // Whether the last capture's picture was saved (none before the outcome is known).
  std::optional<bool> lastKept() const { return m_kept; }

  // "mfn_" + local time as yyyyMMddHHmmssfff + "_.png".
  static std::string GalleryFileName();
  // A new texture of `width` × `height` with `texture` scaled to fill it.
  static std::unique_ptr<Engine::Texture2D> Resize(const Engine::Texture2D& texture, int width, int height);
  // The screen rectangle (pixels from the bottom left) covered by `frame`.
  static Engine::Rect RectTransformToScreenSpace(const Engine::RectTransform& frame);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckDevicePermissions();
  void ContinueToCapture();
  void CountStep(const Engine::AssetKey& word);
  void ChangeStateThree();
  void ChangeStateTwo();
  void ChangeStateOne();
  void Capture();
  Engine::Routine CaptureRoutine();
  // A saved picture keeps `replay` (the page's records as they were) beside it.
  void SaveImageToCameraRoll(const Engine::Texture2D& texture,
                             std::optional<FernHall::Games::Painting::PaintingReplayLink> replay,
                             std::function<void(bool kept)> done);
  // Pixels grabbed from the screen, handed from the frame to the save thread.
  struct Grab {
    int width = 0, height = 0;
    std::shared_ptr<std::vector<Engine::Color32>> pixels;
  };
  // Saves the grabbed pixels scaled to `width` x `height` (as Resize scales
  // them): the save thread scales them into `scaled`, ready when `done` is
  // called, and lets them go.
  void SaveScaledToCameraRoll(const Grab& grab, int width, int height, std::shared_ptr<Engine::ImageData> scaled,
                              std::optional<FernHall::Games::Painting::PaintingReplayLink> replay,
                              std::function<void(bool kept)> done);
  static Engine::ImageData Scaled(const Grab& grab, int width, int height);
  static Engine::GalleryService::SaveCallback SavedCallback(
      std::optional<FernHall::Games::Painting::PaintingReplayLink> replay, std::function<void(bool kept)> done);
  static std::unique_ptr<Engine::Texture2D> TextureOf(const Engine::ImageData& picture);
  void HandleCaptureTransistionComplete();
  void ReturnToTool();
  void ShowCountdown(const char* state);

  Engine::Ref<Engine::RectTransform> m_captureFrame;
  std::unique_ptr<Engine::Texture2D> m_tempTexture;
  // The picture as saved into the gallery, kept while the card shows it.
  std::unique_ptr<Engine::Texture2D> m_savedPicture;
  bool m_canSaveToCameraRoll = false;
  uint64_t m_overlaySubscription = 0;
  bool m_counting = false;        // the countdown has begun and the picture is not yet taken
  bool m_captureRunning = false;  // the picture is being taken and saved
  bool m_leaveWhenDone = false;   // the page is left once the picture is saved
  std::optional<bool> m_kept;     // this capture's outcome, once known
};

class PaintingStateComplete : public Engine::Component {
 public:
  Engine::Ref<PaintingLogic> m_paintingLogic;
  void Continue() {}
};

}  // namespace MFN::Painting
