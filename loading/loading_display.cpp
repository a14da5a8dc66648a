#include "loading/loading_display.h"

#include "audio/audio_manager.h"

namespace Fernhall::Loading {

// The display is created inactive and first becomes active at the first
// Show, so this plays with the first loading display of the process only.
void LoadingDisplay::Start() {
  if (_sfxShow.RuntimeKeyIsValid()) FernHall::Audio::AudioManager::Instance()->PlaySFX(_sfxShow);
}

void LoadingDisplay::ShowAnimationEvent() {
  if (Event_ShowComplete.HasListeners()) Event_ShowComplete.Raise();
}

void LoadingDisplay::HideAnimationEvent() {
  if (Event_HideComplete.HasListeners()) Event_HideComplete.Raise();
}

}  // namespace Fernhall::Loading
