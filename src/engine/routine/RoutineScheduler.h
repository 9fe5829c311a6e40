#pragma once
// Runs every timed routine of the engine (the rules are in TimedRoutine.h). Waiting routines
// sit in queues by what they wait for: timers by deadline, so a frame visits only the
// routines that are due (and the conditions, which must be checked). Stopping is O(length of
// the chain); frames are destroyed in a batch once no routine is running.

#include "engine/core/Clock.h"
#include "engine/routine/TimedRoutine.h"
#include "engine/routine/WaitQueues.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs it up to its first wait.
  void Start(SceneBehaviour& owner, TimedRoutine routine, std::string name);

  // Ends every routine started on the list's behaviour under `name`, with their chains.
  void StopNamed(RoutineList& list, std::string_view name);
  // Ends every routine of `list` (started on the behaviour or running its code), with their chains.
  void StopAll(RoutineList& list);
  int RunningCount() const { return running_; }

  // Frame steps: waits of seconds, one frame and conditions; then the end-of-frame waits.
  void ResumeDue();
  void ResumeEndOfFrame();

  // Called by the routines' awaiters.
  std::coroutine_handle<> BeginChild(RoutinePromise& parent, RoutineHandle child);
  std::coroutine_handle<> Finish(RoutinePromise& routine);
  void BeginWait(RoutinePromise& routine, WaitKind kind, double seconds, std::function<bool()> condition);

 private:
  void Link(RoutinePromise& p);
  void KillChain(RoutinePromise& p);
  void Kill(RoutinePromise& p);
  void LeaveQueue(RoutinePromise& p);
  void ResumeFromWait(RoutinePromise& p);
  void Reap();
  TimerQueue& TimersFor(WaitKind kind) { return kind == WaitKind::Seconds ? scaled_timers_ : unscaled_timers_; }
  bool Reached(WaitKind kind, double deadline) const;

  const Clock& clock_;
  TimerQueue scaled_timers_;
  TimerQueue unscaled_timers_;
  RoutineBag next_frame_;
  RoutineBag end_of_frame_;
  RoutineBag conditions_;
  std::vector<RoutineHandle> doomed_;
  std::vector<RoutineHandle> reaping_batch_;
  // Reused each frame, so that a steady frame allocates nothing.
  std::vector<RoutinePromise*> due_;
  std::vector<RoutinePromise*> deferred_;
  std::vector<RoutinePromise*> stopping_;
  unsigned long long serial_ = 0;
  int running_ = 0;  // started and not yet ended
  int depth_ = 0;    // > 0 while a routine may be executing
  bool reaping_ = false;
};

}  // namespace engine
