#include "app/DefaultScenario.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {
// Counts an unterminated last line too, matching the newline DefaultScenarioText adds; otherwise
// later locations would shift.
int LineCount(std::string_view text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}
}  // namespace

std::string DefaultScenarioText() {
  std::string text;
  for (const ScenarioFile& file : DefaultScenarioFiles()) {
    text += file.text;
    if (!file.text.empty() && file.text.back() != '\n') text += '\n';
  }
  return text;
}

std::string DefaultScenarioLocation(int line) {
  int first = 1;
  for (const ScenarioFile& file : DefaultScenarioFiles()) {
    const int count = LineCount(file.text);
    if (line >= first && line < first + count) return fmt::format("{}:{}", file.name, line - first + 1);
    first += count;
  }
  return {};
}

}  // namespace app
