// qx70-cli batch: fills a range of channels of a data file by rule, as the
// batch dialog does, for programming a fleet of radios from a script.
#include <functional>
#include <iostream>

#include "cli/Cli.h"
#include "core/batch/BatchApply.h"
#include "core/editor/ChannelRows.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

namespace {

// Declared ahead because the two functions need each other: the verb holds RunBatch as its action,
// and RunBatch passes BatchVerb() to UsageFailure for the usage line.
int RunBatch(const Args& args);

// BatchOptions declares these names to the parser and the Options constructor collects their
// values from the same array, so a name added here reaches both. It takes effect only once
// RunBatch reads it too.
constexpr const char* kValueOptions[] = {
    "--from",        "--to",       "--rx-start",        "--rx-step",    "--rx-dir", "--tx-mode",         "--offset",
    "--offset-sign", "--tx-start", "--tx-step",         "--tx-dir",     "--decode", "--decode-interval", "--decode-dir",
    "--encode-mode", "--encode",   "--encode-interval", "--encode-dir", "--scan",   "--power",           "--bcl",
    "--name"};
constexpr const char* kFlagOptions[] = {"--decode-random", "--encode-random", "--numbered"};

std::vector<VerbOption> BatchOptions() {
  std::vector<VerbOption> options{kLanguageOption, {"-o", "OUT"}};
  // None of these is marked repeatable, so Args reports a second occurrence as wrong usage and one
  // value for each name is enough below.
  for (const char* name : kValueOptions) options.push_back({name, "VALUE"});
  for (const char* name : kFlagOptions) options.push_back({name});
  return options;
}

const Verb& BatchVerb() {
  // Built on the first call and kept, so registration and every usage message work from the same
  // definition.
  static const Verb verb{
      "batch",
      "batch FILE -o OUT [--from N] [--to N] [--rx-start MHZ] [--rx-step KHZ] [--rx-dir asc|desc]\n"
      "          [--tx-mode same|offset|start] [--offset MHZ] [--offset-sign plus|minus]\n"
      "          [--tx-start MHZ] [--tx-step KHZ] [--tx-dir asc|desc]\n"
      "          [--decode SIGNAL] [--decode-random] [--decode-interval N] [--decode-dir asc|desc]\n"
      "          [--encode-mode same|own] [--encode SIGNAL] [--encode-random] [--encode-interval N]\n"
      "          [--encode-dir asc|desc] [--scan add|del] [--power high|low] [--bcl off|carrier|qt]\n"
      "          [--name TEXT] [--numbered] [--lang en|zh]",
      "Fills channels --from..--to (default 1..199) of a data file by rule and writes the result to OUT, as the "
      "batch dialog does. Frequencies step in kHz and wrap at the band edges; the transmit frequency follows the "
      "receive frequency (same), adds or subtracts an offset, or steps from its own start. SIGNAL is a list "
      "position 0..260 or its text (None, 67.0, D023N, D023I); intervals are 0..20 positions. The name is at most "
      "five characters; --numbered keeps its first two and adds the channel number (CH007). Values are checked "
      "as the dialog checks them; a value the dialog would clamp is refused, one it snaps to the 5 / 6.25 kHz grid "
      "is snapped with a note. Defaults are the dialog's: receive and transmit start at the lower band limit, "
      "steps, intervals and offset 0, ascending, plus, no signalling, scan add, power high, lockout off, empty name.",
      BatchOptions(), RunBatch};
  return verb;
}

// A value refused: the message and exit status 2.
struct Refusal {
  std::string message;
};

// Whether the text gets through the box's key filter typed character by
// character, and fits the box.
bool TypesInto(const std::string& text, int boxLength, const std::function<bool(char, std::string_view)>& takes) {
  // An empty value, as in "--rx-step=", is refused here, so the callers' later conversions start
  // from at least one character.
  if (text.empty() || static_cast<int>(text.size()) > boxLength) return false;
  // Each character is judged together with the text before it, as in a box being filled: for
  // "12.5" the filter sees '1' after "", '2' after "1", '.' after "12" and '5' after "12.".
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!takes(text[i], std::string_view(text).substr(0, i))) return false;
  return true;
}

// The option values of one run, taken from the arguments before the file is
// read, then checked one by one against the file's band.
class Options {
 public:
  // Runs even when the arguments did not parse; RunBatch looks at args.Ok() before it uses any
  // value collected here.
  Options(const Args& args, Language language) : language_(language) {
    for (const char* name : kValueOptions)
      if (auto value = args.Option(name)) values_.emplace_back(name, *value);
    // A flag is stored with an empty value, so Take returns "" instead of nullopt and Given works
    // for flags and valued options alike.
    for (const char* name : kFlagOptions)
      if (args.Flag(name)) values_.emplace_back(name, "");
  }

  std::optional<std::string> Take(const std::string& name) const {
    // The constructor adds a name at most once, so the first match is the only one.
    for (const auto& [n, value] : values_)
      if (n == name) return value;
    return std::nullopt;
  }
  bool TakeFlag(const std::string& name) const { return Given(name); }
  bool Given(const std::string& name) const { return Take(name).has_value(); }

  // One of a fixed set of words; returns its index.
  int Choice(const std::string& name, std::initializer_list<const char*> words, int fallback) const {
    const auto value = Take(name);
    if (!value) return fallback;
    int i = 0;
    std::string list;
    // The index returned is the word's place in the list, and callers compare it with a number or
    // cast it to an enum, so the order of the words matters. The message text grows as words fail
    // to match and is complete only when none did: "--power mid" gives "--power is high|low".
    for (const char* w : words) {
      if (*value == w) return i;
      list += (i ? "|" : "") + std::string(w);
      ++i;
    }
    throw Refusal{name + " is " + list};
  }
  // An absent option counts as index 0, ascending, and gives +1; "desc" gives -1.
  int Direction(const std::string& name) const { return Choice(name, {"asc", "desc"}, 0) == 0 ? +1 : -1; }

  int Channel(const std::string& name, int fallback) const {
    const auto value = Take(name);
    if (!value) return fallback;
    // Passing the key filter is not enough: the text the box would show must also equal the plain
    // number typed. A number the box would alter is thereby refused instead of filling a channel
    // the script did not name.
    if (!TypesInto(*value, kChannelBoxLength, ChannelBoxTakes) || ChannelBoxText(*value) != WholeNumberText(*value))
      throw Refusal{name + " is a channel 1..199"};
    return BoxWholeNumber(*value);
  }

  // A frequency checked against the band as the dialog's boxes check it.
  std::string Frequency(const std::string& name, const std::string& fallback, BandLimits limits) const {
    const auto value = Take(name);
    // The fallback is returned without the checks below; RunBatch passes the start frequency
    // already in the default rules.
    if (!value) return fallback;
    if (!TypesInto(*value, kFrequencyBoxLength, [](char ch, std::string_view) { return FrequencyBoxTakes(ch); }))
      throw Refusal{name + " is a frequency in MHz (digits and a point, at most 9 characters)"};
    const CheckedText checked = CheckFrequency(*value, limits);
    if (checked.warn)
      throw Refusal{name + " " + *value + ": " + LoadText(TextId::FrequencyOutOfRange, language_) + " (" +
                    BandText(limits) + ")"};
    // The comparison is of frequency units, not of text, so the note depends on a change of value
    // and not on how the number is written.
    Note(name, *value, checked.text, FrequencyUnits(*value) != FrequencyUnits(checked.text));
    return checked.text;
  }

  // The limit is the width of the file's band, not its edges. The value carries no sign, which
  // comes separately from --offset-sign.
  std::string Offset(const std::string& name, int bandSpan) const {
    const auto value = Take(name);
    if (!value) return "0.00000";
    if (!TypesInto(*value, kFrequencyBoxLength, [](char ch, std::string_view) { return FrequencyBoxTakes(ch); }))
      throw Refusal{name + " is an offset in MHz (digits and a point, at most 9 characters)"};
    const CheckedText checked = CheckOffset(*value, bandSpan);
    if (checked.warn)
      throw Refusal{name + " " + *value + ": " + LoadText(TextId::FrequencyOutOfRange, language_) + " (less than " +
                    std::to_string(bandSpan) + " MHz)"};
    Note(name, *value, checked.text, FrequencyUnits(*value) != FrequencyUnits(checked.text));
    return checked.text;
  }

  float Step(const std::string& name) const {
    const auto value = Take(name);
    if (!value) return 0.0f;
    // The filter runs first, so BoxNumber sees only text that could have been typed. A step above
    // the maximum is refused here and never reaches the snapping below.
    if (!TypesInto(*value, kStepBoxLength, StepBoxTakes) || BoxNumber(*value) > kMaxStepKHz)
      throw Refusal{name + " is a step in kHz, 0..1000"};
    const std::string shown = StepBoxText(*value);
    Note(name, *value, shown + " kHz", BoxNumber(shown) != BoxNumber(*value));
    // Typed in kHz but returned in MHz, and taken from the snapped text, so the step used is the
    // one the note names.
    return StepMHz(shown);
  }

  int Interval(const std::string& name) const {
    const auto value = Take(name);
    if (!value) return 0;
    // As for a step, the range is tested only after the filter has accepted the text.
    if (!TypesInto(*value, kIntervalBoxLength, IntervalBoxTakes) || BoxWholeNumber(*value) > kMaxInterval)
      throw Refusal{name + " is an interval of 0..20 list positions"};
    return BoxWholeNumber(IntervalBoxText(*value));
  }

  int Signal(const std::string& name) const {
    const auto value = Take(name);
    if (!value) return 0;
    // Digits alone are a list position, anything else is a signal's text: "67" is position 67,
    // while "67.0" is looked up as a tone.
    if (!value->empty() && value->find_first_not_of("0123456789") == std::string::npos) {
      // The length test keeps long digit strings away from the conversion. "007" is position 7,
      // "261" fails the range, and "0260" is refused for its four characters.
      if (value->size() <= 3 && BoxWholeNumber(*value) <= kLastSignalPosition) return BoxWholeNumber(*value);
      throw Refusal{name + " position is 0..260"};
    }
    std::string text = *value;
    if (text == "none" || text == "NONE") text = "None";
    // A code typed with a small d is raised as a whole, so "d023n" is looked up as "D023N". Text
    // with any other first character goes to the lookup as typed.
    if (!text.empty() && text[0] == 'd') {
      for (char& ch : text) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
    // Both languages' lists are searched whatever --lang says, so a script's signal names do not
    // depend on its message language. A negative index means not found.
    for (Language language : {Language::English, Language::Chinese}) {
      const int index = SignalIndex(text, language);
      if (index >= 0) return index;
    }
    throw Refusal{name + " " + *value +
                  " is not in the signalling list (None, a CTCSS tone such as 67.0, a DCS "
                  "code such as D023N or D023I, or a position 0..260)"};
  }

  std::string Name(const std::string& name) const {
    const auto value = Take(name);
    if (!value) return "";
    const auto taken = NameBoxText(*value);
    if (!taken) throw Refusal{name + " is at most five characters of A-Z, 0-9, space and + = % / [ ] -"};
    return *taken;
  }

  // An option that the chosen mode does not use would be silently ignored:
  // refuse it instead.
  void OnlyWith(std::initializer_list<const char*> names, bool used, const std::string& needs) const {
    // Only options present on the command line count, never defaults, so leaving an unused option
    // out is always accepted.
    for (const char* n : names)
      if (Given(n) && !used) throw Refusal{std::string(n) + " needs " + needs};
  }

 private:
  void Note(const std::string& name, const std::string& typed, const std::string& taken, bool changed) const {
    // A note goes to standard error and does not stop the run; a later option may still be refused
    // after it.
    if (changed) std::cerr << "qx70-cli batch: note: " << name << " " << typed << " taken as " << taken << "\n";
  }

  Language language_;
  std::vector<std::pair<std::string, std::string>> values_;
};

int RunBatch(const Args& args) {
  const auto lang = TakeLanguage(args);
  // Tested before args.Ok(), so a bad language is reported ahead of other mistakes. A --lang that
  // lacks its value reads as absent here and is caught by the parse error below.
  if (!lang) return UsageFailure(BatchVerb(), "--lang is en or zh");
  const auto out = args.Option("-o");
  const Options o(args, *lang);
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(BatchVerb(), args.UsageError());
  if (operands.size() != 1) return UsageFailure(BatchVerb(), "one data file is needed");
  if (!out) return UsageFailure(BatchVerb(), "-o OUT is needed");
  // Called without allowing standard output, so "-" is refused before the input is read.
  if (const std::string problem = OutputPathProblem(*out); !problem.empty()) return UsageFailure(BatchVerb(), problem);

  const auto bytes = ReadDataFile(operands[0], *lang);
  // ReadDataFile has printed its message already. An unreadable file therefore ends with status 1
  // even when option values are wrong too, since those are checked later.
  if (!bytes) return kExitFailure;
  RadioImage image = OpenedImage(*bytes);
  // The band comes from the file itself, which is why frequencies and offsets cannot be checked
  // before it has been read.
  const BandLimits limits = image.Limits();

  // Start from the defaults: their receive and transmit starts are handed back below as the
  // fallbacks for --rx-start and --tx-start.
  BatchRules rules = DefaultBatchRules(limits);
  try {
    rules.fromChannel = o.Channel("--from", 1);
    rules.toChannel = o.Channel("--to", kChannelCount);
    // Equal numbers are allowed and fill a single channel.
    if (rules.fromChannel > rules.toChannel) throw Refusal{"--from must not be above --to"};
    rules.receiveStart = o.Frequency("--rx-start", rules.receiveStart, limits);
    rules.receiveStep = o.Step("--rx-step");
    rules.receiveDirection = o.Direction("--rx-dir");
    // The index is cast straight to the enum, so same, offset and start must stay in the order of
    // TransmitMode's values.
    rules.transmitMode = static_cast<TransmitMode>(o.Choice("--tx-mode", {"same", "offset", "start"}, 0));
    rules.offset = FrequencyValue(o.Offset("--offset", image.BandSpan()));
    rules.offsetSign = o.Choice("--offset-sign", {"plus", "minus"}, 0) == 0 ? +1 : -1;
    rules.transmitStart = o.Frequency("--tx-start", rules.transmitStart, limits);
    rules.transmitStep = o.Step("--tx-step");
    rules.transmitDirection = o.Direction("--tx-dir");
    // The values have been read by now, so a malformed --offset is reported as such before its use
    // without the right mode is. Choosing the offset mode without --offset is accepted and leaves
    // the offset at zero.
    o.OnlyWith({"--offset", "--offset-sign"}, rules.transmitMode == TransmitMode::Offset, "--tx-mode offset");
    o.OnlyWith({"--tx-start", "--tx-step", "--tx-dir"}, rules.transmitMode == TransmitMode::OwnStart,
               "--tx-mode start");

    rules.receiveRandom = o.TakeFlag("--decode-random");
    rules.receiveSignal = o.Signal("--decode");
    rules.receiveInterval = o.Interval("--decode-interval");
    rules.receiveSignalDirection = o.Direction("--decode-dir");
    // With random decoding the list position, interval and direction have no use, so giving any of
    // them is refused.
    o.OnlyWith({"--decode", "--decode-interval", "--decode-dir"}, !rules.receiveRandom, "no --decode-random");

    rules.transmitSignalOwn = o.Choice("--encode-mode", {"same", "own"}, 0) == 1;
    rules.transmitRandom = o.TakeFlag("--encode-random");
    rules.transmitSignal = o.Signal("--encode");
    rules.transmitInterval = o.Interval("--encode-interval");
    rules.transmitSignalDirection = o.Direction("--encode-dir");
    // The mode is tested before the random flag: "--encode 5 --encode-random" alone is told that
    // it needs "--encode-mode own", and only with that mode does the next check refuse the pair.
    o.OnlyWith({"--encode-random", "--encode", "--encode-interval", "--encode-dir"}, rules.transmitSignalOwn,
               "--encode-mode own");
    o.OnlyWith({"--encode", "--encode-interval", "--encode-dir"}, !rules.transmitRandom, "no --encode-random");

    rules.scanAdd = o.Choice("--scan", {"add", "del"}, 0) == 0;
    rules.highPower = o.Choice("--power", {"high", "low"}, 0) == 0;
    // Cast like the transmit mode: the words must follow the order of Lockout's values.
    rules.lockout = static_cast<Lockout>(o.Choice("--bcl", {"off", "carrier", "qt"}, 0));
    rules.name = o.Name("--name");
    rules.namedByChannel = o.TakeFlag("--numbered");
  } catch (const Refusal& refusal) {
    // All refusals arrive here before the image is changed or anything is written, and end with
    // status 2.
    return UsageFailure(BatchVerb(), refusal.message);
  }

  const BatchOutcome outcome = ApplyBatch(image, rules);
  // The warning alone does not fail the command: the filled image is still written and the exit
  // status is decided by the write.
  if (outcome.warningDue)
    std::cerr << "qx70-cli batch: warning: " << LoadText(TextId::FrequencyOutOfRange, *lang) << "\n";
  // As the dialog redraws the rows it filled, so that the file holds what the
  // desktop program would save.
  for (int row = rules.fromChannel; row <= rules.toChannel; ++row)
    EraseOutOfBandFields(image, ChannelIndex::FromNumber(row));
  // A saved file carries the first programmed channel, which the fill may have changed.
  StoreFirstProgrammedChannel(image);
  // Encoding and writing failures print their own messages, so only the status is left to return.
  return WriteDataFile(*out, image.Bytes()) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(BatchVerb());

}  // namespace qx70::cli
