/*
 * Keeps the named axes in one process-wide map and reads, adds or zeroes them by name; a
 * registered process-wide reset zeroes them through RestAll.
 */
#include "platform/input/InputAxisRegistry.h"

#include "engine/core/ProcessWideReset.h"

namespace platform {

namespace {
const engine::ProcessWideReset kFreshAxes("the input axes' values", InputAxisRegistry::RestAll);
}  // namespace

// A function-local static is built at the first call, whatever the order of static initialisation.
std::map<std::string, std::unique_ptr<InputAxis>, std::less<>>& InputAxisRegistry::Axes() {
  static std::map<std::string, std::unique_ptr<InputAxis>, std::less<>> axes;
  return axes;
}

bool InputAxisRegistry::Has(std::string_view name) { return Get(name) != nullptr; }

InputAxis* InputAxisRegistry::Get(std::string_view name) {
  auto& axes = Axes();
  auto it = axes.find(name);
  return it == axes.end() ? nullptr : it->second.get();
}

InputAxis& InputAxisRegistry::Register(std::string name) {
  if (InputAxis* existing = Get(name)) return *existing;
  // Copies name, since the original is moved into the map as the key afterwards.
  auto axis = std::make_unique<InputAxis>(name);
  InputAxis& ref = *axis;
  Axes().emplace(std::move(name), std::move(axis));
  return ref;
}

float InputAxisRegistry::Value(std::string_view name) {
  const InputAxis* axis = Get(name);
  return axis ? axis->Value() : 0.0f;
}

void InputAxisRegistry::RestAll() {
  for (auto& [name, axis] : Axes()) axis->Update(0.0f);
}

}  // namespace platform
