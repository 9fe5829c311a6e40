#pragma once
// One typing of a text by the managers' typewriters: the text as UTF-16 code units and the
// index of the next one. Each typing routine keeps its own, so two typings into one UI text
// interleave their units without splitting each other's characters.

#include "engine/ui/Widgets.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// Both typewriters wait this long before the first unit, then this long after each unit.
inline constexpr double kTypewriterStartSeconds = 1.0;
inline constexpr double kTypewriterSecondsPerUnit = 0.04;

class TypedText {
 public:
  explicit TypedText(std::string_view sentence);

  bool Done() const { return next_ >= units_.size(); }
  // Appends the next unit to what `text` shows now (nothing visible for the first unit of
  // a pair: the character shows whole with its second). Without a text the unit is skipped.
  void TypeNext(engine::Text* text);
  // The whole text, ill-formed UTF-8 replaced, as it reads once typed.
  const std::string& Whole() const { return whole_; }

 private:
  std::string whole_;
  std::u16string units_;
  std::size_t next_ = 0;
};

}  // namespace game
