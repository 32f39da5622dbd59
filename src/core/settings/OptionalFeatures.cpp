/*
 * Translates between the packed bytes of block 225 and the OptionalFeatures structure, and
 * produces the texts for its lists and the report. LoadOptionalFeatures and StoreOptionalFeatures
 * mirror each other through the same byte constants and shift numbers, so a field moved in one
 * must move in the other. List indices are the stored values, which ties the item order in
 * FeatureListItems to the image. FeatureReportLines goes through the same decoding and item lists,
 * so the report follows any change made to them.
 */
#include "core/settings/OptionalFeatures.h"

#include <array>
#include <cstdint>

#include "core/image/NameCodec.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

constexpr int kWorkModeByte = addr::Features;      // 0xE10
constexpr int kModesByte = addr::Features + 1;     // 0xE11
constexpr int kSwitchesByte = addr::Features + 2;  // 0xE12
constexpr int kSquelchByte = addr::Features + 3;   // 0xE13
constexpr int kTimeOutByte = addr::Features + 4;   // 0xE14
constexpr int kVoxGainByte = addr::Features + 5;   // 0xE15
constexpr int kVoxDelayByte = addr::Features + 6;  // 0xE16

// A field of `width` bits starting at bit `shift`.
int Field(const RadioImage& image, int address, int shift, int width) {
  // With 0x94 in the byte, shift 6 and width 2 give 2, and shift 4 and width 2 give 1.
  return (image[address] >> shift) & ((1 << width) - 1);
}

void SetField(RadioImage& image, int address, int shift, int width, int value) {
  // Setting the two bits at shift 4 to 2 in 0x94: the mask is 0x30, clearing leaves 0x84, and
  // adding 0x20 gives 0xA4. The value is masked too, so one that is too large cannot spill into
  // neighbouring bits.
  const int mask = ((1 << width) - 1) << shift;
  image[address] = static_cast<std::uint8_t>((image[address] & ~mask) | ((value << shift) & mask));
}

void SetFlag(RadioImage& image, int address, int bit, bool on) { SetField(image, address, bit, 1, on ? 1 : 0); }

// A whole-byte value shown by a list of `count` items; anything beyond the
// list opens as the fallback item.
int ByteIndex(const RadioImage& image, int address, int count, int fallback) {
  const int value = image[address];
  // The value is an unsigned byte, so only the upper end needs a test. The fallback must itself be
  // below count.
  return value < count ? value : fallback;
}

std::vector<std::string> Texts(std::initializer_list<TextId> ids, Language language) {
  std::vector<std::string> items;
  for (TextId id : ids) items.push_back(LoadText(id, language));
  return items;
}

std::vector<std::string> Numbers(int first, int count, int step) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(std::to_string(first + step * i));
  return items;
}

}  // namespace

std::vector<std::string> FeatureListItems(FeatureList list, Language language) {
  switch (list) {
    case FeatureList::TimeOutTimer: {
      std::vector<std::string> items{LoadText(TextId::Off, language)};
      // Off takes index 0, so index n reads 30 times n: index 1 is "30" and index 9 is "270".
      for (std::string& n : Numbers(30, 9, 30)) items.push_back(std::move(n));
      return items;
    }
    case FeatureList::SquelchLevel: return Numbers(0, 10, 1);
    case FeatureList::Beep:
    case FeatureList::ChannelTeam:
    case FeatureList::VoicePrompt: return Texts({TextId::Off, TextId::On}, language);
    case FeatureList::KeyLock: return Texts({TextId::Manual, TextId::Auto}, language);
    case FeatureList::WorkMode:
      return {LoadText(TextId::Ch, language), LoadText(TextId::FrequencyLabel, language),
              LoadText(TextId::Ch, language) + "+" + LoadText(TextId::FrequencyLabel, language)};
    // Off is the last item here but the first one for the lamp below; the order follows the stored
    // values and cannot be made uniform.
    case FeatureList::ScanMode: return Texts({TextId::Time, TextId::Carrier, TextId::Off}, language);
    case FeatureList::Lamp: return Texts({TextId::Off, TextId::Auto, TextId::On}, language);
    case FeatureList::VoxGain: return Numbers(1, 9, 1);
    case FeatureList::VoxDelay: return {"0.3", "0.5", "1.0", "1.5", "2.0", "3.0"};
    case FeatureList::PowerOnDisplay: return Texts({TextId::Off, TextId::Voltage, TextId::PowerOnMessage}, language);
  }
  return {};
}

TextId FeatureListLabelText(FeatureList list) {
  // Indexed by the enum value, so the entries must keep the order of FeatureList. An entry left
  // out would compile and leave a zero TextId at the end.
  static constexpr std::array<TextId, kFeatureListCount> labels{
      TextId::TimeOutTimer, TextId::SquelchLevel, TextId::Beep,         TextId::KeyLock,
      TextId::WorkMode,     TextId::ScanMode,     TextId::Lamp,         TextId::ChannelGroup,
      TextId::Voice,        TextId::VoxGainLevel, TextId::VoxDelayTime, TextId::DisplayMode};
  return labels[static_cast<std::size_t>(list)];
}

std::string FeatureListText(FeatureList list, int index, Language language) {
  const std::vector<std::string> items = FeatureListItems(list, language);
  // An index outside the list gives an empty text, so callers need no range check of their own.
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(index)];
}

OptionalFeatures LoadOptionalFeatures(const RadioImage& image) {
  // Two-bit lists of three items: 3 opens as the item given.
  auto threeWay = [&](int address, int shift, int fallback) {
    const int value = Field(image, address, shift, 2);
    // Two bits can hold 3, but these lists end at index 2.
    return value == 3 ? fallback : value;
  };
  OptionalFeatures f;
  // A byte of 9 opens as index 9, "270"; a byte of 10 or more opens as index 2, "60".
  f.timeOutTimer = ByteIndex(image, kTimeOutByte, 10, 2);
  f.squelchLevel = ByteIndex(image, kSquelchByte, 10, 3);
  f.beep = Field(image, kSwitchesByte, 0, 1);
  f.voicePrompt = Field(image, kSwitchesByte, 1, 1);
  f.channelTeam = Field(image, kSwitchesByte, 4, 1);
  f.keyLock = Field(image, kModesByte, 2, 1);
  f.workMode = threeWay(kWorkModeByte, 0, 0);
  f.scanMode = threeWay(kModesByte, 0, 0);
  // The lamp falls back to index 1, unlike the other two-bit lists, which fall back to 0.
  f.lamp = threeWay(kModesByte, 4, 1);
  f.powerOnDisplay = threeWay(kModesByte, 6, 0);
  f.showChannelName = Field(image, kSwitchesByte, 5, 1) != 0;
  f.batterySave = Field(image, kSwitchesByte, 3, 1) != 0;
  f.inverseFrequency = Field(image, kWorkModeByte, 3, 1) != 0;
  f.vox = Field(image, kSwitchesByte, 6, 1) != 0;
  f.voxGain = ByteIndex(image, kVoxGainByte, 9, 2);
  f.voxDelay = ByteIndex(image, kVoxDelayByte, 6, 2);
  f.powerOnMessage = DecodePowerOnMessage(image);
  return f;
}

void StoreOptionalFeatures(const OptionalFeatures& f, RadioImage& image) {
  // These four fields own their whole bytes, so nothing needs to be preserved. The indices are
  // written as given and must already lie within their lists.
  image[kTimeOutByte] = static_cast<std::uint8_t>(f.timeOutTimer);
  image[kSquelchByte] = static_cast<std::uint8_t>(f.squelchLevel);
  image[kVoxGainByte] = static_cast<std::uint8_t>(f.voxGain);
  image[kVoxDelayByte] = static_cast<std::uint8_t>(f.voxDelay);

  // This byte and the switches byte also hold bits of the broadcast receiver, so they are changed
  // field by field and never assigned whole.
  SetField(image, kWorkModeByte, 0, 2, f.workMode);
  SetFlag(image, kWorkModeByte, 3, f.inverseFrequency);

  SetField(image, kModesByte, 0, 2, f.scanMode);
  SetField(image, kModesByte, 2, 1, f.keyLock);
  SetField(image, kModesByte, 4, 2, f.lamp);
  SetField(image, kModesByte, 6, 2, f.powerOnDisplay);

  SetField(image, kSwitchesByte, 0, 1, f.beep);
  SetField(image, kSwitchesByte, 1, 1, f.voicePrompt);
  SetFlag(image, kSwitchesByte, 3, f.batterySave);
  SetField(image, kSwitchesByte, 4, 1, f.channelTeam);
  SetFlag(image, kSwitchesByte, 5, f.showChannelName);
  SetFlag(image, kSwitchesByte, 6, f.vox);

  EncodePowerOnMessage(f.powerOnMessage, image);
}

// Clearing does not stop the loop, so characters after a bad code are still collected: a bad third
// code leaves the fourth and fifth, a bad fifth leaves nothing. Padding spaces are not trimmed, so
// a stored "AB" comes back with three spaces behind it.
std::string DecodePowerOnMessage(const RadioImage& image) {
  const std::string_view alphabet = BuildNameAlphabet();
  std::string text;
  for (int i = 0; i < kNameLength; ++i) {
    const std::uint8_t code = image[addr::PowerOnMessage + i];
    if (code < alphabet.size())
      text += alphabet[code];
    else
      text.clear();
  }
  return text;
}

void EncodePowerOnMessage(std::string_view text, RadioImage& image) {
  for (int i = 0; i < kNameLength; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // Positions past the end of the text are written as spaces, which also overwrites what
    // remained of a longer message. Characters beyond kNameLength are ignored.
    image[addr::PowerOnMessage + i] = NameCode(at < text.size() ? text[at] : ' ');
  }
}

char FilterPowerOnKey(char typed) {
  // Letters are raised before the alphabet is asked, so the lower-case form is never looked up.
  if (typed >= 'a' && typed <= 'z') return static_cast<char>(typed - 'a' + 'A');
  return NameCode(typed) != kNoCharacter ? typed : '\0';
}

// Label and value of a line come from the same FeatureList, so they cannot drift apart. The order
// of the entries below is the order of the printed lines.
std::vector<FeatureLine> FeatureReportLines(const RadioImage& image, Language language) {
  const OptionalFeatures f = LoadOptionalFeatures(image);
  auto list = [&](FeatureList which, int index) {
    return FeatureLine{LoadText(FeatureListLabelText(which), language), FeatureListText(which, index, language)};
  };
  // A check box has no list of its own, so its state is spelled out as Enable or Disable.
  auto box = [&](TextId label, bool checked) {
    return FeatureLine{LoadText(label, language), LoadText(checked ? TextId::Enable : TextId::Disable, language)};
  };
  return {
      list(FeatureList::TimeOutTimer, f.timeOutTimer),
      list(FeatureList::SquelchLevel, f.squelchLevel),
      list(FeatureList::Beep, f.beep),
      list(FeatureList::KeyLock, f.keyLock),
      list(FeatureList::WorkMode, f.workMode),
      list(FeatureList::ScanMode, f.scanMode),
      list(FeatureList::Lamp, f.lamp),
      list(FeatureList::ChannelTeam, f.channelTeam),
      box(kShowChannelNameText, f.showChannelName),
      box(kBatterySaveText, f.batterySave),
      box(kInverseFrequencyText, f.inverseFrequency),
      box(kVoxFunctionText, f.vox),
      list(FeatureList::VoxGain, f.voxGain),
      list(FeatureList::VoxDelay, f.voxDelay),
      list(FeatureList::PowerOnDisplay, f.powerOnDisplay),
      {LoadText(TextId::PowerOnMessage, language), f.powerOnMessage},
  };
}

}  // namespace qx70
