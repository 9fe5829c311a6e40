#pragma once
// Registers the player's commands for each area of the game beyond the built-in ones (driving,
// walking, ad fill, remote configuration, consent status) and their `screen` sections
// (banners, full-screen ads, the consent form).

#include "app/CommandRegistry.h"
#include "app/ScreenSections.h"

#include <string>
#include <vector>

namespace app {

class Player;

void RegisterPlayerExtensions(CommandRegistry& commands, ScreenSections& sections);

// Expectations on sounds and the "sounds" section (SoundCommands.cpp).
void RegisterSoundCommands(CommandRegistry& commands, ScreenSections& sections);
// Named messages to an object's behaviours (MessageCommands.cpp).
void RegisterMessageCommands(CommandRegistry& commands);
// Driving, walking, set-ups and world checks; the "world" section (WorldCommands.cpp).
void RegisterWorldCommands(CommandRegistry& commands, ScreenSections& sections);
// Expectations on the virtual input axes (AxisCommands.cpp).
void RegisterAxisCommands(CommandRegistry& commands);
// Collisions at a speed, saved values set up, gauge and colour checks (FuelCommands.cpp).
void RegisterFuelCommands(CommandRegistry& commands);
// Vibration and animator layer-weight checks for the shop and the pickups (PickupCommands.cpp).
void RegisterPickupCommands(CommandRegistry& commands);
// Checks of getting in and out of cars (CarCommands.cpp).
void RegisterCarCommands(CommandRegistry& commands);
// The seeded random walker (MonkeyCommands.cpp).
void RegisterMonkeyCommands(CommandRegistry& commands);
// The cars' isExit flags, for the "world" section (CarCommands.cpp).
std::vector<std::string> CarEntryLines(Player& player);

}  // namespace app
