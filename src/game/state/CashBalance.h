#pragma once
// What every cash display, every reward and every charge does with the balance.

#include "engine/ui/Widgets.h"

namespace game {

// Writes "Cash" = balance + amount (negative amounts spend). A sum beyond the range of the
// stored int saturates instead of wrapping round to a balance of the other sign.
void AddToCashBalance(int amount);

// The same, for a mission's win cash (counted apart in CashChangesSoFar).
void PayMissionCash(int amount);

// Writes "Cash" = balance - cost, never below 0 (a repair or fuel paid for after the balance
// fell meanwhile takes what is left); returns the new balance.
int SpendCashDownToZero(int cost);

// Every change the game has made to the balance in this process, as applied (after the
// saturation and the floor at 0): their sum, and how many were a mission's win cash. The
// balance changes only through the functions above, so a check of the stored balance (the
// player's monkey makes one) compares its changes against these.
struct CashChanges {
  long long applied = 0;
  long long mission_pays = 0;
};
const CashChanges& CashChangesSoFar();

// Sets the text to "" and then to the balance in plain decimal digits (no separators).
void ShowCashBalance(engine::Text* text);

}  // namespace game
