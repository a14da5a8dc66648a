#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine::Files {

namespace fs = std::filesystem;

std::optional<std::string> JoinInside(const std::string& folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  fs::path rel(name);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  bool namesSomething = false;  // "." and "./" are the folder itself, not a name inside it
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") namesSomething = true;
  }
  if (!namesSomething || name.find('\0') != std::string_view::npos) return std::nullopt;
  return folder + "/" + std::string(name);
}

static std::string Reason() { return std::strerror(errno); }

bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = Reason();
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = Reason();
      ::close(fd);
      return fail(why);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    std::string why = Reason();
    ::close(fd);
    return fail(why);
  }
  if (::close(fd) != 0) return fail(Reason());
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Reason());
  return true;
}

bool WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
  return WriteAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return out;
}

std::optional<std::string> ReadText(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return !ec && fs::is_directory(path, ec);
}

}  // namespace Engine::Files
