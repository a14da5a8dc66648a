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
  // Registers the template under kName (again: replaces it).
  static void Register();
};

}  // namespace Fernhall::Loading
