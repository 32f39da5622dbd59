/*
 * Translates a signalling setting between four forms: the SignalCode value, its position in the
 * list, its list text and the two bytes of a channel field. SignalCode::index is an offset into
 * kTones or kCodes, and the list positions are computed from it, so the two tables fix the
 * numbering everywhere. Decoding goes from bytes to SignalCode and on to text through SignalText.
 * Encoding starts either from a SignalCode or directly from the text, without a table lookup.
 */
#include "core/image/SignalCodec.h"

#include <algorithm>

#include "core/text/DecimalText.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// Tenths of a hertz. The place in the table is the tone index, so moving or inserting an entry
// renumbers tones and shifts list positions.
constexpr int kTones[kToneCount] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                                    1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                                    1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                                    1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// The order fixes the DCS index as kTones does for tones. The texts keep their leading zero
// because digits are compared as text.
constexpr const char* kCodes[kDcsCodeCount] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Shifted right by six, these give 2 and 3, the cases DecodeSignalCode tells the polarities apart
// by.
constexpr std::uint8_t kDcsNormal = 0x80;
constexpr std::uint8_t kDcsInverted = 0xC0;

int DigitValue(char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : 0; }

}  // namespace

int SignalCode::ListPosition() const {
  switch (kind) {
    case Kind::None: return 0;
    case Kind::Tone: return 1 + index;
    // D023I has index 0, so it stands at 1 + 50 + 105 + 0 = 156.
    case Kind::Dcs: return 1 + kToneCount + (inverted ? kDcsCodeCount : 0) + index;
  }
  return 0;
}

SignalCode SignalCode::AtListPosition(int position) {
  position = std::clamp(position, 0, kSignalCount - 1);
  if (position == 0) return NoSignal();
  if (position <= kToneCount) return Tone(position - 1);
  const int code = position - 1 - kToneCount;
  // Undoes ListPosition: position 156 leaves code 105, whose remainder is 0 and which is not below
  // 105, so it is code 023 inverted.
  return Dcs(code % kDcsCodeCount, code >= kDcsCodeCount);
}

int ToneTenths(int toneIndex) { return kTones[std::clamp(toneIndex, 0, kToneCount - 1)]; }

std::optional<int> ToneIndexOfTenths(std::int64_t tenths) {
  const auto* it = std::find(std::begin(kTones), std::end(kTones), tenths);
  if (it == std::end(kTones)) return std::nullopt;
  return static_cast<int>(it - std::begin(kTones));
}

std::string_view DcsDigits(int codeIndex) { return kCodes[std::clamp(codeIndex, 0, kDcsCodeCount - 1)]; }

std::optional<int> DcsIndexOfDigits(std::string_view digits) {
  const auto* it = std::find_if(std::begin(kCodes), std::end(kCodes), [&](const char* code) { return digits == code; });
  if (it == std::end(kCodes)) return std::nullopt;
  return static_cast<int>(it - std::begin(kCodes));
}

std::string SignalText(SignalCode code, Language language) {
  switch (code.kind) {
    case SignalCode::Kind::None: break;
    case SignalCode::Kind::Tone: return FormatScaled(ToneTenths(code.index), 1);
    case SignalCode::Kind::Dcs: return "D" + std::string(DcsDigits(code.index)) + (code.inverted ? "I" : "N");
  }
  return LoadText(TextId::None, language);
}

std::vector<std::string> BuildSignalTable(Language language) {
  std::vector<std::string> table;
  table.reserve(kSignalCount);
  for (int position = 0; position < kSignalCount; ++position)
    table.push_back(SignalText(SignalCode::AtListPosition(position), language));
  return table;
}

int SignalIndex(std::string_view text, Language language) {
  // Built once, in English, and used for every language: SignalText uses the language only for the
  // none entry, which is compared separately below.
  static const std::vector<std::string> fixed = BuildSignalTable(Language::English);
  if (text == LoadText(TextId::None, language)) return 0;
  for (int position = 1; position < kSignalCount; ++position)
    if (fixed[static_cast<std::size_t>(position)] == text) return position;
  return -1;
}

SignalCode DecodeSignalCode(std::uint8_t low, std::uint8_t high) {
  // Tested first because 0xFF also has both top bits set and would otherwise enter the inverted
  // DCS case.
  if (high == 0xFF) return SignalCode::NoSignal();
  const int nibbles[4] = {high >> 4, high & 15, low >> 4, low & 15};
  switch (high >> 6) {
    case 0: {
      // The tenths are the digits up to the first nibble above 9.
      int tenths = 0;
      // For high 0x08 and low 0x85 the digits 0, 8, 8, 5 build 885, which must then match a table
      // tone exactly.
      for (int v : nibbles) {
        if (v > 9) break;
        tenths = tenths * 10 + v;
      }
      if (const auto tone = ToneIndexOfTenths(tenths)) return SignalCode::Tone(*tone);
      break;
    }
    case 2:
    case 3: {
      // A nibble above 9 would not make a digit character. The first nibble is left out since it
      // carries the kind.
      if (nibbles[1] > 9 || nibbles[2] > 9 || nibbles[3] > 9) break;
      const char digits[3] = {static_cast<char>('0' + nibbles[1]), static_cast<char>('0' + nibbles[2]),
                              static_cast<char>('0' + nibbles[3])};
      if (const auto code = DcsIndexOfDigits(std::string_view(digits, 3)))
        return SignalCode::Dcs(*code, (high >> 6) == 3);
      break;
    }
    // Top bits 01 belong to no kind and end as none.
    default: break;
  }
  return SignalCode::NoSignal();
}

SignalCode DecodeSignalCode(const RadioImage& image, ChannelIndex index, SignalField field) {
  const int o = FieldAddress(index, field);
  return DecodeSignalCode(image[o], image[o + 1]);
}

void EncodeSignalCode(RadioImage& image, ChannelIndex index, SignalField field, SignalCode code) {
  const int o = FieldAddress(index, field);
  switch (code.kind) {
    case SignalCode::Kind::None:
      image[o] = 0xFF;
      image[o + 1] = 0xFF;
      return;
    case SignalCode::Kind::Tone: {
      const int t = ToneTenths(code.index);
      // 103.5 Hz is 1035 tenths and becomes high 0x10, low 0x35.
      image[o + 1] = static_cast<std::uint8_t>(16 * (t / 1000 % 10) + t / 100 % 10);
      image[o] = static_cast<std::uint8_t>(16 * (t / 10 % 10) + t % 10);
      return;
    }
    case SignalCode::Kind::Dcs: {
      const std::string_view d = DcsDigits(code.index);
      // D754I becomes high 0xC0 + 7 = 0xC7 and low 0x54.
      image[o + 1] = static_cast<std::uint8_t>((code.inverted ? kDcsInverted : kDcsNormal) + DigitValue(d[0]));
      image[o] = static_cast<std::uint8_t>(16 * DigitValue(d[1]) + DigitValue(d[2]));
      return;
    }
  }
}

std::string DecodeSignal(std::uint8_t low, std::uint8_t high, Language language) {
  return SignalText(DecodeSignalCode(low, high), language);
}

std::string DecodeSignal(const RadioImage& image, ChannelIndex index, SignalField field, Language language) {
  return SignalText(DecodeSignalCode(image, index, field), language);
}

void EncodeSignal(RadioImage& image, ChannelIndex index, SignalField field, std::string_view text) {
  const int o = FieldAddress(index, field);
  // Any text that begins with N counts as none, as do the Chinese word and an empty text. The test
  // must come before t[0] is read below.
  if ((!text.empty() && text[0] == 'N') || text == "无" || text.empty()) {
    image[o] = 0xFF;
    image[o + 1] = 0xFF;
    return;
  }
  std::string t(text);
  if (t[0] != 'D') {
    // Lines the decimal point up at place 3: "88.5" becomes "088.5", while "103.5" has its five
    // characters already. That is why t[3] is passed over below and the digits are t[0], t[1],
    // t[2] and t[4].
    if (t.size() == 4) t.insert(t.begin(), '0');
    t.resize(5, '0');
    image[o + 1] = static_cast<std::uint8_t>(16 * DigitValue(t[0]) + DigitValue(t[1]));
    image[o] = static_cast<std::uint8_t>(16 * DigitValue(t[2]) + DigitValue(t[4]));
  } else {
    // Five characters guarantee that the three digits and the polarity letter can be indexed.
    t.resize(5, ' ');
    // k is the high nibble of the high byte, so D023N gives 0x80 and 0x23, and D023I gives 0xC0
    // and 0x23.
    const int k = t.back() == 'N' ? 8 : 12;
    image[o + 1] = static_cast<std::uint8_t>(16 * k + DigitValue(t[1]));
    image[o] = static_cast<std::uint8_t>(16 * DigitValue(t[2]) + DigitValue(t[3]));
  }
}

}  // namespace qx70
