#pragma once
// Launcher: on the first scene, creates the four process-wide managers from
// their object templates, each only when none exists yet, so a launcher in a
// later scene changes nothing. An empty template name is skipped.
#include <string>

#include "engine/core/component.h"

namespace MFN {

class Launcher : public Engine::Component {
 public:
  // Object template names, in creation order.
  std::string templateLoadingManager;
  std::string templateManager;
  std::string templateAudioManager;
  std::string templateProfileManager;

 protected:
  void Awake() override;
};

}  // namespace MFN
