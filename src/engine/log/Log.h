#pragma once
// The engine log: three levels of English sentences, delivered to every attached sink.
// Process-wide. Tests attach a CapturingLogSink; the player a console sink.
//
// Threads: any thread may log. While an engine exists, sinks run on its main thread only: a
// line logged in an SDK callback takes that callback's place in the main thread's queue
// (engine/core/MainThreadQueue.h); a line logged on any other thread is queued and delivered,
// in the order it was logged, at the next event step. Without an engine any thread writes to
// the sinks, one at a time. Sinks are attached and removed on the main thread.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // A sink stays attached until removed; attaching the same sink twice is ignored.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Main thread: delivers the lines other threads have logged since the last call.
  static void DeliverQueued();
};

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Keeps every line written while it is attached; attaches itself on construction.
class CapturingLogSink : public LogSink {
 public:
  CapturingLogSink();
  ~CapturingLogSink() override;
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(LogLevel level, std::string_view message) override;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some captured line of that level (any level when omitted) contains `text`.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

// Prints "info: ...", "warning: ...", "error: ..." lines to standard error.
class ConsoleLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
};

}  // namespace engine
