/*
 * Writes, reads and deletes the files that tie an album picture to its replay. Each file name is
 * derived from the picture's own name, so a picture path is enough to find its link. Save packs
 * the records and the JSON into one job for the save worker. Load reads the JSON, lets Parse pull
 * in each record it names, then checks that the picture is still the one that was linked. Remove
 * reads the JSON more loosely, so that a damaged link can still be cleared away.
 */
#include "painting/canvas/painting_replay_link.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log_tag.h"
#include "painting/canvas/detail/save_worker.h"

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
  // A name that only starts with a dot is kept whole, so the stem is never cut to nothing: ".png"
  // stays ".png", while "a.b.png" gives "a.b".
  const size_t dot = fileName.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// A picture at "x/y/pic.png" maps to "pic.json" in the replay folder, whatever folder the picture
// is in. Callers must test the result, which is empty when JoinInside gives no path.
std::optional<std::string> LinkPath(const std::string& picturePath) {
  return Engine::Files::JoinInside(PaintingReplayLink::Folder(), StemOf(FileNameOf(picturePath)) + ".json");
}

// Reads one link file; the reason in `error` when it is not a whole link.
std::optional<PaintingReplayLink> Parse(const std::string& text, std::string& error) {
  // With exceptions turned off here, bad text comes back as a discarded value. The field reads
  // below do throw, on a missing key or a wrong type, and the catch turns that into `error`.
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
    for (const nlohmann::json& entry : json.at("canvases")) {
      PaintingReplayLink::Canvas canvas;
      canvas.index = entry.at("index").get<int>();
      canvas.id = entry.at("id").get<std::string>();
      const auto& position = entry.at("position");
      canvas.position = {position.at(0).get<float>(), position.at(1).get<float>()};
      const std::string strokes = entry.at("strokes").get<std::string>();
      // The record name comes from the file, so it has to be a plain name within the folder: a
      // path that JoinInside refuses, or any slash, rejects the whole link.
      auto path = Engine::Files::JoinInside(PaintingReplayLink::Folder(), strokes);
      if (!path || strokes.find('/') != std::string::npos) {
        error = "its record name '" + strokes + "' is not a file of the folder";
        return std::nullopt;
      }
      std::string reason;
      auto bytes = Engine::Files::ReadBytes(*path, &reason);
      // One unreadable record fails the whole link; a replay with some canvases left out is never
      // returned.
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

}  // namespace

std::string PaintingReplayLink::Folder() { return Engine::Application::PersistentDataPath() + "/" + c_folder; }

int64_t PaintingReplayLink::FileBytes(const std::string& path) {
  // Passing an error code keeps file_size from throwing, so a missing file gives -1.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

void PaintingReplayLink::Save() const {
  const std::string stem = StemOf(picture);
  auto jsonPath = Engine::Files::JoinInside(Folder(), stem + ".json");
  // Checked before anything is created or queued, so a refused name leaves no folder or files
  // behind.
  MFN_ERR_FAIL_COND(!jsonPath || picture.find('/') != std::string::npos, kLog,
                    "Picture name '" + picture + "' is not a plain file name; its replay is not kept");
  Engine::Files::CreateDirectories(Folder());
  // The job is filled completely before it is submitted, and the JSON entry is added after the
  // records. For "a.png" with canvases 0 and 2 the order is "a-0.strokes", "a-2.strokes",
  // "a.json".
  auto job = std::make_shared<detail::SaveJob>();
  nlohmann::json json = {{"picture", picture}, {"pictureBytes", pictureBytes}, {"page", page}};
  json["canvases"] = nlohmann::json::array();
  for (const Canvas& canvas : canvases) {
    const std::string strokes = stem + "-" + std::to_string(canvas.index) + ".strokes";
    job->files.emplace_back(Folder() + "/" + strokes, canvas.strokes);
    json["canvases"].push_back({{"index", canvas.index},
                                {"id", canvas.id},
                                {"position", {canvas.position.x, canvas.position.y}},
                                {"strokes", strokes}});
  }
  const std::string text = json.dump(2);
  job->files.emplace_back(*jsonPath, std::vector<uint8_t>(text.begin(), text.end()));
  // The callback captures nothing, so it does not depend on this link still existing when the job
  // ends.
  job->written = [](const detail::SaveJob& done) {
    if (!done.ok) kLog.Warning("The replay of a picture cannot be kept: " + done.error);
  };
  detail::SaveWorker::Submit(std::move(job));
}

std::optional<PaintingReplayLink> PaintingReplayLink::Load(const std::string& picturePath) {
  auto path = LinkPath(picturePath);
  if (!path || !Engine::Files::Exists(*path)) return std::nullopt;
  std::string error;
  std::optional<PaintingReplayLink> link;
  // `error` is filled by ReadText when the file cannot be read and by Parse when its content is
  // bad, so the one warning below covers both.
  if (auto text = Engine::Files::ReadText(*path, &error)) link = Parse(*text, error);
  MFN_WARN_FAIL_COND_V(!link, std::nullopt, kLog,
                       "Replay link " + *path + " cannot be used (" + error + "); the picture shows without a replay");
  // Another picture under the same name (put there outside the game) has no replay.
  if (link->picture != FileNameOf(picturePath) || link->pictureBytes != FileBytes(picturePath)) return std::nullopt;
  return link;
}

bool PaintingReplayLink::Exists(const std::string& picturePath) {
  auto path = LinkPath(picturePath);
  return path && Engine::Files::Exists(*path);
}

void PaintingReplayLink::Remove(const std::string& picturePath) {
  auto path = LinkPath(picturePath);
  if (!path || !Engine::Files::Exists(*path)) return;
  // The records it names, then the link itself.
  std::vector<std::string> files;
  // Parse is not used here because it gives up at the first fault. Checking each entry by itself
  // still finds the records a partly damaged link names.
  if (auto text = Engine::Files::ReadText(*path)) {
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("canvases") && json["canvases"].is_array())
      for (const nlohmann::json& entry : json["canvases"])
        if (entry.is_object() && entry.contains("strokes") && entry["strokes"].is_string())
          if (auto file = Engine::Files::JoinInside(Folder(), entry["strokes"].get<std::string>()))
            files.push_back(*file);
  }
  // The link goes last, so if removal stops halfway the JSON is still there to name the records.
  files.push_back(*path);
  // With an error code, remove does not throw, and a file that is missing or cannot be deleted
  // does not stop the rest.
  std::error_code error;
  for (const std::string& file : files) std::filesystem::remove(file, error);
}

}  // namespace FernHall::Games::Painting
