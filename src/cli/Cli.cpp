/*
 * Turns a verb's raw arguments into options, flags and operands, and moves its bytes and messages
 * in and out. Args parses once, in its constructor, and its queries read the stored result, so a
 * verb checks Ok() before relying on them. Data files come in through ReadInput and the decoder;
 * files go out by preparing every replacement first and then replacing the targets together. The
 * functions share three pieces of process-wide state: the list of verbs, the name of the current
 * verb used in failure messages, and the mark that standard input has been taken.
 */
#include "cli/Cli.h"

#include <unistd.h>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "core/editor/ChannelRows.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/text/PrintableText.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

namespace {

// Arguments pass through QString as Latin-1, one character a byte, so that a
// file name that is not UTF-8 comes back byte for byte; the parser looks only
// at dashes, '=' and the option names, which are ASCII.
QString Wide(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string Narrow(const QString& text) { return text.toLatin1().toStdString(); }

// "--port" -> "port", "-o" -> "o", and back as the user types them.
QString Bare(const std::string& name) { return Wide(name.substr(std::min(name.find_first_not_of('-'), name.size()))); }
// The length alone decides the dashes: "o" becomes "-o" and "port" becomes "--port".
std::string Dashed(const QString& bare) { return (bare.size() == 1 ? "-" : "--") + Narrow(bare); }

}  // namespace

Args::Args(const std::vector<VerbOption>& options, std::vector<std::string> arguments) : given_(std::move(arguments)) {
  QCommandLineParser parser;
  // One dash and a letter ("-o"); "-xy" would be two letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  // Help is added here and not through the verb's options, so the checks below, which go through
  // those options, do not object to it being given twice.
  parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
  for (const VerbOption& option : options) {
    QCommandLineOption qtOption(Bare(option.name));
    // An empty value name leaves the Qt option a flag; a non-empty one makes it take a value.
    qtOption.setValueName(Wide(option.valueName));
    parser.addOption(qtOption);
  }
  // The parser skips the first entry as the program's name, so one must stand before the real
  // arguments.
  QStringList list{QStringLiteral("qx70-cli")};
  for (const std::string& argument : given_) list.append(Wide(argument));
  // parse() reports a problem through its result, whereas process() would print its own text and
  // end the program.
  const bool parsed = parser.parse(list);

  // One entry for each occurrence, which the counting below depends on.
  for (const QString& name : parser.optionNames()) found_.push_back(Dashed(name));
  for (const QString& operand : parser.positionalArguments()) operands_.push_back(Narrow(operand));
  helpAsked_ = Flag("-h") || Flag("--help");
  for (const VerbOption& option : options) {
    if (option.valueName.empty()) continue;
    std::vector<std::string> values;
    for (const QString& value : parser.values(Bare(option.name))) values.push_back(Narrow(value));
    // An option that was not given is stored too, with an empty list, which Option turns into
    // nullopt.
    values_.emplace_back(option.name, std::move(values));
  }

  // What is wrong, in this order: a value missing (only the last argument can
  // lack one), an unknown option, one given twice.
  const auto times = [this](const std::string& name) {
    return static_cast<std::size_t>(std::count(found_.begin(), found_.end(), name));
  };
  // A final "-o" without a file is counted once but has no value, and 1 > 0 gives the message.
  for (const VerbOption& option : options)
    if (!option.valueName.empty() && times(option.name) > Values(option.name).size()) {
      usageError_ = "option " + option.name + " needs a value";
      return;
    }
  if (!parser.unknownOptionNames().isEmpty()) {
    usageError_ = "unknown option " + Dashed(parser.unknownOptionNames().front());
    return;
  }
  for (const VerbOption& option : options)
    if (!option.repeatable && times(option.name) > 1) {
      usageError_ = option.name + " is given twice";
      return;
    }
  if (!parsed) {
    // The parser's own wording is the fallback; the loop replaces it when an argument begins with
    // a flag's name and "=".
    usageError_ = Narrow(parser.errorText());
    // The parser's one other complaint: a flag with a value, "--features=yes".
    for (const std::string& argument : given_)
      for (const VerbOption& option : options)
        if (option.valueName.empty() && argument.rfind(option.name + "=", 0) == 0) {
          usageError_ = "option " + option.name + " takes no value";
          return;
        }
  }
}

// Looks through the names as given, so "-h" and "--help" are separate entries and the constructor
// asks for both.
bool Args::Flag(const std::string& name) const { return std::find(found_.begin(), found_.end(), name) != found_.end(); }

std::optional<std::string> Args::Option(const std::string& name) const {
  const std::vector<std::string> values = Values(name);
  if (values.empty()) return std::nullopt;
  // For a repeatable option this is the last value given; Values returns them all.
  return values.back();
}

std::vector<std::string> Args::Values(const std::string& name) const {
  for (const auto& [option, values] : values_)
    if (option == name) return values;
  // A name that is not among the verb's valued options gives an empty list, the same as one not
  // given.
  return {};
}

std::vector<Verb>& Verbs() {
  // Created on first use, so registrars in different source files can add to it during static
  // initialization whichever of them runs first.
  static std::vector<Verb> verbs;
  return verbs;
}

int FinishStandardOutput(int status, int troubleStatus) {
  // Cleared so that a number left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  std::cout.flush();  // into stdio's stdout, which it flushes too
  // This flush can succeed although an earlier one failed, which is why the stream's error flag is
  // tested as well.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  // A status from troubleStatus up has been explained already.
  if ((flushed && !std::ferror(stdout) && std::cout) || status >= troubleStatus) return status;
  // An error of an earlier write, when stdio flushed a full buffer, has left
  // no errno behind.
  std::cerr << FailureMessage(std::string("standard output: ") +
                              (error ? std::strerror(error) : "the output could not be written"))
            << "\n";
  // With the usual trouble status 1, a status of 0 becomes 1 while 2 is kept; with a trouble
  // status of 2, a result of 1 also becomes 2.
  return troubleStatus;
}

// A message for the terminal: a file name or a value from the command line
// may hold control characters, which are shown escaped (\x1b), line by line.
std::string Printable(const std::string& message) {
  std::string out;
  // The loop ends at the piece after the last line end, even when that piece is empty, so a
  // closing line end is kept.
  for (std::size_t at = 0;;) {
    const std::size_t end = message.find('\n', at);
    out += EscapeControls(std::string_view(message).substr(at, end == std::string::npos ? end : end - at));
    if (end == std::string::npos) return out;
    out += '\n';
    at = end + 1;
  }
}

int UsageFailure(const Verb& verb, const std::string& problem) {
  // With an empty problem only the usage line is printed.
  if (!problem.empty()) std::cerr << "qx70-cli " << verb.name << ": " << Printable(problem) << "\n";
  std::cerr << "usage: qx70-cli " << verb.usage << "\n";
  return kExitUsage;
}

namespace {
std::string& CurrentVerb() {
  static std::string verb;
  return verb;
}
}  // namespace

void SetCurrentVerb(const std::string& name) { CurrentVerb() = name; }

std::string FailureMessage(const std::string& message) {
  const std::string tool = "qx70-cli";
  const std::string start = CurrentVerb().empty() ? tool + ": " : tool + " " + CurrentVerb() + ": ";
  // A message that names the tool but no verb gets the verb put in: during batch, "qx70-cli: text"
  // becomes "qx70-cli batch: text".
  if (message.rfind(tool + ": ", 0) == 0) return start + message.substr(tool.size() + 2);
  // The tool's name followed by a space is taken as a start that already names the verb.
  if (message.rfind(tool + " ", 0) == 0) return message;
  return start + message;
}

int Failure(const std::string& message) {
  std::cerr << Printable(FailureMessage(message)) << "\n";
  return kExitFailure;
}

std::optional<BandLimits> ParseBand(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  BandLimits limits;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto a = std::from_chars(begin, begin + dash, limits.lower);
  auto b = std::from_chars(begin + dash + 1, end, limits.upper);
  // Each half must be read to its very end: "136-174" gives 136 and 174, while "136-174x" and
  // "-174" are refused, the first for what is left over and the second for its empty lower half.
  if (a.ec != std::errc() || a.ptr != begin + dash || b.ec != std::errc() || b.ptr != end) return std::nullopt;
  // Equal limits pass, as do 50 and 520 themselves.
  if (limits.lower < 50 || limits.upper > 520 || limits.lower > limits.upper) return std::nullopt;
  return limits;
}

std::optional<Language> TakeLanguage(const Args& args) {
  const auto lang = args.Option("--lang");
  // Absence means English, which leaves nullopt to mean a bad value and nothing else.
  if (!lang || *lang == "en") return Language::English;
  if (*lang == "zh") return Language::Chinese;
  return std::nullopt;
}

std::string InputName(const std::string& path) { return path == "-" ? "standard input" : path; }

FileResult ReadInput(const std::string& path, ByteString& bytes, std::size_t limit) {
  if (path != "-") return ReadWholeFile(path, bytes, limit);
  static bool taken = false;
  if (taken) return {false, "standard input (-) can be read only once"};
  // Set before reading, so an attempt that fails uses up standard input too.
  taken = true;
  bytes.clear();
  std::uint8_t buffer[65536];
  for (;;) {
    // A pipe may deliver less than a full buffer, so reading goes on until 0 marks the end; a call
    // interrupted by a signal is repeated.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {false, InputName(path) + ": " + std::strerror(errno)};
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
    // The size is tested after appending, so bytes can exceed the limit by up to one buffer, 65536
    // bytes.
    if (bytes.size() > limit) break;  // the caller refuses it anyway
  }
  return {true, {}};
}

std::optional<ImageBytes> ReadDataFile(const std::string& path, Language language) {
  ByteString bytes;
  const FileResult read = ReadInput(path, bytes, kMaxDataFileBytes);
  if (!read.ok) {
    Failure(read.error);
    return std::nullopt;
  }
  auto image = DecodeDataFile(bytes);
  if (!image) {
    Failure(InputName(path) + ": " + LoadText(TextId::IncorrectFileType, language));
    return std::nullopt;
  }
  return image;
}

std::string OutputReplacesInput(const std::string& output, const std::string& input) {
  // A standard stream has no file to compare, so "-" on either side is never a conflict.
  if (output == "-" || input == "-" || !SameFile(output, input)) return {};
  return Printable(output) + " is the input " + Printable(input) + ", which it would replace; name another output";
}

std::string OutputPathProblem(const std::string& path, bool standardOutputAllowed) {
  if (path.empty()) return "the output needs a name";
  if (path == "-" && !standardOutputAllowed)
    return "this output cannot go to standard output (\"-\"); name a file (./- for a file called -)";
  return {};
}

bool WriteOutput(const std::string& path, const ByteString& bytes, bool standardOutputAllowed) {
  if (const std::string problem = OutputPathProblem(path, standardOutputAllowed); !problem.empty()) {
    // FailureMessage replaces this prefix with one that names the current verb.
    Failure("qx70-cli: " + problem);
    return false;
  }
  if (path == "-") {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed here so that a write error shows up in the result instead of after the function has
    // reported success.
    std::cout.flush();
    if (!std::cout) Failure("standard output: the output could not be written");
    return static_cast<bool>(std::cout);
  }
  // A single file takes the same prepare-then-replace path as several; "-" has been dealt with
  // above.
  return WriteOutputs({{path, bytes}});
}

bool WriteOutputs(const std::vector<Output>& outputs) {
  // Sized once at the start because prepared keeps pointers to the elements, which growing the
  // vector would invalidate.
  std::vector<FileReplacement> files(outputs.size());
  std::vector<FileReplacement*> prepared;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (const std::string problem = OutputPathProblem(outputs[i].path); !problem.empty()) {
      Failure("qx70-cli: " + problem);
      // Leaving here or after a failed Prepare skips ReplaceFiles, so files prepared earlier in
      // the loop do not replace their targets either.
      return false;
    }
    const FileResult result = files[i].Prepare(outputs[i].path, outputs[i].bytes);
    if (!result.ok) {
      Failure(result.error);
      return false;
    }
    prepared.push_back(&files[i]);
  }
  const FileResult replaced = ReplaceFiles(prepared);
  if (!replaced.ok) Failure(replaced.error);
  return replaced.ok;
}

std::optional<ByteString> EncodedDataFile(const std::string& path, const ImageBytes& image) {
  auto encoded = EncodeDataFile(image);
  // The path serves only to name the file in the message.
  if (!encoded) Failure(path + ": the image cannot be compressed");
  return encoded;
}

bool WriteDataFile(const std::string& path, const ImageBytes& image) {
  const auto encoded = EncodedDataFile(path, image);
  // A failed encoding stops before the write, so the output is left alone. Standard output is not
  // allowed here, and "-" as the path is refused.
  return encoded && WriteOutput(path, *encoded);
}

}  // namespace qx70::cli
