#pragma once
// Shared by the replay fuzz targets: a painting logic that no camera drives,
// with canvases of a small page, and the game's own brushes, so a record
// that parses is played through the real brush engine the way the gallery
// plays it.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "painting/brush/brush.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/canvas.h"
#include "tests/fuzz/fuzz_support.h"

namespace Marrowfen::Fuzz {

class ReplayStage {
 public:
  static constexpr int kSide = 48;  // the page's canvases, world units

  ReplayStage() {
    Engine::Application::SetContentPath(ContentDir());
    FernHall::Games::Painting::Tools::PaintingBrushAssetResolver::Install();
    for (const char* name : {"marker", "crayon", "bucket", "eraser", "sparkle"})
      m_brushes[name] =
          FernHall::Games::Painting::Tools::PaintingBrushLoader::LoadFile(ContentDir() + "/brushes/" + name + ".json");
    s_events = Engine::GameObject::Create("EventSystem");
    s_events->AddComponent<Engine::EventSystem>();
    auto texture = std::make_shared<Engine::Texture2D>(kSide, kSide);
    m_outline = Engine::Sprite::Create(texture, Engine::Rect(0, 0, kSide, kSide), {0.5f, 0.5f}, 1);
    m_entry.SetOutlineSprite(m_outline);
    m_entry.SetSaveAndLoad(false);
    // The one object left between inputs goes at exit before the engine's
    // lists it is in (made before this handler, so destroyed after it).
    std::atexit([] { Engine::GameObject::DestroyImmediate(s_events); });
  }

  // A canvas at `position` of a logic of its own, as the gallery builds one.
  struct Canvas {
    FernHall::Games::Painting::PaintingLogic* logic = nullptr;
    FernHall::Games::Painting::PaintingCanvasController* canvas = nullptr;
  };
  Canvas Add(Engine::Vector2 position, int index) {
    Engine::GameObject* holder = Engine::GameObject::Create("Replay Page");
    auto* logic = holder->AddComponent<FernHall::Games::Painting::PaintingLogic>();
    logic->SetEnabled(false);
    Engine::GameObject* go = Engine::GameObject::Create("Replay Canvas", holder->GetTransform());
    go->GetTransform()->SetPosition({position.x, position.y, 0});
    auto* canvas = go->AddComponent<FernHall::Games::Painting::PaintingCanvasController>();
    canvas->SetRecording(false);
    canvas->Init(logic, &m_entry, "fuzz", index);
    logic->AddCanvas(canvas);
    m_holders.push_back(holder);
    return {logic, canvas};
  }
  // Plays `replay` into `canvas` to its end.
  void Play(FernHall::Games::Painting::PaintingStrokeReplay& replay, const Canvas& canvas) {
    replay.Start(*canvas.logic, *canvas.canvas, [this](const std::string& name) {
      auto it = m_brushes.find(name);
      return it == m_brushes.end() ? nullptr : it->second.get();
    });
    replay.PlayAll();
  }
  // Drops the canvases added since the last call.
  void Clear() {
    for (Engine::GameObject* holder : m_holders) Engine::GameObject::DestroyImmediate(holder);
    m_holders.clear();
  }

 private:
  std::map<std::string, std::shared_ptr<FernHall::Games::Painting::Tools::PaintingBrush>> m_brushes;
  std::shared_ptr<Engine::Sprite> m_outline;
  FernHall::Games::Painting::PaintingPageCanvas m_entry;
  std::vector<Engine::GameObject*> m_holders;
  static inline Engine::GameObject* s_events = nullptr;
};

}  // namespace Marrowfen::Fuzz
