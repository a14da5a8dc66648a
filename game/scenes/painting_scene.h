#pragma once
// The painting scene "s04_Painting": the chosen character's page on the
// painting activity, a column of tools on the left (marker, crayon,
// sparkles, bucket, stickers), a palette of nine bright colours on the
// right, the region switch, the back and capture buttons, the countdown,
// the permission panel and the capture overlay.
namespace MFN::Scenes {

class PaintingScene {
 public:
  static constexpr const char* kName = "s04_Painting";
  // Registers the scene builder under kName (once).
  static void Register();
};

}  // namespace MFN::Scenes
