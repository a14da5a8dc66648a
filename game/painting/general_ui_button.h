#pragma once
// GeneralUIButton: a push button with press feedback (it shrinks while
// held), a grow-in show, and protection against double taps (after an
// accepted click further clicks are ignored for REENABLE_DELAY seconds).
// Lives on a UI element; its scheduled calls end with its object.
#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace MFN::Painting {

class GeneralUIButton : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler {
 public:
  static constexpr float DOWN_SCALE_AMOUNT = 0.05f;
  static constexpr float REENABLE_DELAY = 2;

  bool m_preventDoubleTap = true;
  bool m_hideOnAwake = true;
  bool m_autoShowOnAwake = true;
  float m_showDelay = 0.5f;                          // seconds before the automatic show
  Engine::Ref<Engine::GameObject> m_backgroundStateDefault;  // optional, shown at rest
  Engine::Ref<Engine::GameObject> m_backgroundStateDown;     // optional, shown while pressed
  Engine::AssetKey m_voDefault;
  Engine::Event<GeneralUIButton*> m_eventDown, m_eventClick, m_eventUp;

  void Show();
  void Show(float) { Show(); }
  void Hide();

  bool touchEnabled() const { return m_touchEnabled; }
  Engine::Vector3 defaultScale() const { return m_defaultScale; }
  Engine::Vector3 downScale() const { return m_downScale; }

  void OnPointerDown(Engine::PointerEventData& data) override;
  void OnPointerClick(Engine::PointerEventData& data) override;
  void OnPointerUp(Engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void PlayVO();
  virtual void HandleDown();
  virtual void HandleClick();
  virtual void HandleUp();

  void ShowBackground(bool pressed);
  void ReEnable();

  bool m_touchEnabled = false;
  Engine::Vector3 m_defaultScale{1, 1, 1};
  Engine::Vector3 m_downScale{1, 1, 1};
};

}  // namespace MFN::Painting
