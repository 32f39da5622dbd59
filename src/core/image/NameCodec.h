#pragma once
// Five-character channel names in the radio's 44-character alphabet. Characters
// 1..3 sit in bytes 13..15 of the channel record, 4 and 5 in the name extension
// at 0xC70 + 2c. A byte 0..43 is a character index, anything else no character.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/RadioImage.h"

namespace qx70 {

inline constexpr int kNameLength = 5;
inline constexpr std::uint8_t kNoCharacter = 255;

// The 44 characters in index order: 0-9, A-Z, space, + = % / [ ] -.
std::string_view BuildNameAlphabet();
// Index of a character in the alphabet (case-sensitive), or 255.
std::uint8_t NameCode(char ch);
// RadioAddress of name position 1..5 of channel index c.
int NameByteAddress(int c, int position);
void EncodeName(RadioImage& image, int c, std::string_view text);
std::string DecodeName(const RadioImage& image, int c);

}  // namespace qx70
