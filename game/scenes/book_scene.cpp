/*
 * Shows the colouring book as leaves of thumbnail cards and sends the player to the painting scene
 * with the page they tap. Register stores Build as the scene's builder; Build lays out the screen,
 * hands the picker its page list through Init, and gives it the arrows afterwards. Init and both
 * arrows go through ShowLeaf, which throws the old cards away and builds those of the new leaf
 * from m_pages. The chosen page travels between scenes as an address in Manager: Paint writes it,
 * and Init reads it back to reopen the leaf that holds it.
 */
#include "game/scenes/book_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/ui.h"
#include "game/scenes/detail/menu_scene_parts.h"
#include "game/scenes/detail/scene_art.h"
#include "game/scenes/shell_scenes.h"
#include "game/shell/globals.h"
#include "game/shell/manager.h"
#include "loading/loading_manager.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"BookScene"};

namespace MFN::Scenes {

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Color kPaper{1, 0.99f, 0.96f, 1};
constexpr Color kShadow{0.10f, 0.20f, 0.35f, 0.25f};
constexpr Vector2 kCard{200, 150};  // a page's thumbnail: the 640 x 480 page at under a third
// Steps from card centre to card centre: with kCard they leave a gap of 20 units both ways.
constexpr float kColumnStep = 220, kRowStep = 170;

// A page's thumbnail in the catalog (made with the book by tools/pages/make_book.py).
std::string ThumbArt(const std::string& pageName) { return "Book/Thumbs/" + pageName + "-Thumb"; }

// The load starts first because the loading screen needs its operation to follow; when none comes
// back, no loading screen is shown.
void Go(const std::string& scene) {
  if (auto op = Engine::SceneManager::LoadSceneAsync(scene)) Fernhall::Loading::LoadingManager::Instance()->Show(op);
}

}  // namespace

// Keeps the order of the "pages" array, which decides the leaf and the place each page gets.
std::vector<BookPicker::Page> BookPicker::ReadBook(const std::string& path) {
  std::vector<Page> pages;
  std::string error;
  auto text = Engine::Files::ReadText(path, &error);
  MFN_WARN_FAIL_COND_V(!text, pages, kLog, "Book '" + path + "' cannot be read: " + error);
  try {
    const nlohmann::json book = nlohmann::json::parse(*text);
    // at() and get() throw on a missing key or a wrong type, so a malformed entry reaches the
    // catch below just as a syntax error does.
    for (const auto& item : book.at("pages"))
      pages.push_back({item.at("name").get<std::string>(), item.at("page").get<std::string>()});
  } catch (const nlohmann::json::exception& e) {
    kLog.Warning("Book '" + path + "' is not a list of pages: " + e.what());
    // Entries read before the bad one are dropped too: the book is shown whole or not at all.
    pages.clear();
  }
  return pages;
}

std::string BookPicker::IconPath(const std::string& pageName) {
  return Engine::Application::PersistentDataPath() + "/Icons/Book-" + pageName + "-0.jpg";
}

void BookPicker::Init(Kit::Ui ui, Engine::Transform* grid, std::vector<Page> pages) {
  // Cards are added under the grid, which ShowLeaf relies on when it clears a leaf by destroying
  // the grid's children.
  m_ui = ui.In(grid);
  m_grid = grid;
  m_pages = std::move(pages);
  // Back from painting a page, the book opens where that page is, showing its new painting.
  Manager* manager = Manager::Instance();
  // Comes after the fields above are set: ShowLeaf does nothing without a grid and counts its
  // leaves from m_pages.
  ShowLeaf(manager ? LeafOf(manager->BookPage()) : 0);
}

// Integer division turns a position into a leaf: with 12 to a leaf, index 11 is on leaf 0 and
// index 12 on leaf 1. If an address is listed twice, the first one counts.
int BookPicker::LeafOf(const std::string& address) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i].address == address) return int(i) / kPerLeaf;
  return 0;
}

// Reads the file again each time a card is built, so a fresh painting shows up. The sprite belongs
// to m_icons, and the returned pointer is good until the next ShowLeaf clears that list.
Engine::Sprite* BookPicker::Icon(const std::string& pageName) {
  const std::string path = IconPath(pageName);
  if (!Engine::Files::Exists(path)) return nullptr;
  auto texture = std::make_shared<Engine::Texture2D>(1, 1);
  std::string error;
  MFN_WARN_FAIL_COND_V(!texture->LoadImageFile(path, error), nullptr, kLog,
                       "Icon '" + path + "' cannot be read: " + error);
  texture->SetFilterMode(Engine::FilterMode::Bilinear);
  // Measured after the load, as the texture was created 1 x 1, and before the next line moves the
  // texture away.
  const Engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
  m_icons.push_back(Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 100));
  return m_icons.back().get();
}

void BookPicker::SetArrows(Engine::GameObject* back, Engine::GameObject* next) {
  m_back = back;
  m_next = next;
  // Init chose its leaf before the arrows were known, so their visibility is brought up to date
  // here.
  ShowArrows();
}

void BookPicker::ShowArrows() {
  if (auto* back = m_back.Get()) back->SetActive(m_leaf > 0);
  // With 30 pages there are 3 leaves, and on leaf 2 this arrow hides because 2 + 1 < 3 is false.
  // An empty book has 0 leaves and hides both arrows.
  if (auto* next = m_next.Get()) next->SetActive(m_leaf + 1 < LeafCount());
}

void BookPicker::ShowLeaf(int leaf) {
  Engine::Transform* grid = m_grid.Get();
  if (!grid) return;
  // An empty book would give an upper bound of -1, and std::clamp needs the low bound not to
  // exceed the high one; the inner max keeps it at 0.
  m_leaf = std::clamp(leaf, 0, std::max(0, LeafCount() - 1));
  ShowArrows();
  // The children are collected before any is destroyed, since removing them during the walk would
  // shift the indices.
  std::vector<Engine::GameObject*> old;
  for (int i = 0; i < grid->ChildCount(); ++i) old.push_back(grid->GetChild(i)->GetGameObject());
  for (Engine::GameObject* child : old) Engine::GameObject::DestroyImmediate(child);
  // Cleared after the old cards are gone, because their images point at these sprites without
  // owning them.
  m_icons.clear();

  const int first = m_leaf * kPerLeaf;
  // The last leaf may be part full: 13 pages on leaf 1 give first 12 and last 13, so one card.
  const int last = std::min(int(m_pages.size()), first + kPerLeaf);
  for (int i = first; i < last; ++i) {
    const Page& page = m_pages[size_t(i)];
    const int column = (i - first) % 4, row = (i - first) / 4;
    // Centres the 4 x 3 block on the grid: card 0 lands at (-330, 170), card 5 at (-110, 0) and
    // card 11 at (330, -170).
    const Vector2 at{(column - 1.5f) * kColumnStep, (1 - row) * kRowStep};
    m_ui.AddPicture({.name = "Shadow", .pos = at + Vector2{5, -6}, .size = kCard}, {.tint = kShadow});
    Engine::Button* card =
        m_ui.AddButton({.name = "BookPage-" + page.name, .pos = at, .size = kCard}, {.tint = kPaper, .touch = true});
    const Kit::Ui inCard = m_ui.In(card->GetTransform());
    // The child's own painting, then the page's lines over it.
    if (Engine::Sprite* icon = Icon(page.name)) inCard.AddPicture({.name = "Painting", .fill = true}, {.sprite = icon});
    inCard.AddPicture({.name = "Lines", .fill = true}, {.art = ThumbArt(page.name), .keepAspect = true});
    // The address is copied into the handler, so a tap does not depend on the reference into
    // m_pages.
    card->onClick.Subscribe([address = page.address] { Paint(address); });
  }
}

void BookPicker::Paint(const std::string& address) {
  // Stored before the load begins, so the painting scene finds it when it comes up.
  Manager::Instance()->SetBookPage(address);
  Go(Globals::Name(Globals::SCENE_NAMES::s04_Painting));
}

namespace {

void Build(Engine::Scene&) {
  Engine::GameObject* root = Engine::GameObject::Create(Globals::kBookScene);
  AddLauncher(root);
  auto* art = root->AddComponent<SceneArt>("[BookScene]");
  const Kit::Ui ui(art, Kit::SetUpScreen({.background = MenuParts::kSky}).ui);
  ui.AddPicture({.name = "Background", .size = {1229, 922}, .cover = true}, {.art = "Menus/background"});
  MenuParts::SpokenTitle(ui, {.name = "Title", .pos = {0, 330}, .size = {700, 70}},
                         {Engine::N_("Pick a picture to colour!"), 48, MenuParts::kInk}, "Audio/vo_title_book");

  auto* picker = root->AddComponent<BookPicker>();
  Engine::RectTransform* grid = ui.Add({.name = "Pages", .pos = {0, -20}, .size = {880, 500}});
  // A book that cannot be read arrives as an empty list: the title and the home button still
  // appear, with no cards and no arrows.
  picker->Init(ui, grid->GetTransform(), BookPicker::ReadBook(Engine::Application::ContentPath() + "/pages/book/book.json"));

  // The arrow handlers go through this reference and check it, so a click without a live picker
  // does nothing.
  Engine::Ref<BookPicker> self(picker);
  Engine::Button* home =
      ui.AddButton({.name = "BookHome", .pos = {70, -60}, .size = {96, 96}, .anchor = {0, 1}, .back = true},
                   {.art = "Map/home", .touch = true});
  home->onClick.Subscribe([] { Go(Globals::Name(Globals::SCENE_NAMES::s01_MainMenu)); });
  Engine::Button* next =
      ui.AddButton({.name = "BookNext", .pos = {472, -20}, .size = {76, 76}}, {.art = "Map/arrow", .touch = true});
  next->onClick.Subscribe([self] {
    if (auto* p = self.Get()) p->Turn(1);
  });
  Engine::Button* back =
      ui.AddButton({.name = "BookBack", .pos = {-472, -20}, .size = {76, 76}}, {.art = "Map/arrow", .touch = true});
  // Both arrows use the same art; half a turn makes this one point back.
  back->GetTransform()->SetLocalEulerAngles({0, 0, 180});
  back->onClick.Subscribe([self] {
    if (auto* p = self.Get()) p->Turn(-1);
  });
  picker->SetArrows(back->GetGameObject(), next->GetGameObject());
}

}  // namespace

void BookScene::Register() {
  // Every leaf's thumbnails are loaded with the scene, so turning a leaf never waits.
  if (!Engine::SceneManager::HasScene(Globals::kBookScene))
    Engine::SceneManager::RegisterScene(
        Globals::kBookScene, &Build, ArtPreload::For([] {
          return std::vector<std::string>{"Menus/background", "Map/home", "Map/arrow", "book-thumbs"};
        }));
}

}  // namespace MFN::Scenes
