/*
 * Runs each scene load behind one reusable display. Show stores the load, forbids its activation
 * and starts the show animation; Update then waits for both the animation's end and the minimum
 * time before it allows activation. Once the load reports done, Update triggers the hide
 * animation, whose end event calls Hide to reset the state for the next load. If the display could
 * not be made at registration, loads are left to run uncovered.
 */
#include "loading/loading_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log_tag.h"
#include "engine/core/time.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"LoadingManager"};

namespace Fernhall::Loading {

// An empty template name, an unknown template and a display without an Animator all end the same
// way: whatever was made is destroyed and m_displayFailed makes later Show calls leave their loads
// alone.
void LoadingManager::OnRegistration() {
  Engine::GameObject* object =
      _templateDisplay.empty() ? nullptr : Engine::ObjectTemplates::Instantiate(_templateDisplay, GetTransform());
  LoadingDisplay* display = object ? object->GetComponent<LoadingDisplay>() : nullptr;
  if (!display || !display->Animator) {
    kLog.Error("Display template '" + _templateDisplay +
               "' did not give a LoadingDisplay with an Animator; scene loads will not be covered");
    if (object) Engine::DestroyImmediate(object);
    m_displayFailed = true;
    return;
  }
  object->GetTransform()->SetLocalPosition({0, 0, 0});
  object->GetTransform()->SetLocalRotation(Engine::Quaternion::identity());
  _display = display;
  // The display's events keep only a weak reference, so they do not call into a destroyed manager.
  Engine::Ref<LoadingManager> self(this);
  display->Event_ShowComplete.Subscribe([self] {
    if (self) self->OnShowComplete();
  });
  display->Event_HideComplete.Subscribe([self] {
    if (self) self->OnHideComplete();
  });
  // Configure needs _display to be set, as it uses it unchecked. Hide then leaves the fresh
  // display inactive until the first Show.
  Configure();
  Hide();
}

void LoadingManager::Configure() {
  LoadingDisplay* d = _display.Get();
  if (Engine::Image* fill = d->BarFillMask.Get()) {
    if (Engine::Transform* parent = fill->GetTransform()->Parent())
      parent->GetGameObject()->SetActive(!_hideProgressBar);
    fill->SetFillAmount(0);
  }
  if (Engine::Text* text = d->PercentLoadedText.Get()) text->GetGameObject()->SetActive(!_hidePercentageText);
  if (Engine::GameObject* bar = d->BarHolder.Get()) bar->SetActive(!_hideProgressBar);
  if (Engine::GameObject* holder = d->TextHolder.Get()) holder->SetActive(!_hidePercentageText);
  if (Engine::GameObject* wheel = d->IconWheel.Get()) wheel->SetActive(!_hideSpinnyWheel);
  // Ends the wait of a CheckReady coroutine and opens Update's guard.
  _hasDisplayLoaded = true;
}

// Runs at registration and after each hide animation. Dropping the operation here means the next
// Show has no earlier load to compare with; the flags not reset here are reset by Show.
void LoadingManager::Hide() {
  LoadingDisplay* d = _display.Get();
  if (!d) return;
  d->GetGameObject()->SetActive(false);
  _currentLoadingOperation.reset();
  _isLoading = false;
  _showComplete = false;
  if (Engine::Image* background = d->BackgroundImage.Get()) {
    Engine::Color c = background->GetColor();
    c.a = 0;
    background->SetColor(c);
  }
}

void LoadingManager::Show(std::shared_ptr<Engine::AsyncOperation> loadingOperation) {
  MFN_WARN_FAIL_COND(!loadingOperation, kLog, "Show without a loading operation");
  // A second tap on the button that started a load: the scene being shown
  // stays the one that comes; the newer load is held back for good, so two
  // scene changes can never race under one display.
  if (_currentLoadingOperation && _currentLoadingOperation != loadingOperation &&
      !_currentLoadingOperation->IsDone()) {
    loadingOperation->SetAllowSceneActivation(false);
    kLog.Warning("Already loading '" + _currentLoadingOperation->SceneName() + "'; the load of '" +
                 loadingOperation->SceneName() + "' is dropped");
    return;
  }
  // CheckReady calls Show again with the operation already stored here; the check above lets it
  // through because it is the same one.
  _currentLoadingOperation = loadingOperation;
  if (m_displayFailed) return;  // nothing to cover the change with: let the load run as it is
  // Must follow the m_displayFailed return: without a display Update never gets as far as allowing
  // activation again.
  loadingOperation->SetAllowSceneActivation(false);
  _timeElapsed = 0;
  _didTriggerFadeOutAnimation = false;
  _showComplete = false;
  _hasTriggeredActivation = false;
  _isLoading = true;
  if (!_hasDisplayLoaded) {
    StartCoroutine(CheckReady(loadingOperation));
    return;
  }
  // The display is reused, so the last load's figures are cleared before it becomes visible.
  SetProgress(0);
  LoadingDisplay* d = _display.Get();
  d->GetGameObject()->SetActive(true);
  if (Engine::Animator* animator = d->Animator.Get()) animator->SetTrigger("Show");
  if (Engine::Image* background = d->BackgroundImage.Get()) {
    Engine::Color c = background->GetColor();
    c.a = 1;
    background->SetColor(c);
  }
}

// The flag stops Update short of the hide trigger, even when the load is done.
void LoadingManager::ManualShow(std::shared_ptr<Engine::AsyncOperation> loadingOperation) {
  _isManualControl = true;
  Show(std::move(loadingOperation));
}

// Nothing hides at once; the next Update that finds the load done triggers the hide animation.
void LoadingManager::ManualLoadingComplete() { _isManualControl = false; }

void LoadingManager::SetProgress(float progress) {
  LoadingDisplay* d = _display.Get();
  if (!d) return;
  if (Engine::Image* fill = d->BarFillMask.Get()) fill->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
  if (Engine::Text* text = d->PercentLoadedText.Get()) {
    // Computed in double so 0.5 gives 50, not 51 from float noise.
    int percent = static_cast<int>(std::ceil(static_cast<double>(progress) * 100.0 - 1e-6));
    // Rounds up, so 0.421 reads 43%. The small subtraction absorbs float error: 0.07f is slightly
    // above 0.07 and would otherwise read 8%.
    text->SetText(std::to_string(percent) + "%");
  }
}

// Looks every 0.05 s until the display is configured, then starts Show afresh, which also resets
// the elapsed time.
Engine::Routine LoadingManager::CheckReady(std::shared_ptr<Engine::AsyncOperation> loadingOperation) {
  while (!_hasDisplayLoaded) co_await Engine::WaitForSeconds{0.05f};
  Show(loadingOperation);
}

void LoadingManager::Update() {
  if (!_hasDisplayLoaded || !_isLoading || !_currentLoadingOperation) return;
  Engine::AsyncOperation& op = *_currentLoadingOperation;
  SetProgress(op.Progress());
  if (!op.IsDone() || _didTriggerFadeOutAnimation) {
    _timeElapsed += Engine::Time::DeltaTime();
    // Both conditions must hold. With a minimum of 2 s and an animation of 0.4 s the time decides;
    // with a minimum of 0 the animation does.
    if (_showComplete && _timeElapsed >= _minTimeToShow && !_hasTriggeredActivation) {
      _hasTriggeredActivation = true;
      op.SetAllowSceneActivation(true);
    }
    return;
  }
  if (_isManualControl) return;  // waits for ManualLoadingComplete
  if (Engine::Animator* animator = _display->Animator.Get()) animator->SetTrigger("Hide");
  // The load stays done while the hide clip plays, so without this flag the trigger would be set
  // again every frame.
  _didTriggerFadeOutAnimation = true;
}

}  // namespace Fernhall::Loading
