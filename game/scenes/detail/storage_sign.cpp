/*
 * Checks whether the folders for paintings and for saved pictures can be written to, and puts up a
 * sign when one cannot. StorageProblems gives the English lines and logs them; AddStorageSign uses
 * it to decide whether a sign is needed, then words the same findings in the player's language.
 */
#include "game/scenes/detail/storage_sign.h"

#include <mutex>
#include <set>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/language.h"
#include "engine/core/log_tag.h"
#include "engine/services/gallery_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/painting/painting_state_capture.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"StorageSign"};

namespace MFN::Scenes {

namespace {

constexpr Engine::Color kCard{1, 0.95f, 0.72f, 0.96f};
constexpr Engine::Color kInk{0.45f, 0.12f, 0.08f, 1};

// Once a run for each line, however often the screens are built.
void LogOnce(const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  // The whole line is the key, so the same folder failing for a different reason is logged again.
  // The lock covers both the set and the log call.
  if (logged.insert(line).second) kLog.Warning(line);
}

}  // namespace

// An empty result means both folders can be written to. The folders are checked afresh on each
// call; only the logging is held to once.
std::vector<std::string> StorageProblems() {
  std::vector<std::string> lines;
  const std::string data = Engine::Application::PersistentDataPath();
  if (auto why = Engine::Files::WhyNotWritable(data))
    lines.push_back("Paintings cannot be kept in " + data + " (" + *why + ")");
  const std::string album = Engine::GalleryService::PicturesPath() + "/" + MFN::Painting::PaintingStateCapture::kAlbum;
  if (auto why = Engine::Files::WhyNotWritable(album))
    lines.push_back("Pictures cannot be saved in " + album + " (" + *why + ")");
  for (const std::string& line : lines) LogOnce(line);
  return lines;
}

// Returns null when there is nothing to report, so callers must allow for no sign.
Engine::GameObject* AddStorageSign(const Kit::Ui& ui, const Kit::Element& element) {
  if (StorageProblems().empty()) return nullptr;
  // The sign says the same in the player's language (the log keeps English).
  std::vector<std::string> lines;
  const std::string data = Engine::Application::PersistentDataPath();
  // The folder and reason are filled in after translation, so a translation can place them in its
  // own order.
  if (auto why = Engine::Files::WhyNotWritable(data))
    lines.push_back(
        Engine::Fill(Engine::Tr("Paintings cannot be kept in {folder} ({why})"), {{"folder", data}, {"why", *why}}));
  const std::string album = Engine::GalleryService::PicturesPath() + "/" + MFN::Painting::PaintingStateCapture::kAlbum;
  if (auto why = Engine::Files::WhyNotWritable(album))
    lines.push_back(
        Engine::Fill(Engine::Tr("Pictures cannot be saved in {folder} ({why})"), {{"folder", album}, {"why", *why}}));
  Kit::Element card = element;
  // Replaces whatever name the caller gave; position, size and anchor stay.
  card.name = "StorageSign";
  Engine::Image* sign = ui.AddPicture(card, {.art = "Menus/pill", .tint = kCard});
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  // The label is centred with 20 pixels free at each side and 4 above and below: a 600 x 60 card
  // gets a 560 x 52 label. The element must therefore be larger than 40 x 8.
  ui.In(sign->GetTransform())
      .AddLabel({.name = "Label", .size = {element.size.x - 40, element.size.y - 8}}, {text, 17, kInk});
  return sign->GetGameObject();
}

}  // namespace MFN::Scenes
