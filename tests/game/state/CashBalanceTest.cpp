/*
 * Checks AddToCashBalance against the preference store: the starting balance is stored or left
 * unset, an amount is added, and the stored sum is compared.
 */
#include "game/state/CashBalance.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(CashBalance, AddsToTheReadDefaultNeverClampsAtZeroAndSaturatesAtTheIntLimits) {
  engine::Engine engine;
  engine::PreferenceStore& store = engine::Preferences();
  struct Case {
    int start;
    bool stored;
    int amount;
    int expected;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Unset cash counts as 5000, giving 5500; 100 - 200 is stored as -100; the last two sums would
  // pass the int range and stop at its limits.
  for (const Case& c : {Case{0, false, 500, 5500}, Case{100, true, -200, -100}, Case{kMax - 10, true, 500, kMax},
                        Case{kMin + 10, true, -500, kMin}}) {
    store.DeleteAll();
    if (c.stored) store.SetInt("Cash", c.start);
    AddToCashBalance(c.amount);
    EXPECT_EQ(store.GetInt("Cash"), c.expected) << c.start << " + " << c.amount;
  }
}

}  // namespace
}  // namespace game
