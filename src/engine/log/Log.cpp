#include "engine/log/Log.h"

#include "engine/core/MainThread.h"
#include "engine/core/MainThreadQueue.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}
// Held while sinks run, so that lines written without an engine do not interleave; recursive
// because a sink may log.
std::recursive_mutex& SinkMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
struct Queued {
  std::mutex mutex;
  std::vector<LogEntry> lines;
};
Queued& QueuedLines() {
  static Queued queued;
  return queued;
}

void WriteToSinks(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  // Copy: a sink may detach itself while it writes.
  const std::vector<LogSink*> sinks = Sinks();
  for (LogSink* sink : sinks) sink->Write(level, message);
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  if (main_thread::IsCurrent()) {
    WriteToSinks(level, message);
    return;
  }
  // A line logged in a callback handed over from the main thread takes the callback's place
  // in the order of events, so that it is printed at the same moment on every run.
  if (MainThreadQueue::PostToCurrentSlot([level, line = std::string(message)] { WriteToSinks(level, line); })) return;
  Queued& queued = QueuedLines();
  std::lock_guard lock(queued.mutex);
  queued.lines.push_back({level, std::string(message)});
}

void Log::DeliverQueued() {
  std::vector<LogEntry> lines;
  {
    Queued& queued = QueuedLines();
    std::lock_guard lock(queued.mutex);
    if (queued.lines.empty()) return;
    lines.swap(queued.lines);
  }
  for (const LogEntry& line : lines) WriteToSinks(line.level, line.message);
}

void Log::AddSink(LogSink* sink) {
  std::lock_guard lock(SinkMutex());
  auto& sinks = Sinks();
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  std::lock_guard lock(SinkMutex());
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

CapturingLogSink::CapturingLogSink() { Log::AddSink(this); }
CapturingLogSink::~CapturingLogSink() { Log::RemoveSink(this); }

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
  entries_.push_back({level, std::string(message)});
}

bool CapturingLogSink::Contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

int CapturingLogSink::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void ConsoleLogSink::Write(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace engine
