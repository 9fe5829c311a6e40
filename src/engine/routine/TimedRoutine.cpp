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
  RoutinePromise& p = parent.promise();
  p.wait = WaitKind::Routine;
  p.awaited_child = child;
  p.scheduler->Adopt(child, p);
  return child;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle self) noexcept {
  RoutineHandle parent = std::exchange(self.promise().continuation, {});
  if (!parent) return std::noop_coroutine();
  parent.promise().wait = WaitKind::None;
  parent.promise().awaited_child = {};
  return parent;
}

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
  const Clock& clock = p.scheduler->GetClock();
  p.wait = kind_;
  p.wait_frame = clock.FrameCount();
  switch (kind_) {
    case WaitKind::Seconds: p.deadline = clock.Now() + seconds_; break;
    case WaitKind::EndOfFrame: p.wait_frame = p.scheduler->EndOfFrameTarget(); break;
    case WaitKind::Condition: p.condition = std::move(condition_); break;
    default: break;
  }
}

}  // namespace engine
