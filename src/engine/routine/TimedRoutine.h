#pragma once
// Timed routines: C++20 coroutines owned by behaviours and resumed by one scheduler.
//
//   engine::TimedRoutine Splash::LoadScene(std::string sceneName) {
//     co_await engine::RoutineWait::Seconds(7);
//     engine::SceneLoader::Load(sceneName);
//   }
//   StartRoutine(LoadScene("MainMenu"));
//
// A routine runs synchronously up to its first wait when it is started. It waits for scaled
// or unscaled seconds, one frame, the end of the frame, a condition, or another routine
// (`co_await Other()`), which then runs at once and resumes this one when it ends. Time is
// sampled once per frame by the engine; a wait never reads a clock of its own.
//
// The routine tree:
//   - A routine belongs to the behaviour it was started on (its owner) and, when it is a
//     member function of a behaviour (or takes a behaviour as its first parameter), to that
//     behaviour too (its origin). A routine awaited by another inherits the awaiting
//     routine's owner.
//   - A routine and the routine it awaits form one chain (root, child, grandchild, ...).
//     Ending any link ends the whole chain, at any depth: stopping a routine by name,
//     stopping all routines of a behaviour, destroying an owner or an origin. Deactivating
//     or disabling a behaviour does not end its routines. Nothing in the chain resumes afterwards; the awaiting routine does
//     not resume either (its code after the await would run on a half-finished sequence).
//   - A routine that is stopped while it runs (it stopped itself) finishes its current step;
//     whatever it awaits next does not run, and its frame is destroyed once it has
//     suspended. Frames are destroyed only when no routine is running.
//   - A routine whose origin is already destroyed never starts.
//
// Waits that follow waits: a wait of seconds that begins as the routine resumes from a wait
// of seconds on the same clock counts from the moment the earlier one was due, not from the
// frame in which it resumed, so a chain of waits each a frame or longer takes the same time
// at any frame rate (to within one frame). The debt is bounded: a wait counts from no earlier
// than one frame before it began, so no wait ends more than one frame before its own length
// has passed (waits shorter than a frame fall behind the clock, and would otherwise shorten
// the waits after them). A routine resumes at most once per frame.

#include <compare>
#include <concepts>
#include <coroutine>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;
class SceneBehaviour;
struct RoutinePromise;
class RoutineList;

enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, Condition, Routine };

using RoutineHandle = std::coroutine_handle<RoutinePromise>;

// One membership of a routine in a behaviour's list of routines (intrusive, O(1) in and out).
struct RoutineLink {
  RoutinePromise* routine = nullptr;
  RoutineList* list = nullptr;
  RoutineLink* prev = nullptr;
  RoutineLink* next = nullptr;
};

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

  // `co_await Child()`: runs the child as the awaiting routine's link in the chain.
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

// The time a routine's last wait of seconds was due, while it resumes from that wait.
struct WaitChain {
  WaitKind clock = WaitKind::None;  // Seconds, UnscaledSeconds, or None
  double due = 0;
};

struct RoutinePromise {
  RoutinePromise() = default;
  // A member routine of a behaviour (or a routine whose first parameter is a behaviour)
  // belongs to that behaviour as well: it ends when that behaviour is torn down.
  template <typename Self, typename... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, SceneBehaviour>
  explicit RoutinePromise(Self& self, Args&&...) : origin(const_cast<std::remove_cvref_t<Self>*>(&self)) {}

  RoutineScheduler* scheduler = nullptr;
  SceneBehaviour* owner = nullptr;
  SceneBehaviour* origin = nullptr;
  RoutinePromise* parent = nullptr;  // the routine awaiting this one
  RoutinePromise* child = nullptr;   // the routine this one awaits
  std::string name;
  unsigned long long serial = 0;  // start order: routines due in one frame resume in it
  bool dead = false;              // stopped or finished; the frame awaits destruction

  WaitKind wait = WaitKind::None;
  long long wait_frame = 0;  // frame in which the wait began
  double deadline = 0;
  std::function<bool()> condition;
  int slot = -1;  // position in the scheduler's queue for this wait, -1 when in none
  WaitChain chain;
  RoutineLink owner_link;
  RoutineLink origin_link;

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

// The waits a routine may await. Each hands what it waits for to the scheduler, which
// resumes the routine when that holds.
class RoutineWait {
 public:
  // Scaled seconds: stand still at time scale 0.
  static RoutineWait Seconds(double seconds) { return RoutineWait(WaitKind::Seconds, seconds); }
  // Unscaled seconds: run on at time scale 0.
  static RoutineWait UnscaledSeconds(double seconds) { return RoutineWait(WaitKind::UnscaledSeconds, seconds); }
  static RoutineWait NextFrame() { return RoutineWait(WaitKind::NextFrame, 0); }
  static RoutineWait EndOfFrame() { return RoutineWait(WaitKind::EndOfFrame, 0); }
  // Checked once in every later frame, at the routines' step.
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

// A behaviour's routines: those started on it and those that run its code.
class RoutineList {
 public:
  RoutineList() = default;
  RoutineList(const RoutineList&) = delete;
  RoutineList& operator=(const RoutineList&) = delete;

  bool Empty() const { return head_ == nullptr; }
  int Count() const { return count_; }
  RoutineLink* Head() const { return head_; }
  void Add(RoutineLink& link) {
    link.list = this;
    link.prev = nullptr;
    link.next = head_;
    if (head_) head_->prev = &link;
    head_ = &link;
    ++count_;
  }
  static void Remove(RoutineLink& link) {
    RoutineList* list = link.list;
    if (!list) return;
    if (link.prev) link.prev->next = link.next; else list->head_ = link.next;
    if (link.next) link.next->prev = link.prev;
    link = RoutineLink{link.routine};
    --list->count_;
  }

 private:
  RoutineLink* head_ = nullptr;
  int count_ = 0;
};

}  // namespace engine
