#pragma once
// The player's script commands, by name. A name is one word ("wait") or two ("expect scene",
// "app pause"); a line runs the command named by its first two words when there is one, else
// by its first word. Beyond the built-in commands, each area of the game registers its own
// in RegisterPlayerExtensions.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Player;

struct Command {
  std::string name;   // "tap", "expect text"
  std::string usage;  // "tap PATH"
  std::string help;   // one line for --help
  int min_args = 0;
  int max_args = 0;
  // Runs with the words after the name; reports a mistake by throwing ScriptError.
  std::function<void(Player&, const std::vector<std::string>& args)> run;
};

class CommandRegistry {
 public:
  // A name registered twice is a programming error (std::logic_error).
  void Add(Command command);

  // The command named by the first words of `words` and how many words its name took, or nullptr.
  const Command* Find(const std::vector<std::string>& words, size_t* name_words) const;
  // Two-word commands whose first word is `first` ("scene, shown, ..." for "expect").
  std::vector<std::string> SubcommandsOf(std::string_view first) const;

  const std::vector<Command>& All() const { return commands_; }
  // Every command's usage and help, one aligned line each, in registration order.
  std::string HelpText() const;

 private:
  const Command* Named(std::string_view name) const;
  std::vector<Command> commands_;
};

}  // namespace app
