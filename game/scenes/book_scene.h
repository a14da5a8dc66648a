#pragma once
// The colouring book's page picker, scene "s05_Book": free painting outside
// the rescue story. A grid of the book's pages (content/pages/book/book.json),
// each shown as its own saved painting under its line art; arrows turn the
// book's leaves, the home button goes back to the title screen, and tapping
// a page paints it (the painting scene loads that page instead of a
// character's).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/scenes/detail/scene_kit.h"

namespace Engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace Engine

namespace MFN::Scenes {

// The picker on the scene's root: which leaf shows, and the icons it loaded.
class BookPicker : public Engine::Component {
 public:
  struct Page {
    std::string name;     // "Cat": names its files and its canvas ("Book-Cat-0")
    std::string address;  // its page configuration, "Pages/book/Cat/Cat"
  };
  static constexpr int kPerLeaf = 12;  // 4 x 3 pages on a leaf

  // Reads the book's list; one log line and an empty book when it cannot.
  static std::vector<Page> ReadBook(const std::string& path);
  // The saved painting's icon of a page, or none before it was first painted.
  static std::string IconPath(const std::string& pageName);

  void Init(Kit::Ui ui, Engine::Transform* grid, std::vector<Page> pages);
  // The arrows that turn the leaves; each shows only while there is a leaf its way.
  void SetArrows(Engine::GameObject* back, Engine::GameObject* next);
  void ShowLeaf(int leaf);  // clamped to the leaves there are
  // The leaf that holds the page of that address; the first when none does.
  int LeafOf(const std::string& address) const;
  void Turn(int by) { ShowLeaf(m_leaf + by); }
  int Leaf() const { return m_leaf; }
  int LeafCount() const { return int((m_pages.size() + kPerLeaf - 1) / kPerLeaf); }
  static void Paint(const std::string& address);

 private:
  Engine::Sprite* Icon(const std::string& pageName);
  void ShowArrows();

  Kit::Ui m_ui{nullptr, nullptr};
  Engine::Ref<Engine::Transform> m_grid;
  Engine::Ref<Engine::GameObject> m_back, m_next;
  std::vector<Page> m_pages;
  int m_leaf = 0;
  std::vector<std::unique_ptr<Engine::Sprite>> m_icons;  // owned: images hold sprites weakly
};

class BookScene {
 public:
  // Registers the scene builder under Globals::kBookScene (once).
  static void Register();
};

}  // namespace MFN::Scenes
