/*
 * Keeps the script commands in a vector in the order they were added and looks them up by a linear
 * search on the exact name. Find tries the first two words joined by a space before the first word
 * alone, so "expect scene Main" finds "expect scene" with two name words even if "expect" were a
 * command too. The pointers it returns point into the vector, so a later Add can invalidate them;
 * register everything first.
 */
#include "app/CommandRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace app {

void CommandRegistry::Add(Command command) {
  if (Named(command.name)) throw std::logic_error("script command registered twice: " + command.name);
  commands_.push_back(std::move(command));
}

const Command* CommandRegistry::Named(std::string_view name) const {
  for (const Command& c : commands_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// `name_words` is written only on a match; after nullptr it holds whatever the caller put there.
const Command* CommandRegistry::Find(const std::vector<std::string>& words, size_t* name_words) const {
  if (words.size() >= 2) {
    if (const Command* c = Named(words[0] + " " + words[1])) {
      *name_words = 2;
      return c;
    }
  }
  if (!words.empty()) {
    if (const Command* c = Named(words[0])) {
      *name_words = 1;
      return c;
    }
  }
  return nullptr;
}

std::vector<std::string> CommandRegistry::SubcommandsOf(std::string_view first) const {
  std::vector<std::string> subs;
  for (const Command& c : commands_) {
    const size_t space = c.name.find(' ');
    if (space != std::string::npos && std::string_view(c.name).substr(0, space) == first) {
      subs.push_back(c.name.substr(space + 1));
    }
  }
  return subs;
}

std::string CommandRegistry::HelpText() const {
  size_t width = 0;
  for (const Command& c : commands_) width = std::max(width, c.usage.size());
  std::string text;
  for (const Command& c : commands_) text += fmt::format("  {:<{}}  {}\n", c.usage, width, c.help);
  return text;
}

}  // namespace app
