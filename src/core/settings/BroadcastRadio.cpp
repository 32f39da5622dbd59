/*
 * Converts the broadcast receiver's settings between bytes of the radio image and plain values,
 * and supplies the texts for its lists and captions. LoadBroadcastRadio and StoreBroadcastRadio
 * mirror each other over the same addresses and bits. Typed frequencies are corrected separately
 * by CheckRadioFrequency, which works in whole hertz so that no floating-point rounding can shift
 * a limit or a grid point.
 */
#include "core/settings/BroadcastRadio.h"

#include <algorithm>
#include <cstdint>

#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// This byte holds both the on/off bit and the work mode bit.
constexpr int kOnOffByte = addr::Features;        // 0xE10
constexpr int kMonitorByte = addr::Features + 2;  // 0xE12
constexpr int kOnBit = 4;
constexpr int kWorkModeBit = 5;
constexpr int kMonitorBit = 2;

// Entered frequencies in whole hertz: the receiver tunes 87.5..107.975 MHz in
// 5 kHz steps.
constexpr std::int64_t kHzPerMHz = 1000000;
constexpr std::int64_t kLowestHz = 87500000;
constexpr std::int64_t kHighestHz = 107975000;
constexpr std::int64_t kStepHz = 5000;
// Integer parts beyond this are held at it; they are out of range anyway.
constexpr std::int64_t kIntegerCap = 1000000;

bool Bit(const RadioImage& image, int address, int bit) { return (image[address] >> bit) & 1; }

// Changes one bit and keeps the other seven, which matters because these bytes are shared: setting
// bit 4 of 0x21 gives 0x31.
void SetBit(RadioImage& image, int address, int bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(1u << bit);
  image[address] = static_cast<std::uint8_t>(on ? (image[address] | mask) : (image[address] & ~mask));
}

// A typed number in hertz, cut after the sixth decimal; `dropped` tells
// whether a non-zero digit was cut. Reading stops at the first character that
// does not continue the number (anything but a digit, or a second point).
struct Hertz {
  std::int64_t value = 0;
  bool dropped = false;
};

// "87.5" reads as 87 * 1000000 + 5 * 100000 = 87500000. Text without a leading digit or point
// reads as 0.
Hertz ReadHertz(std::string_view text) {
  std::int64_t integer = 0;
  std::size_t i = 0;
  // Capped after each digit, so the product stays small however many digits are typed.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    integer = std::min(kIntegerCap, integer * 10 + (text[i] - '0'));
  Hertz h{integer * kHzPerMHz, false};
  if (i < text.size() && text[i] == '.') {
    std::int64_t scale = kHzPerMHz / 10;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      const int digit = text[i] - '0';
      // The scale runs from 100000 down to 1 over six decimals and then stays 0; later digits can
      // only set dropped.
      if (scale > 0)
        h.value += digit * scale;
      else if (digit != 0)
        h.dropped = true;
      scale /= 10;
    }
  }
  return h;
}

}  // namespace

// Items stand in the order of the stored numbers, so index 0 of the current channel list is
// channel 1.
std::vector<std::string> RadioListItems(RadioList list, Language language) {
  switch (list) {
    case RadioList::WorkMode: return {LoadText(TextId::Vfo, language), LoadText(TextId::Ch, language)};
    case RadioList::Squelch: {
      std::vector<std::string> items;
      for (int i = 0; i <= 9; ++i) items.push_back(std::to_string(i));
      return items;
    }
    case RadioList::Monitor: return {LoadText(TextId::Off, language), LoadText(TextId::On, language)};
    case RadioList::CurrentChannel: {
      std::vector<std::string> items;
      for (int c = 1; c <= kRadioChannelCount; ++c) items.push_back(LoadText(TextId::Ch, language) + std::to_string(c));
      return items;
    }
  }
  return {};
}

TextId RadioListLabelText(RadioList list) {
  switch (list) {
    case RadioList::WorkMode: return TextId::WorkMode;
    case RadioList::Squelch: return TextId::SquelchLever;
    case RadioList::Monitor: return TextId::Monitor;
    case RadioList::CurrentChannel: return TextId::CurrentChannel;
  }
  return TextId::WorkMode;  // not reached: every list is named above
}

std::string RadioSetupCaption(Language language) {
  return LoadText(TextId::Radio, language) + LoadText(TextId::Setup, language);
}
std::string RadioChannelCaption(Language language) {
  return LoadText(TextId::Radio, language) + LoadText(TextId::Channel, language);
}
std::string RadioGridChannelHeading(Language language) {
  return LoadText(TextId::Radio, language) + LoadText(TextId::Ch, language);
}
std::string RadioGridFrequencyHeading(Language language) { return LoadText(TextId::Frequency, language) + "(MHz)"; }

std::string DecodeRadioChannel(const RadioImage& image, int channel) {
  const int a = RadioChannelAddress(channel);
  const std::string text = DecodeFrequencyAt(image, a);
  // A slot that decodes to zero units is shown as empty text, the same form that
  // EncodeRadioChannel takes for erasing.
  return FrequencyUnits(text) == 0 ? std::string() : text;
}

void EncodeRadioChannel(RadioImage& image, int channel, std::string_view text) {
  const int a = RadioChannelAddress(channel);
  // Empty text erases the slot by filling its four bytes with 0xFF.
  if (text.empty()) {
    for (int i = 0; i < 4; ++i) image[a + i] = 0xFF;
    return;
  }
  EncodeFrequencyAt(image, a, text);
}

BroadcastRadioSettings LoadBroadcastRadio(const RadioImage& image) {
  BroadcastRadioSettings s;
  s.on = Bit(image, kOnOffByte, kOnBit);
  s.workMode = Bit(image, kOnOffByte, kWorkModeBit) ? 1 : 0;
  // A byte outside the list's range, such as 0xFF, falls back to 0, so the result is a valid list
  // index; the current channel below is treated alike.
  s.squelch = image[addr::RadioSquelch] <= 9 ? image[addr::RadioSquelch] : 0;
  s.monitor = Bit(image, kMonitorByte, kMonitorBit) ? 1 : 0;
  s.currentChannel = image[addr::RadioChannel] < kRadioChannelCount ? image[addr::RadioChannel] : 0;
  for (int c = 1; c <= kRadioChannelCount; ++c)
    s.channels[static_cast<std::size_t>(c - 1)] = DecodeRadioChannel(image, c);
  return s;
}

// Squelch and current channel are written as given, cut to a byte, so the caller must supply
// values in range. LoadBroadcastRadio would read a squelch of 12 back as 0.
void StoreBroadcastRadio(const BroadcastRadioSettings& s, RadioImage& image) {
  SetBit(image, kOnOffByte, kOnBit, s.on);
  SetBit(image, kOnOffByte, kWorkModeBit, s.workMode != 0);
  image[addr::RadioSquelch] = static_cast<std::uint8_t>(s.squelch);
  SetBit(image, kMonitorByte, kMonitorBit, s.monitor != 0);
  image[addr::RadioChannel] = static_cast<std::uint8_t>(s.currentChannel);
  // All slots are erased before the filled ones are written, so a channel whose text is now empty
  // does not keep its former frequency.
  for (int c = 1; c <= kRadioChannelCount; ++c) EncodeRadioChannel(image, c, {});
  for (int c = 1; c <= kRadioChannelCount; ++c) {
    const std::string& text = s.channels[static_cast<std::size_t>(c - 1)];
    if (!text.empty()) EncodeRadioChannel(image, c, text);
  }
}

// Empty text stays empty without a warning. Otherwise the number is limited first and then rounded
// to the grid: "108" becomes 107.975 with a warning, and so does "107.9750001", whose seventh
// decimal sets dropped.
CheckedText CheckRadioFrequency(std::string_view text) {
  if (text.empty()) return {};
  const Hertz h = ReadHertz(text);
  std::int64_t hz = h.value;
  bool warn = false;
  // Every limit and grid point has at most six decimals, so comparing the
  // number cut after six decimals (plus whether more followed) is exact.
  if (hz > kHighestHz || (hz == kHighestHz && h.dropped)) {
    hz = kHighestHz;
    warn = true;
  } else if (hz < kLowestHz) {
    hz = kLowestHz;
    warn = true;
  }
  // Rounding alone raises no warning: 87.5024 goes to 87.500 and 87.5025 to 87.505. Both limits
  // are multiples of 5 kHz, so rounding cannot leave the range.
  const std::int64_t steps = (hz + kStepHz / 2) / kStepHz;  // halves away from zero
  // Dividing by 10 turns hertz into the 10 Hz units handed to FormatUnits.
  return {FormatUnits(steps * kStepHz / 10), warn};
}

// Judges one character alone, so a second point can be typed; ReadHertz stops reading there.
bool IsRadioFrequencyKey(char typed) { return (typed >= '0' && typed <= '9') || typed == '.'; }

}  // namespace qx70
