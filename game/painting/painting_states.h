#pragma once
// The activity's states other than capture, each on its own state object
// under the activity's state machine: the intro (shows the controls and
// speaks the instructions, then moves on to drawing), drawing (touches paint
// strokes) and the bucket (a tap starts an animated fill). The sticker
// state has a file of its own (painting_state_stickers.h).
#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "painting/canvas/painting_input_controller.h"

namespace MFN::Painting {

class PaintingUIToolController;
class PaintingUIPaintController;

// A touch on the page during the instructions is not lost: it ends the
// intro at once and becomes the first stroke (the instructions go on).
class PaintingStateIntro : public Engine::Component {
 public:
  Engine::Ref<PaintingUIToolController> m_toolController;
  Engine::Ref<PaintingUIPaintController> m_paintController;
  Engine::AssetKey m_voInstructions;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void HandleInstructionsComplete();
};

class PaintingStateDraw : public FernHall::Games::Painting::PaintingInputController {
 public:
  Engine::Ref<Engine::Transform> m_objectContainer;  // no operation reads it
  Engine::Ref<PaintingUIToolController> m_toolController;
  Engine::Ref<PaintingUIPaintController> m_paintController;

 protected:
  // A brush and a colour are chosen before the first stroke.
  void Awake() override { SetDefaults(); }

 private:
  void SetDefaults();
};

class PaintingStateBucket : public FernHall::Games::Painting::PaintingInputController {
 public:
  // Fills count their line ids up from here, far from the ids of brush
  // strokes and stickers, so no stroke ever meets a fill's open line
  // (which would end it and draw nothing).
  static constexpr int kFirstFillLineId = 1000000;
  PaintingStateBucket() { m_lineID = kFirstFillLineId; }
  Engine::Ref<PaintingUIPaintController> m_paintController;

 protected:
  // The bucket may be the first tool chosen (during the instructions, before
  // any stroke): a colour is chosen before its first fill, as for a brush.
  void Awake() override;
  // A fill still growing when another tool is picked (or a capture starts,
  // or the page is left) lands whole now instead of pausing with its line
  // open: an open line would hold back the saving and the undo step of
  // every stroke that follows it.
  void OnDisable() override;
  // A tap starts a fill of its own; the finger does nothing more to it.
  void Begin(Engine::Vector2 position) override;
  void Continue(Engine::Vector2) override {}
  void End(Engine::Vector2) override {}
};

}  // namespace MFN::Painting
