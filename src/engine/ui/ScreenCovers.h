#pragma once
// What the platform draws over every canvas of the game (a full-screen ad, the consent form).
// While a cover is up it takes every touch: pointer presses reach no object of the game and
// no button can be pressed. Main thread only; the platform services raise and lower covers
// from their main-thread steps.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScreenCovers {
 public:
  using Id = std::uint64_t;

  // Raises a cover described by `what` ("the full-screen interstitial ad") on top of the others.
  Id Raise(std::string what) {
    covers_.push_back({++last_id_, std::move(what)});
    return last_id_;
  }
  // Lowers a raised cover; an id already lowered is ignored.
  void Lower(Id id) { std::erase_if(covers_, [id](const Cover& c) { return c.id == id; }); }
  bool Any() const { return !covers_.empty(); }
  // The topmost cover's description, or empty when none is up.
  std::string_view Top() const { return covers_.empty() ? std::string_view() : covers_.back().what; }

 private:
  struct Cover {
    Id id;
    std::string what;
  };
  std::vector<Cover> covers_;
  Id last_id_ = 0;
};

}  // namespace engine
