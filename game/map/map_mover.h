#pragma once
// MapMover: moves the map's root object, stepping it while an arrow button
// is held and gliding it (or jumping) so that an alert comes to the centre,
// always within the allowed positions. A glide waits while a finger is on
// the screen and for a moment after it lifts, so the map never slides away
// from under a child's tap. A component of the map scene.
#include "engine/assets/asset_key.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace MFN::Map {

class MapMover : public Engine::Component {
 public:
  // Set when the scene is built.
  Engine::Ref<Engine::Transform> _map;  // the map's root; its world position moves
  float _manualMoveDistance = 0;        // world units per button step for a unit direction
  float _manualUpdateInterval = 0;      // seconds between button steps
  float _autoMoveSpeed = 0;             // glide factor: smoothing time = frame time x this
  Engine::Vector4 _bounds;              // x min x, y max x, z min y, w max y
  Engine::AssetKey _sfx;                // button movement sound (only stopped here)
  float _touchQuietTime = 1;            // seconds after the last touch before a glide moves
  // Screen pixels per world unit (0: unknown). Glides and button steps then
  // move the map by whole pixels, so the renderer can move the last picture
  // instead of drawing it again.
  float _pixelsPerUnit = 0;

  // Starts stepping by `translation` (ignored while a glide moves; a glide
  // still held by a recent touch is dropped instead).
  void MoveMapViaButtons(Engine::Vector2 translation);
  // Brings the world point `position` to the world origin, within the bounds.
  void MoveAutomaticallyToRescueLocation(Engine::Vector3 position, bool instant);
  Engine::Vector3 CheckBounds(Engine::Vector3 pos) const;
  // After the bounds changed: puts the map, and the glide's target, back inside them.
  void KeepInsideBounds();
  void StopManuallMovement();

  bool IsMapMovingAutomatically() const { return _isMapMovingAutomatically; }
  bool IsMapMovingManually() const { return _isMapMovingManually; }
  Engine::Vector3 MapLocationTarget() const { return _mapLocationTarget; }
  // A finger (or the mouse button) is down, or was within _touchQuietTime.
  bool GlideHeld() const;

 protected:
  void Update() override;

 private:
  Engine::Routine MoveRoutine(Engine::Vector2 translation);
  // `to` moved toward `from` so that it lies whole pixels from it (x and y).
  Engine::Vector3 WholePixelsFrom(Engine::Vector3 from, Engine::Vector3 to) const;

  Engine::RoutineHandle _moveRoutine;
  Engine::Vector3 _mapLocationTarget;
  Engine::Vector3 _mapMoveLocVelocity;
  Engine::Vector3 _glideFrom;   // where the map was when the glide (re)started
  Engine::Vector3 _glideAt;     // the glide's own, smooth position
  Engine::Vector3 _glideShown;  // the whole-pixel position it gave the map
  bool _isMapMovingAutomatically = false;
  bool _isMapMovingManually = false;
  float _lastTouchTime = -1e9f;  // unscaled time of the last frame with a touch
};

}  // namespace MFN::Map
