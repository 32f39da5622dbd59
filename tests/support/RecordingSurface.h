#pragma once
// A printer that records what the report prints: every text with its page,
// position and font, the page breaks and the end of the document. Text widths
// are 10 units per character at size 10, scaled with the font size. It can be
// told to fail at its n-th operation.

#include <string>
#include <vector>

#include "core/print/ReportLayout.h"

namespace qx70::test {

struct PrintedText {
  int page;
  int x;
  int y;
  std::string text;
  int size;
  bool bold;
};

class RecordingSurface : public ReportSurface {
 public:
  RecordingSurface(int width = 4800, int height = 6600) : width_(width), height_(height) {}

  int PrintableWidth() override { return width_; }
  int PrintableHeight() override { return height_; }
  bool SetFontSize(int points) override {
    if (!Step()) return false;
    size_ = points;
    return true;
  }
  bool SetFontBold(bool bold) override {
    if (!Step()) return false;
    bold_ = bold;
    return true;
  }
  std::optional<int> TextWidth(const std::string& text) override {
    if (!Step()) return std::nullopt;
    return Width(text, size_);
  }
  bool PrintText(int x, int y, const std::string& text) override {
    if (!Step()) return false;
    texts.push_back({page_, x, y, text, size_, bold_});
    return true;
  }
  int PageNumber() override { return page_; }
  bool NewPage() override {
    if (!Step()) return false;
    ++page_;
    return true;
  }
  bool EndDocument() override {
    if (!Step()) return false;
    ended = true;
    return true;
  }

  static int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
    return n;
  }
  static int Width(const std::string& text, int size) { return CodePoints(text) * size; }

  int Pages() const { return page_; }
  std::vector<PrintedText> OnPage(int page) const {
    std::vector<PrintedText> found;
    for (const PrintedText& t : texts)
      if (t.page == page) found.push_back(t);
    return found;
  }
  const PrintedText* Find(const std::string& text, int page = 0) const {
    for (const PrintedText& t : texts)
      if (t.text == text && (page == 0 || t.page == page)) return &t;
    return nullptr;
  }

  std::vector<PrintedText> texts;
  bool ended = false;
  int operations = 0;
  int failAt = -1;  // the operation (counted from 0) that fails; -1 never

 private:
  bool Step() { return operations++ != failAt; }

  int width_;
  int height_;
  int page_ = 1;
  int size_ = 10;
  bool bold_ = false;
};

}  // namespace qx70::test
