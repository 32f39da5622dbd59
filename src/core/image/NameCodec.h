#pragma once
// Five-character channel names in the radio's 44-character alphabet. Characters
// 1..3 sit in the channel record, 4 and 5 in its name extension pair (see
// ChannelRecord.h). A byte 0..43 is a character index, anything else no character.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/ChannelRecord.h"
#include "core/image/RadioImage.h"

namespace qx70 {

inline constexpr int kNameLength = 5;
inline constexpr std::uint8_t kNoCharacter = 255;

// The 44 characters in index order: 0-9, A-Z, space, + = % / [ ] -.
std::string_view BuildNameAlphabet();
// Index of a character in the alphabet (case-sensitive), or 255.
std::uint8_t NameCode(char ch);
// Image address of name position 1..5 of a channel.
int NameByteAddress(ChannelIndex index, int position);
void EncodeName(RadioImage& image, ChannelIndex index, std::string_view text);
std::string DecodeName(const RadioImage& image, ChannelIndex index);

}  // namespace qx70
