#pragma once
// Building blocks of the main menu and grown-ups scenes: their screen and
// art, a pill button with words, and the two parent gates as they appear on
// screen. Every label of these scenes is an element named "Label".
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "game/scenes/detail/scene_kit.h"

namespace Engine {
class GameObject;
}
class ParentGate;
namespace ParentGateOld {
class ParentGate;
}

namespace MFN::Scenes::MenuParts {

constexpr Engine::Color kInk{0.22f, 0.18f, 0.40f, 1};
constexpr Engine::Color kSky{0.43f, 0.75f, 0.96f, 1};

// The camera, the canvas and the event system, and the scene's art on
// `root`; the returned Ui adds to the canvas.
Kit::Ui BuildScreen(Engine::GameObject* root);

// A tinted pill with words and a Button raising `onClick`.
Engine::Button* PillButton(const Kit::Ui& ui, const Kit::Element& element, const std::string& text, Engine::Color tint,
                           std::function<void()> onClick = {});

// The age gate over the whole screen, under `ui`'s parent: "AgeGate" (a
// blocker) holding "ParentGate" with four boxes "Box0".."Box3", keys
// "Key0".."Key9" and "GateClose". `onComplete` receives the gate's result.
ParentGate* BuildAgeGate(const Kit::Ui& ui, std::function<void(bool)> onComplete);

// The code gate, inactive, under `ui`'s parent: "CodeGate" with its
// "ModalBlock", boxes "CodeBox0".., keys "CodeKey0".."CodeKey9" and "CodeGateClose".
ParentGateOld::ParentGate* BuildCodeGate(const Kit::Ui& ui);

// A screen's title, as a label, said aloud by the voice line `voice` once the
// screen has come up, so a child who cannot read yet knows where they are.
Engine::Text* SpokenTitle(const Kit::Ui& ui, const Kit::Element& element, const Kit::Words& words,
                          const std::string& voice);

}  // namespace MFN::Scenes::MenuParts
