#pragma once
// The two things every cash display and every reward does with the balance.

#include "engine/ui/Widgets.h"

namespace game {

// Writes "Cash" = balance + amount (negative amounts spend). A sum beyond the range of the
// stored int saturates instead of wrapping round to a balance of the other sign.
void AddToCashBalance(int amount);

// Sets the text to "" and then to the balance in plain decimal digits (no separators).
void ShowCashBalance(engine::Text* text);

}  // namespace game
