#pragma once
// Every caption, list entry and message that changes with the user's language.
// Each text has a number (1000 and up) and an English and a Chinese form.
// The texts themselves live in texts.tsv beside this file, one line per number,
// each with the name it has as a TextId.

#include <string>
#include <vector>

#include "core/text/TextId.h"

namespace qx70 {

enum class Language { English, Chinese };

// The text in the language. Every TextId exists in both languages.
std::string LoadText(TextId id, Language language);
bool HasText(TextId id, Language language);
// The ids the table holds, ascending by number.
std::vector<TextId> TextIds();
// A text with %1, %2, ... %9 replaced by the arguments (a missing one by nothing).
std::string FillText(const std::string& text, const std::vector<std::string>& args);

}  // namespace qx70
