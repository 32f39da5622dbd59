/*
 * Fills a range of channels in a radio image from one set of batch rules, and defines how the
 * texts typed into the boxes for those rules are read, corrected and stepped. ApplyBatch goes
 * through the range in order and carries the frequencies and signalling positions from channel to
 * channel. Frequencies pass through text on the way: a computed value is wrapped, written with
 * seven digits, checked against the band and read back before the next step. The box functions
 * keep no state and turn one text or value into another.
 */
#include "core/batch/BatchApply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

#include "core/image/ChannelRecordView.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/DecimalText.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// BoxWholeNumber applies this cap after each digit, so value * 10 + 9 stays below ten million and
// an int cannot overflow however long the text is.
constexpr int kWholeNumberCap = 999999;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The wrap at the band edges: reaching the upper limit starts again at the
// lower one; leaving the band downwards lands 5 kHz below the upper limit. The
// upper limit itself is never produced by stepping.
float Wrap(float x, BandLimits limits) {
  // The excess is dropped, not carried over: in a band of 400 to 480, both 480 and 480.1 give 400,
  // and 399.995 gives 479.995.
  if (x >= static_cast<float>(limits.upper)) return static_cast<float>(limits.lower);
  if (x < static_cast<float>(limits.lower)) return static_cast<float>(limits.upper - 0.005);
  return x;
}

// Seven significant digits in fixed notation, independent of the locale.
std::string SevenDigits(float value) {
  const double x = value;
  int integerDigits = 1;
  // Counts the digits before the point and leaves the rest of the seven for decimals: 145.0125 has
  // three, so four decimals are shown. Digits beyond that would mostly be float noise.
  for (double p = 10.0; integerDigits < 7 && std::abs(x) >= p; p *= 10.0) ++integerDigits;
  return FormatFixed(x, 7 - integerDigits);
}

// A frequency text checked against the band; a clamp is remembered in the outcome.
std::string Checked(std::string_view text, BandLimits limits, BatchOutcome& outcome) {
  CheckedText checked = CheckFrequency(text, limits);
  // Once set, the warning stays set, so one clamped channel is enough for the whole batch.
  outcome.warningDue = outcome.warningDue || checked.warn;
  return checked.text;
}

std::string Computed(float value, BandLimits limits, BatchOutcome& outcome) {
  CheckedText checked = ComputedFrequencyText(value, limits);
  outcome.warningDue = outcome.warningDue || checked.warn;
  return checked.text;
}

// Steps a signalling position; the list wraps through all 261 entries, none included.
int StepSignal(int position, int direction, int interval) {
  position += direction * interval;
  // A step past either end lands on the end entry and the remainder is lost: with 260 as the last
  // position, 258 plus 5 gives 0, not 2, and 3 minus 5 gives 260.
  if (position > kLastSignalPosition) return 0;
  if (position < 0) return kLastSignalPosition;
  return position;
}

// Relies on Next() staying below 1; a value of 1 would give a position past the end of the list.
int RandomSignal(UniformRandom& random) { return static_cast<int>(random.Next() * (kLastSignalPosition + 1)); }

std::string ThreeDigits(int channelNumber) {
  std::string digits = std::to_string(channelNumber);
  // Pads with zeros, 7 to "007"; the size test keeps the unsigned subtraction from wrapping for
  // longer numbers.
  digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
  return digits;
}

}  // namespace

BatchRules DefaultBatchRules(BandLimits limits) {
  BatchRules rules;
  // The limits are in MHz and FormatUnits takes units of 10 Hz, hence the factor 100000.
  rules.receiveStart = FormatUnits(static_cast<std::int64_t>(limits.lower) * 100000);
  rules.transmitStart = rules.receiveStart;
  return rules;
}

UniformRandom& ProgramRandom() {
  // One generator for all callers, created at the first call, so successive batches continue the
  // same sequence.
  static UniformRandom random;
  return random;
}

CheckedText ComputedFrequencyText(float value, BandLimits limits) {
  // The order matters: wrapping first turns a step past the band edge into a valid frequency,
  // which the check would otherwise see as out of band.
  return CheckFrequency(SevenDigits(Wrap(value, limits)), limits);
}

// The range is inclusive at both ends. An invalid one returns with applied false and the image
// untouched; otherwise each channel in the range is overwritten.
BatchOutcome ApplyBatch(RadioImage& image, const BatchRules& rules, UniformRandom& random) {
  BatchOutcome outcome;
  if (rules.fromChannel < 1 || rules.toChannel > kChannelCount || rules.fromChannel > rules.toChannel) return outcome;
  outcome.applied = true;

  const BandLimits limits = image.Limits();
  // Guards the two start positions taken from the rules; later positions come from StepSignal or
  // RandomSignal.
  const auto position = [](int p) { return std::clamp(p, 0, kLastSignalPosition); };

  // The start texts normally come validated from their boxes, where they stay
  // as typed; checking them again keeps a start text that no longer fits the
  // band (it was changed since) from writing an out-of-band channel.
  std::string receiveText;
  std::string transmitText;
  float f = 0.0f;  // receive frequency, carried from channel to channel
  float d = 0.0f;  // transmit frequency of the own-start mode, carried likewise
  int p = 0;       // receive signalling position
  int q = 0;       // transmit signalling position

  for (int k = 0; k <= rules.toChannel - rules.fromChannel; ++k) {
    const int channelNumber = rules.fromChannel + k;
    const ChannelIndex index = ChannelIndex::FromNumber(channelNumber);
    ChannelRecordView channel(image, index);

    image.SetBit(addr::InUseBitmap, index.value, true);

    if (k == 0) {
      receiveText = Checked(rules.receiveStart, limits, outcome);
    } else {
      // Steps from the frequency stored for the channel before, with its wrap or clamp, so a step
      // after a wrap continues from the lower limit.
      f = static_cast<float>(rules.receiveDirection) * rules.receiveStep + f;
      receiveText = Computed(f, limits, outcome);
    }
    // Read back from the text so that rounding errors do not build up along the range. It must
    // come before the transmit part, because the offset mode adds to this channel's f.
    f = FrequencyValue(receiveText);
    channel.SetUnits(FrequencyField::Receive, FrequencyUnits(receiveText));

    switch (rules.transmitMode) {
      case TransmitMode::SameAsReceive: transmitText = receiveText; break;
      case TransmitMode::Offset:
        transmitText = Computed(static_cast<float>(rules.offsetSign) * rules.offset + f, limits, outcome);
        break;
      case TransmitMode::OwnStart:
        if (k == 0) {
          transmitText = Checked(rules.transmitStart, limits, outcome);
        } else {
          // Steps from the previous transmit frequency, independently of the receive side, so the
          // two can wrap at different channels.
          d = static_cast<float>(rules.transmitDirection) * rules.transmitStep + d;
          transmitText = Computed(d, limits, outcome);
        }
        d = FrequencyValue(transmitText);
        break;
    }
    channel.SetUnits(FrequencyField::Transmit, FrequencyUnits(transmitText));

    // The receive position is drawn before the transmit one. Changing that order would give
    // different channels for the same sequence of random numbers.
    if (rules.receiveRandom)
      p = RandomSignal(random);
    else if (k == 0)
      p = position(rules.receiveSignal);
    else
      p = StepSignal(p, rules.receiveSignalDirection, rules.receiveInterval);
    channel.SetCode(SignalField::Receive, SignalCode::AtListPosition(p));

    // Without its own setting the transmit side copies p and draws no random number.
    if (!rules.transmitSignalOwn)
      q = p;
    else if (rules.transmitRandom)
      q = RandomSignal(random);
    else if (k == 0)
      q = position(rules.transmitSignal);
    else
      q = StepSignal(q, rules.transmitSignalDirection, rules.transmitInterval);
    channel.SetCode(SignalField::Transmit, SignalCode::AtListPosition(q));

    std::uint8_t flags = WithScan(channel.Flags(), rules.scanAdd ? Scan::Add : Scan::Del);
    // The scan choice is stored twice, in the channel's flags and in this bitmap, and both must be
    // set together.
    image.SetBit(addr::ScanBitmap, index.value, rules.scanAdd);
    flags = WithPower(flags, rules.highPower ? Power::High : Power::Low);
    // The flags are written once, after scan, power and lockout have each been applied to the
    // value read from the record.
    channel.SetFlags(WithLockout(flags, rules.lockout));

    std::string name = rules.name;
    // Keeps at most two characters of the name before the number: "CHAN" on channel 7 becomes
    // "CH007", and "A" becomes "A007".
    if (rules.namedByChannel) name = name.substr(0, std::min<std::size_t>(2, name.size())) + ThreeDigits(channelNumber);
    channel.SetName(name);
  }
  return outcome;
}

// ---- Boxes --------------------------------------------------------------------

int BoxWholeNumber(std::string_view text) {
  int value = 0;
  // Reads only the leading digits: "12a3" gives 12, and an empty text gives 0.
  for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
    value = std::min(kWholeNumberCap, value * 10 + (text[i] - '0'));
  return value;
}

double BoxNumber(std::string_view text) {
  // Only the leading part that ReadDecimal accepts is converted. A lone point counts as 0, and
  // ".5" becomes "0.5" before the conversion.
  std::string number(text.substr(0, ReadDecimal(text).length));
  if (number.empty() || number == ".") return 0.0;
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0.0;
#if defined(__cpp_lib_to_chars)
  std::from_chars(number.data(), number.data() + number.size(), value);
#else
  // A standard library without floating-point from_chars (the browser's):
  // the stream reads in the classic locale, whatever the user's is; it rounds
  // as correctly as from_chars there.
  std::istringstream in(number);
  in.imbue(std::locale::classic());
  in >> value;
#endif
  return value;
}

std::string WholeNumberText(std::string_view text) { return std::to_string(BoxWholeNumber(text)); }

std::string ChannelBoxText(std::string_view text) {
  // Both an empty text and "0" become channel 1, and a number above the last channel becomes the
  // last.
  const int value = BoxWholeNumber(text);
  if (value == 0) return "1";
  return std::to_string(std::min(value, kChannelCount));
}

// The box being validated wins and the other one follows it: first "50" with last "20" makes both
// "50" when first is validated, and both "20" when last is.
void ValidateRangeBoxes(std::string& first, std::string& last, bool validatingFirst) {
  std::string& own = validatingFirst ? first : last;
  const std::string q = ChannelBoxText(own);
  const int value = BoxWholeNumber(q);
  if (validatingFirst && BoxWholeNumber(last) < value) last = q;
  if (!validatingFirst && BoxWholeNumber(first) > value) first = q;
  own = q;
}

int ChannelBoxStep(int value, bool up) {
  // Up goes to the lower channel number, and from channel 1 to the last one.
  if (up) return value - 1 < 1 ? kChannelCount : value - 1;
  return value + 1 > kChannelCount ? 1 : value + 1;
}

std::string StepBoxText(std::string_view text) {
  // Exactly in 10 Hz units: the kHz text read times 100000, then down to
  // hundredths of a kHz (an exact half to the even neighbour).
  std::int64_t fine = std::min<std::int64_t>(FrequencyUnits(text), std::int64_t{kMaxStepKHz} * 100000);
  std::int64_t units = fine / 1000;
  const std::int64_t rest = fine % 1000;
  // For "12.5", fine is 1250000 and units 1250 with no rest. A rest of exactly 500 rounds up only
  // from an odd number.
  if (rest > 500 || (rest == 500 && units % 2 == 1)) ++units;
  const std::int64_t snapped = FrequencyUnits(RoundFrequency(FormatUnits(units)));
  std::string shown = std::to_string(snapped / 100);
  std::string hundredths = std::to_string(snapped % 100);
  // The padding keeps the place value: 5 hundredths must read "05", or 12.05 would turn into 12.5.
  // Trailing zeros are then dropped, so 50 shows as "5" and 00 as nothing.
  hundredths.insert(0, 2 - hundredths.size(), '0');
  while (!hundredths.empty() && hundredths.back() == '0') hundredths.pop_back();
  if (!hundredths.empty()) shown += "." + hundredths;
  return shown;
}

// Divides in double and narrows to float once at the end: "12.5" kHz gives 0.0125 MHz.
float StepMHz(std::string_view kHzText) { return static_cast<float>(BoxNumber(kHzText) / 1000.0); }

float FrequencyValue(std::string_view text) { return static_cast<float>(BoxNumber(text)); }

std::string IntervalBoxText(std::string_view text) {
  return std::to_string(std::min(BoxWholeNumber(text), kMaxInterval));
}

int IntervalBoxStep(int value, bool up) {
  // Up lowers the value as in ChannelBoxStep, but here 0 belongs to the cycle.
  if (up) return value - 1 < 0 ? kMaxInterval : value - 1;
  return value + 1 > kMaxInterval ? 0 : value + 1;
}

// Judges text as passed in, without ch added, so a text equal to the limit still takes a digit;
// ChannelBoxText brings the result back into range.
bool ChannelBoxTakes(char ch, std::string_view text) { return IsDigit(ch) && BoxWholeNumber(text) <= kChannelCount; }

bool FrequencyBoxTakes(char ch) { return IsDigit(ch) || ch == '.'; }

bool StepBoxTakes(char ch, std::string_view text) {
  return (IsDigit(ch) || ch == '.') && BoxNumber(text) <= kMaxStepKHz;
}

bool IntervalBoxTakes(char ch, std::string_view text) { return IsDigit(ch) && BoxWholeNumber(text) <= kMaxInterval; }

char NameBoxCharacter(char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<char>(ch - 'a' + 'A');
  if (ch == ' ' || IsDigit(ch) || (ch >= 'A' && ch <= 'Z')) return ch;
  static constexpr std::string_view kSigns = "%+-/=[]";
  // '\0' means the character is refused; NameBoxText depends on that.
  return kSigns.find(ch) != std::string_view::npos ? ch : '\0';
}

std::optional<std::string> NameBoxText(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(kNameLength)) return std::nullopt;
  std::string name;
  for (char ch : text) {
    const char taken = NameBoxCharacter(ch);
    // One refused character rejects the whole text instead of being dropped. An empty text is
    // accepted and gives an empty name.
    if (taken == '\0') return std::nullopt;
    name += taken;
  }
  return name;
}

}  // namespace qx70
