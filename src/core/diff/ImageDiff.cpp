/*
 * Reduces two raw images to the view lines that differ plus the byte addresses those lines don't
 * account for. Each image is opened as a working copy and rendered to lines, and the lines are
 * paired by position. Wherever a pair differs, the bits behind it are marked in one shared
 * ShownBits mask. Only after every view has marked its bits are the raw bytes compared, and a
 * differing bit left unmarked puts its byte among the other bytes. The tables of bits must
 * therefore keep the same order as the functions that build the lines. DiffLines then turns the
 * result into tab-separated text.
 */
#include "core/diff/ImageDiff.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "core/image/ChannelRecord.h"
#include "core/settings/BroadcastRadio.h"
#include "core/settings/OptionalFeatures.h"

namespace qx70 {

namespace {

// The bits a view line is drawn from.
struct Bits {
  int address;
  int count;  // bytes from address
  // Applies to each of the count bytes alike, so a field that needs different masks per byte takes
  // several entries.
  std::uint8_t mask;
};

// The bits behind each line of FeatureReportLines, in its order, and then the
// voice prompt, which the dialog shows but the report does not.
const std::array<Bits, 17> kFeatureBits{{
    {addr::Features + 4, 1, 0xFF},    // time-out timer
    {addr::Features + 3, 1, 0xFF},    // squelch level
    {addr::Features + 2, 1, 0x01},    // beep
    {addr::Features + 1, 1, 0x04},    // key lock
    {addr::Features + 0, 1, 0x03},    // work mode
    {addr::Features + 1, 1, 0x03},    // scan mode
    {addr::Features + 1, 1, 0x30},    // lamp
    {addr::Features + 2, 1, 0x10},    // channel team
    {addr::Features + 2, 1, 0x20},    // show channel name
    {addr::Features + 2, 1, 0x08},    // battery save
    {addr::Features + 0, 1, 0x08},    // inverse frequency display
    {addr::Features + 2, 1, 0x40},    // VOX
    {addr::Features + 5, 1, 0xFF},    // VOX gain
    {addr::Features + 6, 1, 0xFF},    // VOX delay
    {addr::Features + 1, 1, 0xC0},    // power-on display
    {addr::PowerOnMessage, 5, 0xFF},  // power-on message
    {addr::Features + 2, 1, 0x02},    // voice prompt
}};

// The receiver's settings as the broadcast radio dialog shows them.
const std::array<Bits, 5> kRadioSettingBits{{
    {addr::Features + 0, 1, 0x10},  // on
    {addr::Features + 0, 1, 0x20},  // work mode
    {addr::RadioSquelch, 1, 0xFF},
    {addr::Features + 2, 1, 0x04},  // monitor
    {addr::RadioChannel, 1, 0xFF},
}};

// Holds one mask byte for each image byte. Marks are ORed in, so views that share a byte, as
// several feature lines do, add their bits without disturbing each other. Addresses are not
// checked here and must lie inside the image.
class ShownBits {
 public:
  void Add(const Bits& bits) {
    for (int a = bits.address; a < bits.address + bits.count; ++a) mask_[static_cast<std::size_t>(a)] |= bits.mask;
  }
  void AddBit(int address, int bit) {
    mask_[static_cast<std::size_t>(address)] |= static_cast<std::uint8_t>(1u << bit);
  }
  std::uint8_t operator[](int address) const { return mask_[static_cast<std::size_t>(address)]; }

 private:
  // Starts all zero: a bit that no differing line marks counts as unexplained.
  ImageBytes mask_{};
};

RadioImage Opened(const ImageBytes& bytes) {
  RadioImage image;
  image.Assign(bytes);
  // Has to follow Assign, because the limits belong to the bytes just loaded and the rows are read
  // against them.
  image.ReadBandLimits();
  return image;
}

// "Radio WorkMode"; Chinese joins the words without a space.
std::string RadioLabel(TextId label, Language language) {
  return LoadText(TextId::Radio, language) + (language == Language::English ? " " : "") + LoadText(label, language);
}

// The first five lines must stay in the order of kRadioSettingBits and the receiver channels must
// follow from 1 upwards, because CompareLines finds the bits by position alone. The value goes
// into the before member whichever image is being drawn; after stays empty.
std::vector<LineChange> RadioLines(const RadioImage& image, Language language) {
  const BroadcastRadioSettings s = LoadBroadcastRadio(image);
  auto item = [&](RadioList list, int index) {
    return LineChange{RadioLabel(RadioListLabelText(list), language),
                      RadioListItems(list, language)[static_cast<std::size_t>(index)],
                      {}};
  };
  std::vector<LineChange> lines{
      {LoadText(TextId::Radio, language), LoadText(s.on ? TextId::On : TextId::Off, language), {}},
      item(RadioList::WorkMode, s.workMode),
      item(RadioList::Squelch, s.squelch),
      item(RadioList::Monitor, s.monitor),
      item(RadioList::CurrentChannel, s.currentChannel),
  };
  for (int c = 1; c <= kRadioChannelCount; ++c)
    lines.push_back(
        {RadioGridChannelHeading(language) + " " + std::to_string(c), s.channels[static_cast<std::size_t>(c - 1)], {}});
  return lines;
}

std::vector<LineChange> FeatureLines(const RadioImage& image, Language language) {
  std::vector<LineChange> lines;
  for (const FeatureLine& line : FeatureReportLines(image, language)) lines.push_back({line.label, line.value, {}});
  // Must come last, to line up with the final entry of kFeatureBits.
  lines.push_back({LoadText(FeatureListLabelText(FeatureList::VoicePrompt), language),
                   FeatureListText(FeatureList::VoicePrompt, LoadOptionalFeatures(image).voicePrompt, language),
                   {}});
  return lines;
}

// Lines of both images side by side; those that differ are kept, and their
// bits counted as shown.
template <std::size_t N>
void CompareLines(const std::vector<LineChange>& before, const std::vector<LineChange>& after,
                  const std::array<Bits, N>& bits, std::vector<LineChange>& out, ShownBits& shown) {
  // Both lists must have the same length, since the index runs over before and is used for after
  // as well.
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Both sides are read from their before member, which is where the line builders put the
    // value.
    if (before[i].before == after[i].before) continue;
    out.push_back({before[i].label, before[i].before, after[i].before});
    // Positions past the table are receiver channels of four bytes each. With the five receiver
    // settings, i = 5 gives channel 1 and i = 6 gives channel 2.
    if (i < N)
      shown.Add(bits[i]);
    else  // a receiver channel
      shown.Add({RadioChannelAddress(static_cast<int>(i - N) + 1), 4, 0xFF});
  }
}

}  // namespace

ImageDiff DiffImages(const ImageBytes& before, const ImageBytes& after, Language language) {
  ImageDiff diff;
  // Identical bytes give an empty diff without rendering anything.
  if (before == after) return diff;
  ShownBits shown;
  RadioImage a = Opened(before);
  RadioImage b = Opened(after);

  // Compares the band as text. Limit bytes that differ behind equal texts stay unmarked and are
  // reported as other bytes.
  if (a.BandText() != b.BandText()) {
    diff.band = LineChange{LoadText(TextId::DiffBand, language), a.BandText(), b.BandText()};
    shown.Add({addr::BandLimits, 3, 0xFF});
  }

  for (int row = 1; row <= kChannelCount; ++row) {
    const ChannelIndex index = ChannelIndex::FromNumber(row);
    const std::optional<Channel> channelA = ReadChannel(a, index);
    const std::optional<Channel> channelB = ReadChannel(b, index);
    // Two rows that both read as no channel are equal here, so differences in their stored bytes
    // fall through to the other bytes.
    if (channelA == channelB) continue;
    diff.channels.push_back({row, RenderChannel(channelA, language), RenderChannel(channelB, language)});
    const int record = RecordAddress(index);
    if (!channelA || !channelB) {
      // A channel added or removed: all of its record is what an empty one holds.
      shown.Add({record, record::kSize, 0xFF});
    } else {
      // These three marks cover the whole record except the flag bits outside the lockout, scan
      // and power masks. A difference in one of those remaining bits is still reported, even
      // though the row itself differs.
      shown.Add({record, record::kFlags, 0xFF});
      shown.Add({FlagsAddress(index), 1, kBclMask | kScanFlag | kHighPowerFlag});
      shown.Add({FlagsAddress(index) + 1, record::kSize - record::kFlags - 1, 0xFF});
    }
    shown.Add({NameExtensionAddress(index), record::kExtensionSize, 0xFF});
    // Marks only this channel's own bit in each bitmap, so a differing bit of a neighbour in the
    // same byte is not hidden.
    const BitmapBit inUse = BitmapBitOf(addr::InUseBitmap, index.value);
    const BitmapBit scan = BitmapBitOf(addr::ScanBitmap, index.value);
    shown.AddBit(inUse.address, inUse.bit);
    shown.AddBit(scan.address, scan.bit);
  }

  CompareLines(FeatureLines(a, language), FeatureLines(b, language), kFeatureBits, diff.features, shown);
  CompareLines(RadioLines(a, language), RadioLines(b, language), kRadioSettingBits, diff.radio, shown);

  // Works on the bytes as passed in, not on the opened copies, so nothing done while opening or
  // drawing can affect the result.
  for (int address = 0; address < kImageSize; ++address) {
    // XOR leaves the differing bits and the mask removes the shown ones. For example 0x0F against
    // 0x0C differs in 0x03; with 0x01 shown, 0x02 is left and the byte counts.
    const auto unexplained = static_cast<std::uint8_t>(
        (before[static_cast<std::size_t>(address)] ^ after[static_cast<std::size_t>(address)]) & ~shown[address]);
    if (unexplained == 0) continue;
    ++diff.otherByteCount;
    // Addresses arrive in ascending order, so comparing with the last range is enough to join
    // neighbours. Differences at 0x10, 0x11 and 0x13 give the ranges 0x10-0x11 and 0x13 and a
    // count of 3.
    if (!diff.otherBytes.empty() && diff.otherBytes.back().last == address - 1)
      diff.otherBytes.back().last = address;
    else
      diff.otherBytes.push_back({address, address});
  }
  return diff;
}

std::string FormatByteRange(const ByteRange& range) {
  // The longest text for four-digit addresses is 13 characters plus the terminator.
  char text[16];
  if (range.first == range.last)
    std::snprintf(text, sizeof text, "0x%04X", range.first);
  else
    std::snprintf(text, sizeof text, "0x%04X-0x%04X", range.first, range.last);
  return text;
}

std::vector<std::string> DiffLines(const ImageDiff& diff, Language language) {
  std::vector<std::string> lines;
  auto line = [&](const LineChange& change) {
    lines.push_back(change.label + "\t" + change.before + "\t" + change.after);
  };
  if (diff.band) line(*diff.band);
  for (const ChannelChange& change : diff.channels) {
    // Pairs the sign with a pointer to the row, so the cells are not copied, and puts the old row
    // ahead of the new one.
    for (const auto& [sign, cells] : {std::pair{"-", &change.before}, std::pair{"+", &change.after}}) {
      std::string text = std::string(sign) + "\t" + std::to_string(change.channel);
      for (const std::string& cell : *cells) text += "\t" + cell;
      lines.push_back(std::move(text));
    }
  }
  for (const LineChange& change : diff.features) line(change);
  for (const LineChange& change : diff.radio) line(change);
  if (diff.otherByteCount > 0) {
    std::string text = LoadText(TextId::DiffOtherBytes, language) + "\t" + std::to_string(diff.otherByteCount) + "\t";
    for (std::size_t i = 0; i < diff.otherBytes.size(); ++i)
      text += (i ? " " : "") + FormatByteRange(diff.otherBytes[i]);
    lines.push_back(std::move(text));
  }
  return lines;
}

}  // namespace qx70
