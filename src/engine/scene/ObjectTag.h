#pragma once
// The tag of a scene object ("Player", "Car", "WinTrigger", ...). Tags are exact strings;
// a new object is "Untagged".

#include <string>
#include <string_view>

namespace engine {

class ObjectTag {
 public:
  ObjectTag() : name_("Untagged") {}
  ObjectTag(const char* name) : name_(name) {}
  ObjectTag(std::string name) : name_(std::move(name)) {}
  ObjectTag(std::string_view name) : name_(name) {}

  const std::string& Name() const { return name_; }
  friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.name_ == b.name_; }
  friend bool operator==(const ObjectTag& a, std::string_view b) { return a.name_ == b; }

 private:
  std::string name_;
};

}  // namespace engine
