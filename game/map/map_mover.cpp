#include "game/map/map_mover.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/map/detail/smooth_damp.h"

namespace MFN::Map {

using Engine::Vector3;

Vector3 MapMover::CheckBounds(Vector3 pos) const {
  // min before max: when the smallest value exceeds the largest, the largest wins.
  pos.x = std::min(std::max(pos.x, _bounds.x), _bounds.y);
  pos.y = std::min(std::max(pos.y, _bounds.z), _bounds.w);
  return pos;
}

void MapMover::KeepInsideBounds() {
  if (Engine::Transform* map = _map.Get()) map->SetPosition(CheckBounds(map->Position()));
  _mapLocationTarget = CheckBounds(_mapLocationTarget);
}

void MapMover::MoveMapViaButtons(Engine::Vector2 translation) {
  // A moving glide keeps the map; one still waiting for a quiet screen gives
  // way to the child's own steering.
  if (_isMapMovingAutomatically && !GlideHeld()) return;
  _isMapMovingAutomatically = false;
  StopManuallMovement();
  _moveRoutine = StartCoroutine(MoveRoutine(translation));
}

void MapMover::MoveAutomaticallyToRescueLocation(Vector3 position, bool instant) {
  StopManuallMovement();
  _mapMoveLocVelocity = {0, 0, 0};
  Engine::Transform* map = _map.Get();
  if (!map) return;
  Vector3 target = map->Position() - position;
  Vector3 clamped = CheckBounds(target);
  _mapLocationTarget = {clamped.x, clamped.y, target.z};
  if (instant) {
    map->SetPosition(_mapLocationTarget);
    return;
  }
  _isMapMovingAutomatically = true;
  _glideFrom = _glideAt = _glideShown = map->Position();
}

void MapMover::StopManuallMovement() {
  if (_moveRoutine) StopCoroutine(_moveRoutine);
  _moveRoutine = {};
  _isMapMovingManually = false;
  if (auto* audio = FernHall::Audio::AudioManager::Instance(); audio && _sfx.IsSet()) audio->Stop(_sfx);
}

Vector3 MapMover::WholePixelsFrom(Vector3 from, Vector3 to) const {
  if (_pixelsPerUnit <= 0) return to;
  auto whole = [&](float a, float b) { return a + std::trunc((b - a) * _pixelsPerUnit) / _pixelsPerUnit; };
  return {whole(from.x, to.x), whole(from.y, to.y), to.z};
}

Engine::Routine MapMover::MoveRoutine(Engine::Vector2 translation) {
  _isMapMovingManually = true;
  translation = translation * _manualMoveDistance;
  if (_pixelsPerUnit > 0)
    translation = {std::round(translation.x * _pixelsPerUnit) / _pixelsPerUnit,
                   std::round(translation.y * _pixelsPerUnit) / _pixelsPerUnit};
  for (;;) {
    if (Engine::Transform* map = _map.Get()) {
      Vector3 p = map->Position();
      map->SetPosition(CheckBounds({p.x - translation.x, p.y - translation.y, p.z}));
    }
    co_await Engine::WaitForSeconds{_manualUpdateInterval};
  }
}

bool MapMover::GlideHeld() const { return Engine::Time::UnscaledTime() - _lastTouchTime < _touchQuietTime; }

void MapMover::Update() {
  if (Engine::Input::TouchCount() > 0 || Engine::Input::GetMouseButton(0)) _lastTouchTime = Engine::Time::UnscaledTime();
  Engine::Transform* map = _map.Get();
  if (_isMapMovingAutomatically && map && GlideHeld()) {
    // The glide waits where it is and sets off afresh once the screen is quiet.
    _mapMoveLocVelocity = {0, 0, 0};
  } else if (_isMapMovingAutomatically && map) {
    const float dt = Engine::Time::DeltaTime();
    // The glide runs smoothly on its own position and shows it by whole
    // pixels from where it set off; a map moved meanwhile sets off afresh.
    if ((map->Position() - _glideShown).SqrMagnitude() > 1e-8f) _glideFrom = _glideAt = map->Position();
    _glideAt = detail::SmoothDamp(_glideAt, _mapLocationTarget, _mapMoveLocVelocity, dt * _autoMoveSpeed, dt);
    const bool arrived = (_glideAt - _mapLocationTarget).SqrMagnitude() < 0.0001f;
    _glideShown = WholePixelsFrom(_glideFrom, arrived ? _mapLocationTarget : _glideAt);
    map->SetPosition(_glideShown);
    if (arrived) _isMapMovingAutomatically = false;
  } else if (_isMapMovingManually && Engine::Input::TouchCount() > 0 &&
             Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Ended) {
    StopManuallMovement();
  }
}

}  // namespace MFN::Map
