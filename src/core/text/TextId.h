#pragma once
// The names of the program's texts: TextId::FrequencyOutOfRange is text 1229.
// The enum and kAllTextIds (every id, ascending) are generated from texts.tsv,
// so every id has its entry in the text table; a bare number does not convert
// to a TextId.

namespace qx70 {

#include "TextIdEnum.inc"

// The text's number in texts.tsv (its English number).
constexpr int TextNumber(TextId id) { return static_cast<int>(id); }

}  // namespace qx70
