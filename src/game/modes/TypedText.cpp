/*
 * Cuts a cleaned sentence into UTF-16 units and appends them one per call.
 */
#include "game/modes/TypedText.h"

#include "engine/text/Utf16.h"

namespace game {

// units_ is built from whole_, so whole_ must stay declared first.
TypedText::TypedText(std::string_view sentence)
    : whole_(engine::SanitizeUtf8(sentence)), units_(engine::Utf8ToUtf16(whole_)) {}

void TypedText::TypeNext(engine::Text* text) {
  if (Done()) return;
  if (text) {
    std::string shown = text->Value();
    engine::AppendTypedUnit(shown, units_, next_);
    text->SetValue(shown);
  }
  ++next_;
}

}  // namespace game
