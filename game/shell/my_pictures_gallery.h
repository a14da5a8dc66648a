#pragma once
// MyPicturesGallery: the child's own gallery, "My pictures", reached from
// the title screen. It shows the pictures captured into the album, newest
// first, as big thumbnails six to a page (decoded in the background, a
// spinning mark until each is ready), opens one full screen on a tap, and
// goes to the next or previous one by the arrows or a swipe. Deleting is
// for grown-ups: it waits behind the code gate. The album folder is read
// again every c_refreshSeconds, so pictures added or removed outside the
// game show up; a picture that will not decode gets one log line and an
// empty tile, and the rest show. A picture taken in the game can also be
// replayed in the viewer, stroke by stroke (see PictureReplay): a tap on
// the picture during a replay skips to its end.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/services/gallery_pictures.h"
#include "game/shell/picture_replay.h"

namespace Engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace Engine
namespace ParentGateOld {
class ParentGate;
}

namespace MFN::Gallery {

class MyPicturesGallery : public Engine::Component {
 public:
  static constexpr int c_tilesPerPage = 6;
  static constexpr int c_thumbnailSize = 320;  // pixels, the longer side
  static constexpr int c_viewerSize = 1024;
  static constexpr float c_refreshSeconds = 1;
  static constexpr float c_swipePixels = 80;
  // Thumbnails are kept for this many pages either side of the one shown
  // (and for the picture open in the viewer): turning back is instant, and
  // memory stays flat however large the album grows.
  static constexpr int c_keptPages = 2;

  struct Tile {
    Engine::Ref<Engine::GameObject> root;     // shown while it has a picture
    Engine::Ref<Engine::Image> picture;       // the thumbnail
    Engine::Ref<Engine::GameObject> loading;  // the spinning mark
  };

  // Set by the scene.
  std::string m_album = "Marrowfen";
  std::vector<Tile> m_tiles;
  Engine::Ref<Engine::GameObject> m_emptyNote, m_previousPage, m_nextPage;
  Engine::Ref<Engine::GameObject> m_viewer;
  Engine::Ref<Engine::Image> m_viewerPicture;
  Engine::Ref<Engine::GameObject> m_viewerLoading;
  Engine::Ref<Engine::GameObject> m_previousPicture, m_nextPicture;  // shown only towards another picture
  Engine::Ref<ParentGateOld::ParentGate> m_gate;
  Engine::AssetKey m_voReplay;                     // said as a replay begins
  Engine::Ref<PictureReplay> m_replay;             // optional
  Engine::Ref<Engine::GameObject> m_replayButton;  // shown for a picture with a replay
  Engine::Ref<Engine::GameObject> m_replayBar;     // shown while a replay plays
  Engine::Ref<Engine::Image> m_replayProgress;     // in the bar: fills as the replay plays

  // Bound to the scene's controls.
  void UE_OpenTile(int tile);
  void UE_NextPicture();
  void UE_PreviousPicture();
  void UE_CloseViewer();
  void UE_NextPage();
  void UE_PreviousPage();
  void UE_Replay();       // plays how the picture on show was made
  void UE_SkipReplay();   // to the end of the replay
  void UE_AskToDelete();  // opens the code gate; the right code deletes the picture on show
  void UE_Offer();        // in a browser: shares or downloads the picture on show
  void UE_Back();         // to the title screen

  // Reads the album again and shows what changed.
  void Refresh();
  const std::vector<Engine::GalleryPicture>& pictures() const { return m_pictures; }
  int page() const { return m_page; }
  int viewing() const { return m_viewing; }  // index of the picture on show; -1: none
  bool Replaying() const { return m_replaying; }
  bool ThumbnailReady(const std::string& path) const;
  // Thumbnails held (decoded, decoding or failed).
  size_t ThumbnailsKept() const { return m_thumbnails.size(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Thumbnail {
    std::shared_ptr<Engine::Texture2D> texture;
    std::unique_ptr<Engine::Sprite> sprite;
    int64_t modified = 0;
    bool pending = false, failed = false;
  };
  void ShowPage();
  void ForgetFarThumbnails();
  void ShowViewer();
  void Request(const std::string& path, int64_t modified);
  void DeleteShown();
  void Spin(Engine::GameObject* mark, float degrees);
  void HandleSwipe();
  void StopReplay();
  void ShowReplayFrame();

  std::vector<Engine::GalleryPicture> m_pictures;
  std::map<std::string, Thumbnail> m_thumbnails;
  std::shared_ptr<Engine::Texture2D> m_viewerTexture;
  std::unique_ptr<Engine::Sprite> m_viewerSprite;
  std::string m_viewerPath;          // the picture whose full size is loaded or loading
  std::set<std::string> m_reported;  // pictures already logged as bad
  int m_page = 0;
  int m_viewing = -1;
  float m_sinceRefresh = 0;
  float m_swipeStart = 0;
  bool m_swiping = false;
  bool m_tapDuringReplay = false;  // the finger went down while a replay played
  bool m_replaying = false;        // the viewer shows the replay instead of the picture
};

}  // namespace MFN::Gallery
