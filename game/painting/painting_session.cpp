/*
 * Forwards the painting activity's questions to whichever backend functions are connected and
 * falls back to local state for the rest. The test is made per function, so a partly filled
 * backend works too.
 */
#include "game/painting/painting_session.h"

#include <string>

#include "engine/core/log.h"

namespace MFN::Painting {

namespace {
// A function-local static is built on first use, so the order of static initialisation does not
// matter.
PaintingSession::Backend& TheBackend() {
  static PaintingSession::Backend backend;
  return backend;
}
Character& LocalCharacter() {
  static Character character = Character::Colonel_Wemby;
  return character;
}
}  // namespace

Character PaintingSession::GetCharacter() {
  if (auto& b = TheBackend(); b.getCharacter) return b.getCharacter();
  // Repairs only the local value; a backend's answer is returned as it comes.
  if (LocalCharacter() == Character::None) LocalCharacter() = Character::Colonel_Wemby;
  return LocalCharacter();
}

void PaintingSession::SetCharacter(Character character) {
  if (auto& b = TheBackend(); b.setCharacter) return b.setCharacter(character);
  LocalCharacter() = character;
}

void PaintingSession::SaveArtwork(Character character, int id) {
  if (auto& b = TheBackend(); b.saveArtwork) return b.saveArtwork(character, id);
  Engine::Log::Warning(std::string("[PaintingSession] No game manager: the rescue of ") + CharacterName(character) +
                       " is not stored");
}

void PaintingSession::SetBackend(Backend backend) { TheBackend() = std::move(backend); }
// Judged by saveArtwork alone.
bool PaintingSession::HasBackend() { return static_cast<bool>(TheBackend().saveArtwork); }

void PaintingSession::Reset() {
  TheBackend() = {};
  LocalCharacter() = Character::Colonel_Wemby;
}

}  // namespace MFN::Painting
