#pragma once
// The two things every cash display and every reward does with the balance.

#include "engine/ui/Widgets.h"

namespace game {

// Writes "Cash" = balance + amount (negative amounts spend). A sum beyond the range of the
// stored int saturates instead of wrapping round to a balance of the other sign.
void AddToCashBalance(int amount);

// Writes "Cash" = balance - cost, never below 0 (a repair or fuel paid for after the balance
// fell meanwhile takes what is left); returns the new balance.
int SpendCashDownToZero(int cost);

// Sets the text to "" and then to the balance in plain decimal digits (no separators).
void ShowCashBalance(engine::Text* text);

}  // namespace game
