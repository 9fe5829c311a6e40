#pragma once
// A mistake in a script line (unknown command, bad number, a path that names nothing, a tap
// a person could not make). The player prints it with the line number and goes on.

#include <stdexcept>
#include <string>

namespace app {

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace app
