#pragma once
// The player's executable as a person runs it from a shell: its whole output (standard
// output and error) and its exit status.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace app::testing {

// Runs a shell command line; `status` is the exit status, or 128 + the signal that ended it.
inline std::string RunShell(const std::string& command, int* status) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  const int result = pclose(pipe.release());
  *status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
  return output;
}

// The player with these arguments, reading nothing from standard input.
inline std::string RunPlayer(const std::string& arguments, int* status) {
  return RunShell(std::string(STUNTDRIVE_PLAYER_PATH) + " " + arguments + " </dev/null", status);
}

}  // namespace app::testing
