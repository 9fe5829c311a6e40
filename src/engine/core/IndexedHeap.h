#pragma once
// A binary min-heap whose items know where they stand in it, so that any item leaves in
// O(log n), not only the top. `Order` says which of two items comes first and keeps each
// item's position:
//   bool Before(const T& a, const T& b) const;
//   int& Position(const T& item) const;  // -1 while the item is in no heap
// Give Before a tie-break (a serial) where equal items must come out in a set order.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <typename T, typename Order>
class IndexedHeap {
 public:
  explicit IndexedHeap(Order order = Order()) : order_(std::move(order)) {}

  bool Empty() const { return items_.empty(); }
  size_t Size() const { return items_.size(); }
  const T& Top() const { return items_.front(); }
  // In heap order (only the first is the least).
  const std::vector<T>& Items() const { return items_; }

  void Push(const T& item) {
    items_.push_back(item);
    SiftUp(items_.size() - 1);
  }
  // Takes `item` out wherever it stands; nothing when it is in no heap.
  void Remove(const T& item) {
    int& position = order_.Position(item);
    if (position < 0) return;
    const auto i = static_cast<size_t>(position);
    position = -1;
    const T last = items_.back();
    items_.pop_back();
    if (i == items_.size()) return;
    Place(i, last);
    SiftUp(i);
    SiftDown(static_cast<size_t>(order_.Position(last)));
  }

 private:
  void Place(size_t i, const T& item) {
    items_[i] = item;
    order_.Position(item) = static_cast<int>(i);
  }
  void SiftUp(size_t i) {
    const T item = items_[i];
    while (i > 0) {
      const size_t up = (i - 1) / 2;
      if (!order_.Before(item, items_[up])) break;
      Place(i, items_[up]);
      i = up;
    }
    Place(i, item);
  }
  void SiftDown(size_t i) {
    const T item = items_[i];
    const size_t n = items_.size();
    for (;;) {
      size_t best = 2 * i + 1;
      if (best >= n) break;
      if (best + 1 < n && order_.Before(items_[best + 1], items_[best])) ++best;
      if (!order_.Before(items_[best], item)) break;
      Place(i, items_[best]);
      i = best;
    }
    Place(i, item);
  }

  Order order_;
  std::vector<T> items_;
};

}  // namespace engine
