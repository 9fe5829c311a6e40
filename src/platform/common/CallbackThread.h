#pragma once
// A thread of a simulated SDK, on which it runs the callbacks consumers gave it, as the
// device's SDKs do. The main thread hands it a batch and waits until every callback of the
// batch has run: the callbacks are off the main thread, yet their order and their moment in
// the frame are the same on every run. Nothing else runs on the thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class CallbackThread {
 public:
  CallbackThread() = default;
  ~CallbackThread() { Stop(); }
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // Runs the callbacks of `batch` on the thread, in order, and returns once all have run
  // (the thread starts at the first batch). A callback that throws is caught on the thread;
  // its message is appended to `failures`. After Stop nothing runs.
  void Run(const std::vector<std::function<void()>>& batch, std::vector<std::string>& failures);
  // Joins the thread; later batches are dropped.
  void Stop();
  // True on the SDK's thread.
  bool IsCurrent() const { return std::this_thread::get_id() == thread_id_; }
  // How many batches have run (tests check the thread was used).
  long long BatchesRun() const { return batches_run_; }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::vector<std::function<void()>>* batch_ = nullptr;
  std::vector<std::string>* failures_ = nullptr;
  bool stopping_ = false;
  bool stopped_ = false;
  std::thread thread_;
  std::thread::id thread_id_;
  long long batches_run_ = 0;
};

}  // namespace platform
