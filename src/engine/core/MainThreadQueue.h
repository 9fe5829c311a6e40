#pragma once
// Work handed to the main thread from any thread, run at a frame's event step in the order it
// was posted. SDK threads keep the queue (a shared pointer) rather than the engine: once the
// engine closes it (as it is destroyed) later posts are dropped, never run.
//
// Slots keep work from other threads in a deterministic place. The main thread opens a slot
// where a callback it hands to another thread belongs in the order of events; what that thread
// posts while it runs the callback (in a SlotScope) is kept in the slot, and when RunPosted
// reaches the slot it waits for the slot to close (the callback done), then runs what the slot
// holds. The other thread runs while the main thread goes on with its frame, yet every run
// drains the same work in the same order.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  class Slot;

  // Posts of the calling thread go to `slot` while the scope lives (the other thread's side).
  class SlotScope {
   public:
    SlotScope(MainThreadQueue& queue, std::shared_ptr<Slot> slot);
    ~SlotScope();
    SlotScope(const SlotScope&) = delete;
    SlotScope& operator=(const SlotScope&) = delete;

   private:
    MainThreadQueue* previous_queue_;
    std::shared_ptr<Slot> previous_slot_;
  };

  // From any thread. False (and the work is dropped) once the queue is closed.
  bool Post(std::function<void()> work);

  // Main thread: a slot at the end of the queue, held once (Release closes it).
  std::shared_ptr<Slot> OpenSlot();
  // Any thread: one more holder of `slot` (a callback the slot's callback handed on), and
  // the release of one; the slot closes when its last holder releases it.
  void Hold(Slot& slot);
  void Release(Slot& slot);
  // The slot the calling thread posts into, if any (its SlotScope's).
  std::shared_ptr<Slot> CurrentSlot() const;
  // Posts into the calling thread's slot, whatever its queue; false when it has none.
  static bool PostToCurrentSlot(std::function<void()> work);
  // Numbers given to slots increase; the next one to be opened.
  std::uint64_t NextSlotNumber() const;

  // Main thread: runs what was posted before this call, in order; work posted meanwhile waits.
  // Stops (the rest stays queued, first) before a slot numbered `defer_from` or later, and
  // after any work once `hold()` returns true.
  void RunPosted(std::uint64_t defer_from = UINT64_MAX, const std::function<bool()>& hold = {});
  // Main thread: waits until the callbacks of the queued slots have run, then drops what is
  // queued, the slots and what they hold included. Later posts run as before.
  void DropQueued();
  // Drops what is queued and every later post; open slots count as closed.
  void Close();
  bool Closed() const;

 private:
  struct Entry {
    std::function<void()> work;
    std::shared_ptr<Slot> slot;
  };

  mutable std::mutex mutex_;
  std::condition_variable slot_closed_;
  std::vector<Entry> posted_;
  std::vector<Entry> running_;
  std::uint64_t next_slot_ = 0;
  bool closed_ = false;
};

}  // namespace engine
