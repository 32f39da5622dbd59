/*
 * Turns the image into a grid of two-digit hex texts and back. ReadMemoryCells fills the working
 * copy, FilterMemoryKey and CommitMemoryText shape what an edit leaves in a cell, and
 * StoreMemoryCells parses each cell again through MemoryCellByte. The image changes only in that
 * last step.
 */
#include "core/settings/MemoryMap.h"

namespace qx70 {

namespace {

constexpr const char* kHexDigits = "0123456789ABCDEF";

std::string Hex2(int value) { return {kHexDigits[(value >> 4) & 15], kHexDigits[value & 15]}; }

std::optional<int> HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return std::nullopt;
}

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

std::string MemoryHeaderText(int column) {
  if (column < 1 || column > kBlockSize) return {};
  return std::string(1, kHexDigits[column - 1]);
}

std::string MemoryRowLabel(int block) { return "0" + Hex2(block) + "_"; }

std::string MemoryCellText(const RadioImage& image, int address) { return Hex2(image[address]); }

// Row 27, column 8 is block 26: "01A_" loses its underscore and gains "7", giving "01A7".
std::string MemoryAddressLabel(int row, int column) {
  return MemoryRowLabel(row - 1).substr(0, 3) + MemoryHeaderText(column);
}

MemoryCells ReadMemoryCells(const RadioImage& image) {
  MemoryCells cells;
  for (int a = 0; a < kImageSize; ++a) cells[static_cast<std::size_t>(a)] = MemoryCellText(image, a);
  return cells;
}

// Only case and length 0 or 1 are handled here; whether the characters are hex digits is decided
// by MemoryCellByte.
std::string CommitMemoryText(std::string_view text) {
  std::string result;
  for (char ch : text) result += Upper(ch);
  if (result.empty()) return "FF";
  if (result.size() == 1) result.insert(result.begin(), '0');
  return result;
}

std::optional<std::uint8_t> MemoryCellByte(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  const auto high = HexValue(text[0]);
  const auto low = HexValue(text[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(16 * *high + *low);
}

void StoreMemoryCells(const MemoryCells& cells, RadioImage& image) {
  for (int a = 0; a < kImageSize; ++a) {
    if (const auto byte = MemoryCellByte(cells[static_cast<std::size_t>(a)])) image[a] = *byte;
  }
}

char FilterMemoryKey(char typed, int textLength, bool hasSelection) {
  if (!HexValue(typed)) return '\0';
  // With a selection the typed digit replaces text, so a full cell can still accept it.
  if (textLength >= 2 && !hasSelection) return '\0';
  return Upper(typed);
}

GridCell NextMemoryCell(GridCell cell) {
  if (cell.column < kBlockSize) return {cell.row, cell.column + 1};
  // Row 198 still moves on to row 199, column 1; row 199 and later return the same cell.
  if (cell.row < kMemoryEnterStopRow) return {cell.row + 1, 1};
  return cell;
}

}  // namespace qx70
