#pragma once
// What the platform draws above every canvas of every scene: a full-screen ad, the consent
// form. While one is shown it takes every touch, so nothing of the scenes beneath gets a tap
// or a pointer event; the one shown last is on top. An overlay is named as a person would
// name it ("the interstitial ad", "the consent form"): a refused tap reports it by that name.
//
// Main thread only: an SDK callback that shows or hides one is handed to the main thread first.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScreenOverlays {
 public:
  // Puts the overlay on top of the others (moved to the top when it is already shown).
  void Show(std::string_view name);
  // Takes it away; nothing when it is not shown.
  void Hide(std::string_view name);
  bool Shown(std::string_view name) const;
  // The topmost overlay's name; empty when none is shown.
  std::string_view Top() const { return shown_.empty() ? std::string_view() : std::string_view(shown_.back()); }
  // Bottom to top.
  const std::vector<std::string>& All() const { return shown_; }

 private:
  std::vector<std::string> shown_;
};

}  // namespace engine
