/*
 * Turns channel names into alphabet index bytes in the radio image and back. EncodeName and
 * DecodeName both find each byte through NameByteAddress, so the split of a name between record
 * and extension is settled there.
 */
#include "core/image/NameCodec.h"

namespace qx70 {

std::string_view BuildNameAlphabet() {
  static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ +=%/[]-";
  static_assert(alphabet.size() == 44);
  return alphabet;
}

std::uint8_t NameCode(char ch) {
  const std::size_t index = BuildNameAlphabet().find(ch);
  return index == std::string_view::npos ? kNoCharacter : static_cast<std::uint8_t>(index);
}

int NameByteAddress(ChannelIndex index, int position) {
  return position <= record::kNameCharactersInRecord
             ? RecordAddress(index) + record::kNameCharacters + position - 1
             : NameExtensionAddress(index) + position - record::kNameCharactersInRecord - 1;
}

void EncodeName(RadioImage& image, ChannelIndex index, std::string_view text) {
  for (int p = 1; p <= kNameLength; ++p) {
    const std::size_t i = static_cast<std::size_t>(p - 1);
    // Short text is padded with kNoCharacter and text beyond five characters is dropped.
    image[NameByteAddress(index, p)] = i < text.size() ? NameCode(text[i]) : kNoCharacter;
  }
}

std::string DecodeName(const RadioImage& image, ChannelIndex index) {
  const std::string_view alphabet = BuildNameAlphabet();
  std::string name;
  for (int p = 1; p <= kNameLength; ++p) {
    const std::uint8_t code = image[NameByteAddress(index, p)];
    // Other bytes are skipped without leaving a gap: codes 10, 255, 11 read as "AB".
    if (code < alphabet.size()) name += alphabet[code];
  }
  return name;
}

}  // namespace qx70
