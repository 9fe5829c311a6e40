/*
 * Runs the callbacks of several threads in one shared sequence. Hand appends a callback and its
 * slot to a common list, and the thread that owns the front item takes it in Loop while the others
 * wait. Each slot that Hand opens or holds is matched by one Release: after the callback has run,
 * when Stop drops it, or at once when Hand comes after Stop.
 */
#include "platform/common/CallbackThread.h"

#include "engine/log/Log.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace platform {

namespace {

// The one order of every SDK's callbacks.
struct Order {
  struct Item {
    CallbackThread* thread;
    std::function<void()> callback;
    std::shared_ptr<engine::MainThreadQueue> queue;
    std::shared_ptr<engine::MainThreadQueue::Slot> slot;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Item> items;
  bool running = false;  // a callback runs on some thread
};

Order& TheOrder() {
  static Order order;
  return order;
}

}  // namespace

CallbackThread::CallbackThread(std::shared_ptr<engine::MainThreadQueue> queue, std::string sdk)
    : queue_(std::move(queue)), sdk_(std::move(sdk)) {}

void CallbackThread::Hand(std::function<void()> callback) {
  Order& order = TheOrder();
  std::shared_ptr<engine::MainThreadQueue::Slot> slot = queue_->CurrentSlot();
  if (slot) {
    queue_->Hold(*slot);
  } else {
    slot = queue_->OpenSlot();
  }
  {
    std::lock_guard lock(order.mutex);
    if (!stopped_) {
      if (!thread_.joinable()) {
        // The thread starts with the first callback. Loop needs the mutex held here, so no
        // callback runs before thread_id_ is stored and IsCurrent can answer for it.
        thread_ = std::thread([this] { Loop(); });
        thread_id_.store(thread_.get_id());
      }
      order.items.push_back({this, std::move(callback), queue_, std::move(slot)});
      order.changed.notify_all();
      return;
    }
  }
  queue_->Release(*slot);
}

void CallbackThread::Stop() {
  Order& order = TheOrder();
  std::deque<Order::Item> dropped;
  {
    std::lock_guard lock(order.mutex);
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
    for (auto it = order.items.begin(); it != order.items.end();) {
      if (it->thread == this) {
        dropped.push_back(std::move(*it));
        it = order.items.erase(it);
      } else {
        ++it;
      }
    }
    order.changed.notify_all();
  }
  // Released so that the main thread does not wait for callbacks that will never run. The join
  // comes after the mutex is free, because a callback in progress needs it to finish its turn.
  for (Order::Item& item : dropped) item.queue->Release(*item.slot);
  if (thread_.joinable()) thread_.join();
}

void CallbackThread::Loop() {
  Order& order = TheOrder();
  std::unique_lock lock(order.mutex);
  for (;;) {
    order.changed.wait(lock, [&] {
      return stopping_ || (!order.running && !order.items.empty() && order.items.front().thread == this);
    });
    if (stopping_) return;
    Order::Item item = std::move(order.items.front());
    order.items.pop_front();
    // Stays set while the mutex is free, so another thread whose item is now at the front still
    // waits.
    order.running = true;
    lock.unlock();
    {
      engine::MainThreadQueue::SlotScope scope(*item.queue, item.slot);
      // An exception leaving the thread's function would end the program.
      try {
        item.callback();
      } catch (const std::exception& e) {
        engine::Log::Error("A callback of the {} SDK threw on the SDK's thread: {}", sdk_, e.what());
      } catch (...) {
        engine::Log::Error("A callback of the {} SDK threw on the SDK's thread: an exception of unknown type", sdk_);
      }
      item.callback = nullptr;  // its captures go on this thread, inside the slot
    }
    ++callbacks_run_;
    item.queue->Release(*item.slot);
    lock.lock();
    order.running = false;
    order.changed.notify_all();
  }
}

}  // namespace platform
