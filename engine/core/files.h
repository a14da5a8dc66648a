#pragma once
// File helpers shared by everything that writes the user's data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

// `folder` + "/" + `name` when `name` is a relative path that stays inside
// `folder` (no "..", no absolute path, no empty name); none otherwise.
std::optional<std::string> JoinInside(const std::string& folder, std::string_view name);

// Writes to a temporary file in the same folder and renames it into place,
// so a crash or a full disk never leaves a damaged or empty file. On failure
// returns false, sets `error` to the reason and leaves any old file untouched.
bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);

}  // namespace Engine::Files
