/*
 * Formats log lines and passes them to standard error, an optional file and the installed sinks.
 * One mutex-guarded state holds the sinks and both output settings, and the level helpers lead
 * into Write, which does the delivery. LogCapture is built on the same sink list: it installs a
 * sink that fills its own store, and its queries read that store under a separate mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace Engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  // Ids count up from 1 and are not handed out again, so removing an old id cannot drop a newer
  // sink.
  int nextId = 1;
  bool toStderr = true;
  std::unique_ptr<std::ofstream> file;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during static teardown
  return *state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

std::string Log::Text(const LogEntry& entry) {
  if (entry.where.empty()) return entry.message;
  return entry.message + " (" + entry.where + ")";
}

void Log::Write(LogLevel level, std::string_view message, std::string_view where) {
  LogEntry entry{level, std::string(message), std::string(where)};
  std::vector<Sink> sinks;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::string text = Text(entry);
    if (s.toStderr) std::fprintf(stderr, "%s: %s\n", LevelName(level), text.c_str());
    if (s.file) *s.file << LevelName(level) << ": " << text << '\n' << std::flush;
    // Sinks are copied here and called after the lock is released, because the mutex is not
    // recursive: a sink that logs or adds or removes sinks would otherwise deadlock. A sink
    // removed meanwhile by another thread can therefore still get this entry.
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // The previous file closes before the new one opens, so a failed open returns false and leaves
  // file output off.
  s.file.reset();
  if (path.empty()) return true;
  auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
}

LogCapture::LogCapture(bool keepStderr) {
  m_sinkId = Log::AddSink([store = m_store](const LogEntry& e) {
    std::lock_guard lock(store->mutex);
    store->entries.push_back(e);
  });
  if (!keepStderr) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Remembers whether output was on, so a capture nested in a silencing one stores false and its
    // destructor leaves standard error off.
    m_restoreStderr = s.toStderr;
    s.toStderr = false;
  }
}

LogCapture::~LogCapture() {
  Log::RemoveSink(m_sinkId);
  if (m_restoreStderr) Log::SetStderrEnabled(true);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(m_store->mutex);
  return m_store->entries;
}

int LogCapture::Count(std::string_view message) const {
  std::lock_guard lock(m_store->mutex);
  int n = 0;
  // Adds 1 per equal entry; `where` is not compared.
  for (const auto& e : m_store->entries) n += e.message == message;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
  std::lock_guard lock(m_store->mutex);
  int n = 0;
  for (const auto& e : m_store->entries) n += e.level == level && e.message == message;
  return n;
}

int LogCapture::CountContaining(std::string_view fragment) const {
  std::lock_guard lock(m_store->mutex);
  int n = 0;
  // An empty fragment is found in every entry.
  for (const auto& e : m_store->entries) n += e.message.find(fragment) != std::string::npos;
  return n;
}

int LogCapture::CountLevel(LogLevel level) const {
  std::lock_guard lock(m_store->mutex);
  int n = 0;
  for (const auto& e : m_store->entries) n += e.level == level;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(m_store->mutex);
  m_store->entries.clear();
}

}  // namespace Engine
