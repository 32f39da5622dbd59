#pragma once
// Text copied or searched in a PDF that Qt wrote comes from the fonts'
// ToUnicode maps, which Qt builds from each glyph's lowest code point. The
// CJK fonts give a Kangxi radical (U+2F00..) the same glyph as its ideograph,
// so 文, 高, 手 and 自 would copy as ⽂, ⾼, ⼿ and ⾃. This puts the ordinary
// ideograph in their place.

#include <QByteArray>

namespace qx70 {

// Rewrites, in every ToUnicode map of the PDF, each destination that is a
// radical with a compatibility decomposition (the Kangxi radicals, two of the
// supplement) into that ideograph. Every code keeps its four hex digits, so
// no offset or length in the file changes. Returns the number of codes
// rewritten.
int UnifyRadicalsInToUnicode(QByteArray& pdf);

// The ideograph a radical stands for; other code points come back unchanged.
char16_t UnifiedIdeograph(char16_t codePoint);

}  // namespace qx70
