#pragma once
// The message of an SDK failure as the ad controllers log it: "Unknown error" when the SDK
// sent no failure object or one without a message.

#include <memory>
#include <string>

namespace ads {

template <typename Failure>
std::string FailureText(const Failure* failure) {
  if (!failure || failure->GetMessage().empty()) return "Unknown error";
  return failure->GetMessage();
}

template <typename Failure>
std::string FailureText(const std::shared_ptr<Failure>& failure) {
  return FailureText(failure.get());
}

}  // namespace ads
