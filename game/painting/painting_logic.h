#pragma once
// MFN::Painting::PaintingLogic: the painting scene's controller. On creation
// it loads the page of the chosen character, builds its canvases under the
// canvas container, picks the camera for the page shape and the screen,
// restarts the music, hands the loading display back and enters the intro.
// Tool and colour choices pass through it and are broadcast to listeners.
// Lives as long as the painting scene; releases its page on destruction.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_handle.h"
#include "engine/assets/asset_key.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/state_machine.h"
#include "game/painting/painting_page_config.h"
#include "game/painting/painting_types.h"
#include "painting/brush/painting_point_color.h"
#include "painting/canvas/painting_logic.h"
#include "painting/canvas/painting_replay_link.h"

namespace Engine {
class Canvas;
}

namespace MFN::Painting {

using FernHall::Games::Painting::Tools::PaintingPointColor;

class PaintingLogic : public FernHall::Games::Painting::PaintingLogic {
 public:
  PaintingLogic() = default;

  Engine::Event<PaintingToolType> EVENT_TOOL_SELECTED;
  Engine::Event<const PaintingPointColor&> EVENT_COLOR_SELECTED;

  // Editor testing aids; the running activity does not consult them.
  Globals::CHARACTERS m_testCharacter = Globals::CHARACTERS::Colonel_Wemby;
  int m_testID = 0;
  bool m_forceDebugInEditorMode = false;

  std::string m_assetConfigsPath = "Assets/_App/Contents/04.GamePainting/Configs";
  std::string m_canvasTemplate;                     // object template of one canvas; none: a bare canvas
  Engine::Ref<Engine::Transform> m_canvasContainer;
  Engine::AssetKey m_music;
  Engine::Ref<Engine::GameObject> m_introState, m_drawState, m_stickerState, m_bucketState, m_captureState;
  Engine::Ref<Engine::Canvas> m_uiController;
  Engine::Ref<Engine::GameObject> m_cameraDefault, m_cameraZoomed;

  void GoToIntroState();
  void GoToDrawState();
  void GoToCaptureState();
  void GoToLastState() { DoSelectTool(m_currentSelectedTool); }
  // Ignored while capturing.
  void SelectTool(PaintingToolType toolType);
  void DoSelectTool(PaintingToolType toolType);
  void ChangeColor(const PaintingPointColor& color);
  // Leaves for the rescue map (or the book) behind the loading display; a
  // capture under way is finished and saved first.
  void GoBackToRoom();
  // The undo, redo and fresh-page controls. A running fill ends first, so
  // the edit applies to a page with the fill in it. Ignored while capturing.
  void UE_Undo();
  void UE_Redo();
  void UE_FreshPage();
  // Runs every fill that is still growing (or paused) to its end at once.
  void FinishFills();

  PaintingPageConfig* config() const { return m_activePageConfig.get(); }
  // The asset address the page was loaded from.
  const std::string& configAddress() const { return m_configAddress; }
  // What a replay of the page as it stands now needs (the picture's name
  // and size are left for the caller); none when a canvas's record does
  // not reach back to the page's starting picture.
  std::optional<FernHall::Games::Painting::PaintingReplayLink> ReplayLink() const;
  PaintingToolType currentSelectedTool() const { return m_currentSelectedTool; }
  Engine::SceneStateMachine* stateMachine() const { return m_stateMachine.Get(); }

  // "{folder}/PaintingConfig-{character}-{page}.asset".
  static std::string ConfigAddress(const std::string& folder, Globals::CHARACTERS character, int page);

  // The camera choice for a page: zoomed only for a rectangular page on a
  // screen whose height / width is below 0.65.
  static bool UseZoomedCamera(PaintingShape shape, int screenWidth, int screenHeight);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void LoadConfig();
  void HandleConfigLoaded(const std::shared_ptr<PaintingPageConfig>& config);
  void SetDisplay();
  void SetCamera(bool zoomed);
  void ClearCanvases();
  void CreateCanvases();
  void LoadComplete();
  void CheckActiveState(Engine::GameObject* target);
  bool IsCapturing() const;

  std::shared_ptr<PaintingPageConfig> m_activePageConfig;
  Engine::Ref<Engine::SceneStateMachine> m_stateMachine;
  PaintingToolType m_currentSelectedTool = PaintingToolType::Brush;
  Engine::AsyncOperationHandle m_configLoadHandle;
  std::string m_configAddress;
};

}  // namespace MFN::Painting
