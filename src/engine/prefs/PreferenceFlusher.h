#pragma once
// The preference store's writer thread: it makes what the store has committed durable
// (a checkpoint of the log into the main file, with its fsyncs), so that the main thread
// never waits for storage. Internal to the store.
//
// The thread owns a connection of its own to the file and touches nothing else: no store
// state, no log. The main thread requests and later takes the outcome.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine::prefs {

class PreferenceFlusher {
 public:
  explicit PreferenceFlusher(std::string path);
  // Finishes what was requested, then stops the thread. The connection closes last of all
  // of the store's, and closing it copies the log into the file and syncs it.
  ~PreferenceFlusher();
  PreferenceFlusher(const PreferenceFlusher&) = delete;
  PreferenceFlusher& operator=(const PreferenceFlusher&) = delete;

  // Main thread: makes everything committed before this call durable. Never blocks on
  // storage. Returns the request's number; numbers grow.
  std::uint64_t Request();

  struct Outcome {
    bool ok = true;
    std::string reason;            // why not, when it failed
    std::uint64_t request = 0;     // the latest request it served (and all before it)
  };
  // Main thread: the outcome of the latest finished request, once; none while nothing new finished.
  std::optional<Outcome> TakeOutcome();

  // Blocks until every request made so far has finished.
  void Wait();

 private:
  void Run();
  Outcome Checkpoint();

  const std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::uint64_t requested_ = 0;  // guarded by mutex_
  std::uint64_t done_ = 0;       // guarded by mutex_
  std::optional<Outcome> outcome_;  // guarded by mutex_
  bool stopping_ = false;           // guarded by mutex_

  // Used by the thread only, and by the destructor once the thread has ended.
  struct ThreadState;
  std::unique_ptr<ThreadState> state_;
  std::thread thread_;
};

}  // namespace engine::prefs
