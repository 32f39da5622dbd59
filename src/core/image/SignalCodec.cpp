#include "core/image/SignalCodec.h"

#include <cstdio>

#include "core/text/TextTable.h"

namespace qx70 {

namespace {

constexpr int kTones[50] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                            1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                            1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                            1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

constexpr const char* kCodes[105] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

std::string ToneText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

int DigitValue(char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : 0; }

const std::vector<std::string>& FixedEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> e;
    for (int t : kTones) e.push_back(ToneText(t));
    for (const char* code : kCodes) e.push_back(std::string("D") + code + "N");
    for (const char* code : kCodes) e.push_back(std::string("D") + code + "I");
    return e;
  }();
  return entries;
}

}  // namespace

std::vector<std::string> BuildSignalTable(Language language) {
  std::vector<std::string> table;
  table.reserve(kSignalCount);
  table.push_back(LoadText(TextId::None, language));
  const auto& fixed = FixedEntries();
  table.insert(table.end(), fixed.begin(), fixed.end());
  return table;
}

int SignalIndex(std::string_view text, Language language) {
  if (text == LoadText(TextId::None, language)) return 0;
  const auto& fixed = FixedEntries();
  for (std::size_t i = 0; i < fixed.size(); ++i)
    if (fixed[i] == text) return static_cast<int>(i) + 1;
  return -1;
}

std::string DecodeSignal(std::uint8_t low, std::uint8_t high, Language language) {
  if (high == 0xFF) return LoadText(TextId::None, language);
  std::string text;
  auto nibble = [](int v) { return static_cast<char>(0x30 + v); };
  switch (high >> 6) {
    case 0: {
      const char chars[4] = {nibble(high >> 4), nibble(high & 15), nibble(low >> 4), nibble(low & 15)};
      int number = 0;
      for (char ch : chars) {
        if (ch < '0' || ch > '9') break;
        number = number * 10 + (ch - '0');
      }
      text = ToneText(number);
      break;
    }
    case 2:
    case 3: text = {'D', nibble(high & 15), nibble(low >> 4), nibble(low & 15), (high >> 6) == 2 ? 'N' : 'I'}; break;
    default: break;
  }
  if (text.empty() || SignalIndex(text, language) < 0) return LoadText(TextId::None, language);
  return text;
}

std::string DecodeSignal(const RadioImage& image, ChannelIndex index, SignalField field, Language language) {
  const int o = FieldAddress(index, field);
  return DecodeSignal(image[o], image[o + 1], language);
}

void EncodeSignal(RadioImage& image, ChannelIndex index, SignalField field, std::string_view text) {
  const int o = FieldAddress(index, field);
  if ((!text.empty() && text[0] == 'N') || text == "无" || text.empty()) {
    image[o] = 0xFF;
    image[o + 1] = 0xFF;
    return;
  }
  std::string t(text);
  if (t[0] != 'D') {
    if (t.size() == 4) t.insert(t.begin(), '0');
    t.resize(5, '0');
    image[o + 1] = static_cast<std::uint8_t>(16 * DigitValue(t[0]) + DigitValue(t[1]));
    image[o] = static_cast<std::uint8_t>(16 * DigitValue(t[2]) + DigitValue(t[4]));
  } else {
    t.resize(5, ' ');
    const int k = t.back() == 'N' ? 8 : 12;
    image[o + 1] = static_cast<std::uint8_t>(16 * k + DigitValue(t[1]));
    image[o] = static_cast<std::uint8_t>(16 * DigitValue(t[2]) + DigitValue(t[3]));
  }
}

}  // namespace qx70
