#include "game/shell/launcher.h"

#include "audio/audio_manager.h"
#include "engine/core/object_templates.h"
#include "game/shell/language_choice.h"
#include "game/shell/manager.h"
#include "game/shell/profile_manager.h"
#include "loading/loading_manager.h"

namespace MFN {

namespace {
// Roots without a parent, at the template's own position; each manager marks
// its object to survive scene loads as it registers.
void CreateIfMissing(const std::string& templateName, bool exists) {
  if (templateName.empty() || exists) return;
  Engine::ObjectTemplates::Instantiate(templateName, nullptr);
}
}  // namespace

void Launcher::Awake() {
  // The first launch of the process: the grown-ups' language before any words show.
  if (!Manager::HasInstance()) LanguageChoice::ApplyRemembered();
  CreateIfMissing(templateLoadingManager, Fernhall::Loading::LoadingManager::HasInstance());
  CreateIfMissing(templateManager, Manager::HasInstance());
  CreateIfMissing(templateAudioManager, FernHall::Audio::AudioManager::HasInstance());
  CreateIfMissing(templateProfileManager, Profiles::ProfileManager::HasInstance());
}

}  // namespace MFN
