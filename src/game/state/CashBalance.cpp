/*
 * Changes the stored cash and keeps a running total of what was really applied. Each change reads
 * the balance, computes in 64 bits, clamps to what may be stored and goes through WriteBalance,
 * which keeps the store and the total in step.
 */
#include "game/state/CashBalance.h"

#include "game/state/PrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game {

namespace {

CashChanges changes;

// Writes the new balance and counts what it changed by.
void WriteBalance(int before, int after) {
  PrefsManager::CashPref(after);
  changes.applied += static_cast<long long>(after) - before;
}

}  // namespace

void AddToCashBalance(int amount) {
  const int before = PrefsManager::CashPref();
  // With 2147483000 stored and 1000 added, the sum 2147484000 is stored as 2147483647, and applied
  // grows by 647.
  const std::int64_t sum = static_cast<std::int64_t>(before) + amount;
  WriteBalance(before, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max())));
}

void PayMissionCash(int amount) {
  AddToCashBalance(amount);
  ++changes.mission_pays;
}

int SpendCashDownToZero(int cost) {
  const int before = PrefsManager::CashPref();
  const std::int64_t rest = static_cast<std::int64_t>(before) - cost;
  // A balance of 100 and a cost of 300 give -200, stored as 0; applied then falls by 100, not 300.
  const int balance = static_cast<int>(std::clamp<std::int64_t>(rest, 0, std::numeric_limits<int>::max()));
  WriteBalance(before, balance);
  return balance;
}

const CashChanges& CashChangesSoFar() { return changes; }

void ShowCashBalance(engine::Text* text) {
  if (!text) return;
  text->SetValue("");
  text->SetValue(std::to_string(PrefsManager::CashPref()));
}

}  // namespace game
