/*
 * Keeps, checks and deletes the files that let an album picture be replayed: one JSON link per
 * picture, plus one stroke record per canvas, all in one folder and named after the picture's
 * stem. Save queues the records and the link on the save worker. Load reads the link, has Parse
 * pull in every record, and then compares the picture's name and byte size with the file at hand.
 * Remove and RemoveOrphans find records purely by their names, so the naming helpers at the top
 * must agree with each other. Link contents are treated as possibly damaged, so counts, sizes,
 * positions and names are checked before use.
 */
#include "painting/canvas/painting_replay_link.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "painting/canvas/detail/save_worker.h"
#include "painting/canvas/painting_stroke_record.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"PaintingReplayLink"};

namespace FernHall::Games::Painting {

namespace {

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "mfn_20240131154502123_.png" -> "mfn_20240131154502123_".
std::string StemOf(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  // A leading dot does not start an extension: ".png" stays whole, so the stem is not empty.
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::optional<std::string> LinkPath(const std::string& picturePath) {
  // Only the file name counts, so a picture has the same link whichever album folder its path goes
  // through. The result is empty when JoinInside refuses the name.
  return Engine::Files::JoinInside(PaintingReplayLink::Folder(), StemOf(FileNameOf(picturePath)) + ".json");
}

// "<stem>-<index>.strokes": the only record name a picture's link uses.
std::string RecordName(const std::string& stem, int index) { return stem + "-" + std::to_string(index) + ".strokes"; }

// Whether `name` is a record file of the picture `stem` ("<stem>-<digits>.strokes").
bool IsRecordOf(const std::string& name, const std::string& stem) {
  static const std::string suffix = ".strokes";
  // The length test comes first: it demands at least one character between dash and suffix, and it
  // keeps the index of the dash within the name. For stem "a", "a-3.strokes" has 11 characters
  // against the 10 that are too few.
  if (name.size() <= stem.size() + 1 + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
      name[stem.size()] != '-' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  // Requiring digits alone keeps similar stems apart: for stem "a", the name "a-1-0.strokes"
  // leaves "1-0" here and is refused, as it belongs to stem "a-1".
  const size_t from = stem.size() + 1, to = name.size() - suffix.size();
  for (size_t i = from; i < to; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// The picture stem of a record file's name ("<stem>-<digits>.strokes"); none for other names.
std::optional<std::string> RecordStem(const std::string& name) {
  // The last dash is the separator because a stem may hold dashes itself: "a-b-0.strokes" gives
  // "a-b".
  const size_t dash = name.find_last_of('-');
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  std::string stem = name.substr(0, dash);
  if (!IsRecordOf(name, stem)) return std::nullopt;
  return stem;
}

// Whether `path` was last written more than `seconds` ago.
bool OlderThan(const std::filesystem::path& path, int seconds) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  // A time that cannot be read counts as not old, so the sweep keeps the file.
  return !error && std::filesystem::file_time_type::clock::now() - written > std::chrono::seconds(seconds);
}

// The album picture a link file names: its JSON's, else (a damaged link) the stem's PNG.
std::string LinkedPicture(const std::string& linkPath, const std::string& stem) {
  if (auto text = Engine::Files::ReadText(linkPath, nullptr, PaintingReplayLink::c_maxLinkBytes)) {
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // falls through to the PNG name.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("picture") && json["picture"].is_string()) {
      const std::string name = json["picture"].get<std::string>();
      // A name with a slash could point outside the album folder it is later joined to, so it is
      // passed over for the fallback.
      if (!name.empty() && name.find('/') == std::string::npos) return name;
    }
  }
  return stem + ".png";
}

// One canvas entry's own fields; false with the reason in `error`.
bool ParseCanvas(const nlohmann::json& entry, const std::string& stem, PaintingReplayLink::Canvas& canvas,
                 std::string& error) {
  // Missing fields and wrong types throw here; Parse catches them and turns them into its error
  // text.
  canvas.index = entry.at("index").get<int>();
  if (canvas.index < 0 || size_t(canvas.index) >= PaintingReplayLink::c_maxCanvases) {
    error = "its canvas index " + std::to_string(canvas.index) + " is out of bounds";
    return false;
  }
  canvas.id = entry.at("id").get<std::string>();
  if (canvas.id.size() > 256) {
    error = "a canvas id is too long";
    return false;
  }
  const auto& position = entry.at("position");
  canvas.position = {position.at(0).get<float>(), position.at(1).get<float>()};
  const float reach = PaintingStrokeRecord::c_maxReach;
  // Written as a negated "within reach" so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(canvas.position.x) <= reach && std::fabs(canvas.position.y) <= reach)) {
    error = "canvas " + std::to_string(canvas.index) + " lies out of reach";
    return false;
  }
  const std::string strokes = entry.at("strokes").get<std::string>();
  // The name must be the one derived from stem and index, so a link cannot claim another picture's
  // record.
  if (strokes != RecordName(stem, canvas.index)) {
    error = "its record name '" + strokes + "' is not the picture's own";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::pair<int, int>> PaintingReplayLink::FrameSize(Engine::Vector2 span, float scale,
                                                                 std::string& error) {
  // Canvases far apart (a damaged link) would ask for a frame of gigabytes.
  if (!(span.x <= c_maxFrameSide && span.y <= c_maxFrameSide && span.x * span.y <= float(c_maxFramePixels))) {
    error = "its canvases span " + std::to_string(span.x) + " x " + std::to_string(span.y) + " units, more than a page";
    return std::nullopt;
  }
  // Pixels grow with the square of the scale, hence the root. The floor of 1 avoids a division by
  // zero for an empty span.
  scale = std::min(scale, std::sqrt(float(c_maxFramePixels) / std::max(1.0f, span.x * span.y)));
  // A long, thin span can meet the pixel limit and still have too long a side, so the longer side
  // caps the scale as well.
  scale = std::min(scale, float(c_maxFrameSide) / std::max({1.0f, span.x, span.y}));
  // Each side is rounded and kept to at least one pixel: a span of 100.4 x 0 at scale 1.5 gives
  // 151 x 1.
  return std::pair{std::max(1, int(std::lround(span.x * scale))), std::max(1, int(std::lround(span.y * scale)))};
}

// Accepts a link whole or not at all: one bad entry or unreadable record rejects it, with the
// reason in `error`. The record bytes are loaded here too, so the result needs no further file
// reads.
std::optional<PaintingReplayLink> PaintingReplayLink::Parse(const std::string& text, const std::string& stem,
                                                            std::string& error) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "it is not JSON";
    return std::nullopt;
  }
  PaintingReplayLink link;
  try {
    link.picture = json.at("picture").get<std::string>();
    link.pictureBytes = json.at("pictureBytes").get<int64_t>();
    link.page = json.at("page").get<std::string>();
    const nlohmann::json& entries = json.at("canvases");
    if (!entries.is_array() || entries.size() > PaintingReplayLink::c_maxCanvases) {
      error = "its canvases are not a list of at most " + std::to_string(PaintingReplayLink::c_maxCanvases);
      return std::nullopt;
    }
    size_t recordsBytes = 0;
    for (const nlohmann::json& entry : entries) {
      PaintingReplayLink::Canvas canvas;
      if (!ParseCanvas(entry, stem, canvas, error)) return std::nullopt;
      // Two entries with one index would share a record name, so the second is refused.
      for (const PaintingReplayLink::Canvas& other : link.canvases)
        if (other.index == canvas.index) {
          error = "it names canvas " + std::to_string(canvas.index) + " twice";
          return std::nullopt;
        }
      auto path = Engine::Files::JoinInside(PaintingReplayLink::Folder(), RecordName(stem, canvas.index));
      if (!path) {
        error = "its picture's name is not a plain file name";
        return std::nullopt;
      }
      std::string reason;
      // Each read may use only what earlier records left of the total, so the limit holds for all
      // records together, not for each one.
      auto bytes = Engine::Files::ReadBytes(*path, &reason, PaintingReplayLink::c_maxRecordsBytes - recordsBytes);
      if (bytes) recordsBytes += bytes->size();
      if (!bytes) {
        error = "its record " + *path + " cannot be read: " + reason;
        return std::nullopt;
      }
      canvas.strokes = std::move(*bytes);
      canvas.strokesPath = *path;
      link.canvases.push_back(std::move(canvas));
    }
  } catch (const nlohmann::json::exception& e) {
    error = std::string("a field is missing or of the wrong type: ") + e.what();
    return std::nullopt;
  }
  if (link.canvases.empty()) {
    error = "it names no canvas";
    return std::nullopt;
  }
  return link;
}

std::string PaintingReplayLink::Folder() { return Engine::Application::PersistentDataPath() + "/" + c_folder; }

int64_t PaintingReplayLink::FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // -1 marks a file whose size cannot be read, a value no real size takes.
  return error ? -1 : int64_t(size);
}

void PaintingReplayLink::Save() const {
  const std::string stem = StemOf(picture);
  auto jsonPath = Engine::Files::JoinInside(Folder(), stem + ".json");
  // Load compares the stored name with a bare file name, so a name with a folder in it could never
  // match.
  MFN_ERR_FAIL_COND(!jsonPath || picture.find('/') != std::string::npos, kLog,
                    "Picture name '" + picture + "' is not a plain file name; its replay is not kept");
  Engine::Files::CreateDirectories(Folder());
  auto job = std::make_shared<detail::SaveJob>();
  nlohmann::json json = {{"picture", picture}, {"pictureBytes", pictureBytes}, {"page", page}};
  json["canvases"] = nlohmann::json::array();
  for (const Canvas& canvas : canvases) {
    const std::string strokes = RecordName(stem, canvas.index);
    // The strokes are copied into the job, so this object need not outlive the queued write.
    job->files.emplace_back(Folder() + "/" + strokes, canvas.strokes);
    json["canvases"].push_back({{"index", canvas.index},
                                {"id", canvas.id},
                                {"position", {canvas.position.x, canvas.position.y}},
                                {"strokes", strokes}});
  }
  const std::string text = json.dump(2);
  job->files.emplace_back(*jsonPath, std::vector<uint8_t>(text.begin(), text.end()));
  job->written = [](const detail::SaveJob& done) {
    if (!done.ok) kLog.Warning("The replay of a picture cannot be kept: " + done.error);
  };
  detail::SaveWorker::Submit(std::move(job));
}

// A missing link is normal and returns quietly, while one that exists but cannot be read or parsed
// is logged as a warning. Both give no replay.
std::optional<PaintingReplayLink> PaintingReplayLink::Load(const std::string& picturePath) {
  auto path = LinkPath(picturePath);
  if (!path || !Engine::Files::Exists(*path)) return std::nullopt;
  std::string error;
  std::optional<PaintingReplayLink> link;
  if (auto text = Engine::Files::ReadText(*path, &error, c_maxLinkBytes))
    link = Parse(*text, StemOf(FileNameOf(picturePath)), error);
  MFN_WARN_FAIL_COND_V(!link, std::nullopt, kLog,
                       "Replay link " + *path + " cannot be used (" + error + "); the picture shows without a replay");
  // Another picture under the same name (put there outside the game) has no replay.
  if (link->picture != FileNameOf(picturePath) || link->pictureBytes != FileBytes(picturePath)) return std::nullopt;
  return link;
}

// Tests only that the link file is there, without opening it, so Load may still return nothing
// where this is true.
bool PaintingReplayLink::Exists(const std::string& picturePath) {
  auto path = LinkPath(picturePath);
  return path && Engine::Files::Exists(*path);
}

void PaintingReplayLink::Remove(const std::string& picturePath) {
  const std::string stem = StemOf(FileNameOf(picturePath));
  auto path = LinkPath(picturePath);
  if (!path) return;
  // Records first, so that a kill on the way leaves a link whose records
  // are missing (refused, then swept as an orphan), never the reverse.
  std::error_code error;
  // Names are gathered first and deleted afterwards, so the folder does not change while it is
  // being listed.
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
    if (IsRecordOf(entry.path().filename().string(), stem)) records.push_back(entry.path().string());
  for (const std::string& file : records) std::filesystem::remove(file, error);
  std::filesystem::remove(*path, error);
}

std::vector<std::string> PaintingReplayLink::RemoveOrphans(const std::vector<std::string>& albums) {
  namespace fs = std::filesystem;
  std::vector<std::string> removed;
  std::error_code error;
  // Without a first album that can be listed, every picture would look missing and every old
  // replay would be deleted, so the sweep stops before touching anything.
  if (albums.empty() || !fs::is_directory(albums.front(), error)) return removed;
  fs::directory_iterator check(albums.front(), error);
  if (error) return removed;  // an album that cannot be read: no picture can be judged missing
  const auto remove = [&](const fs::path& path) {
    std::error_code ignored;
    // Only files really deleted are reported; a failed or needless removal is left out of the
    // list.
    if (fs::remove(path, ignored)) removed.push_back(path.string());
  };
  std::vector<fs::path> links, records;
  for (const auto& entry : fs::directory_iterator(Folder(), error)) {
    // The regular-file test follows symbolic links, so these need their own test to be skipped.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".json")
      links.push_back(entry.path());
    else if (RecordStem(name))
      records.push_back(entry.path());
  }
  for (const fs::path& link : links) {
    // Recent links are left alone, so a replay whose picture has not yet reached an album is not
    // swept at once.
    if (!OlderThan(link, c_orphanSeconds)) continue;
    const std::string stem = link.stem().string();
    const std::string picture = LinkedPicture(link.string(), stem);
    // One album that holds the picture is enough to keep the link and its records.
    const bool shown = std::any_of(albums.begin(), albums.end(), [&](const std::string& album) {
      std::error_code ignored;
      return fs::exists(fs::path(album) / picture, ignored);
    });
    if (shown) continue;
    // Its records first, the link last, as a delete does.
    for (const fs::path& record : records)
      if (IsRecordOf(record.filename().string(), stem)) remove(record);
    remove(link);
  }
  // The second pass takes old records that have no link file. Those deleted with their link above
  // are still in the list, hence the existence test; those whose link was kept stay.
  for (const fs::path& record : records) {
    std::error_code ignored;
    if (!fs::exists(record, ignored) || !OlderThan(record, c_orphanSeconds)) continue;
    // RecordStem always has a value here, because only names that gave one were put in `records`.
    if (!fs::exists(record.parent_path() / (*RecordStem(record.filename().string()) + ".json"), ignored))
      remove(record);
  }
  for (const std::string& path : removed) kLog.Info("Removed the orphaned replay file " + path);
  return removed;
}

}  // namespace FernHall::Games::Painting
