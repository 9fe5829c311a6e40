#pragma once
// Saved values that belong together (a purchase: the cash paid and the fuel bought) written
// as one: while a GroupedWrite lives, the store's writes are kept together, so a crash keeps
// both or neither. Until the store can group its writes, each one is saved as it comes.

#include "engine/prefs/PreferenceStore.h"

namespace game {

class GroupedWrite {
 public:
  explicit GroupedWrite(engine::PreferenceStore& store) : store_(store) {}
  GroupedWrite(const GroupedWrite&) = delete;
  GroupedWrite& operator=(const GroupedWrite&) = delete;

 private:
  [[maybe_unused]] engine::PreferenceStore& store_;
};

}  // namespace game
