#include "qt/PdfTextMap.h"

#include <QChar>
#include <QString>
#include <cstdio>
#include <vector>

namespace qx70 {

namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The code of a "<XXXX>" token at `at`, or -1.
int FourDigitCode(const QByteArray& pdf, qsizetype at) {
  if (at + 6 > pdf.size() || pdf[at] != '<' || pdf[at + 5] != '>') return -1;
  for (qsizetype i = at + 1; i < at + 5; ++i)
    if (!IsHex(pdf[i])) return -1;
  return pdf.mid(at + 1, 4).toInt(nullptr, 16);
}

// Rewrites the destination code at `at` when it is a radical.
int UnifyAt(QByteArray& pdf, qsizetype at) {
  const int code = FourDigitCode(pdf, at);
  if (code < 0) return 0;
  const char16_t unified = UnifiedIdeograph(static_cast<char16_t>(code));
  if (unified == code) return 0;
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unified));
  for (int i = 0; i < 4; ++i) pdf[at + 1 + i] = digits[i];
  return 1;
}

// The "<...>" tokens and brackets of one line of a map section.
struct Token {
  qsizetype at;
  char kind;  // '<' a hex code, '[' or ']'
};

std::vector<Token> Tokens(const QByteArray& pdf, qsizetype begin, qsizetype end) {
  std::vector<Token> tokens;
  for (qsizetype i = begin; i < end; ++i) {
    if (pdf[i] == '[' || pdf[i] == ']') tokens.push_back({i, pdf[i]});
    if (pdf[i] != '<') continue;
    tokens.push_back({i, '<'});
    while (i < end && pdf[i] != '>') ++i;
  }
  return tokens;
}

int UnifySection(QByteArray& pdf, qsizetype begin, qsizetype end, bool ranges) {
  int rewritten = 0;
  qsizetype line = begin;
  while (line < end) {
    qsizetype lineEnd = pdf.indexOf('\n', line);
    if (lineEnd < 0 || lineEnd > end) lineEnd = end;
    const std::vector<Token> t = Tokens(pdf, line, lineEnd);
    if (!ranges) {
      // <source> <destination>
      if (t.size() == 2 && t[1].kind == '<') rewritten += UnifyAt(pdf, t[1].at);
    } else if (t.size() >= 3 && t[0].kind == '<' && t[1].kind == '<') {
      if (t[2].kind == '[') {
        // <low> <high> [<first> <second> ...]: one destination each
        for (std::size_t k = 3; k < t.size() && t[k].kind == '<'; ++k) rewritten += UnifyAt(pdf, t[k].at);
      } else if (t.size() == 3 && FourDigitCode(pdf, t[0].at) == FourDigitCode(pdf, t[1].at)) {
        // <code> <code> <destination>; a longer range counts up from its
        // destination and is left alone.
        rewritten += UnifyAt(pdf, t[2].at);
      }
    }
    line = lineEnd + 1;
  }
  return rewritten;
}

}  // namespace

char16_t UnifiedIdeograph(char16_t codePoint) {
  // Only the two radical blocks (U+2E80..U+2FDF): elsewhere a compatibility
  // decomposition stands for other things (fullwidth letters, ligatures),
  // which the fonts draw with glyphs of their own.
  if (codePoint < 0x2E80 || codePoint > 0x2FDF) return codePoint;
  const QChar radical(codePoint);
  if (radical.decompositionTag() != QChar::Compat) return codePoint;
  const QString ideograph = radical.decomposition();
  return ideograph.size() == 1 ? ideograph.front().unicode() : codePoint;
}

int UnifyRadicalsInToUnicode(QByteArray& pdf) {
  int rewritten = 0;
  qsizetype at = 0;
  while ((at = pdf.indexOf("begincmap", at)) >= 0) {
    const qsizetype mapEnd = pdf.indexOf("endcmap", at);
    if (mapEnd < 0) break;
    for (const bool ranges : {false, true}) {
      const QByteArray open = ranges ? "beginbfrange" : "beginbfchar";
      const QByteArray close = ranges ? "endbfrange" : "endbfchar";
      qsizetype section = at;
      while ((section = pdf.indexOf(open, section)) >= 0 && section < mapEnd) {
        const qsizetype sectionEnd = pdf.indexOf(close, section);
        if (sectionEnd < 0 || sectionEnd > mapEnd) break;
        rewritten += UnifySection(pdf, section + open.size(), sectionEnd, ranges);
        section = sectionEnd;
      }
    }
    at = mapEnd;
  }
  return rewritten;
}

}  // namespace qx70
