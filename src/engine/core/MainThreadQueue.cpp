/*
 * Carries work from other threads to the main thread in posting order. A slot reserves a place
 * before its work is known: what a thread posts inside a SlotScope gathers in the slot, and
 * RunPosted waits there until the last holder lets go. One mutex guards the queue and the slots'
 * contents; entries being run sit apart in running_, so work can post while it runs.
 */
#include "engine/core/MainThreadQueue.h"

#include <algorithm>

#include <utility>

namespace engine {

class MainThreadQueue::Slot {
 public:
  explicit Slot(std::uint64_t number) : number_(number) {}

 private:
  friend class MainThreadQueue;
  std::uint64_t number_;
  // Starts at one for the opener; once zero, the slot stays closed, since Hold raises only a
  // positive count.
  int holders_ = 1;
  std::vector<std::function<void()>> posted_;
};

namespace {
thread_local MainThreadQueue* t_queue = nullptr;
thread_local std::shared_ptr<MainThreadQueue::Slot> t_slot;
}  // namespace

// Keeps the thread's previous queue and slot so that scopes can nest; they must end in reverse
// order, on the same thread.
MainThreadQueue::SlotScope::SlotScope(MainThreadQueue& queue, std::shared_ptr<Slot> slot)
    : previous_queue_(t_queue), previous_slot_(std::move(t_slot)) {
  t_queue = &queue;
  t_slot = std::move(slot);
}

MainThreadQueue::SlotScope::~SlotScope() {
  t_queue = previous_queue_;
  t_slot = std::move(previous_slot_);
}

bool MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  if (t_queue == this && t_slot) {
    t_slot->posted_.push_back(std::move(work));
  } else {
    posted_.push_back({std::move(work), nullptr});
  }
  return true;
}

std::shared_ptr<MainThreadQueue::Slot> MainThreadQueue::OpenSlot() {
  std::lock_guard lock(mutex_);
  auto slot = std::make_shared<Slot>(next_slot_++);
  if (closed_) {
    // The slot is not queued here, so it starts closed and Hold and Release do nothing to it.
    slot->holders_ = 0;
  } else {
    posted_.push_back({nullptr, slot});
  }
  return slot;
}

void MainThreadQueue::Hold(Slot& slot) {
  std::lock_guard lock(mutex_);
  if (slot.holders_ > 0) ++slot.holders_;
}

void MainThreadQueue::Release(Slot& slot) {
  {
    std::lock_guard lock(mutex_);
    // Only the last release wakes the waiters: with two holders, the first leaves one and returns.
    if (slot.holders_ == 0 || --slot.holders_ > 0) return;
  }
  slot_closed_.notify_all();
}

std::shared_ptr<MainThreadQueue::Slot> MainThreadQueue::CurrentSlot() const {
  return t_queue == this ? t_slot : nullptr;
}

bool MainThreadQueue::PostToCurrentSlot(std::function<void()> work) {
  if (!t_queue || !t_slot) return false;
  t_queue->Post(std::move(work));
  return true;
}

std::uint64_t MainThreadQueue::NextSlotNumber() const {
  std::lock_guard lock(mutex_);
  return next_slot_;
}

void MainThreadQueue::RunPosted(std::uint64_t defer_from, const std::function<bool()>& hold) {
  {
    std::lock_guard lock(mutex_);
    running_.swap(posted_);
  }
  size_t next = 0;
  auto held = [&] { return hold && hold(); };
  bool stop = false;
  while (!stop && next < running_.size()) {
    Entry& entry = running_[next];
    if (!entry.slot) {
      entry.work();
      ++next;
      stop = held();
      continue;
    }
    // With defer_from 5 and the queue A, slot 4, slot 5, B, this call runs A and slot 4; slot 5
    // and B go back, keeping their order.
    if (entry.slot->number_ >= defer_from) break;
    std::vector<std::function<void()>> slot_work;
    {
      std::unique_lock lock(mutex_);
      // Close zeroes only slots still in posted_; one already moved to running_ needs the closed_
      // test to end this wait.
      slot_closed_.wait(lock, [&] { return entry.slot->holders_ == 0 || closed_; });
      slot_work.swap(entry.slot->posted_);
    }
    // The slot's work takes the slot's place; what a hold leaves of it stays first.
    size_t done = 0;
    while (!stop && done < slot_work.size()) {
      slot_work[done++]();
      stop = held();
    }
    std::vector<Entry> left;
    for (size_t i = done; i < slot_work.size(); ++i) left.push_back({std::move(slot_work[i]), nullptr});
    // If a hold follows a of a, b, c, then b and c replace the slot as plain entries. With nothing
    // left, next already points at the following entry.
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(next));
    running_.insert(running_.begin() + static_cast<std::ptrdiff_t>(next), std::make_move_iterator(left.begin()),
                    std::make_move_iterator(left.end()));
  }
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    if (next < running_.size()) {
      // What was not run goes back before what was posted meanwhile.
      std::vector<Entry> rest(std::make_move_iterator(running_.begin() + static_cast<std::ptrdiff_t>(next)),
                              std::make_move_iterator(running_.end()));
      rest.insert(rest.end(), std::make_move_iterator(posted_.begin()), std::make_move_iterator(posted_.end()));
      posted_.swap(rest);
      // Close may have emptied posted_ while work ran; the remainder must not stay in a closed
      // queue.
      if (closed_) dropped.swap(posted_);
    }
  }
  // Destroyed outside the lock: a capture's destructor may post.
  running_.clear();
}

void MainThreadQueue::DropQueued() {
  std::vector<Entry> dropped;
  {
    std::unique_lock lock(mutex_);
    // Callbacks still running for the queued slots finish first, as at an event step: none
    // of them may run beside what the main thread does next.
    slot_closed_.wait(lock, [&] {
      return closed_ || std::all_of(posted_.begin(), posted_.end(),
                                    [](const Entry& e) { return !e.slot || e.slot->holders_ == 0; });
    });
    dropped.swap(posted_);
  }
  // Destroyed outside the lock: a capture's destructor may post.
}

void MainThreadQueue::Close() {
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(posted_);
    for (Entry& e : dropped) {
      // Lets later Release calls return early instead of counting below zero.
      if (e.slot) e.slot->holders_ = 0;
    }
  }
  slot_closed_.notify_all();
  // Destroyed outside the lock: a capture's destructor may post (and be dropped).
}

bool MainThreadQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace engine
