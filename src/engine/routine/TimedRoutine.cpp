/*
 * Connects the coroutine hooks to the scheduler: awaiting a child, beginning a wait and reaching
 * the end each go through the promise's scheduler pointer, which must be set before the body first
 * runs.
 */
#include "engine/routine/TimedRoutine.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

#include <exception>

namespace engine {

TimedRoutine& TimedRoutine::operator=(TimedRoutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

TimedRoutine::~TimedRoutine() {
  // Only a routine that was never started still owns its frame.
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> TimedRoutine::ChildAwaiter::await_suspend(RoutineHandle parent) noexcept {
  return parent.promise().scheduler->BeginChild(parent.promise(), child);
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle self) noexcept {
  return self.promise().scheduler->Finish(self.promise());
}

// Returning after the log lets the coroutine go on to its final suspend, so a routine that throws
// still reaches Finish, as one that ends normally does.
void RoutinePromise::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A timed routine stopped on an exception: {}", e.what());
  } catch (...) {
    Log::Error("A timed routine stopped on an unknown exception");
  }
}

void RoutineWait::await_suspend(RoutineHandle routine) {
  RoutinePromise& p = routine.promise();
  p.scheduler->BeginWait(p, kind_, seconds_, std::move(condition_));
}

}  // namespace engine
