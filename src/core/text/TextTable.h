#pragma once
// Every caption, list entry and message that changes with the user's language.
// Texts are numbered 1000..1999 in English; the Chinese twin of text n is n + 1000.
// The texts themselves live in texts.tsv beside this file, one line per number.

#include <string>
#include <vector>

namespace qx70 {

inline constexpr int kEnglish = 0;
inline constexpr int kChinese = 1;

// Text n (an English number) in the language 0 English or 1 Chinese. Every
// number the program uses exists in both; an unknown number yields "#n".
std::string LoadText(int n, int languageIndex);
bool HasText(int n, int languageIndex);
// The English numbers the table holds, ascending.
std::vector<int> TextNumbers();

}  // namespace qx70
