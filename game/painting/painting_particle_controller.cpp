/*
 * Moves a particle emitter with the first touch and keeps its colours in step with the selected
 * paint. Colour arrives by event: OnEnable subscribes to the painting logic and OnDisable lets go.
 * Touch is polled in Update, which does nothing until the tool button's Select has called Enable.
 */
#include "game/painting/painting_particle_controller.h"

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/painting_logic.h"

namespace MFN::Painting {

using FernHall::Games::Painting::Tools::PaintingPointColor;

void PaintingParticleController::Awake() {
  // Taken once, because Update writes this depth back whenever it moves the emitter.
  m_zDepth = GetTransform()->Position().z;
  m_pointerEventData = std::make_unique<Engine::PointerEventData>(Engine::EventSystem::Current());
}

void PaintingParticleController::OnEnable() {
  PaintingLogic* logic = m_paintingLogic.Get();
  if (!logic) return;
  m_colourSubscription =
      logic->EVENT_COLOR_SELECTED.Subscribe([this](const PaintingPointColor& c) { HandleColourSelected(c); });
  // The event reports only later choices, so the colour already selected is applied by hand.
  UpdateParticleColor(logic->lineConfig().pointColor.Color());
}

void PaintingParticleController::OnDisable() {
  if (PaintingLogic* logic = m_paintingLogic.Get(); logic && m_colourSubscription)
    logic->EVENT_COLOR_SELECTED.Unsubscribe(m_colourSubscription);
  // Zero means "not subscribed". The handler captures this, so it must not stay registered beyond
  // the component's active time.
  m_colourSubscription = 0;
}

// Found on first use and kept. It can be null, so callers test it.
Engine::ParticleSystem* PaintingParticleController::Emitter() {
  if (!m_emitter) m_emitter = GetComponent<Engine::ParticleSystem>();
  return m_emitter.Get();
}

void PaintingParticleController::Update() {
  if (!m_enabled || Engine::Input::TouchCount() == 0) return;
  Engine::ParticleSystem* emitter = Emitter();
  Engine::Camera* camera = Engine::Camera::Main();
  if (!emitter || !camera) return;
  const Engine::Touch touch = Engine::Input::GetTouch(0);
  Engine::Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, m_zDepth});
  // Moved before Play, so the first sparks start at the finger. With a clearance of 30, a touch at
  // world y 100 puts the emitter at 130.
  emitter->GetTransform()->SetPosition({world.x, world.y + m_fingerClearance, m_zDepth});
  // Only a touch that begins off the UI starts the sparks; one that begins on a button and slides
  // onto the page stays dark until it is lifted.
  if (touch.phase == Engine::TouchPhase::Began && !IsOverUI(touch.position))
    emitter->Play();
  else if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled)
    emitter->Stop();
}

bool PaintingParticleController::IsOverUI(Engine::Vector2 screenPosition) {
  Engine::EventSystem* system = Engine::EventSystem::Current();
  if (!system) return false;
  // Pointer data belongs to one event system, so it is rebuilt when another has become current
  // since Awake.
  if (!m_pointerEventData || m_pointerEventData->GetEventSystem() != system)
    m_pointerEventData = std::make_unique<Engine::PointerEventData>(system);
  m_pointerEventData->position = screenPosition;
  m_raycastResults.clear();
  system->RaycastAll(*m_pointerEventData, m_raycastResults);
  // Hits without a RectTransform are scene objects and do not hold the sparks back.
  for (const auto& hit : m_raycastResults)
    if (auto* go = hit.gameObject.Get(); go && go->GetComponent<Engine::RectTransform>()) return true;
  return false;
}

Engine::Color PaintingParticleController::PaleTint(const Engine::Color& colour) {
  float h, s, v;
  Engine::Color::RGBToHSV(colour, h, s, v);
  // Saturation 1 becomes 0.25, and 0.5 becomes -0.25, which is passed on as it is. Alpha is not
  // part of HSV and is copied back afterwards.
  Engine::Color pale = Engine::Color::HSVToRGB(h, s - 0.75f, v, true);
  pale.a = colour.a;
  return pale;
}

void PaintingParticleController::UpdateParticleColor(const Engine::Color& colour) {
  if (Engine::ParticleSystem* emitter = Emitter()) emitter->SetStartColor(Engine::MinMaxColor(PaleTint(colour), colour));
}

void PaintingParticleController::HandleColourSelected(const PaintingPointColor& pointColor) {
  UpdateParticleColor(pointColor.Color());
}

void PaintingParticleController::Enable() {
  m_enabled = true;
  // Stopped here so that sparks wait for the next touch that begins, even when a finger is already
  // down.
  if (Engine::ParticleSystem* emitter = Emitter()) emitter->Stop();
  GetGameObject()->SetActive(true);
}

// The object stays active, and with it the colour subscription, so the tint is current when the
// brush is chosen again.
void PaintingParticleController::Disable() {
  m_enabled = false;
  if (Engine::ParticleSystem* emitter = Emitter()) emitter->Stop();
}

void PaintingUIToolButtonParticles::Select() {
  PaintingUIToolButton::Select();
  if (auto* p = m_particles.Get()) p->Enable();
}

void PaintingUIToolButtonParticles::Deselect() {
  PaintingUIToolButton::Deselect();
  if (auto* p = m_particles.Get()) p->Disable();
}

}  // namespace MFN::Painting
