#include "game/painting/painting_states.h"

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/painting/detail/painting_audio.h"
#include "game/painting/painting_logic.h"
#include "game/painting/painting_ui_paint.h"
#include "game/painting/painting_ui_tool.h"
#include "painting/brush/fill/painting_fill_processor.h"
#include "painting/canvas/painting_input_reciever.h"

namespace MFN::Painting {

void PaintingStateIntro::OnEnable() {
  if (auto* tools = m_toolController.Get()) tools->Show(0.5f);
  if (auto* paints = m_paintController.Get()) paints->Show(1);
  Engine::Ref<PaintingStateIntro> self(this);
  detail::PlayVo(m_voInstructions, 0, [self] {
    if (PaintingStateIntro* me = self.Get()) me->HandleInstructionsComplete();
  });
}

void PaintingStateIntro::Update() {
  if (Engine::Input::TouchCount() == 0 || Engine::Input::GetTouch(0).phase != Engine::TouchPhase::Began) return;
  auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true);
  Engine::GameObject* drawObject = logic ? logic->m_drawState.Get() : nullptr;
  auto* draw = drawObject ? drawObject->GetComponent<PaintingStateDraw>() : nullptr;
  if (!draw || draw->IsOverUI(Engine::Input::GetTouch(0).position)) return;
  logic->GoToDrawState();  // sets the default brush and colour on first entry
  draw->HandleTouch();     // this frame's touch begins the stroke
}

void PaintingStateIntro::HandleInstructionsComplete() {
  // The instructions may end after the child has already left the intro
  // (chosen a tool, started a capture); that state must not be overridden.
  if (!IsActiveAndEnabled()) return;
  if (auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true)) logic->GoToDrawState();
}

void PaintingStateDraw::SetDefaults() {
  if (auto* tools = m_toolController.Get()) tools->SetDefault();
  if (auto* paints = m_paintController.Get()) paints->SetDefault();
}

void PaintingStateBucket::Awake() {
  if (auto* paints = m_paintController.Get()) paints->SetDefault();
}

void PaintingStateBucket::OnDisable() {
  if (auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true)) logic->FinishFills();
}

void PaintingStateBucket::Begin(Engine::Vector2 position) {
  if (!lineConfig()) return;
  // A fill still growing ends now and its step is taken before this one
  // opens a line: a step waits for every line to close, so two quick taps
  // would otherwise be one step, and one undo would take both fills away.
  if (auto* logic = GetGameObject()->GetComponentInParent<PaintingLogic>(true);
      logic && !GetGameObject()->GetComponentsInChildren<FernHall::Games::Painting::PaintingFillProcessor>().empty()) {
    logic->FinishFills();
    logic->RunPassNow();
  }
  auto* go = Engine::GameObject::Create("Fill Processor - " + std::to_string(m_lineID), GetTransform());
  std::vector<FernHall::Games::Painting::PaintingInputReciever*> targets;
  for (auto& ref : m_targetRecievers)
    if (auto* r = ref.Get()) targets.push_back(r);
  FernHall::Games::Painting::Tools::PaintingLineConfig copy(*lineConfig());
  go->AddComponent<FernHall::Games::Painting::PaintingFillProcessor>()->Begin(m_lineID, position, targets, copy);
  m_lineID += int(m_targetRecievers.size());
}

}  // namespace MFN::Painting
