#pragma once
// The maintenance view of the whole image: 256 rows of 16 bytes in hexadecimal.
// Grid rows 1..256 are blocks 0..255, columns 1..16 bytes 0..15; row 0 and
// column 0 are headings. The cells are the working copy until OK writes every
// one of them back into the image.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/image/RadioImage.h"

namespace qx70 {

inline constexpr int kMemoryRows = 257;    // heading + 256 blocks
inline constexpr int kMemoryColumns = 17;  // labels + 16 bytes
// Enter on the last byte of a row goes on to the next row only from rows
// below this one; from here to the last row it stays on the last byte.
inline constexpr int kMemoryEnterStopRow = 199;

using MemoryCells = std::array<std::string, kImageSize>;

// "0" .. "F" over the byte columns 1..16; empty over the labels.
std::string MemoryHeaderText(int column);
// "0" + block in two upper-case hex digits + "_": block 0x1A is "01A_".
std::string MemoryRowLabel(int block);
// The byte at address as two upper-case hex digits.
std::string MemoryCellText(const RadioImage& image, int address);
// Four hex digits of the cell at grid row 1..256, column 1..16 ("01A7").
std::string MemoryAddressLabel(int row, int column);
// Every cell of the image, in address order.
MemoryCells ReadMemoryCells(const RadioImage& image);

// What an edit leaves in the cell: "FF" for an empty text, a leading 0 for a
// single digit, letters as capitals.
std::string CommitMemoryText(std::string_view text);
// The byte two hex digits stand for, or nullopt for anything else.
std::optional<std::uint8_t> MemoryCellByte(std::string_view text);
// Writes every cell back, changed or not. A cell that does not hold two hex
// digits (the editors never leave one) keeps its image byte.
void StoreMemoryCells(const MemoryCells& cells, RadioImage& image);

// The editor's key filter: the hex digit to insert (a..f as capitals), or
// '\0' when the key is refused. A digit is taken only while the editor holds
// fewer than two characters or part of its text is selected.
char FilterMemoryKey(char typed, int textLength, bool hasSelection);

struct GridCell {
  int row;
  int column;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};
// Where Enter after a commit moves the current cell.
GridCell NextMemoryCell(GridCell cell);

}  // namespace qx70
