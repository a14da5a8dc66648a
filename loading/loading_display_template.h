#pragma once
// The loading display's object template: a full-screen overlay canvas with
// a soft background, a spinning ring of dots, a progress bar and a
// percentage text, animated in and out by an Animator ("Show", "Hide").
namespace Fernhall::Loading {

class LoadingDisplayTemplate {
 public:
  static constexpr const char* kName = "LoadingDisplay";
  static constexpr float kShowSeconds = 0.4f;
  static constexpr float kHideSeconds = 0.35f;
  // Drawn above every game canvas.
  static constexpr int kSortingOrder = 1000;
  // The jingle the display plays when it first appears ("Audio/sfx_jingle").
  static constexpr const char* kSfxShowGuid = "c0ed7d4e23322ad6a6436498f7cebb67";
  // Registers the template under kName (again: replaces it).
  static void Register();
};

}  // namespace Fernhall::Loading
