#pragma once
// The virtual-input package: named axes ("Horizontal", "Vertical") that on-screen controls
// write and movement reads. The registry is process-wide: an axis, once registered, lives
// until the process ends (axes are never unregistered), so a later writer or reader, also in
// a later scene, shares the same axis object. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class InputAxis {
 public:
  explicit InputAxis(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  float Value() const { return value_; }
  void Update(float value) { value_ = value; }

 private:
  std::string name_;
  float value_ = 0.0f;
};

class InputAxisRegistry {
 public:
  static bool Has(std::string_view name);
  // The axis of that name, or nullptr.
  static InputAxis* Get(std::string_view name);
  // Registers a new axis of that name; when one exists already, that one is returned and
  // nothing else changes.
  static InputAxis& Register(std::string name);
  // The axis's value, 0 when no axis of that name is registered.
  static float Value(std::string_view name);
  // Every axis back at 0, as a new process finds them: nothing has written one yet. The axes
  // stay registered, since their writers keep them.
  static void RestAll();

 private:
  static std::map<std::string, std::unique_ptr<InputAxis>, std::less<>>& Axes();
};

}  // namespace platform
