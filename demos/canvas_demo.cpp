/*
 * Builds a painting scene in code, with UI buttons that choose the tool and the colour. A button
 * calls the demo controller, which writes the brush, region flag or colour into the painting
 * logic's line configuration and keeps a bucket flag beside it. The input component reads that
 * flag when a touch arrives and either draws a line or starts a fill. The page loads
 * asynchronously, so the buttons and tools exist before its canvases do. Callbacks hold Ref
 * handles and test them, since the objects they point to may be gone when they run.
 */
#include "demos/canvas_demo.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log_tag.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/physics2d_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/brush/loader/painting_brush_loader.h"
#include "painting/brush/material/brush_asset_resolver.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_input_controller.h"
#include "painting/canvas/painting_logic.h"
#include "painting/canvas/painting_page_config.h"
#include "painting/canvas/painting_screen_camera_controller.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"CanvasDemo"};

namespace Demos {

namespace {

using namespace FernHall::Games::Painting;

// Loads the page, builds its canvases and switches tools and colours when
// the demo's buttons are clicked. Owns the brushes and the page handle.
class CanvasDemoController : public Engine::Component {
 public:
  // Must be set before Awake runs, because Awake writes the starting line settings through it and
  // skips them if it is empty.
  Engine::Ref<PaintingLogic> logic;
  // Read by DemoInputController on each touch event. It changes together with the configured
  // brush, so the input path and the brush stay in step.
  bool bucket = false;

  // The line configuration gets a bare pointer while m_marker keeps ownership, so the brush must
  // stay loaded for as long as it is configured.
  void SelectBrush() {
    bucket = false;
    if (auto* l = logic.Get()) {
      l->lineConfig().brush = m_marker.get();
      l->lineConfig().paintRegions = false;
    }
  }
  // The bucket fills the area under the tap, on the canvas under the tap only.
  void SelectBucket() {
    bucket = true;
    if (auto* l = logic.Get()) {
      l->lineConfig().brush = m_bucket.get();
      l->lineConfig().paintRegions = true;
    }
  }
  void SelectColour(Engine::Color c) {
    if (auto* l = logic.Get()) l->lineConfig().pointColor.SetColor(c);
  }

 protected:
  void Awake() override {
    Tools::PaintingBrushAssetResolver::Install();
    const std::string brushes = Engine::Application::ContentPath() + "/brushes/";
    m_marker = Tools::PaintingBrushLoader::LoadFile(brushes + "marker.json");
    m_bucket = Tools::PaintingBrushLoader::LoadFile(brushes + "bucket.json");
    if (auto* l = logic.Get()) {
      l->lineConfig().spacing = 4;
      l->lineConfig().scale = 1;
      l->lineConfig().pointColor.SetColor({0.9f, 0.1f, 0.1f, 1});
    }
    // Comes after both loads because it copies the marker's pointer; called earlier, it would
    // configure a null brush.
    SelectBrush();
  }
  void Start() override {
    PaintingPageConfig::RegisterAssetType();
    m_page = Engine::AssetLoader::LoadAssetAsync<PaintingPageConfig>(CanvasDemo::kPageAddress);
    // Loading may finish after this component is destroyed, so the callback captures a Ref instead
    // of the bare pointer and does nothing if the Ref is empty.
    Engine::Ref<CanvasDemoController> self(this);
    m_page.OnCompleted([self](const Engine::AssetHandle<PaintingPageConfig>& done) {
      if (auto* me = self.Get()) me->BuildPage(done.Result());
    });
  }
  void OnDestroy() override {
    // The handle is assigned only in Start, so an object destroyed before that has no load to
    // release.
    if (m_page.IsValid()) Engine::AssetLoader::Release(m_page);
  }

 private:
  // Runs when the load completes. A missing page or a painting logic that has gone is logged as an
  // error, and no canvas is made.
  void BuildPage(const std::shared_ptr<PaintingPageConfig>& page) {
    PaintingLogic* l = logic.Get();
    MFN_ERR_FAIL_COND(!page || !l, kLog, std::string("Page ") + CanvasDemo::kPageAddress + " did not load");
    // Canvases side by side across the upper part of the screen, left to right.
    const std::vector<Engine::Vector3> places = {{-224, 60, 0}, {220, 60, 0}};
    int index = 0;
    for (const PaintingPageCanvas& entry : page->canvases()) {
      auto* go = Engine::GameObject::Create("Canvas", l->GetTransform());
      // Positions are local to the painting logic. The list holds two places, so indices 0 and 1
      // use it and index 2 or higher falls back to a default Vector3.
      go->GetTransform()->SetLocalPosition(index < int(places.size()) ? places[index] : Engine::Vector3{});
      auto* canvas = go->AddComponent<PaintingCanvasController>();
      // The thumbnail flag and the save handler are set before Init, so they are already in place
      // for whatever Init starts.
      canvas->m_saveThumbnail = true;
      canvas->Event_Saved.Subscribe(
          [](PaintingCanvasController*, const std::string& path) { kLog.Info("Saved " + path); });
      // The entry is passed by address and belongs to the loaded page, whose handle this
      // controller holds until OnDestroy. The index makes each canvas name unique: the first is
      // "TestPage-0", the second "TestPage-1".
      canvas->Init(l, &entry, "TestPage-" + std::to_string(index), index);
      l->AddCanvas(canvas);
      ++index;
    }
    // Logged after the last canvas is added, so a script that waits for this line finds the whole
    // page built.
    kLog.Info("Page ready");
  }

  std::shared_ptr<Tools::PaintingBrush> m_marker, m_bucket;
  Engine::AssetHandle<PaintingPageConfig> m_page;
};

// With the bucket, a touch starts a fill processor (31 frames, its own line
// id) on the canvas under the finger instead of a line.
class DemoInputController : public PaintingInputController {
 public:
  // If this reference is empty, touches take the base class's ordinary line path.
  Engine::Ref<CanvasDemoController> demo;

 protected:
  void Begin(Engine::Vector2 position) override {
    if (!demo || !demo->bucket) return PaintingInputController::Begin(position);
    // The receivers are held as references that may have emptied, so only the live ones are
    // gathered for the fill.
    std::vector<PaintingInputReciever*> targets;
    for (const auto& t : m_targetRecievers)
      if (auto* r = t.Get()) targets.push_back(r);
    // With no live receiver or no line configuration the touch is ignored before an object is
    // created or a line id is used up.
    if (targets.empty() || !lineConfig()) return;
    auto* go = Engine::GameObject::Create("Fill", GetTransform());
    go->AddComponent<PaintingFillProcessor>()->Begin(m_lineID, position, targets, *lineConfig());
    // Moves on to a fresh id, so the next fill does not share this one's.
    ++m_lineID;
  }
  // A bucket touch never called the base Begin, so there is no line to extend. Moves are dropped
  // here and the release is dropped in End for the same reason.
  void Continue(Engine::Vector2 position) override {
    if (!demo || !demo->bucket) PaintingInputController::Continue(position);
  }
  void End(Engine::Vector2 position) override {
    if (!demo || !demo->bucket) PaintingInputController::End(position);
  }
};

// Anchors and pivot all sit at the parent's lower left corner, so the position is simply the
// button's own lower left corner. Slots are 72 units apart and buttons 60 wide, which leaves gaps
// of 12: slot 3 starts at 16 + 72 * 3 = 232.
Engine::GameObject* AddButton(Engine::Transform* ui, const std::string& name, int slot, Engine::Color colour,
                              std::function<void()> onClick) {
  auto* go = Engine::GameObject::Create(name, ui);
  Engine::RectTransform* rt = Engine::EnsureRectTransform(go);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition({16.0f + 72.0f * float(slot), 12});
  rt->SetSizeDelta({60, 60});
  go->AddComponent<Engine::Image>()->SetColor(colour);
  go->AddComponent<Engine::Button>()->onClick.Subscribe(std::move(onClick));
  return go;
}

void Build(Engine::Scene&) {
  Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  auto* logicObject = Engine::GameObject::Create("PaintingLogic");
  auto* logic = logicObject->AddComponent<PaintingLogic>();

  // One world unit per screen pixel, the origin at the screen's centre.
  auto* cameraObject = Engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Engine::Camera>();
  // The orthographic size is half the visible height. A screen 768 pixels high gives 384, so 768
  // world units span 768 pixels. The height is read once, when the scene is built.
  camera->SetOrthographicSize(float(Engine::Screen::Height()) / 2);
  camera->SetBackgroundColor({0.93f, 0.93f, 0.88f, 1});
  cameraObject->AddComponent<Engine::Physics2DRaycaster>();
  // The painting is seen through this camera: its strokes show previews.
  logic->SetScreenCamera(cameraObject->AddComponent<PaintingScreenCameraController>());

  // Created inactive so that the logic can be assigned before activation lets Awake run.
  auto* demoObject = Engine::GameObject::CreateInactive("CanvasDemo");
  auto* demo = demoObject->AddComponent<CanvasDemoController>();
  demo->logic = logic;
  demoObject->SetActive(true);

  auto* input = Engine::GameObject::Create("PaintingInput")->AddComponent<DemoInputController>();
  input->SetPaintingLogic(logic);
  input->demo = demo;

  auto* ui = Engine::GameObject::Create("UI");
  ui->AddComponent<Engine::Canvas>();
  ui->AddComponent<Engine::GraphicRaycaster>();
  Engine::Ref<CanvasDemoController> ref(demo);
  AddButton(ui->GetTransform(), "Tool-Brush", 0, {0.4f, 0.4f, 0.4f, 1}, [ref] {
    if (ref) ref->SelectBrush();
  });
  AddButton(ui->GetTransform(), "Tool-Bucket", 1, {0.2f, 0.2f, 0.2f, 1}, [ref] {
    if (ref) ref->SelectBucket();
  });
  const struct {
    const char* name;
    Engine::Color colour;
  } colours[] = {{"Colour-Red", {0.9f, 0.1f, 0.1f, 1}},
                 {"Colour-Green", {0.1f, 0.7f, 0.2f, 1}},
                 {"Colour-Blue", {0.1f, 0.3f, 0.9f, 1}},
                 {"Colour-Yellow", {1.0f, 0.85f, 0.1f, 1}}};
  // Slot 2 stays empty, which separates the two tools from the colours in slots 3 to 6.
  int slot = 3;
  // Each handler copies its colour, because the array is local to this function and is gone by the
  // time a button is clicked.
  for (const auto& c : colours)
    AddButton(ui->GetTransform(), c.name, slot++, c.colour, [ref, colour = c.colour] {
      if (ref) ref->SelectColour(colour);
    });
}

}  // namespace

void CanvasDemo::Register() {
  if (!Engine::SceneManager::HasScene(kName)) Engine::SceneManager::RegisterScene(kName, &Build);
}

}  // namespace Demos
