#include "core/files/ChannelList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/DecimalText.h"
#include "core/text/PrintableText.h"

namespace qx70 {

namespace {

// --- Texts -------------------------------------------------------------------

std::string Fill(TextId id, Language language, std::initializer_list<std::string> args) {
  return FillText(LoadText(id, language), std::vector<std::string>(args));
}

// The same with values from the file as arguments: each is quoted with its
// control characters escaped and cut to a readable length, so that no byte of
// the file reaches a terminal or the report as it is.
std::string FillQuoted(TextId id, Language language, std::initializer_list<std::string> args) {
  std::vector<std::string> quoted;
  for (const std::string& arg : args) quoted.push_back(QuotedValue(arg));
  return FillText(LoadText(id, language), quoted);
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Column names and the list's value words are matched without regard to
// case: other programs and hand-edited lists write "duplex", "SPLIT", "tsql".
bool SameWord(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// --- The channel ------------------------------------------------------------
//
// A row becomes a typed channel (image/Channel.h), and the channel goes into
// the image by the table's own edit rules (TypeChannel), so an imported
// channel holds exactly the bytes typing it into the table would give.

void EraseEveryChannel(RadioImage& image) {
  for (ChannelIndex index = kFirstChannel; index <= kLastChannel; ++index.value) EraseWholeChannel(image, index);
}

// --- Columns -------------------------------------------------------------------

constexpr std::array<const char*, 22> kColumns = {
    "Location", "Name",         "Frequency",  "Duplex",    "Offset", "Tone",  "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",   "TStep", "Skip",      "Power",
    "Comment",  "URCALL",       "RPT1CALL",   "RPT2CALL",  "DVCODE", "BCL"};

// Written for other programs, never read.
constexpr std::array<std::string_view, 6> kIgnoredColumns = {"TStep",    "URCALL", "RPT1CALL",
                                                             "RPT2CALL", "DVCODE", "Comment"};

constexpr const char* kDefaultTone = "88.5";
constexpr const char* kDefaultCode = "023";
constexpr const char* kDefaultPolarity = "NN";
constexpr const char* kDefaultCrossMode = "Tone->Tone";

// --- Export --------------------------------------------------------------------

// One signalling setting in the list's words.
struct ListSignal {
  enum Kind { None, Tone, Dcs } kind = None;
  std::string tone;     // "67.0"
  std::string code;     // "023"
  char polarity = 'N';  // N normal, R reversed (the table's I)
};

ListSignal ListSignalOf(SignalCode code) {
  ListSignal s;
  if (code.kind == SignalCode::Kind::Tone) {
    s.kind = ListSignal::Tone;
    s.tone = FormatScaled(ToneTenths(code.index), 1);
  } else if (code.kind == SignalCode::Kind::Dcs) {
    s.kind = ListSignal::Dcs;
    s.code = DcsDigits(code.index);
    s.polarity = code.inverted ? 'R' : 'N';
  }
  return s;
}

const char* PartName(const ListSignal& s) {
  return s.kind == ListSignal::Tone ? "Tone" : s.kind == ListSignal::Dcs ? "DTCS" : "";
}

std::vector<std::string> ExportRow(int row, const Channel& channel) {
  std::map<std::string, std::string> f;
  f["Location"] = std::to_string(row);
  f["Name"] = channel.name;
  const std::int64_t rx = channel.receive;
  // The table's five decimals and one more.
  f["Frequency"] = FormatUnits(rx) + "0";
  f["Offset"] = "0.000000";
  if (!channel.transmit) {
    f["Duplex"] = "off";
  } else {
    const std::int64_t tx = *channel.transmit;
    if (tx != rx) {
      f["Duplex"] = tx > rx ? "+" : "-";
      f["Offset"] = FormatUnits(tx > rx ? tx - rx : rx - tx) + "0";
    }
  }

  const ListSignal e = ListSignalOf(channel.encode);
  const ListSignal d = ListSignalOf(channel.decode);
  f["rToneFreq"] = f["cToneFreq"] = kDefaultTone;
  f["DtcsCode"] = f["RxDtcsCode"] = kDefaultCode;
  f["DtcsPolarity"] = kDefaultPolarity;
  f["CrossMode"] = kDefaultCrossMode;
  using K = ListSignal::Kind;
  if (e.kind == K::None && d.kind == K::None) {
  } else if (e.kind == K::Tone && d.kind == K::None) {
    f["Tone"] = "Tone";
    f["rToneFreq"] = e.tone;
  } else if (e.kind == K::Tone && d.kind == K::Tone && e.tone == d.tone) {
    f["Tone"] = "TSQL";
    f["rToneFreq"] = f["cToneFreq"] = e.tone;
  } else if (e.kind == K::Dcs && d.kind == K::Dcs && e.code == d.code) {
    f["Tone"] = "DTCS";
    f["DtcsCode"] = f["RxDtcsCode"] = e.code;
    f["DtcsPolarity"] = std::string{e.polarity, d.polarity};
  } else {
    f["Tone"] = "Cross";
    f["CrossMode"] = std::string(PartName(e)) + "->" + PartName(d);
    if (e.kind == K::Tone) f["rToneFreq"] = e.tone;
    if (d.kind == K::Tone) f["cToneFreq"] = d.tone;
    if (e.kind == K::Dcs) f["DtcsCode"] = e.code;
    if (d.kind == K::Dcs) f["RxDtcsCode"] = d.code;
    f["DtcsPolarity"] = std::string{e.kind == K::Dcs ? e.polarity : 'N', d.kind == K::Dcs ? d.polarity : 'N'};
  }

  f["Mode"] = "FM";
  f["TStep"] = rx % 500 == 0 ? "5.00" : "6.25";
  f["Skip"] = channel.scan == Scan::Del ? "S" : "";
  // The list's words are the English ones of the table.
  f["Power"] = LoadText(PowerText(channel.power), Language::English);
  f["BCL"] = LoadText(LockoutText(channel.lockout), Language::English);

  std::vector<std::string> fields;
  for (const char* column : kColumns) fields.push_back(f[column]);
  return fields;
}

// --- Import: values ------------------------------------------------------------

// A decimal number read exactly, in units of 10^-12 (of a MHz or a Hz).
constexpr int kExactDecimals = 12;
constexpr std::int64_t kExactPerWhole = 1'000'000'000'000;
constexpr std::int64_t kExactPerUnit = 10'000'000;  // 10 Hz, the image's frequency unit
constexpr std::int64_t kWholeCap = 1'000'000;       // larger whole parts are held here; no band comes near

struct Exact {
  std::int64_t value = 0;
  bool finer = false;  // digits past the twelfth decimal that are not zero: a little above `value`
};

std::optional<Exact> ParseExact(std::string_view text) {
  text = Trim(text);
  const DecimalText d = ReadDecimal(text);
  if (d.length != text.size() || d.digits == 0) return std::nullopt;
  Exact e;
  const DecimalText held{std::min(kWholeCap, d.whole), d.fraction.substr(0, kExactDecimals), d.length, d.digits};
  e.value = ScaledHalfEven(held, kExactDecimals);
  e.finer = d.fraction.size() > static_cast<std::size_t>(kExactDecimals) &&
            d.fraction.find_first_not_of('0', kExactDecimals) != std::string::npos;
  return e;
}

// The exact value as a decimal text, for the rounding rule of the table.
std::string ExactText(const Exact& e) { return FormatScaled(e.value, kExactDecimals) + (e.finer ? "1" : ""); }

// The value as a plain decimal for a report: "147.1213", "-0.5".
std::string Shown(const Exact& e) {
  const std::int64_t magnitude = e.value < 0 ? -e.value : e.value;
  std::string text = ExactText(Exact{magnitude, false});
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text += '0';
  return (e.value < 0 ? "-" : "") + text;
}

bool ExactInBand(const Exact& e, BandLimits band) {
  const std::int64_t lower = band.lower * kExactPerWhole;
  const std::int64_t upper = band.upper * kExactPerWhole;
  return e.value >= lower && (e.value < upper || (e.value == upper && !e.finer));
}

// The frequency snapped to the 5 / 6.25 kHz grids as typing it into the table
// does, and whether that changed its value.
struct Snapped {
  std::int64_t units = 0;
  bool changed = false;
};

Snapped Snap(const Exact& e) {
  Snapped s;
  s.units = FrequencyUnits(RoundFrequency(ExactText(e)));
  s.changed = e.finer || s.units * kExactPerUnit != e.value;
  return s;
}

// --- Import: one row ------------------------------------------------------------

// Why a row was skipped, so that rows skipped alike can be told in one line.
enum class SkipKind { None, Location, PastLastChannel, NoFrequency, OutsideBand, Mode, Repeated };

class RowReader {
 public:
  RowReader(const std::map<std::string, std::size_t>& columns, const CsvRow& row, Language language, BandLimits band,
            bool decimalComma)
      : columns_(columns), row_(row), language_(language), band_(band), decimalComma_(decimalComma) {}

  // The field of a column, spaces around it removed; empty when the column is
  // missing or the row is short.
  std::string_view Field(const char* column) const {
    const auto it = columns_.find(column);
    if (it == columns_.end() || it->second >= row_.fields.size()) return {};
    return Trim(row_.fields[it->second]);
  }
  std::string_view FieldOr(const char* column, std::string_view fallback) const {
    const std::string_view value = Field(column);
    return value.empty() ? fallback : value;
  }
  std::string_view RawField(const char* column) const {
    const auto it = columns_.find(column);
    if (it == columns_.end() || it->second >= row_.fields.size()) return {};
    return row_.fields[it->second];
  }
  // A number field: in a list separated by semicolons or tabs, as spreadsheets
  // save it where the comma is the decimal sign, "146,52" is 146.52.
  std::string Number(const char* column, std::string_view fallback = {}) const {
    std::string text(FieldOr(column, fallback));
    if (decimalComma_ && std::count(text.begin(), text.end(), ',') == 1 && text.find('.') == std::string::npos)
      text[text.find(',')] = '.';
    return text;
  }

  // Why the row is skipped, or nothing when it can be used; fills `values`
  // and the row's changes.
  std::optional<std::string> Read(Channel& values);

  void Change(TextId id, std::initializer_list<std::string> args) {
    changes.push_back(FillQuoted(id, language_, args));
  }

  std::vector<std::string> changes;
  bool nameCut = false;  // the name was longer than the radio's five characters
  SkipKind skipped = SkipKind::None;

 private:
  SignalCode Signal(const char* kind, const char* column, int side);
  SignalCode Tone(const char* column, TextId side);
  SignalCode Code(const char* column, int side);
  void ReadSignalling(Channel& values);
  void ReadTransmit(const Exact& rx, Channel& values);

  const std::map<std::string, std::size_t>& columns_;
  const CsvRow& row_;
  Language language_;
  BandLimits band_;
  bool decimalComma_;
  std::optional<std::string> polarity_;  // read when a DCS code needs it
};

std::optional<std::string> RowReader::Read(Channel& values) {
  const std::string_view frequency = Field("Frequency");
  const auto rx = ParseExact(Number("Frequency"));
  if (!rx) {
    skipped = SkipKind::NoFrequency;
    return FillQuoted(TextId::SkippedNoFrequency, language_, {std::string(frequency)});
  }
  if (!ExactInBand(*rx, band_)) {
    skipped = SkipKind::OutsideBand;
    return FillQuoted(TextId::SkippedOutOfBand, language_, {std::string(frequency), BandText(band_)});
  }
  const std::string_view mode = Field("Mode");
  if (!mode.empty() && !SameWord(mode, "FM") && !SameWord(mode, "NFM")) {
    skipped = SkipKind::Mode;
    return FillQuoted(TextId::SkippedMode, language_, {std::string(mode)});
  }

  const Snapped snapped = Snap(*rx);
  values.receive = snapped.units;
  if (snapped.changed) Change(TextId::RxSnapped, {std::string(frequency), FormatUnits(snapped.units)});
  ReadTransmit(*rx, values);
  ReadSignalling(values);

  const std::string_view skip = Field("Skip");
  if (SameWord(skip, "S") || SameWord(skip, "P"))
    values.scan = Scan::Del;
  else if (!skip.empty())
    Change(TextId::SkipUnknown, {std::string(skip)});

  const std::string_view power = Field("Power");
  if (power.empty() || power[0] == 'H' || power[0] == 'h') {
  } else if (power[0] == 'L' || power[0] == 'l') {
    values.power = Power::Low;
  } else {
    // Watts: 2 W or less is Low.
    const bool inWatts = power.back() == 'W' || power.back() == 'w';
    const auto watts = inWatts ? ParseExact(power.substr(0, power.size() - 1)) : std::nullopt;
    if (!watts)
      Change(TextId::PowerUnknown, {std::string(power)});
    else if (watts->value < 2 * kExactPerWhole || (watts->value == 2 * kExactPerWhole && !watts->finer))
      values.power = Power::Low;
  }

  const std::string_view bcl = Field("BCL");
  if (SameWord(bcl, "Carrier"))
    values.lockout = Lockout::Carrier;
  else if (SameWord(bcl, "QT/DQT"))
    values.lockout = Lockout::QtDqt;
  else if (!bcl.empty() && !SameWord(bcl, "Off"))
    Change(TextId::BclUnknown, {std::string(bcl)});

  const std::string_view raw = RawField("Name");
  const FittedName fitted = FitChannelName(raw);
  values.name = fitted.name;
  nameCut = fitted.how != TextId::NameChanged;
  if (values.name != raw) Change(fitted.how, {std::string(raw), values.name});
  return std::nullopt;
}

void RowReader::ReadTransmit(const Exact& rx, Channel& values) {
  const std::string_view duplex = Field("Duplex");
  if (SameWord(duplex, "off")) return;
  if (duplex.empty()) {
    values.transmit = values.receive;
    return;
  }
  const bool split = SameWord(duplex, "split");
  const std::string_view offsetText = Field("Offset");
  if (split && offsetText.empty()) {
    // A split row names its transmit frequency in Offset; without one there
    // is nothing to show in the report's place for it.
    Change(TextId::TxOffsetMissing, {std::string(duplex)});
    return;
  }
  const std::optional<Exact> offset = offsetText.empty() ? Exact{} : ParseExact(Number("Offset"));
  if (!offset || (!split && duplex != "+" && duplex != "-")) {
    Change(TextId::TxUnreadable, {std::string(duplex), std::string(offsetText)});
    return;
  }
  Exact tx = *offset;
  if (duplex == "+") tx = Exact{rx.value + offset->value, rx.finer || offset->finer};
  // A finer digit of the offset would make the difference a little smaller;
  // that matters only on the band's lower edge.
  if (duplex == "-") tx = Exact{rx.value - offset->value, rx.finer && !offset->finer};
  const std::string given = split ? std::string(offsetText) : Shown(tx);
  if (!ExactInBand(tx, band_)) {
    Change(TextId::TxOutOfBand, {given, BandText(band_)});
    return;
  }
  const Snapped snapped = Snap(tx);
  values.transmit = snapped.units;
  if (snapped.changed) Change(TextId::TxSnapped, {given, FormatUnits(snapped.units)});
}

// A tone of the radio's 50, compared by value: 100, 100.0 and 100.00 are one tone.
SignalCode RowReader::Tone(const char* column, TextId side) {
  const std::string_view text = FieldOr(column, kDefaultTone);
  constexpr std::int64_t perTenth = kExactPerWhole / 10;
  if (const auto hz = ParseExact(Number(column, kDefaultTone)); hz && !hz->finer && hz->value % perTenth == 0) {
    if (const auto tone = ToneIndexOfTenths(hz->value / perTenth)) return SignalCode::Tone(*tone);
  }
  Change(TextId::ToneNotInList, {column, std::string(text), LoadText(side, language_)});
  return SignalCode::NoSignal();
}

// A DCS code of the radio's 105, octal digits with or without leading zeros,
// with the polarity letter of its side (0 transmit, 1 receive).
SignalCode RowReader::Code(const char* column, int side) {
  const TextId sideText = side == 0 ? TextId::Encode : TextId::Decode;
  const std::string_view text = FieldOr(column, kDefaultCode);
  std::string digits(text.substr(std::min(text.find_first_not_of('0'), text.size())));
  const bool octal = !text.empty() && text.find_first_not_of("01234567") == std::string_view::npos;
  if (octal && digits.size() <= 3) {
    digits.insert(0, 3 - digits.size(), '0');
    if (const auto code = DcsIndexOfDigits(digits)) {
      if (!polarity_) {
        const std::string_view given = FieldOr("DtcsPolarity", kDefaultPolarity);
        std::string p(given);
        for (char& c : p)
          if (c == 'n' || c == 'r') c = static_cast<char>(c - 'a' + 'A');
        const bool known = p.size() == 2 && (p[0] == 'N' || p[0] == 'R') && (p[1] == 'N' || p[1] == 'R');
        if (!known) Change(TextId::PolarityUnknown, {std::string(given)});
        polarity_ = known ? p : kDefaultPolarity;
      }
      return SignalCode::Dcs(*code, (*polarity_)[static_cast<std::size_t>(side)] == 'R');
    }
  }
  Change(TextId::CodeNotInList, {column, std::string(text), LoadText(sideText, language_)});
  return SignalCode::NoSignal();
}

// "Tone" reads a tone column, "DTCS" a code column, "" gives no signalling.
SignalCode RowReader::Signal(const char* kind, const char* column, int side) {
  const std::string k = kind;
  if (k == "Tone") return Tone(column, side == 0 ? TextId::Encode : TextId::Decode);
  if (k == "DTCS") return Code(column, side);
  return SignalCode::NoSignal();
}

void RowReader::ReadSignalling(Channel& values) {
  values.decode = values.encode = SignalCode::NoSignal();
  const std::string_view mode = Field("Tone");
  if (mode.empty()) {
  } else if (SameWord(mode, "Tone")) {
    values.encode = Signal("Tone", "rToneFreq", 0);
  } else if (SameWord(mode, "TSQL")) {
    values.encode = Signal("Tone", "cToneFreq", 0);
    values.decode = Signal("Tone", "cToneFreq", 1);
  } else if (SameWord(mode, "DTCS")) {
    values.encode = Signal("DTCS", "DtcsCode", 0);
    values.decode = Signal("DTCS", "DtcsCode", 1);
  } else if (SameWord(mode, "TSQL-R")) {
    values.decode = Signal("Tone", "rToneFreq", 1);
  } else if (SameWord(mode, "DTCS-R")) {
    values.decode = Signal("DTCS", "DtcsCode", 1);
  } else if (SameWord(mode, "Cross")) {
    static const std::array<const char*, 8> kCrossModes = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "DTCS->DTCS",
                                                           "DTCS->",     "->DTCS",     "->Tone",     "Tone->"};
    const std::string_view given = FieldOr("CrossMode", kDefaultCrossMode);
    const auto known =
        std::find_if(kCrossModes.begin(), kCrossModes.end(), [&](const char* cross) { return SameWord(cross, given); });
    if (known == kCrossModes.end()) {
      Change(TextId::CrossModeUnknown, {std::string(given)});
    } else {
      const std::string_view cross = *known;
      const std::string tx(cross.substr(0, cross.find("->")));
      const std::string rx(cross.substr(cross.find("->") + 2));
      values.encode = Signal(tx.c_str(), tx == "Tone" ? "rToneFreq" : "DtcsCode", 0);
      values.decode = Signal(rx.c_str(), rx == "Tone" ? "cToneFreq" : "RxDtcsCode", 1);
    }
  } else {
    Change(TextId::ToneModeUnknown, {std::string(mode)});
  }
  if (!values.transmit && !values.encode.IsNone()) {
    Change(TextId::EncodeDropped, {SignalText(values.encode, language_)});
    values.encode = SignalCode::NoSignal();
  }
}

// --- Import: the list -------------------------------------------------------------

bool BlankRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return Trim(f).empty(); });
}

std::optional<int> ChannelNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const std::optional<std::int64_t> n = ParseWholeNumber(text);
  if (!n || *n < 1 || *n > kChannelCount) return std::nullopt;
  return static_cast<int>(*n);
}

ChannelListImport Refused(int line, TextId reason, Language language) {
  ChannelListImport result;
  result.refusal = Fill(TextId::NotAChannelList, language, {std::to_string(line), LoadText(reason, language)});
  return result;
}

// Line of the byte at `offset` (1-based).
int LineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Offset of the first byte that breaks UTF-8, or npos.
std::size_t FirstNonUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int more;
    std::uint32_t code;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      code = b & 0x07;
    } else {
      return i;
    }
    if (i + static_cast<std::size_t>(more) >= text.size()) return i;
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return i;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return i;
    i += static_cast<std::size_t>(more) + 1;
  }
  return std::string_view::npos;
}

}  // namespace

FittedName FitChannelName(std::string_view raw) {
  constexpr std::size_t kLength = kNameLength;
  std::string shown;
  for (char ch : raw) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (NameCode(ch) != kNoCharacter) shown += ch;
  }
  // A name the radio can hold is kept as it is, spaces and all, so a list
  // exported from the radio comes back the same.
  if (shown.size() <= kLength) return {shown, TextId::NameChanged};
  const std::size_t first = shown.find_first_not_of(' ');
  shown = shown.substr(first, shown.find_last_not_of(' ') - first + 1);
  if (shown.size() <= kLength) return {shown, TextId::NameChanged};
  std::string joined;
  for (char ch : shown)
    if (ch != ' ' && ch != '-' && ch != '/') joined += ch;
  if (joined.size() <= kLength) return {joined, TextId::NameSeparatorsLeftOut};
  std::size_t digits = 0;
  while (digits < joined.size() && joined[joined.size() - 1 - digits] >= '0' &&
         joined[joined.size() - 1 - digits] <= '9')
    ++digits;
  if (digits >= 1 && digits <= 4)
    return {joined.substr(0, kLength - digits) + joined.substr(joined.size() - digits), TextId::NameNumberKept};
  return {joined.substr(0, kLength), TextId::NameCut};
}

std::vector<std::vector<std::string>> ChannelListRows(const RadioImage& image) {
  std::vector<std::vector<std::string>> rows;
  rows.emplace_back(kColumns.begin(), kColumns.end());
  for (ChannelIndex index = kFirstChannel; index <= kLastChannel; ++index.value)
    if (const auto channel = ReadChannel(image, index)) rows.push_back(ExportRow(index.Number(), *channel));
  return rows;
}

std::string ExportChannelList(const RadioImage& image) { return WriteCsv(ChannelListRows(image)); }

namespace {

// The fields of a line that was taken for a header but names neither
// Location nor Frequency, as the refusal shows them: what the file has instead.
std::string FoundFields(const CsvRow& row, Language language) {
  constexpr std::size_t kShown = 8;
  std::string found;
  for (std::size_t i = 0; i < row.fields.size() && i < kShown; ++i)
    found += (found.empty() ? "" : ", ") + FillQuoted(TextId::QuotedField, language, {row.fields[i]});
  if (row.fields.size() > kShown) found += ", …";
  return Fill(TextId::HeaderFoundInstead, language, {found});
}

// The texts of rows skipped alike, told in one line: "46 rows outside the band 136 - 174 MHz".
std::string SkippedAlike(SkipKind kind, int count, BandLimits band, Language language) {
  const std::string n = std::to_string(count);
  switch (kind) {
    case SkipKind::Location: return Fill(TextId::RowsLocationNotAChannel, language, {n});
    case SkipKind::PastLastChannel: return Fill(TextId::RowsPastLastChannel, language, {n});
    case SkipKind::NoFrequency: return Fill(TextId::RowsWithoutFrequency, language, {n});
    case SkipKind::OutsideBand: return Fill(TextId::RowsOutsideBand, language, {n, BandText(band)});
    case SkipKind::Mode: return Fill(TextId::RowsModeNotUsable, language, {n});
    case SkipKind::None:
    case SkipKind::Repeated: break;
  }
  return {};
}

// From this many rows in a row skipped alike the report tells them in one
// line; fewer keep a line each with the value that made them fail.
constexpr std::size_t kRowsTold = 5;

ChannelListImport ImportRows(RadioImage& image, const std::vector<CsvRow>& rows, const ChannelListPlacement& placement,
                             Language language, bool decimalComma) {
  std::size_t first = 0;
  while (first < rows.size() && BlankRow(rows[first])) ++first;
  if (first == rows.size()) return Refused(rows.empty() ? 1 : rows.back().line, TextId::NoChannelListHeader, language);
  const CsvRow& header = rows[first];
  // Columns by the names the import knows, whatever their case ("frequency"
  // is Frequency); other columns by their own names.
  std::map<std::string, std::size_t> columns;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    // A name is read without the spaces around it ("Location, Name, Frequency").
    const auto known = std::find_if(kColumns.begin(), kColumns.end(),
                                    [&](const char* c) { return SameWord(Trim(header.fields[i]), c); });
    const std::string name = known != kColumns.end() ? std::string(*known) : header.fields[i];
    // A column the import reads, named twice: which one holds the value is
    // anybody's guess, so the list is refused. (Columns it ignores, empty
    // header cells among them, may repeat.)
    const bool read = known != kColumns.end() &&
                      std::find(kIgnoredColumns.begin(), kIgnoredColumns.end(), name) == kIgnoredColumns.end();
    if (!columns.emplace(name, i).second && read) {
      ChannelListImport result;
      result.refusal =
          Fill(TextId::NotAChannelList, language,
               {std::to_string(header.line), FillQuoted(TextId::ColumnTwice, language, {header.fields[i]})});
      return result;
    }
  }
  if (!columns.count("Location") || !columns.count("Frequency")) {
    ChannelListImport result;
    result.refusal = Fill(
        TextId::NotAChannelList, language,
        {std::to_string(header.line), LoadText(TextId::NoChannelListHeader, language) + FoundFields(header, language)});
    return result;
  }
  if (rows.size() - first - 1 > kMaxChannelListRows)
    return Refused(rows[first + 1 + kMaxChannelListRows].line, TextId::ListOver10000Rows, language);

  // Each row's outcome, in file order.
  struct Outcome {
    int line = 0;
    int channel = 0;  // 0 when skipped
    std::string skipped;
    SkipKind kind = SkipKind::None;
    std::vector<std::string> changes;
    Channel values;
    bool nameCut = false;
  };
  std::vector<Outcome> outcomes;
  std::map<int, std::size_t> rowOfChannel;  // the row a channel takes its values from
  std::vector<Exact> frequencies;           // every receive frequency the list gives, for a band that holds them
  int next = placement.at;
  for (std::size_t r = first + 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.fields.size() > header.fields.size()) return Refused(row.line, TextId::MoreFieldsThanHeader, language);
    if (BlankRow(row)) continue;
    Outcome outcome;
    outcome.line = row.line;
    RowReader reader(columns, row, language, image.Limits(), decimalComma);
    if (const auto rx = ParseExact(reader.Number("Frequency"))) frequencies.push_back(*rx);
    std::optional<int> channel;
    if (placement.at == 0) {
      channel = ChannelNumber(reader.Field("Location"));
      if (!channel) {
        outcome.skipped = FillQuoted(TextId::SkippedLocation, language, {std::string(reader.Field("Location"))});
        outcome.kind = SkipKind::Location;
      }
    }
    if (outcome.skipped.empty()) {
      if (auto why = reader.Read(outcome.values)) {
        outcome.skipped = *why;
        outcome.kind = reader.skipped;
      }
    }
    if (outcome.skipped.empty() && placement.at != 0) {
      if (next > kChannelCount) {
        outcome.skipped = LoadText(TextId::SkippedPastLastChannel, language);
        outcome.kind = SkipKind::PastLastChannel;
      } else {
        channel = next++;
      }
    }
    if (outcome.skipped.empty()) {
      outcome.channel = *channel;
      outcome.changes = std::move(reader.changes);
      outcome.nameCut = reader.nameCut;
      // Two rows for one channel: the later one wins.
      if (auto it = rowOfChannel.find(*channel); it != rowOfChannel.end()) {
        Outcome& earlier = outcomes[it->second];
        earlier.channel = 0;
        earlier.changes.clear();
        earlier.skipped = Fill(TextId::SkippedRepeated, language, {std::to_string(*channel), std::to_string(row.line)});
        earlier.kind = SkipKind::Repeated;
      }
      rowOfChannel[*channel] = outcomes.size();
    }
    outcomes.push_back(std::move(outcome));
  }

  // All rows read: the image changes in one step.
  RadioImage result = image;
  if (placement.replace) EraseEveryChannel(result);
  ChannelListImport import;
  import.accepted = true;
  const std::string separator = LoadText(TextId::ReasonSeparator, language);
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    if (o.channel == 0) {
      ++import.skipped;
      if (o.kind == SkipKind::OutsideBand) ++import.outsideBand;
      if (o.kind == SkipKind::Location) ++import.locationSkipped;
      // A run of rows skipped alike (a list of another band, numbered past
      // the radio's channels) in one line, so that the report stays readable.
      std::size_t end = i + 1;
      while (end < outcomes.size() && outcomes[end].channel == 0 && outcomes[end].kind == o.kind) ++end;
      const std::string alike = SkippedAlike(o.kind, static_cast<int>(end - i), image.Limits(), language);
      if (end - i >= kRowsTold && !alike.empty()) {
        for (std::size_t k = i + 1; k < end; ++k) {
          ++import.skipped;
          if (o.kind == SkipKind::OutsideBand) ++import.outsideBand;
          if (o.kind == SkipKind::Location) ++import.locationSkipped;
        }
        import.report.push_back(Fill(TextId::ReportLines, language,
                                     {std::to_string(o.line), std::to_string(outcomes[end - 1].line), alike}));
        i = end - 1;
        continue;
      }
      import.report.push_back(Fill(TextId::ReportLine, language, {std::to_string(o.line), o.skipped}));
      continue;
    }
    TypeChannel(result, ChannelIndex::FromNumber(o.channel), o.values);
    ++import.imported;
    std::string reason;
    for (const std::string& change : o.changes) reason += (reason.empty() ? "" : separator) + change;
    if (!o.changes.empty()) ++import.changed;
    if (!reason.empty()) import.report.push_back(Fill(TextId::ReportLine, language, {std::to_string(o.line), reason}));
  }
  // Names that repeat where a name had to be cut to fit, in the order they
  // first come, each with its lines: channels the user can no longer tell apart.
  struct Named {
    std::string name;
    std::vector<int> lines;
    bool cut = false;
  };
  std::vector<Named> names;
  std::map<std::string, std::size_t> nameAt;
  for (const Outcome& o : outcomes) {
    if (o.channel == 0 || o.values.name.empty()) continue;
    const auto [it, added] = nameAt.emplace(o.values.name, names.size());
    if (added) names.push_back({o.values.name, {}, false});
    Named& named = names[it->second];
    named.lines.push_back(o.line);
    named.cut = named.cut || o.nameCut;
  }
  std::string repeats;
  for (const auto& [name, lines, cut] : names) {
    if (lines.size() < 2 || !cut) continue;
    std::string numbers;
    for (int line : lines) numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
    repeats += (repeats.empty() ? "" : ", ") + Fill(TextId::NameRepeatLines, language, {name, numbers});
  }
  if (!repeats.empty()) import.report.push_back(Fill(TextId::NamesRepeat, language, {repeats}));
  import.report.push_back(
      Fill(TextId::ImportSummary, language,
           {std::to_string(import.imported), std::to_string(import.skipped), std::to_string(import.changed)}));
  if (import.locationSkipped > 0)
    import.report.push_back(Fill(TextId::LocationSkippedCount, language, {std::to_string(import.locationSkipped)}));
  // A list of another band: the first of the radio's bands that holds every
  // receive frequency of the list (the wide bands come first in the table).
  if (import.outsideBand > 0) {
    for (int b = 0; b < kCustomBandIndex; ++b) {
      const BandLimits band = BandTable[static_cast<std::size_t>(b)].limits;
      if (band == image.Limits()) continue;
      if (std::all_of(frequencies.begin(), frequencies.end(), [&](const Exact& e) { return ExactInBand(e, band); })) {
        import.bandThatFits = b;
        break;
      }
    }
  }
  image.Assign(result.Bytes());
  return import;
}

}  // namespace

ChannelListImport ImportChannelRows(RadioImage& image, const std::vector<CsvRow>& rows,
                                    const ChannelListPlacement& placement, Language language) {
  return ImportRows(image, rows, placement, language, false);
}

namespace {

// The checks every channel-list text passes before its rows are read; the
// text without its byte-order mark, or the refusal.
std::optional<ChannelListImport> CheckListText(std::string_view& file, Language language) {
  if (file.size() > kMaxChannelListBytes)
    return Refused(LineAt(file, kMaxChannelListBytes), TextId::ListOver1MiB, language);
  if (const std::size_t bad = FirstNonUtf8(file); bad != std::string_view::npos)
    return Refused(LineAt(file, bad), TextId::NotUtf8, language);
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  return std::nullopt;
}

std::optional<ChannelListImport> CsvRefusal(const CsvRead& read, Language language) {
  if (read.fault == CsvFault::QuoteLeftOpen) return Refused(read.faultLine, TextId::QuoteLeftOpen, language);
  if (read.fault == CsvFault::QuoteOutOfPlace) return Refused(read.faultLine, TextId::QuoteOutOfPlace, language);
  return std::nullopt;
}

// Cells as a spreadsheet copies them: one line per row, a tab between cells;
// a cell holding a tab, a quote or a line break comes quoted, its quotes doubled.
CsvRead ReadTabSeparated(std::string_view text, std::size_t maxRows) {
  CsvRead read;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size() && read.rows.size() < maxRows) {
    CsvRow row;
    row.line = line;
    std::string field;
    bool any = false;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '"' && field.empty()) {
        // A quoted cell, up to its closing quote.
        ++i;
        for (;;) {
          if (i >= text.size()) {
            read.fault = CsvFault::QuoteLeftOpen;
            read.faultLine = row.line;
            return read;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        any = true;
        continue;
      }
      if (c == '\t') {
        row.fields.push_back(std::move(field));
        field.clear();
        any = true;
        ++i;
        continue;
      }
      if (c == '\r' || c == '\n') {
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        ++line;
        break;
      }
      field += c;
      any = true;
      ++i;
    }
    if (!any) continue;  // an empty line gives no row
    row.fields.push_back(std::move(field));
    read.rows.push_back(std::move(row));
  }
  return read;
}

bool NamesListColumns(const CsvRow& row) {
  const auto names = [&](const char* column) {
    return std::any_of(row.fields.begin(), row.fields.end(),
                       [&](const std::string& f) { return SameWord(Trim(f), column); });
  };
  return names("Location") && names("Frequency");
}

// The separator of a list file, told by its first line with anything on it:
// the comma, or the semicolon or tab that spreadsheets save where the comma is
// the decimal sign, whichever stands there most often outside quotes (the
// comma when none does).
char ListSeparator(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return ',';
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (std::size_t i = text.rfind('\n', start) == std::string_view::npos ? 0 : text.rfind('\n', start) + 1;
       i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

}  // namespace

ChannelListImport ImportChannelList(RadioImage& image, std::string_view file, const ChannelListPlacement& placement,
                                    Language language) {
  if (auto refused = CheckListText(file, language)) return *refused;
  const char separator = ListSeparator(file);
  // The header, the rows the list may hold, and one more to tell that there are too many.
  const CsvRead read = ReadCsv(file, kMaxChannelListRows + 2, separator);
  if (auto refused = CsvRefusal(read, language)) return *refused;
  return ImportRows(image, read.rows, placement, language, separator != ',');
}

ChannelListImport ImportPastedChannelList(RadioImage& image, std::string_view text,
                                          const ChannelListPlacement& placement, Language language) {
  if (auto refused = CheckListText(text, language)) return *refused;
  // Tab-separated when the first line with anything on it has a tab.
  const std::size_t start = text.find_first_not_of("\r\n");
  const std::size_t end = start == std::string_view::npos ? start : text.find_first_of("\r\n", start);
  const bool tabs =
      start != std::string_view::npos && text.substr(start, end - start).find('\t') != std::string_view::npos;
  // Otherwise CSV, with commas or the semicolons of a spreadsheet's CSV.
  const char separator = tabs ? '\t' : ListSeparator(text);
  CsvRead read =
      tabs ? ReadTabSeparated(text, kMaxChannelListRows + 2) : ReadCsv(text, kMaxChannelListRows + 2, separator);
  if (auto refused = CsvRefusal(read, language)) return *refused;
  std::size_t first = 0;
  while (first < read.rows.size() && BlankRow(read.rows[first])) ++first;
  if (first == read.rows.size() || NamesListColumns(read.rows[first]))
    return ImportRows(image, read.rows, placement, language, separator != ',');
  // Rows without their header: the export's columns, in its order.
  const int firstLine = read.rows[first].line;
  read.rows.insert(read.rows.begin() + static_cast<std::ptrdiff_t>(first),
                   CsvRow{firstLine, std::vector<std::string>(kColumns.begin(), kColumns.end())});
  RadioImage result = image;
  ChannelListImport import = ImportRows(result, read.rows, placement, language, separator != ',');
  if (import.accepted && import.imported == 0) return Refused(firstLine, TextId::NoChannelListHeader, language);
  image.Assign(result.Bytes());
  return import;
}

}  // namespace qx70
