/*
 * Shows an album of saved pictures as pages of thumbnails, with a viewer that can swipe, replay,
 * offer and delete the open picture. Refresh reads the album again at intervals, and ShowPage and
 * ShowViewer redraw from the shared state: the picture list, the page and the viewed index, which
 * is -1 while the viewer is closed. Decoding is asynchronous, so callbacks find their picture
 * again by path and redraw. Code that changes the list or an index has to keep page and index in
 * range before redrawing.
 */
#include "game/shell/my_pictures_gallery.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/services/picture_offer.h"
#include "engine/ui/image.h"
#include "game/shell/globals.h"
#include "game/shell/parent_gate_old.h"
#include "loading/loading_manager.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"MyPicturesGallery"};

namespace MFN::Gallery {

namespace {

std::unique_ptr<Engine::Sprite> SpriteOf(const std::shared_ptr<Engine::Texture2D>& texture) {
  return Engine::Sprite::Create(texture, Engine::Rect(0, 0, float(texture->Width()), float(texture->Height())),
                                {0.5f, 0.5f}, 1);
}

}  // namespace

void MyPicturesGallery::OnEnable() {
  // Cleared before Refresh, which would otherwise look for an open picture from the previous
  // visit.
  m_viewing = -1;
  if (auto* viewer = m_viewer.Get()) viewer->SetActive(false);
  if (auto* bar = m_replayBar.Get()) bar->SetActive(false);
  Refresh();
}

void MyPicturesGallery::Update() {
  // Unscaled time keeps the refresh and the spinning marks going at the same pace whatever the
  // game's time scale.
  const float dt = Engine::Time::UnscaledDeltaTime();
  m_sinceRefresh += dt;
  if (m_sinceRefresh >= c_refreshSeconds) Refresh();
  // 270 degrees a second, so a full turn takes about 1.3 seconds.
  for (const Tile& tile : m_tiles) Spin(tile.loading.Get(), dt * 270);
  Spin(m_viewerLoading.Get(), dt * 270);
  // Swipes come before the replay frame: turning the page stops the replay, and the check below
  // then sees that in the same frame.
  if (m_viewing >= 0) HandleSwipe();
  if (m_replaying) ShowReplayFrame();
}

void MyPicturesGallery::Spin(Engine::GameObject* mark, float degrees) {
  if (!mark || !mark->ActiveInHierarchy()) return;
  Engine::Transform* t = mark->GetTransform();
  t->SetLocalEulerAngles({0, 0, t->LocalEulerAngles().z - degrees});
}

// A finger (or the mouse) that moves far enough sideways over the open
// picture turns to the next one (leftwards) or the previous one.
void MyPicturesGallery::HandleSwipe() {
  bool down = false, up = false;
  float x = 0;
  // A touch takes precedence and the mouse is read only without one. Just the horizontal position
  // matters.
  if (Engine::Input::TouchCount() > 0) {
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    x = touch.position.x;
    down = touch.phase == Engine::TouchPhase::Began;
    up = touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled;
  } else {
    x = Engine::Input::MousePosition().x;
    down = Engine::Input::GetMouseButtonDown(0);
    up = Engine::Input::GetMouseButtonUp(0);
  }
  if (down) {
    m_swiping = true;
    m_swipeStart = x;
    // Noted at the press, not at the release, so the tap that starts a replay does not also skip
    // it when the finger lifts.
    m_tapDuringReplay = m_replaying;
  } else if (up && m_swiping) {
    m_swiping = false;
    const float dx = x - m_swipeStart;
    if (dx <= -c_swipePixels) UE_NextPicture();
    if (dx >= c_swipePixels) UE_PreviousPicture();
    // A tap, not a swipe, while a replay plays: to its end.
    if (std::abs(dx) < c_swipePixels && m_tapDuringReplay && m_replaying) UE_SkipReplay();
  }
}

void MyPicturesGallery::UE_Replay() {
  PictureReplay* replay = m_replay.Get();
  if (!replay || m_viewing < 0 || m_replaying) return;
  // The replay flag is set only after Play has accepted the picture, since Update draws replay
  // frames as long as it is set.
  if (!replay->Play(m_pictures[size_t(m_viewing)].path)) {
    ShowViewer();  // it turned out to have none: no button
    return;
  }
  m_replaying = true;
  if (m_voReplay.IsSet() && FernHall::Audio::AudioManager::HasInstance())
    FernHall::Audio::AudioManager::Instance()->PlayVO(m_voReplay);
  ShowReplayFrame();
}

void MyPicturesGallery::UE_SkipReplay() {
  // The flag stays set here; ShowReplayFrame clears it and brings the picture back once Playing
  // turns false.
  if (PictureReplay* replay = m_replay.Get(); replay && m_replaying) replay->SkipToEnd();
}

// Does nothing when no replay runs, so callers need not check. It does not redraw the picture;
// that is left to the caller.
void MyPicturesGallery::StopReplay() {
  if (!m_replaying) return;
  m_replaying = false;
  if (PictureReplay* replay = m_replay.Get()) replay->Stop();
  if (auto* bar = m_replayBar.Get()) bar->SetActive(false);
}

// The replay in place of the picture while it plays (the spinning mark
// until its page is ready); the picture again once it has ended.
void MyPicturesGallery::ShowReplayFrame() {
  PictureReplay* replay = m_replay.Get();
  const bool playing = replay && replay->Playing();
  if (auto* bar = m_replayBar.Get()) bar->SetActive(playing);
  if (auto* fill = m_replayProgress.Get(); fill && playing) fill->SetFillAmount(replay->Progress());
  if (!playing) {
    // Must be cleared before ShowViewer, which calls this method while the flag is set; the two
    // would otherwise call each other without end.
    m_replaying = false;
    ShowViewer();
    return;
  }
  if (auto* button = m_replayButton.Get()) button->SetActive(false);
  // No frame yet means the page is not ready: the mark is shown and the image keeps its present
  // sprite.
  Engine::Sprite* frame = replay->Frame();
  if (auto* loading = m_viewerLoading.Get()) loading->SetActive(!frame);
  if (auto* image = m_viewerPicture.Get(); image && frame) image->SetSprite(frame);
}

void MyPicturesGallery::Refresh() {
  m_sinceRefresh = 0;
  // The open picture is remembered by path, because its index can shift when the list is replaced:
  // with one more picture listed ahead of it, index 2 becomes 3.
  std::string shown = m_viewing >= 0 && m_viewing < int(m_pictures.size()) ? m_pictures[size_t(m_viewing)].path : "";
  m_pictures = Engine::GalleryPictures::List(m_album);
  // Forget the thumbnails of pictures that went; a picture written again is decoded again.
  std::erase_if(m_thumbnails, [this](const auto& entry) {
    return std::none_of(m_pictures.begin(), m_pictures.end(), [&](const Engine::GalleryPicture& p) {
      return p.path == entry.first && p.modified == entry.second.modified;
    });
  });
  // Rounds up: with 6 tiles a page, 13 pictures give (13 + 5) / 6 = 3 pages. At least one page is
  // counted, so the clamp below has a valid upper bound of 0 for an empty album.
  const int pages = std::max(1, (int(m_pictures.size()) + c_tilesPerPage - 1) / c_tilesPerPage);
  m_page = std::clamp(m_page, 0, pages - 1);
  if (m_viewing >= 0) {
    auto it = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const auto& p) { return p.path == shown; });
    if (it == m_pictures.end())
      UE_CloseViewer();  // taken away while on show
    else
      m_viewing = int(it - m_pictures.begin());
  }
  ShowPage();
}

// Starts at most one decode per entry, so ShowPage can call this for its tiles on every redraw. A
// failed picture is not tried again until its entry is dropped, as happens when its modification
// time changes or its page is far away.
void MyPicturesGallery::Request(const std::string& path, int64_t modified) {
  Thumbnail& thumb = m_thumbnails[path];
  if (thumb.pending || thumb.texture || thumb.failed) return;
  thumb.pending = true;
  thumb.modified = modified;
  // The decode may outlive the gallery, so the callback holds a Ref and gives up when it no longer
  // resolves.
  Engine::Ref<MyPicturesGallery> self(this);
  Engine::GalleryPictures::Load(path, c_thumbnailSize,
                                [self, path](std::shared_ptr<Engine::Texture2D> texture, const std::string& error) {
                                  auto* gallery = self.Get();
                                  if (!gallery) return;
                                  // Looked up anew, because the entry may have been erased while
                                  // the decode ran.
                                  auto it = gallery->m_thumbnails.find(path);
                                  if (it == gallery->m_thumbnails.end()) return;  // gone meanwhile
                                  it->second.pending = false;
                                  if (texture) {
                                    // The sprite is made first; the move on the next line empties
                                    // the local texture pointer.
                                    it->second.sprite = SpriteOf(texture);
                                    it->second.texture = std::move(texture);
                                  } else if (!Engine::Files::Exists(path)) {
                                    // Removed outside the game while it decoded: the next read
                                    // of the album drops it; nothing to report.
                                    gallery->m_thumbnails.erase(it);
                                  } else {
                                    it->second.failed = true;
                                    // The insertion succeeds only the first time for a path, so a
                                    // picture that fails again after its entry was dropped is not
                                    // logged twice.
                                    if (gallery->m_reported.insert(path).second)
                                      kLog.Warning("Picture " + path + " cannot be shown (" + error + ")");
                                  }
                                  gallery->ShowPage();
                                });
}

bool MyPicturesGallery::ThumbnailReady(const std::string& path) const {
  auto it = m_thumbnails.find(path);
  return it != m_thumbnails.end() && it->second.texture;
}

// Limits memory to the pages near the current one. With 6 tiles a page and 1 kept page, page 2
// keeps indexes 6 to 23, that is pages 1 to 3.
void MyPicturesGallery::ForgetFarThumbnails() {
  const int from = std::max(0, (m_page - c_keptPages) * c_tilesPerPage);
  const int to = std::min(int(m_pictures.size()), (m_page + c_keptPages + 1) * c_tilesPerPage);
  auto kept = [&](const std::string& path) {
    // The open picture is kept whatever its page, as its thumbnail stands in while the viewer
    // loads.
    if (m_viewing >= 0 && m_viewing < int(m_pictures.size()) && m_pictures[size_t(m_viewing)].path == path) return true;
    for (int i = from; i < to; ++i)
      if (m_pictures[size_t(i)].path == path) return true;
    return false;
  };
  // A decode still running for a forgotten picture finds no entry and is dropped.
  std::erase_if(m_thumbnails, [&](const auto& entry) { return !kept(entry.first); });
}

void MyPicturesGallery::ShowPage() {
  // Dropping comes first, so that the requests below can create entries for this page anew.
  ForgetFarThumbnails();
  const int first = m_page * c_tilesPerPage;
  for (int i = 0; i < int(m_tiles.size()); ++i) {
    const Tile& tile = m_tiles[size_t(i)];
    const int index = first + i;
    const bool has = index < int(m_pictures.size());
    if (auto* root = tile.root.Get()) root->SetActive(has);
    if (!has) continue;
    const Engine::GalleryPicture& picture = m_pictures[size_t(index)];
    // Has to precede the lookup below, so the entry exists and its pending flag already tells
    // whether the mark should spin.
    Request(picture.path, picture.modified);
    const Thumbnail& thumb = m_thumbnails[picture.path];
    if (auto* image = tile.picture.Get()) {
      image->SetSprite(thumb.sprite.get());
      image->SetColor(thumb.sprite ? Engine::Color::white() : Engine::Color(0.85f, 0.88f, 0.92f, 1));
    }
    if (auto* loading = tile.loading.Get()) loading->SetActive(thumb.pending);
  }
  if (auto* note = m_emptyNote.Get()) note->SetActive(m_pictures.empty());
  // No minimum of one here: an empty album gives 0 pages, and both page buttons are hidden.
  const int pages = (int(m_pictures.size()) + c_tilesPerPage - 1) / c_tilesPerPage;
  if (auto* b = m_previousPage.Get()) b->SetActive(m_page > 0);
  if (auto* b = m_nextPage.Get()) b->SetActive(m_page + 1 < pages);
}

void MyPicturesGallery::UE_OpenTile(int tile) {
  // The tile number counts within the page: with 6 tiles a page, tile 3 on page 2 is picture 15.
  const int index = m_page * c_tilesPerPage + tile;
  if (tile < 0 || index >= int(m_pictures.size())) return;
  m_viewing = index;
  ShowViewer();
}

// Redraws the viewer from the viewed index and starts the full-size decode when the picture
// differs from the last one requested. Safe to call repeatedly for the same picture, as no second
// decode is started.
void MyPicturesGallery::ShowViewer() {
  auto* viewer = m_viewer.Get();
  if (!viewer) return;
  viewer->SetActive(m_viewing >= 0);
  if (m_viewing < 0) return;
  if (auto* b = m_previousPicture.Get()) b->SetActive(m_viewing > 0);
  if (auto* b = m_nextPicture.Get()) b->SetActive(m_viewing + 1 < int(m_pictures.size()));
  const Engine::GalleryPicture& picture = m_pictures[size_t(m_viewing)];
  // The thumbnail stands in until the full picture is decoded.
  const Thumbnail& thumb = m_thumbnails[picture.path];
  // The path is set when the decode is requested and the texture when it arrives, so both are
  // needed to tell that the full picture is there.
  const bool loaded = m_viewerPath == picture.path && m_viewerTexture;
  if (m_replaying) {
    ShowReplayFrame();
  } else {
    if (auto* image = m_viewerPicture.Get()) image->SetSprite(loaded ? m_viewerSprite.get() : thumb.sprite.get());
    if (auto* loading = m_viewerLoading.Get()) loading->SetActive(!loaded && !thumb.failed);
    if (auto* button = m_replayButton.Get()) {
      PictureReplay* replay = m_replay.Get();
      button->SetActive(!thumb.failed && replay && replay->HasReplay(picture.path));
    }
  }
  // Also ends the redraw made by the decode callback, which would otherwise request the same
  // picture again.
  if (m_viewerPath == picture.path) return;
  m_viewerPath = picture.path;
  m_viewerTexture.reset();
  Engine::Ref<MyPicturesGallery> self(this);
  const std::string path = picture.path;
  Engine::GalleryPictures::Load(path, c_viewerSize,
                                [self, path](std::shared_ptr<Engine::Texture2D> texture, const std::string&) {
                                  auto* gallery = self.Get();
                                  // A result for a picture the viewer has since turned away from
                                  // is dropped.
                                  if (!gallery || gallery->m_viewerPath != path) return;
                                  if (texture) {
                                    gallery->m_viewerSprite = SpriteOf(texture);
                                    gallery->m_viewerTexture = std::move(texture);
                                  }
                                  if (auto* loading = gallery->m_viewerLoading.Get()) loading->SetActive(false);
                                  if (gallery->m_viewing >= 0) gallery->ShowViewer();
                                });
}

void MyPicturesGallery::UE_NextPicture() {
  if (m_viewing < 0 || m_viewing + 1 >= int(m_pictures.size())) return;
  StopReplay();
  ++m_viewing;
  m_page = m_viewing / c_tilesPerPage;
  ShowPage();
  ShowViewer();
}

void MyPicturesGallery::UE_PreviousPicture() {
  if (m_viewing <= 0) return;
  StopReplay();
  --m_viewing;
  m_page = m_viewing / c_tilesPerPage;
  ShowPage();
  ShowViewer();
}

void MyPicturesGallery::UE_CloseViewer() {
  StopReplay();
  m_viewing = -1;
  // A press still held when the viewer closes must not count as a swipe later. The decoded picture
  // is kept, so opening the same one again shows it at once.
  m_swiping = false;
  if (auto* viewer = m_viewer.Get()) viewer->SetActive(false);
}

void MyPicturesGallery::UE_NextPage() {
  const int pages = (int(m_pictures.size()) + c_tilesPerPage - 1) / c_tilesPerPage;
  if (m_page + 1 < pages) ++m_page;
  ShowPage();
}

void MyPicturesGallery::UE_PreviousPage() {
  if (m_page > 0) --m_page;
  ShowPage();
}

void MyPicturesGallery::UE_Offer() {
  if (m_viewing >= 0) Engine::PictureOffer::Offer(m_pictures[size_t(m_viewing)].path);
}

void MyPicturesGallery::UE_AskToDelete() {
  auto* gate = m_gate.Get();
  if (!gate || m_viewing < 0) return;
  // The same gate serves each question, so handlers left from an earlier one would run again and
  // are removed first.
  gate->Event_Success.Clear();
  gate->Event_Close.Clear();
  Engine::Ref<MyPicturesGallery> self(this);
  // The path is captured instead of the index, since a refresh may move or remove the picture
  // while the gate is open.
  const std::string path = m_pictures[size_t(m_viewing)].path;
  gate->Event_Success.Subscribe([self, path](bool) {
    auto* gallery = self.Get();
    if (!gallery) return;
    if (auto* g = gallery->m_gate.Get()) g->Hide(false);
    // Only the picture the grown-up asked about, if it is still the one on show.
    if (gallery->m_viewing >= 0 && gallery->m_pictures[size_t(gallery->m_viewing)].path == path) gallery->DeleteShown();
  });
  gate->Show();
}

// Needs an open picture; the gate's handler checks that before calling. If the deletion fails, the
// list and the viewed index stay as they are.
void MyPicturesGallery::DeleteShown() {
  const Engine::GalleryPicture picture = m_pictures[size_t(m_viewing)];
  StopReplay();
  if (!Engine::GalleryPictures::Delete(m_album, picture.fileName)) return;
  kLog.Info("Deleted " + picture.path);
  if (PictureReplay* replay = m_replay.Get()) replay->Forget(picture.path);
  // Saved because Refresh finds the picture gone and closes the viewer, setting the index to -1.
  const int next = m_viewing;
  Refresh();
  if (m_pictures.empty()) {
    UE_CloseViewer();
    return;
  }
  // The same index now holds the following picture. After deleting the last of 5, min(4, 3) gives
  // 3, the new last one. ShowViewer then opens the viewer again.
  m_viewing = std::min(next, int(m_pictures.size()) - 1);
  m_page = m_viewing / c_tilesPerPage;
  ShowPage();
  ShowViewer();
}

void MyPicturesGallery::UE_Back() {
  // The loading display appears only when the scene load has actually started.
  if (auto op = Engine::SceneManager::LoadSceneAsync(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu)))
    Fernhall::Loading::LoadingManager::Instance()->Show(op);
}

}  // namespace MFN::Gallery
