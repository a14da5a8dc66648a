/*
 * Builds the picture gallery screen in code and hands the finished parts to one MyPicturesGallery,
 * which does the work when something is tapped. Build sets up the camera and the replay parts,
 * then lays out the grid, the home button, the full-screen viewer and the code gate in that order.
 * The builders store objects in the gallery's fields and subscribe button handlers that call back
 * into it through a checked reference. The gallery's object stays inactive until those fields are
 * filled, so it must be switched on last. Replays get their brushes and stickers through two
 * lookup functions that return null for names they don't accept.
 */
#include "game/scenes/pictures_scene.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/picture_offer.h"
#include "engine/ui/ui.h"
#include "game/painting/painting_picture_replay.h"
#include "game/painting/painting_state_capture.h"
#include "game/painting/painting_sticker_set.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/scenes/detail/painting_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/globals.h"
#include "game/shell/my_pictures_gallery.h"
#include "game/shell/parent_gate_old.h"
#include "painting/brush/material/brush_asset_resolver.h"

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::Vector2;
using Gallery::MyPicturesGallery;

constexpr Color kPaper{1, 1, 1, 1};
constexpr Color kShadow{0.15f, 0.2f, 0.35f, 0.25f};
constexpr Vector2 kTile{260, 196};
// Steps are measured from centre to centre, so with 260 by 196 tiles they leave gaps of 30 across
// and 44 down.
constexpr float kColumnStep = 290, kRowStep = 240;

// A spinning mark for pictures still being decoded: a ring with a gap.
Engine::GameObject* LoadingMark(const Kit::Ui& ui, float size) {
  Engine::Image* ring =
      ui.AddPicture({.name = "Loading", .size = {size, size}}, {.art = "Painting/UI/ring", .tint = MenuParts::kInk});
  ring->SetType(Engine::ImageType::Filled);
  ring->SetFillMethod(Engine::FillMethod::Radial360);
  // Three quarters of the circle are drawn; the missing quarter is the gap that makes a turn of
  // the ring visible.
  ring->SetFillAmount(0.75f);
  return ring->GetGameObject();
}

Engine::Button* Arrow(const Kit::Ui& ui, const std::string& name, Vector2 pos, bool left) {
  Engine::Button* arrow =
      ui.AddButton({.name = name, .pos = pos, .size = {96, 96}}, {.art = "Map/arrow", .touch = true});
  // One picture serves both directions: the half turn about the z axis makes it point the other
  // way.
  if (left) arrow->GetTransform()->SetLocalEulerAngles({0, 0, 180});
  return arrow;
}

// Fills m_tiles, the empty note and the two page arrows. Every handler holds a Ref instead of the
// raw pointer and tests it on each tap, so a tap does nothing once the gallery is gone.
void BuildGrid(const Kit::Ui& ui, MyPicturesGallery* gallery) {
  Engine::Ref<MyPicturesGallery> self(gallery);
  Engine::RectTransform* grid = ui.Add({.name = "Pictures", .pos = {0, -30}, .size = {940, 500}});
  const Kit::Ui in = ui.In(grid);
  for (int i = 0; i < MyPicturesGallery::c_tilesPerPage; ++i) {
    // Columns come from i % 3 - 1 and rows from i < 3, centred on the grid: tile 0 lands at (-290,
    // 120), tile 4 at (0, -120). Only two rows exist, so a page may hold at most six tiles; a tile
    // 6 would land on top of tile 3.
    const Vector2 at{float(i % 3 - 1) * kColumnStep, float(i < 3 ? 1 : 0) * kRowStep - kRowStep / 2};
    Engine::RectTransform* holder = in.Add({.name = "Tile" + std::to_string(i), .pos = at, .size = kTile});
    const Kit::Ui tile = in.In(holder);
    tile.AddPicture({.name = "Shadow", .pos = {6, -7}, .size = kTile}, {.tint = kShadow});
    Engine::Button* card = tile.AddButton({.name = "Card", .size = kTile}, {.tint = kPaper, .touch = true});
    // The picture is 16 smaller than the card each way, which leaves a white border of 8 on every
    // side, like a printed photo. Pictures of another shape keep their proportions inside it.
    Engine::Image* picture = tile.In(card->GetTransform())
                                 .AddPicture({.name = "Picture", .size = kTile - Vector2{16, 16}},
                                             {.keepAspect = true});
    Engine::GameObject* loading = LoadingMark(tile, 72);
    // The index is captured by value, so each card keeps its own tile number after the loop has
    // moved on.
    card->onClick.Subscribe([self, i] {
      if (auto* g = self.Get()) g->UE_OpenTile(i);
    });
    // Tiles must be pushed in loop order, because UE_OpenTile receives the same i that is this
    // entry's position in m_tiles.
    gallery->m_tiles.push_back({holder->GetGameObject(), picture, loading});
  }
  gallery->m_emptyNote =
      ui.AddLabel({.name = "Empty", .pos = {0, -30}, .size = {760, 120}},
                  {Engine::N_("No pictures yet! Take a photo of your painting with the camera."), 38, MenuParts::kInk})
          ->GetGameObject();
  Engine::Button* previous = Arrow(ui, "PreviousPage", {-472, -30}, true);
  Engine::Button* next = Arrow(ui, "NextPage", {472, -30}, false);
  previous->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_PreviousPage();
  });
  next->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_NextPage();
  });
  gallery->m_previousPage = previous->GetGameObject();
  gallery->m_nextPage = next->GetGameObject();
}

// Builds the viewer as one tree under the dim layer, so that switching the layer on or off shows
// or hides the picture and its controls together.
void BuildViewer(const Kit::Ui& ui, MyPicturesGallery* gallery) {
  Engine::Ref<MyPicturesGallery> self(gallery);
  // Over everything: a dim layer that takes every touch, the picture, its controls.
  Engine::Image* viewer = ui.AddPicture({.name = "Viewer", .fill = true}, {.tint = {0.08f, 0.1f, 0.2f, 0.92f}, .touch = true});
  const Kit::Ui in = ui.In(viewer->GetTransform());
  in.AddPicture({.name = "Frame", .pos = {0, 0}, .size = {720, 620}}, {.tint = kPaper});
  // Against the 720 by 620 frame this leaves a border of 15 on each side.
  gallery->m_viewerPicture = in.AddPicture({.name = "Picture", .size = {690, 590}}, {.keepAspect = true});
  gallery->m_viewerLoading = LoadingMark(in, 110);
  Engine::Button* previous = Arrow(in, "PreviousPicture", {-440, 0}, true);
  Engine::Button* next = Arrow(in, "NextPicture", {440, 0}, false);
  previous->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_PreviousPicture();
  });
  next->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_NextPicture();
  });
  gallery->m_previousPicture = previous->GetGameObject();
  gallery->m_nextPicture = next->GetGameObject();
  // Big and plain beside the picture's bottom corner, under the arrow and
  // clear of the picture: how it was painted, played again.
  Engine::Button* replay = in.AddButton({.name = "ReplayPicture", .pos = {-440, -236}, .size = {132, 132}},
                                        {.art = "Menus/replay", .touch = true});
  replay->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_Replay();
  });
  gallery->m_replayButton = replay->GetGameObject();
  // Starts hidden; the gallery holds the button through m_replayButton.
  replay->GetGameObject()->SetActive(false);
  // Under the picture while it replays: a bar that fills from the left.
  Engine::Image* bar =
      in.AddPicture({.name = "ReplayBar", .pos = {0, -336}, .size = {600, 16}}, {.tint = {1, 1, 1, 0.25f}});
  Engine::Image* fill = in.In(bar->GetTransform())
                            .AddPicture({.name = "ReplayProgress", .fill = true}, {.tint = {0.75f, 0.47f, 0.92f, 1}});
  fill->SetType(Engine::ImageType::Filled);
  fill->SetFillMethod(Engine::FillMethod::Horizontal);
  // The amount runs from 0 to 1 across the bar's width of 600, so 0.5 would cover 300.
  fill->SetFillAmount(0);
  gallery->m_replayBar = bar->GetGameObject();
  gallery->m_replayProgress = fill;
  // The progress fill is a child of the bar, so hiding the bar hides both.
  bar->GetGameObject()->SetActive(false);
  Engine::Button* close = in.AddButton({.name = "CloseViewer", .pos = {-64, -60}, .size = {96, 96}, .anchor = {1, 1}},
                                       {.art = "Menus/close", .touch = true});
  close->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_CloseViewer();
  });
  // Small and out of the way: deleting is for grown-ups, behind the code gate.
  Engine::Button* remove = in.AddButton({.name = "DeletePicture", .pos = {-70, 84}, .size = {72, 72}, .anchor = {1, 0}},
                                        {.art = "Menus/grownups", .touch = true});
  in.In(remove->GetTransform())
      .AddLabel({.name = "Label", .pos = {0, -50}, .size = {160, 30}}, {Engine::N_("Delete"), 22});
  remove->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_AskToDelete();
  });
  // In a browser the album has no folder of the user's: the picture is shared or downloaded from here.
  if (Engine::PictureOffer::Available()) {
    Engine::Button* offer =
        in.AddButton({.name = "OfferPicture", .pos = {-70, 220}, .size = {72, 72}, .anchor = {1, 0}},
                     {.art = "Menus/pictures", .touch = true});
    in.In(offer->GetTransform())
        .AddLabel({.name = "Label", .pos = {0, -50}, .size = {160, 30}}, {Engine::N_("Keep"), 22});
    offer->onClick.Subscribe([self] {
      if (auto* g = self.Get()) g->UE_Offer();
    });
  }
  gallery->m_viewer = viewer->GetGameObject();
  // Hidden only after everything inside is built; the scene therefore opens on the grid.
  viewer->GetGameObject()->SetActive(false);
}

// Accepts only letters, digits, underscore and hyphen: "brush_01" passes, while an empty name,
// "a/b" or "a.b" fails. The unsigned char parameter matters, since std::isalnum is undefined for
// negative values.
bool PlainName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Replays paint with the activity's brushes and stickers, by the names their records give.
Painting::PaintingPictureReplay* AddReplay(Engine::GameObject* root, SceneArt* art) {
  FernHall::Games::Painting::Tools::PaintingBrushAssetResolver::Install();
  Engine::Ref<detail::PaintingBrushes> brushes = root->AddComponent<detail::PaintingBrushes>();
  auto* replay = root->AddComponent<Painting::PaintingPictureReplay>();
  // Gives null for a name that isn't plain, or once the brush component is gone, so the replay has
  // to cope with a missing brush.
  replay->m_brushes = [brushes](const std::string& name) -> FernHall::Games::Painting::Tools::PaintingBrush* {
    auto* b = brushes.Get();
    return PlainName(name) && b ? b->Get(name) : nullptr;
  };
  // All categories are flattened into one set of known names, and the lookup below keeps its own
  // copy of it.
  std::set<std::string> stickers;
  for (const auto& category : Painting::PaintingStickerSet::Load())
    stickers.insert(category.stickers.begin(), category.stickers.end());
  Engine::Ref<SceneArt> pictures(art);
  replay->m_stickers = [pictures, stickers](const std::string& name) -> Engine::Texture2D* {
    SceneArt* a = pictures.Get();
    // The name is checked against the set before an art address is made from it, so a record can't
    // request art outside the sticker set.
    if (!a || !stickers.contains(name)) return nullptr;
    return a->Get(Painting::PaintingStickerSet::ArtAddress(name))->GetTexture();
  };
  return replay;
}

// The gallery's art; sticker pictures are loaded when a replay first stamps one.
std::vector<std::string> GalleryArt() { return {"menus", "Map/home", "Map/arrow", "Painting/UI/ring"}; }

void Build(Engine::Scene&) {
  Engine::GameObject* root = Engine::GameObject::Create(Globals::kPicturesScene);
  AddLauncher(root);
  auto* art = root->AddComponent<SceneArt>("[PicturesScene]");
  const Kit::Screen screen = Kit::SetUpScreen({.background = MenuParts::kSky});
  // The page a replay builds is drawn by its own camera only.
  screen.camera->SetCullingMask(~(1 << Painting::PaintingPictureReplay::c_layer));
  const Kit::Ui ui(art, screen.ui);
  ui.AddPicture({.name = "Background", .size = {1229, 922}, .cover = true}, {.art = "Menus/background"});
  MenuParts::SpokenTitle(ui, {.name = "Title", .pos = {0, 330}, .size = {700, 70}},
                         {Engine::N_("My pictures"), 52, MenuParts::kInk}, "Audio/vo_title_pictures");

  // Created inactive so the gallery isn't activated while its fields are still empty.
  Engine::GameObject* holder = Engine::GameObject::CreateInactive("Gallery");
  auto* gallery = holder->AddComponent<MyPicturesGallery>();
  // The same album constant the painting capture defines; the two must agree for captured pictures
  // to appear here.
  gallery->m_album = MFN::Painting::PaintingStateCapture::kAlbum;
  gallery->m_replay = AddReplay(root, art);
  gallery->m_voReplay = Engine::AssetKey::FromAddress("Audio/vo_replay");
  BuildGrid(ui, gallery);
  Engine::Ref<MyPicturesGallery> self(gallery);
  Engine::Button* home = ui.AddButton({.name = "PicturesHome", .pos = {70, -60}, .size = {96, 96}, .anchor = {0, 1}},
                                      {.art = "Map/home", .touch = true});
  home->onClick.Subscribe([self] {
    if (auto* g = self.Get()) g->UE_Back();
  });
  // Comes after the grid and the home button, because the dim layer has to lie over them and take
  // their touches.
  BuildViewer(ui, gallery);
  // Built after the viewer, since the delete button that leads to the gate sits inside the viewer
  // and the gate must appear above it.
  gallery->m_gate = MenuParts::BuildCodeGate(ui);
  holder->SetActive(true);
}

}  // namespace

void PicturesScene::Register() {
  // A builder already registered under this name is kept, so calling this again changes nothing.
  if (!Engine::SceneManager::HasScene(Globals::kPicturesScene))
    Engine::SceneManager::RegisterScene(Globals::kPicturesScene, &Build, ArtPreload::For(&GalleryArt));
}

}  // namespace MFN::Scenes
