#pragma once
// PaintingReplayLink: what a replay of an album picture needs, kept beside
// the album in "<persistent>/Replays": the page the picture was painted on
// (its asset address), and each of the page's canvases with its position
// and its stroke record as it stood when the picture was taken. The records
// are copies, so painting the page further or starting it afresh later
// leaves the picture's replay as it was.
//
// On disk, for the album picture "<stem>.png":
//   <stem>-<index>.strokes  one canvas's stroke record (written first)
//   <stem>.json             {"picture": "<stem>.png", "pictureBytes": n,
//                            "page": "<address>", "canvases": [{"index": 0,
//                            "id": "Nib-0", "position": [x, y],
//                            "strokes": "<stem>-0.strokes"}]}
// The JSON is written last, so a link whose JSON is there is whole. The
// picture's size in bytes is kept too: another picture put in the album
// under the same name (outside the game) is not taken for this one.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector.h"

namespace FernHall::Games::Painting {

class PaintingReplayLink {
 public:
  static inline const char* c_folder = "Replays";
  // What a link may name, checked as it is read (with the records' own
  // limits, PaintingStrokeRecord): a link outside them is refused whole.
  static constexpr size_t c_maxCanvases = 16;                    // canvases of one page
  static constexpr size_t c_maxLinkBytes = 64 << 10;             // the JSON file
  static constexpr size_t c_maxRecordsBytes = size_t(16) << 20;  // all its records together

  struct Canvas {
    int index = 0;                 // the entry of the page it was built from
    std::string id;                // the canvas's id when painted
    Engine::Vector2 position;      // world position its strokes were recorded at
    std::vector<uint8_t> strokes;  // its stroke record
    std::string strokesPath;       // the record's file (set by Load)
  };

  std::string picture;       // the album picture's file name
  int64_t pictureBytes = 0;  // its size when it was linked
  std::string page;          // the page config's asset address
  std::vector<Canvas> canvases;

  // The replay frame's limits, in pixels: a page of 2048 x 1536 shown at
  // twice its size fits.
  static constexpr int c_maxFrameSide = 8192;
  static constexpr int64_t c_maxFramePixels = int64_t(4096) * 4096;

  // The size in pixels of a frame showing canvases that span `span` world
  // units at `scale` pixels a unit, the scale lowered as far as the limits
  // ask; none (`error` says why) when the span is wider than any page.
  static std::optional<std::pair<int, int>> FrameSize(Engine::Vector2 span, float scale, std::string& error);

  // Reads the text of the link of picture `stem` and the records it names
  // from Folder(); none, with the reason in `error`, when it is not a whole
  // link inside the limits above.
  static std::optional<PaintingReplayLink> Parse(const std::string& text, const std::string& stem, std::string& error);

  // Queues the link's files on the canvas save worker (atomic writes,
  // records first, JSON last). A failure is one log line; nothing waits.
  void Save() const;
  // The link of the album picture at `picturePath`: none, quietly, when it
  // has none (an older picture, one put in the album from outside); none,
  // with one log line, when a file of its link is damaged or missing.
  static std::optional<PaintingReplayLink> Load(const std::string& picturePath);
  // Whether the album picture at `picturePath` has a link file (whole or not).
  static bool Exists(const std::string& picturePath);
  // Removes the link of an album picture (it was deleted): only the files
  // named from the picture's own stem, its records first, the link last,
  // whatever the link's JSON says.
  static void Remove(const std::string& picturePath);
  // Removes what a kill left in the replays' folder, as start-up removes
  // stale temporaries: records whose link is missing, and links (with their
  // records) whose picture is in none of `albums`, each only once it is
  // older than c_orphanSeconds (a save may be writing it). Nothing is
  // judged when the first album cannot be read. The paths removed.
  static constexpr int c_orphanSeconds = 60;
  static std::vector<std::string> RemoveOrphans(const std::vector<std::string>& albums);
  // "<persistent>/Replays".
  static std::string Folder();
  // The size of a file in bytes; -1 when it cannot be read.
  static int64_t FileBytes(const std::string& path);
};

}  // namespace FernHall::Games::Painting
