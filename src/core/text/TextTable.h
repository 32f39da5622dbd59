#pragma once
// Every caption, list entry and message that changes with the user's language.
// Texts are numbered 1000..1999 in English; the Chinese twin of text n is n + 1000.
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

}  // namespace qx70
