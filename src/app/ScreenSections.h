#pragma once
// Extra sections of the `screen` printout: what the platform shows over the game (banners,
// full-screen ads, the consent form), registered in RegisterPlayerExtensions.

#include <functional>
#include <string>
#include <vector>

namespace app {

class Player;

struct ScreenSection {
  std::string title;  // "banners"
  // The section's lines; none prints "<title>: none".
  std::function<std::vector<std::string>(Player&)> lines;
};

class ScreenSections {
 public:
  void Add(ScreenSection section) { sections_.push_back(std::move(section)); }
  const std::vector<ScreenSection>& All() const { return sections_; }

 private:
  std::vector<ScreenSection> sections_;
};

}  // namespace app
