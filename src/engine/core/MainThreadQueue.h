#pragma once
// Work handed to the main thread from any thread, run at the next frame's event step in the
// order it was posted. SDK threads keep the queue (a shared pointer) rather than the engine:
// once the engine closes it (as it is destroyed) later posts are dropped, never run.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // From any thread. False (and the work is dropped) once the queue is closed.
  bool Post(std::function<void()> work);
  // Main thread: runs what was posted before this call; work posted meanwhile waits.
  void RunPosted();
  // Drops what is queued and every later post.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
  bool closed_ = false;
};

}  // namespace engine
