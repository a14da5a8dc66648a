#pragma once
// File helpers shared by everything that writes the user's data.
#include <cstddef>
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
// so a crash or a full disk never leaves a damaged or empty file; the file
// and then its folder are synced, so the new file survives a power cut. On failure
// returns false, sets `error` to the reason and leaves any old file untouched.
bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// The whole content of a regular file; none (with the reason in `error`) for
// a missing or unreadable file, a folder, a FIFO or a device, which are
// refused without blocking. A file of more than `maxBytes` is refused too,
// before anything is read, so outside data cannot make a reader allocate
// more than its format ever needs.
inline constexpr size_t kNoSizeLimit = SIZE_MAX;
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr,
                                              size_t maxBytes = kNoSizeLimit);
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kNoSizeLimit);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
// Why files cannot be written in the folder `path` (a file or a dangling
// or looping link in its place or on the way, no permission, a read-only
// disk), or none when they can. A folder not made yet is judged by the
// nearest folder above it that is there. Writes and removes one small
// temporary file; creates nothing else.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Tells that the program's data changed on disk (a file written, a database
// committed). In the browser the page then writes its file system through
// to the browser's storage (batched, off this call); elsewhere it does nothing.
void DataWritten();

// Whether `name` is a temporary file of WriteAtomic ("<file>.tmp-<pid>-<n>")
// left by a process that no longer runs.
bool IsStaleTemporary(std::string_view name);
// Removes the stale temporary files in `folder` and, `depth` levels down, in
// its subfolders (symbolic links are not followed). Returns their paths.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, int depth);

}  // namespace Engine::Files
