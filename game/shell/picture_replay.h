#pragma once
// PictureReplay: what the "My pictures" viewer asks of the replay of an
// album picture (how it was painted, stroke by stroke). The gallery knows
// only this face; the painting side (MFN::Painting::PaintingPictureReplay)
// builds the page and plays its stroke records. One lives in the gallery
// scene, on an object of its own.
#include <string>

#include "engine/core/component.h"

namespace Engine {
class Sprite;
}

namespace MFN::Gallery {

class PictureReplay : public Engine::Component {
 public:
  // Whether the picture at `path` can be replayed. Checked once per picture
  // file: a damaged or missing record gives one log line and false.
  virtual bool HasReplay(const std::string& path) = 0;
  // Starts the replay of the picture at `path` (stopping any other); false
  // when it has none.
  virtual bool Play(const std::string& path) = 0;
  // Plays the rest at once; the end stays on show for a moment.
  virtual void SkipToEnd() = 0;
  virtual void Stop() = 0;
  // From Play until the end has been on show (or Stop).
  virtual bool Playing() const = 0;
  // The replay as it stands; none until its page is ready.
  virtual Engine::Sprite* Frame() const = 0;
  // 0 to 1: how far the replay has come.
  virtual float Progress() const = 0;
  // The picture was deleted: its replay goes with it.
  virtual void Forget(const std::string& path) = 0;
};

}  // namespace MFN::Gallery
