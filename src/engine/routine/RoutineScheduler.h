#pragma once
// Runs every timed routine of the engine. Each routine belongs to one behaviour; stopping
// or destroying that behaviour kills its routines. A routine killed while it runs (it
// stopped itself) finishes its current step and is destroyed at its next wait.

#include "engine/core/Clock.h"
#include "engine/routine/TimedRoutine.h"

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
  // Registers a routine that another routine awaits; the awaiter runs it.
  void Adopt(RoutineHandle child, RoutinePromise& parent);

  void StopNamed(const SceneBehaviour& owner, std::string_view name);
  void StopAll(const SceneBehaviour& owner);
  int RunningCount(const SceneBehaviour& owner) const;
  int RunningCount() const;

  // Frame steps: waits of seconds, one frame and conditions; then the end-of-frame waits.
  void ResumeDue();
  void ResumeEndOfFrame();

  const Clock& GetClock() const { return clock_; }
  // The frame whose end an end-of-frame wait begun now waits for.
  long long EndOfFrameTarget() const { return clock_.FrameCount() + (in_end_of_frame_ ? 1 : 0); }

 private:
  struct Entry {
    RoutineHandle handle;
    const SceneBehaviour* owner;
    std::string name;
    bool dead;
  };
  void Kill(Entry& entry);
  void Resume(RoutineHandle handle);
  void Reap();

  const Clock& clock_;
  std::vector<Entry> entries_;
  int depth_ = 0;  // > 0 while a routine may be executing
  bool in_end_of_frame_ = false;
};

}  // namespace engine
