#pragma once
// LoadingManager: every scene change after start-up goes through Show. It
// holds the new scene back until its display has finished the show
// animation and a minimum time has passed, then lets it activate and hides
// the display once the load is done. A process-wide singleton component; its
// display is a child of its object, created once at registration and reused.
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/singleton.h"
#include "loading/loading_display.h"

namespace Fernhall::Loading {

class LoadingManager : public Engine::Singleton<LoadingManager> {
 public:
  void Show(std::shared_ptr<Engine::AsyncOperation> loadingOperation);
  // Show, with the display kept up after the load until ManualLoadingComplete.
  void ManualShow(std::shared_ptr<Engine::AsyncOperation> loadingOperation);
  void ManualLoadingComplete();
  // Fill of the bar and "N%" text (progress times 100, rounded up).
  void SetProgress(float progress);

  // Settings, read at registration (set them before the object activates).
  void SetTemplateDisplay(std::string templateName) { _templateDisplay = std::move(templateName); }
  void SetHideProgressBar(bool hide) { _hideProgressBar = hide; }
  void SetHideSpinnyWheel(bool hide) { _hideSpinnyWheel = hide; }
  void SetHidePercentageText(bool hide) { _hidePercentageText = hide; }
  void SetMinTimeToShow(float seconds) { _minTimeToShow = seconds; }
  float MinTimeToShow() const { return _minTimeToShow; }

  // State, for callers and tests.
  LoadingDisplay* Display() const { return _display.Get(); }
  bool IsLoading() const { return _isLoading; }
  bool ShowComplete() const { return _showComplete; }
  bool HasTriggeredActivation() const { return _hasTriggeredActivation; }
  bool DidTriggerFadeOutAnimation() const { return _didTriggerFadeOutAnimation; }
  bool IsManualControl() const { return _isManualControl; }
  bool HasDisplayLoaded() const { return _hasDisplayLoaded; }
  float TimeElapsed() const { return _timeElapsed; }
  const std::shared_ptr<Engine::AsyncOperation>& CurrentLoadingOperation() const { return _currentLoadingOperation; }

 protected:
  void OnRegistration() override;
  void Update() override;

 private:
  void Configure();
  void Hide();
  void OnShowComplete() { _showComplete = true; }
  void OnHideComplete() { Hide(); }
  Engine::Routine CheckReady(std::shared_ptr<Engine::AsyncOperation> loadingOperation);

  std::string _templateDisplay;
  bool _hideProgressBar = false;
  bool _hideSpinnyWheel = false;
  bool _hidePercentageText = false;
  float _minTimeToShow = 0;  // seconds, counted from Show

  Engine::Ref<LoadingDisplay> _display;
  std::shared_ptr<Engine::AsyncOperation> _currentLoadingOperation;
  bool _didTriggerFadeOutAnimation = false;
  bool _isLoading = false;
  bool _hasTriggeredActivation = false;
  float _timeElapsed = 0;
  bool _isManualControl = false;
  bool _hasDisplayLoaded = false;
  bool _showComplete = false;
  // The display template could not be made: loads then go ahead uncovered
  // instead of waiting for a display that will never exist.
  bool m_displayFailed = false;
};

}  // namespace Fernhall::Loading
