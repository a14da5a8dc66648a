#pragma once
// PaintingStrokeReplay: plays a canvas's stroke record back into another
// canvas through the real brush engine, so a child can watch how a picture
// was made. Each recorded line is begun with its own brush, colour, scale,
// region flag and random seed, fed its input points with their times, and
// run through the same brush passes, clears, undos and redos as it was
// live, and each sticker is stamped with its picture where it was placed,
// so the replay ends on the very pixels of the saved picture.
//
// The replay canvas belongs to a painting logic of its own that no camera
// drives (its passes are run here) and whose canvas records nothing and
// saves nothing. Playback follows the recorded times, `speed` times faster,
// with pauses between strokes cut to at most c_maxPause seconds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "painting/brush/painting_line_config.h"
#include "painting/canvas/painting_stroke_record.h"

namespace Engine {
class Texture2D;
}

namespace FernHall::Games::Painting {

class PaintingCanvasController;
class PaintingLogic;

namespace Tools {
class PaintingBrush;
}

class PaintingStrokeReplay {
 public:
  using BrushLookup = std::function<Tools::PaintingBrush*(const std::string& name)>;
  // A sticker's picture by its name; it must live until the replay ends.
  using StickerLookup = std::function<Engine::Texture2D*(const std::string& name)>;
  static constexpr float c_maxPause = 0.3f;  // seconds of record time

  // Reads a record; false, with one log line naming `source`, when it is
  // damaged or does not go back to the page's starting picture.
  bool Load(const std::vector<uint8_t>& bytes, const std::string& source);
  // Starts playing into `canvas` (cleared to its starting picture first),
  // a canvas of `logic`. Both must outlive the replay or end it first.
  // Without `stickers` a recorded sticker is left out (logged).
  void Start(PaintingLogic& logic, PaintingCanvasController& canvas, BrushLookup brushes, StickerLookup stickers = {});
  // Plays what falls within the next `seconds` of real time at `speed`.
  void Advance(float seconds, float speed);
  // Plays everything that is left.
  void PlayAll();
  bool Done() const { return m_next >= m_events.size(); }
  // 0 to 1: how far the replay has come, by play time.
  float Progress() const;
  // Record seconds from the first to the last event, pauses cut.
  float Duration() const { return m_schedule.empty() ? 0 : m_schedule.back(); }

 private:
  struct Line {
    int id = 0;
    std::unique_ptr<Tools::PaintingLineConfig> config;  // the context points at it while the line is open
  };
  void Schedule();
  void Play(const PaintingStrokeRecord::Event& e);
  void Pass();
  Line* FindLine(int id);

  std::vector<PaintingStrokeRecord::Event> m_events;
  std::vector<float> m_schedule;  // play time of each event
  size_t m_next = 0;
  float m_clock = 0;
  PaintingLogic* m_logic = nullptr;
  PaintingCanvasController* m_canvas = nullptr;
  BrushLookup m_brushes;
  StickerLookup m_stickers;
  std::vector<Line> m_lines;
  std::string m_source;
};

}  // namespace FernHall::Games::Painting
