#pragma once
// PaintingFillProcessor: plays one bucket fill from a single tap. It begins a
// line at the tap on every receiver, adds a point at the tap each frame while
// raising its own copy of the line config's scale by 0.1, and ends the line
// once the scale reaches 3: 31 frames after Begin. Then it destroys its own
// scene object. One processor per tap; each has its own line id and config.
//
// Receivers are the canvases' input receivers, which live above the brush
// engine; Begin takes them as any component type with the receiver's
// BeginLine / ContinueLine / EndLine and keeps weak references to them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "painting/brush/painting_line_config.h"

namespace FernHall::Games::Painting {

class PaintingFillProcessor : public Engine::Component {
 public:
  // `lineConfig` is copied; the copy's scale is the fill's progress.
  template <class Reciever>
  void Begin(int lineID, Engine::Vector2 position, const std::vector<Reciever*>& recievers,
             const Tools::PaintingLineConfig& lineConfig);
  template <class Reciever>
  void Begin(int lineID, Engine::Vector2 position, const std::vector<Engine::Ref<Reciever>>& recievers,
             const Tools::PaintingLineConfig& lineConfig) {
    std::vector<Reciever*> live;
    for (auto& r : recievers) live.push_back(r.Get());
    Begin(lineID, position, live, lineConfig);
  }
  void CalculateMaxScale() { m_maxScale = 3; }
  // Ends a running fill now, at the scale it would have ended at (an undo
  // or a fresh page waits for the page's lines; a fill need not take its
  // remaining frames). Works while the processor is paused too.
  void Finish();

  bool IsPainting() const { return m_paint; }
  int LineID() const { return m_lineID; }
  const Tools::PaintingLineConfig& LineConfig() const { return m_lineConfig; }

 protected:
  void Update() override;

 private:
  // One receiver, weakly held, with its three line calls.
  struct Target {
    Engine::Ref<Engine::Object> reciever;
    void (*begin)(Engine::Object*, Tools::PaintingLineConfig&, int, Engine::Vector2);
    void (*proceed)(Engine::Object*, int, Engine::Vector2);
    void (*end)(Engine::Object*, int, Engine::Vector2);
  };
  void BeginTargets(int lineID, Engine::Vector2 position, std::vector<Target> targets,
                    const Tools::PaintingLineConfig& lineConfig);
  void CheckFillProgress();
  void CompleteProgress();

  bool m_paint = false;
  int m_lineID = 0;
  float m_maxScale = 3;
  Engine::Vector2 m_position;
  Tools::PaintingLineConfig m_lineConfig;
  std::vector<Target> m_inputReievers;
  int m_beginFrame = -1;  // the frame Begin ran in, whose update is not a fill step
};

template <class Reciever>
void PaintingFillProcessor::Begin(int lineID, Engine::Vector2 position, const std::vector<Reciever*>& recievers,
                                  const Tools::PaintingLineConfig& lineConfig) {
  std::vector<Target> targets;
  for (Reciever* r : recievers) {
    if (!r) continue;
    targets.push_back(Target{
        static_cast<Engine::Object*>(r),
        [](Engine::Object* o, Tools::PaintingLineConfig& c, int id, Engine::Vector2 p) {
          static_cast<Reciever*>(o)->BeginLine(c, id, p);
        },
        [](Engine::Object* o, int id, Engine::Vector2 p) { static_cast<Reciever*>(o)->ContinueLine(id, p, true); },
        [](Engine::Object* o, int id, Engine::Vector2 p) { static_cast<Reciever*>(o)->EndLine(id, p); }});
  }
  BeginTargets(lineID, position, std::move(targets), lineConfig);
}

}  // namespace FernHall::Games::Painting
