#pragma once
// An asynchronous operation of the simulated cloud services, polled by the caller once per
// frame: completed (also when faulted), faulted, and the message of its innermost error.
// Completed only by the service, on the main thread, at the engine's event step.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class PendingTask {
 public:
  struct State {
    bool completed = false;
    bool faulted = false;
    std::vector<std::string> errors;  // outermost first
  };

  PendingTask() : state_(std::make_shared<State>()) {}

  bool IsCompleted() const { return state_->completed; }
  bool IsFaulted() const { return state_->faulted; }
  // The innermost error's message; empty unless faulted.
  std::string InnermostErrorMessage() const { return state_->errors.empty() ? std::string() : state_->errors.back(); }
  const std::vector<std::string>& Errors() const { return state_->errors; }

  // The service's side.
  void Complete() { state_->completed = true; }
  // Faults with an aggregate error around `message`, as the cloud client reports failures.
  void Fault(std::string message) {
    state_->completed = true;
    state_->faulted = true;
    state_->errors = {"One or more errors occurred.", std::move(message)};
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
