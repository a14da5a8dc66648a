// The sticker tool's parts of the painting scene: the tray where the
// palette is (a tab per category, the open category's stickers), the three
// sticker sizes under the page beside the camera, and the lifted sticker's
// picture above the page. The tray and the sizes show only while the
// sticker tool is picked. Sticker pictures come through the scene's art.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "game/painting/painting.h"
#include "game/scenes/detail/painting_scene_parts.h"
#include "game/scenes/detail/scene_art.h"

namespace MFN::Scenes::detail {

namespace {

using namespace MFN::Painting;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

constexpr Color kSunflower{1.0f, 0.82f, 0.25f, 1};
constexpr Color kPanel{1, 1, 1, 0.6f};
constexpr Color kTabFace{0.72f, 0.86f, 1, 1};           // tabs are blue, stickers white: two kinds of button
constexpr float kTab = 84, kSticker = 88, kPitch = 96;  // reference pixels
// What fits the tray at 84 px and more a button: two rows of tabs, three of stickers.
constexpr int kMaxCategories = 4, kMaxPerCategory = 6;

// A button face (white unless `tint`) with its chosen look (a sunflower face) and a picture on it.
struct Face {
  GameObject* object;
  GameObject* on;
  Engine::Image* icon;
};
Face AddFace(const Kit::Ui& ui, const Kit::Element& element, Engine::Sprite* picture, float pictureSize,
             Color tint = Color::white()) {
  Engine::Image* face = ui.AddPicture(element, {.art = UiArt("button"), .tint = tint, .touch = true});
  const Kit::Ui in = ui.In(face->GetTransform());
  Engine::Image* on = in.AddPicture({.name = "On", .size = element.size}, {.art = UiArt("button"), .tint = kSunflower});
  Engine::Image* icon =
      in.AddPicture({.name = "Icon", .size = {pictureSize, pictureSize}}, {.keepAspect = true, .sprite = picture});
  return {face->GetGameObject(), on->GetGameObject(), icon};
}

// Two columns, `row` rows down from the top of their holder.
Vector2 Cell(int index, float top, float pitch) {
  return {index % 2 == 0 ? -pitch / 2 : pitch / 2, top - pitch * float(index / 2)};
}

}  // namespace

void BuildStickerTray(const PaintingSceneParts& p, const Kit::Ui& ui, GameObject* palette) {
  PaintingStateStickers* state = p.stickers;
  SceneArt* art = ui.Art();
  const std::vector<PaintingStickerCategory> categories = PaintingStickerSet::Load();
  if (int(categories.size()) > kMaxCategories)
    Engine::Log::Warning("[PaintingScene] The sticker list has " + std::to_string(categories.size()) +
                         " categories; the tray shows the first " + std::to_string(kMaxCategories));

  Engine::Image* panel = ui.AddPicture(
      {.name = "Sticker Tray", .pos = {-100, -20}, .size = {196, 500}, .anchor = {1, 1}, .pivot = {0.5f, 1}},
      {.tint = kPanel, .touch = true});
  auto* tray = panel->GetGameObject()->AddComponent<PaintingUIStickerTray>();
  tray->m_state = state;
  tray->m_sfxTap = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  const Kit::Ui in = ui.In(panel->GetTransform());
  Engine::Ref<PaintingUIStickerTray> trayRef(tray);

  for (int c = 0; c < int(categories.size()) && c < kMaxCategories; ++c) {
    const PaintingStickerCategory& category = categories[size_t(c)];
    if (int(category.stickers.size()) > kMaxPerCategory)
      Engine::Log::Warning("[PaintingScene] Sticker category '" + category.name + "' has " +
                           std::to_string(category.stickers.size()) + " stickers; the tray shows the first " +
                           std::to_string(kMaxPerCategory));
    Engine::Sprite* first = art->Get(PaintingStickerSet::ArtAddress(category.stickers.front()));
    const Vector2 at = Cell(c, -52, kTab + 8);
    Face tab = AddFace(in, {.name = "Stickers-" + category.name, .pos = at, .size = {kTab, kTab}, .anchor = {0.5f, 1}},
                       first, 64, kTabFace);
    tab.object->AddComponent<Engine::Button>()->onClick.Subscribe([trayRef, c] {
      if (auto* t = trayRef.Get()) t->OpenCategory(c);
    });
    Engine::RectTransform* page = in.Add({.name = "Page-" + category.name, .fill = true});
    for (int i = 0; i < int(category.stickers.size()) && i < kMaxPerCategory; ++i) {
      const std::string& name = category.stickers[size_t(i)];
      Engine::Sprite* sprite = art->Get(PaintingStickerSet::ArtAddress(name));
      Face face = AddFace(
          ui.In(page),
          {.name = "Sticker-" + name, .pos = Cell(i, -246, kPitch), .size = {kSticker, kSticker}, .anchor = {0.5f, 1}},
          sprite, 76);
      const int index = int(tray->m_stickers.size());
      tray->m_stickers.push_back(
          {name, sprite, face.on, Engine::AssetKey::FromAddress(PaintingStickerSet::VoiceAddress(name))});
      face.object->AddComponent<Engine::Button>()->onClick.Subscribe([trayRef, index] {
        if (auto* t = trayRef.Get()) t->ChooseSticker(index);
      });
    }
    tray->m_tabs.push_back({page->GetGameObject(), tab.on});
  }

  // The sizes, under the page to the left of the camera, each showing the chosen sticker.
  Engine::RectTransform* sizes =
      ui.Add({.name = "Sticker Sizes", .pos = {kPageCentre.x - 206, 76}, .size = {280, 90}, .anchor = {0.5f, 0}});
  const float pictures[PaintingStateStickers::c_sizeCount] = {30, 48, 68};
  for (int i = 0; i < PaintingStateStickers::c_sizeCount; ++i) {
    static const char* const names[] = {"Size-Small", "Size-Middle", "Size-Big"};
    Face face = AddFace(ui.In(sizes), {.name = names[i], .pos = {float(i - 1) * 94, 0}, .size = {84, 84}}, nullptr,
                        pictures[i]);
    tray->m_sizes.push_back({face.on, face.icon});
    face.object->AddComponent<Engine::Button>()->onClick.Subscribe([trayRef, i] {
      if (auto* t = trayRef.Get()) t->ChooseSize(i);
    });
  }

  // The lifted sticker: above the page's layers, like the brush sparkles.
  auto* preview = GameObject::CreateInactive("Lifted Sticker");
  preview->GetTransform()->SetPosition({0, 0, -2});
  auto* renderer = preview->AddComponent<Engine::SpriteRenderer>();
  renderer->SetSortingOrder(90);

  state->m_tray = {panel->GetGameObject(), sizes->GetGameObject()};
  state->m_palette = palette;
  state->m_preview = renderer;
  state->m_sfxPlace = Engine::AssetKey::FromAddress("Audio/sfx_tap");
  state->m_voTray = Engine::AssetKey::FromAddress("Audio/vo_sticker_tray");
  panel->GetGameObject()->SetActive(false);
  sizes->GetGameObject()->SetActive(false);
}

}  // namespace MFN::Scenes::detail
