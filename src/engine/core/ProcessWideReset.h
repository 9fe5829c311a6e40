#pragma once
// What a new start of the application finds again at its start value: the values that live
// as long as the process does (an `Instance` handle, a process-wide flag, the record of the
// remote configuration, the screen's size), whichever layer owns them.
//
// The owner of such a value defines it in its own source file and registers its reset there,
// as a namespace-scope ProcessWideReset beside the definition: a program that uses the value
// links that file and so always carries the reset. A new start (the player's relaunch, each
// test's fresh game) calls NewProcess, which runs every registered reset; the engine knows
// none of them. Main thread only, and never while a game runs on the values being reset.

#include <string_view>
#include <vector>

namespace engine {

class ProcessWideReset {
 public:
  using Reset = void (*)();

  // Registers `reset` for the program's lifetime under a name that says what it resets.
  ProcessWideReset(std::string_view what, Reset reset);
  ProcessWideReset(const ProcessWideReset&) = delete;
  ProcessWideReset& operator=(const ProcessWideReset&) = delete;

  // Runs every registered reset, in the order they were registered.
  static void NewProcess();
  // What the registered resets reset, in that order.
  static std::vector<std::string_view> Registered();
};

}  // namespace engine
