#include "engine/core/message_catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/core/log_tag.h"

// This file's log prefix.
static constexpr Engine::LogTag kLog{"Language"};

namespace Engine {

namespace {

// A catalogue larger than this is not one of ours.
constexpr size_t kMaxBytes = 16u << 20;

}  // namespace

bool MessageCatalogue::Load(const std::string& path) {
  messages_.clear();
  std::ifstream in(path, std::ios::binary);
  std::string data;
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size > 0 && static_cast<size_t>(size) <= kMaxBytes) data.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The header: magic, revision, count, then the offsets of the two tables
  // of (length, offset) pairs, originals and translations.
  const auto word = [&data](size_t at, bool swap) -> uint64_t {
    if (at + 4 > data.size()) return UINT64_MAX;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(data[at + k])) << (8 * k);
    if (swap) v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
    return v;
  };
  if (data.empty()) {
    kLog.Warning("Cannot read the message catalogue " + path);
    return false;
  }
  const bool swap = word(0, false) == 0xde120495u;
  const uint64_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
  if (word(0, swap) != 0x950412deu || count > data.size() / 16) {
    kLog.Warning("Cannot read the message catalogue " + path + ": not a catalogue");
    return false;
  }
  // Each entry's text, or false when it runs past the end of the file.
  const auto text = [&](uint64_t table, uint64_t i, std::string& out) {
    const uint64_t length = word(table + 8 * i, swap), offset = word(table + 8 * i + 4, swap);
    if (length == UINT64_MAX || offset == UINT64_MAX || offset + length > data.size()) return false;
    out.assign(data, offset, length);
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    std::string original, translation;
    if (!text(originals, i, original) || !text(translations, i, translation)) {
      messages_.clear();
      kLog.Warning("Cannot read the message catalogue " + path + ": entry " + std::to_string(i) + " is cut off");
      return false;
    }
    // A message with plural forms keeps its first form ("one\0many").
    original.resize(original.find('\0') == std::string::npos ? original.size() : original.find('\0'));
    translation.resize(translation.find('\0') == std::string::npos ? translation.size() : translation.find('\0'));
    if (!original.empty() && !translation.empty()) messages_.emplace(std::move(original), std::move(translation));
  }
  return true;
}

const char* MessageCatalogue::Find(const std::string& key) const {
  auto it = messages_.find(key);
  return it == messages_.end() ? nullptr : it->second.c_str();
}

}  // namespace Engine
