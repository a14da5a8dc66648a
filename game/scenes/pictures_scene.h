#pragma once
// The child's own gallery, scene "s06_MyPictures": the pictures captured
// into the album as big thumbnails, a picture full screen on a tap, arrows
// and swipes to the next, a delete behind the code gate, and the way home.
// The behaviour is MFN::Gallery::MyPicturesGallery's; this lays it out.
namespace MFN::Scenes {

class PicturesScene {
 public:
  // Registers the scene builder under Globals::kPicturesScene (once).
  static void Register();
};

}  // namespace MFN::Scenes
