#include "painting/brush/fill/painting_fill_processor.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace FernHall::Games::Painting {

void PaintingFillProcessor::BeginTargets(int lineID, Engine::Vector2 position, std::vector<Target> targets,
                                         const Tools::PaintingLineConfig& lineConfig) {
  GetTransform()->SetLocalPosition({position.x, position.y, 0});
  m_lineID = lineID;
  m_position = position;
  m_inputReievers = std::move(targets);
  m_lineConfig = lineConfig;
  m_lineConfig.scale = 0;
  for (auto& t : m_inputReievers)
    if (Engine::Object* r = t.reciever.Get()) t.begin(r, m_lineConfig, m_lineID, m_position);
  m_paint = true;
  m_maxScale = 3;
  m_beginFrame = Engine::Time::FrameCount();
}

void PaintingFillProcessor::Update() {
  // A processor begun during this frame's update takes its first step in the next frame.
  if (!m_paint || Engine::Time::FrameCount() == m_beginFrame) return;
  m_lineConfig.scale += 0.1f;
  for (auto& t : m_inputReievers)
    if (Engine::Object* r = t.reciever.Get()) t.proceed(r, m_lineID, m_position);
  CheckFillProgress();
}

void PaintingFillProcessor::Finish() {
  if (!m_paint) return;
  // The scale the fill would have reached, so it paints as a full fill does.
  while (m_lineConfig.scale < m_maxScale) m_lineConfig.scale += 0.1f;
  CheckFillProgress();
}

void PaintingFillProcessor::CheckFillProgress() {
  if (m_lineConfig.scale < m_maxScale) return;
  m_paint = false;
  for (auto& t : m_inputReievers)
    if (Engine::Object* r = t.reciever.Get()) t.end(r, m_lineID, m_position);
  CompleteProgress();
}

void PaintingFillProcessor::CompleteProgress() { Engine::GameObject::Destroy(GetGameObject()); }

}  // namespace FernHall::Games::Painting
