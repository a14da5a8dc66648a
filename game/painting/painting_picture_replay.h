#pragma once
// PaintingPictureReplay: the replay of an album picture for the "My
// pictures" viewer. From the picture's replay link it loads the page the
// picture was painted on, builds the page's canvases off-screen (at the
// positions their strokes were recorded at, on a layer of their own that
// only the replay's camera draws), and plays each canvas's stroke record
// through the real brush engine, faster than it was painted. Every frame
// its camera draws the page into a texture the viewer shows; the replay
// ends on the pixels the picture was taken of. The page is built for one
// replay and dropped when it ends; the component lives with the scene.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/async_operation.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "game/shell/picture_replay.h"
#include "painting/canvas/painting_replay_link.h"
#include "painting/canvas/painting_stroke_replay.h"

namespace Engine {
class Camera;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Engine

namespace FernHall::Games::Painting {
class PaintingCanvasController;
}

namespace MFN::Painting {

class PaintingPageConfig;

class PaintingPictureReplay : public MFN::Gallery::PictureReplay {
 public:
  static constexpr float c_speed = 4;            // times as fast as it was painted, at least
  static constexpr float c_longestSeconds = 20;  // a longer replay plays faster, to end within this
  static constexpr float c_endSeconds = 1.5f;    // the finished picture stays this long
  static constexpr int c_layer = 8;              // the replay page's objects; other cameras leave it out

  // Set by the scene: the brushes and stickers by name, and the paper behind the page.
  FernHall::Games::Painting::PaintingStrokeReplay::BrushLookup m_brushes;
  FernHall::Games::Painting::PaintingStrokeReplay::StickerLookup m_stickers;
  Engine::Color m_paper{1, 0.99f, 0.96f, 1};

  PaintingPictureReplay();
  ~PaintingPictureReplay() override;

  bool HasReplay(const std::string& path) override;
  bool Play(const std::string& path) override;
  void SkipToEnd() override;
  void Stop() override;
  bool Playing() const override { return m_link.has_value(); }
  Engine::Sprite* Frame() const override { return m_frameSprite.get(); }
  void Forget(const std::string& path) override;

  float Progress() const override;
  // The texture the viewer shows, and the page's canvases while it plays (tests).
  Engine::Texture2D* FrameTexture() const { return m_frame.get(); }
  std::vector<FernHall::Games::Painting::PaintingCanvasController*> Canvases() const;
  bool Finished() const;
  // The bounds of the pixels of `drawn` that differ from `shown` (same
  // size) inside `within`: what a frame copies into the viewer's texture.
  // Empty when none.
  static Engine::RectInt ChangedPixels(const Engine::Texture& drawn, const Engine::Texture& shown,
                                       const Engine::RectInt& within);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // One file's answer, kept until the file changes.
  struct Known {
    int64_t bytes = -1;
    bool replayable = false;
  };
  // One replay per canvas; none (logged) when a record is damaged.
  static std::optional<std::vector<FernHall::Games::Painting::PaintingStrokeReplay>> LoadRecords(
      const FernHall::Games::Painting::PaintingReplayLink& link);
  bool BuildPage(const PaintingPageConfig& page);
  void DrawFrame();
  Engine::RectInt TouchedPixels();
  void DropPage();

  std::map<std::string, Known> m_known;
  std::optional<FernHall::Games::Painting::PaintingReplayLink> m_link;  // set while playing
  std::string m_path;
  std::vector<FernHall::Games::Painting::PaintingStrokeReplay> m_replays;  // one per canvas of the link
  Engine::OperationHandle<std::vector<std::shared_ptr<PaintingPageConfig>>> m_pageLoad;
  Engine::Ref<Engine::GameObject> m_stage;
  std::vector<Engine::Ref<FernHall::Games::Painting::PaintingCanvasController>> m_canvases;
  std::vector<uint64_t> m_seenVersions;  // of each canvas's drawing, when the frame last drew it
  Engine::Ref<Engine::Camera> m_camera;
  std::unique_ptr<Engine::RenderTexture> m_target;
  std::shared_ptr<Engine::Texture2D> m_frame;
  std::unique_ptr<Engine::Sprite> m_frameSprite;
  float m_speed = c_speed;
  float m_endShown = 0;  // seconds the finished picture has been on show
  bool m_built = false;
  bool m_frameShown = false;  // m_frame holds a drawn page (else it is copied whole)
  bool m_skip = false;  // skip to the end once the page is built
};

}  // namespace MFN::Painting
