#include "engine/core/log_tag.h"

namespace Engine::detail {

namespace {

// `file` from the checkout's root: every source of one build shares the
// root this file was compiled under.
std::string_view FromRoot(std::string_view file) {
  static const std::string_view root = [] {
    std::string_view self = __FILE__, tail = "engine/core/log_tag.cpp";
    return self.ends_with(tail) ? self.substr(0, self.size() - tail.size()) : std::string_view();
  }();
  if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
  return file;
}

}  // namespace

std::string FailWhere(const char* function, const char* file, int line, const char* condition) {
  std::string out("check \"");
  out.append(condition).append("\" held in ").append(function).append(", ");
  out.append(FromRoot(file)).append(":").append(std::to_string(line));
  return out;
}

}  // namespace Engine::detail
