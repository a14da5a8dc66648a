#include "painting/canvas/painting_stroke_replay.h"

#include <algorithm>

#include "engine/core/log_tag.h"
#include "painting/brush/painting_brush.h"
#include "painting/canvas/painting_canvas_controller.h"
#include "painting/canvas/painting_logic.h"  // before the canvas, whose receiver base needs it

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingStrokeReplay"};

namespace FernHall::Games::Painting {

using Type = PaintingStrokeRecord::EventType;

// The old events go before parsing, so after a refused record nothing is left to play: Done() is
// true and Progress() returns 1.
bool PaintingStrokeReplay::Load(const std::vector<uint8_t>& bytes, const std::string& source) {
  m_events.clear();
  m_schedule.clear();
  m_next = 0;
  m_source = source;
  std::string error;
  auto events = PaintingStrokeRecord::Parse(bytes, error);
  MFN_WARN_FAIL_COND_V(!events, false, kLog, "Stroke record " + source + " cannot be replayed (" + error + ")");
  MFN_WARN_FAIL_COND_V(
      std::any_of(events->begin(), events->end(), [](const auto& e) { return e.type == Type::Resume; }), false, kLog,
      "Stroke record " + source + " cannot be replayed (it does not go back to the start of the page)");
  m_events = std::move(*events);
  Schedule();
  return true;
}

// Play times from the input points' times: each step forward in record
// time counts, up to c_maxPause; a step back (a later visit, another run of
// the game) counts as nothing.
void PaintingStrokeReplay::Schedule() {
  m_schedule.resize(m_events.size());
  float clock = 0;
  bool timed = false;
  float last = 0;
  for (size_t i = 0; i < m_events.size(); ++i) {
    const auto& e = m_events[i];
    if (e.type == Type::Begin || e.type == Type::Point || e.type == Type::End || e.type == Type::Sticker) {
      // A time that is no number (refused by the record's checks) counts as nothing too.
      const float step = e.time - last;
      if (timed && step > 0) clock += std::min(step, c_maxPause);
      last = e.time;
      timed = true;
    }
    m_schedule[i] = clock;
  }
}

void PaintingStrokeReplay::Start(PaintingLogic& logic, PaintingCanvasController& canvas, BrushLookup brushes,
                                 StickerLookup stickers) {
  m_logic = &logic;
  m_canvas = &canvas;
  m_brushes = std::move(brushes);
  m_stickers = std::move(stickers);
  m_lines.clear();
  m_next = 0;
  m_clock = 0;
  // Recording goes off before the clear, so neither the clear nor the replayed strokes are
  // recorded.
  canvas.SetRecording(false);
  canvas.ClearNow();
  // The cleared page is committed before the history is emptied, so a replayed undo cannot go back
  // past it.
  logic.CommitStepNow();
  logic.ClearHistory();
}

float PaintingStrokeReplay::Progress() const {
  if (Done()) return 1;
  // By play time, so a bar of it moves evenly (a fill is many events in a short time).
  if (Duration() > 0) return std::clamp(m_clock / Duration(), 0.0f, 1.0f);
  // Reached when every play time is zero; 3 of 12 events played give 0.25. Done() has already
  // answered for an empty record, so the divisor is not zero.
  return float(m_next) / float(m_events.size());
}

// The pointer is into m_lines and is good only until that vector next grows or Pass() erases from
// it.
PaintingStrokeReplay::Line* PaintingStrokeReplay::FindLine(int id) {
  for (Line& line : m_lines)
    if (line.id == id) return &line;
  return nullptr;
}

void PaintingStrokeReplay::Pass() {
  m_logic->RunPassNow();
  // A line's config lives until the canvas has run its last pass.
  std::erase_if(m_lines, [this](const Line& line) { return !m_canvas->LineContext(line.id); });
}

void PaintingStrokeReplay::Play(const PaintingStrokeRecord::Event& e) {
  switch (e.type) {
    case Type::Visit:
      m_logic->ClearHistory();
      break;
    case Type::Begin: {
      Tools::PaintingBrush* brush = m_brushes ? m_brushes(e.start.brush) : nullptr;
      if (!brush) {
        // No Line is stored for it, so the later Point and End events of this id find nothing and
        // are dropped too.
        kLog.Warning("Stroke record " + m_source + " names a brush '" + e.start.brush +
                     "' that is not there; its line is left out");
        break;
      }
      if (FindLine(e.lineId)) {  // begun again before its last pass: the canvas ends it
        m_canvas->BeginLineAt(*FindLine(e.lineId)->config, e.lineId, e.position, e.time, e.start.seed);
        break;
      }
      Line line{e.lineId, std::make_unique<Tools::PaintingLineConfig>()};
      line.config->brush = brush;
      line.config->pointColor.SetColor(e.start.color);
      line.config->spacing = e.start.spacing;
      line.config->scale = e.start.scale;
      line.config->paintRegions = e.start.paintRegions;
      // The canvas is given the heap object, whose address stays the same when the Line is moved
      // into m_lines or the vector grows.
      m_canvas->BeginLineAt(*line.config, e.lineId, e.position, e.time, e.start.seed);
      m_lines.push_back(std::move(line));
      break;
    }
    case Type::Point:
    case Type::End:
      if (Line* line = FindLine(e.lineId)) {
        line->config->scale = e.scale;
        if (e.type == Type::Point)
          m_canvas->ContinueLineAt(e.lineId, e.position, e.time);
        else
          m_canvas->EndLineAt(e.lineId, e.position, e.time);
      }
      break;
    case Type::Pass:
      Pass();
      break;
    case Type::Undo:
      m_logic->Undo();
      // Pass() and not a bare RunPassNow(), so that configs of lines the canvas no longer knows
      // are dropped here as well.
      Pass();
      break;
    case Type::Redo:
      m_logic->Redo();
      Pass();
      break;
    case Type::Clear:
      m_canvas->ClearNow();
      m_logic->CommitStepNow();
      break;
    case Type::Sticker: {
      Engine::Texture2D* art = m_stickers ? m_stickers(e.sticker) : nullptr;
      if (!art) {
        kLog.Warning("Stroke record " + m_source + " names a sticker '" + e.sticker +
                     "' that is not there; it is left out");
        break;
      }
      m_canvas->StampSticker(e.sticker, art, e.position, e.scale, e.rotation);
      break;
    }
    // Load refuses records that hold this event.
    case Type::Resume:
      break;
  }
}

void PaintingStrokeReplay::Advance(float seconds, float speed) {
  if (!m_logic || !m_canvas) return;
  // At speed 4, a call with 0.05 seconds moves the clock by 0.2, and every event due by then plays
  // in this one call.
  m_clock += seconds * speed;
  while (m_next < m_events.size() && m_schedule[m_next] <= m_clock) Play(m_events[m_next++]);
}

// Leaves m_clock where it was; Progress() still gives 1 afterwards because it asks Done() first.
void PaintingStrokeReplay::PlayAll() {
  if (!m_logic || !m_canvas) return;
  while (m_next < m_events.size()) Play(m_events[m_next++]);
}

}  // namespace FernHall::Games::Painting
