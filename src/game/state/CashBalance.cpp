#include "game/state/CashBalance.h"

#include "game/state/PrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game {

void AddToCashBalance(int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(PrefsManager::CashPref()) + amount;
  PrefsManager::CashPref(static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

int SpendCashDownToZero(int cost) {
  const std::int64_t rest = static_cast<std::int64_t>(PrefsManager::CashPref()) - cost;
  const int balance = static_cast<int>(std::clamp<std::int64_t>(rest, 0, std::numeric_limits<int>::max()));
  PrefsManager::CashPref(balance);
  return balance;
}

void ShowCashBalance(engine::Text* text) {
  if (!text) return;
  text->SetValue("");
  text->SetValue(std::to_string(PrefsManager::CashPref()));
}

}  // namespace game
