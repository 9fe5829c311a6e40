#pragma once
// Timed routines: C++20 coroutines owned by one behaviour and resumed by one scheduler.
//
//   engine::TimedRoutine Splash::LoadScene(std::string sceneName) {
//     co_await engine::RoutineWait::Seconds(7);
//     engine::SceneLoader::Load(sceneName);
//   }
//   StartRoutine(LoadScene("MainMenu"));
//
// A routine runs synchronously up to its first wait when it is started. It waits for scaled
// seconds, one frame, the end of the frame, a condition, or another routine (`co_await
// Other()`), which then runs under the same owner and resumes this one when it ends. Time is
// sampled once per frame by the engine; a wait never reads a clock of its own. Destroying
// the owner destroys its routines; nobody else holds them.

#include <coroutine>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class RoutineScheduler;
class SceneBehaviour;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Condition, Routine };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

class TimedRoutine {
 public:
  using promise_type = RoutinePromise;

  TimedRoutine() = default;
  explicit TimedRoutine(RoutineHandle handle) : handle_(handle) {}
  TimedRoutine(TimedRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TimedRoutine& operator=(TimedRoutine&& other) noexcept;
  ~TimedRoutine();
  TimedRoutine(const TimedRoutine&) = delete;
  TimedRoutine& operator=(const TimedRoutine&) = delete;

  bool Valid() const { return static_cast<bool>(handle_); }
  // Hands the frame to whoever runs it from now on (the scheduler).
  RoutineHandle Release() { return std::exchange(handle_, {}); }

  // `co_await Child()`: runs the child under the awaiting routine's owner.
  struct ChildAwaiter {
    RoutineHandle child;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(RoutineHandle parent) noexcept;
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  RoutineHandle handle_;
};

struct RoutinePromise {
  RoutineScheduler* scheduler = nullptr;
  SceneBehaviour* owner = nullptr;
  RoutineHandle continuation;  // the routine awaiting this one, if any

  WaitKind wait = WaitKind::None;
  long long wait_frame = 0;  // frame in which the wait began
  double deadline = 0;       // scaled time, for Seconds
  std::function<bool()> condition;
  RoutineHandle awaited_child;

  TimedRoutine get_return_object() { return TimedRoutine(RoutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineHandle self) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

// The waits a routine may await. Each records what it waits for in the routine's promise;
// the scheduler resumes the routine when that holds.
class RoutineWait {
 public:
  static RoutineWait Seconds(double seconds) { return RoutineWait(WaitKind::Seconds, seconds); }
  static RoutineWait NextFrame() { return RoutineWait(WaitKind::NextFrame, 0); }
  static RoutineWait EndOfFrame() { return RoutineWait(WaitKind::EndOfFrame, 0); }
  static RoutineWait Until(std::function<bool()> condition) {
    RoutineWait wait(WaitKind::Condition, 0);
    wait.condition_ = std::move(condition);
    return wait;
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle routine);
  void await_resume() const noexcept {}

 private:
  RoutineWait(WaitKind kind, double seconds) : kind_(kind), seconds_(seconds) {}
  WaitKind kind_;
  double seconds_;
  std::function<bool()> condition_;
};

}  // namespace engine
