#include "engine/core/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace Engine::Files {

namespace fs = std::filesystem;

// Judges the text of the name alone: saves/one.png is joined, while /etc, an empty name and
// anything with a .. part give nothing, even a/../b, which would stay inside.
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

// The folder that holds `path` ("." for a bare name).
static std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // /a lies in /, and saves/a lies in saves.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is on disk only once its folder is: without this a power cut can
// bring the older file back.
static bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  ::close(fd);
  return ok;
}

static constexpr std::string_view kTemporaryMark = ".tmp-";

// The number that marks this process's temporary files: its process id. In
// the browser every page is process 42, and the file system a page starts
// with is what earlier pages left, so a page draws a number of its own: a
// temporary file of an earlier page (a tab closed in the middle of a write)
// is then told from one this page is writing.
static long OwnMark() {
#ifdef __EMSCRIPTEN__
  static const long mark = [] {
    std::random_device entropy;
    return static_cast<long>(entropy() % 999999999u) + 1;
  }();
  return mark;
#else
  return static_cast<long>(::getpid());
#endif
}

bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + std::string(kTemporaryMark) + std::to_string(OwnMark()) + "-" + std::to_string(counter++);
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
  if (!SyncFolder(FolderOf(path))) {
    // The new file is in place; only its durability is in doubt.
    if (error) *error = "the folder could not be synced: " + Reason();
    DataWritten();
    return false;
  }
  DataWritten();
  return true;
}

void DataWritten() {
#ifdef __EMSCRIPTEN__
  // The page's file system lives on its main thread; writers may be workers.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.marrowfenDataWritten) Module.marrowfenDataWritten();
  });
#endif
}

bool WriteAtomic(const std::string& path, std::string_view text, std::string* error) {
  return WriteAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error, size_t maxBytes) {
  auto fail = [&](std::string why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Non-blocking, so that opening a FIFO returns at once instead of waiting
  // for a writer; only regular files are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(Reason());
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    ::close(fd);
    return fail(why);
  }
  const auto tooLarge = [&] {
    ::close(fd);
    return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (uintmax_t(st.st_size) > maxBytes) return tooLarge();
  std::vector<uint8_t> out;
  out.reserve(size_t(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = Reason();
      ::close(fd);
      return fail(why);
    }
    if (n == 0) break;
    if (size_t(n) > maxBytes - out.size()) return tooLarge();  // it grew while read
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return out;
}

std::optional<std::string> ReadText(const std::string& path, std::string* error, size_t maxBytes) {
  auto bytes = ReadBytes(path, error, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // what is there afterwards.
  return !ec && fs::is_directory(path, ec);
}

std::optional<std::string> WhyNotWritable(const std::string& path) {
  if (path.empty()) return std::string("no folder is named");
  fs::path folder = fs::path(path).lexically_normal();
  // Up to the nearest part that is there; what is missing below it can be made.
  for (;;) {
    struct stat link {};
    if (::lstat(folder.c_str(), &link) == 0) break;
    if (errno != ENOENT && errno != ENOTDIR) return Reason();  // ENOTDIR: a file on the way, judged above
    if (!folder.has_relative_path()) return std::string("no part of it is there");
    folder = folder.parent_path();
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    return errno == ENOENT ? std::string(folder.string() + " is a link to nothing") : folder.string() + ": " + Reason();
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  // Permissions alone do not tell (a read-only disk, root): a real file does.
  std::string probe =
      (folder / (".marrowfen-probe" + std::string(kTemporaryMark) + std::to_string(OwnMark()) + "-0")).string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return (folder.string() + ": " + Reason());
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

bool IsStaleTemporary(std::string_view name) {
  // <name>.tmp-<pid>-<n>, written by WriteAtomic of a process that is gone.
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size() || dash > 9) return false;
  auto digits = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return false;
  const long pid = std::stol(std::string(rest.substr(0, dash)));
  if (pid == OwnMark()) return false;
#ifdef __EMSCRIPTEN__
  // No other page writes this page's file system.
  return true;
#else
  return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
#endif
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, int depth) {
  std::vector<std::string> removed;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    // Links are not followed: a linked folder is not entered and a linked file is not removed. A
    // depth of 0 covers this folder alone, 1 its direct subfolders too.
    auto status = entry.symlink_status(typeError);
    if (typeError) continue;
    std::string name = entry.path().filename().string();
    if (fs::is_directory(status)) {
      if (depth > 0) {
        auto inner = RemoveStaleTemporaries(entry.path().string(), depth - 1);
        removed.insert(removed.end(), inner.begin(), inner.end());
      }
    } else if (fs::is_regular_file(status) && IsStaleTemporary(name)) {
      if (::unlink(entry.path().c_str()) == 0) removed.push_back(entry.path().string());
    }
  }
  return removed;
}

}  // namespace Engine::Files
