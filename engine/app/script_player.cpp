#include "engine/app/script_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"

namespace Engine {

ScriptPlayer::Status ScriptPlayer::Advance() {
  // Steps that need no frame (expectations that hold, screenshots) run back to back.
  while (m_status == Status::Running) {
    if (m_quit || m_index >= m_script.steps.size()) {
      m_status = Status::Finished;
      break;
    }
    const ScriptStep& s = m_script.steps[m_index];
    if (m_stepFrame == 0) m_stepStart = m_host.Now(), m_stepRealStart = std::chrono::steady_clock::now();
    bool done = RunStep(s);
    if (m_status != Status::Running) break;
    if (!done) {
      ++m_stepFrame;
      break;
    }
    ++m_index;
    m_stepFrame = 0;
    // A release gets a frame of its own: the next tap's press, or a
    // screenshot, waits until the game has drawn the frame that saw it.
    if (m_released) {
      m_released = false;
      break;
    }
  }
  return m_status;
}

void ScriptPlayer::Fail(const ScriptStep& s, const std::string& reason) {
  m_failure = m_script.file + ":" + std::to_string(s.line) + ":" + std::to_string(s.column) + ": " + reason;
  m_status = Status::Failed;
}

bool ScriptPlayer::ResolveTarget(const ScriptTarget& t, Vector2& out, const ScriptStep& s) {
  if (t.objectName.empty()) {
    out = t.position;
    return true;
  }
  auto p = m_host.ScreenPositionOf(t.objectName);
  if (!p) {
    Fail(s, "no visible object named '" + t.objectName + "'");
    return false;
  }
  out = *p;
  return true;
}

Vector2 ScriptPlayer::PointAlongPath(float fraction) const {
  float total = 0;
  for (size_t i = 1; i < m_path.size(); ++i) total += Vector2::Distance(m_path[i - 1], m_path[i]);
  float left = fraction * total;
  for (size_t i = 1; i < m_path.size(); ++i) {
    float length = Vector2::Distance(m_path[i - 1], m_path[i]);
    if (left <= length && length > 0) return Vector2::LerpUnclamped(m_path[i - 1], m_path[i], left / length);
    left -= length;
  }
  return m_path.back();
}

bool ScriptPlayer::RunStep(const ScriptStep& s) {
  using K = ScriptStep::Kind;
  double elapsed = m_host.Now() - m_stepStart;
  switch (s.kind) {
    case K::Tap:
      // Down before one frame, up before the next: a click within two frames.
      if (m_stepFrame == 0) {
        if (!ResolveTarget(s.at, m_from, s)) return false;
        m_host.PointerDown(m_from, m_host.Now());
        return false;
      }
      m_host.PointerUp(m_from, m_host.Now());
      m_released = true;
      return true;
    case K::Hold:
    case K::Drag: {
      if (m_stepFrame == 0) {
        m_path.clear();
        if (!ResolveTarget(s.at, m_from, s)) return false;
        m_path.push_back(m_from);
        for (const ScriptTarget& corner : s.via)
          if (!ResolveTarget(corner, m_path.emplace_back(), s)) return false;
        if (s.kind == K::Drag && !ResolveTarget(s.to, m_path.emplace_back(), s)) return false;
        m_host.PointerDown(m_from, m_stepStart);
        m_lastElapsed = 0;
        return false;
      }
      // The moves since the last frame, evenly spread over its time.
      const int n = s.kind == K::Drag ? s.samplesPerFrame : 1;
      for (int i = 1; i <= n; ++i) {
        double at = m_lastElapsed + (elapsed - m_lastElapsed) * i / n;
        float t = s.seconds > 0 ? static_cast<float>(std::min(1.0, at / s.seconds)) : 1.0f;
        Vector2 p = PointAlongPath(t);
        m_host.PointerMove(p, m_stepStart + at);
        if (t >= 1) {
          m_host.PointerUp(p, m_stepStart + at);
          m_released = true;
          return true;
        }
      }
      m_lastElapsed = elapsed;
      return false;
    }
    case K::WaitSeconds:
      // A small slack so that 0.5 s on a 1/60 s clock is 30 frames, not 31.
      return elapsed + 1e-6 >= s.seconds;
    case K::WaitFrames:
      return m_stepFrame >= s.frames;
    case K::Screenshot: {
      std::string error;
      if (!m_host.Screenshot(s.text, error)) Fail(s, "screenshot failed: " + error);
      return true;
    }
    case K::Key:
      m_host.Key(s.text);
      return true;
    case K::Quit:
      m_quit = true;
      return true;
    default: {
      std::string reason;
      if (Check(s, reason)) return true;
      // Keep trying for `within` seconds of the run's clock; a log line, which
      // work on other threads (saves, loads) may write, also gets as much real
      // time, however fast the frames run.
      const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_stepRealStart).count();
      if (elapsed + 1e-6 < s.within || (s.kind == K::ExpectLog && real < s.within)) return false;
      Fail(s, reason);
      return true;
    }
  }
}

bool ScriptPlayer::Check(const ScriptStep& s, std::string& reason) {
  using K = ScriptStep::Kind;
  switch (s.kind) {
    case K::ExpectObject:
      if (m_host.ObjectExists(s.text) != s.negate) return true;
      reason = s.negate ? "expected no object named '" + s.text + "'" : "expected an object named '" + s.text + "'";
      return false;
    case K::ExpectScene:
      if (m_host.SceneActive(s.text)) return true;
      reason = "expected scene '" + s.text + "' to be active";
      return false;
    case K::ExpectLog:
      if (m_host.LogSeen(s.text)) return true;
      reason = "expected a log line containing '" + s.text + "'";
      return false;
    case K::ExpectPixels: {
      // Only the part of the rect on the screen is looked at.
      const Vector2Int screen = m_host.ScreenSize();
      const int64_t x0 = std::max<int64_t>(s.rect.x, 0), y0 = std::max<int64_t>(s.rect.y, 0);
      const int64_t x1 = std::min<int64_t>(int64_t(s.rect.x) + s.rect.width, screen.x);
      const int64_t y1 = std::min<int64_t>(int64_t(s.rect.y) + s.rect.height, screen.y);
      if (x0 >= x1 || y0 >= y1) {
        reason = "the rect [" + std::to_string(s.rect.x) + ", " + std::to_string(s.rect.y) + ", " +
                 std::to_string(s.rect.width) + ", " + std::to_string(s.rect.height) + "] lies outside the " +
                 std::to_string(screen.x) + "x" + std::to_string(screen.y) + " screen";
        return false;
      }
      Color32 want(s.color);
      int64_t total = (x1 - x0) * (y1 - y0), matching = 0;
      for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
          auto c = m_host.Pixel(int(x), int(y));
          if (c && std::abs(c->r - want.r) <= s.tolerance && std::abs(c->g - want.g) <= s.tolerance &&
              std::abs(c->b - want.b) <= s.tolerance)
            ++matching;
        }
      if (double(matching) >= std::ceil(double(s.fraction) * double(total) - 1e-4)) return true;
      reason = "expected #" + ColorUtility::ToHtmlStringRGB(s.color) + " in the region, " + std::to_string(matching) +
               " of " + std::to_string(total) + " pixels match";
      return false;
    }
    default:
      return true;
  }
}

}  // namespace Engine
