#pragma once
// The command-line tool: one verb per file, each registered with CLI_VERB.
// Texts are English unless --lang zh is given. Exit status: 0 success,
// 1 failure (message on stderr, no output file touched), 2 wrong usage.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/Eliminator.h"
#include "core/files/FileIo.h"
#include "core/image/Channel.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One option of a verb, named with its dashes: "--port", "-o", "--features".
// With a value name it takes a value, as "--port DEVICE" or "--port=DEVICE"
// ("-o FILE", "-o=FILE"); without one it is a flag. Only a repeatable option
// may be given more than once.
struct VerbOption {
  std::string name;
  std::string valueName = {};
  bool repeatable = false;
};

inline const VerbOption kLanguageOption{"--lang", "en|zh"};
inline const VerbOption kRetriesOption{"--retries", "N"};

// The arguments of a verb parsed against its options (and --help, -h). What
// is neither an option nor an option's value is an operand, wherever it
// stands; after "--" every argument is an operand (a file called "-o"). An
// unknown option, a missing value or an option given twice is wrong usage.
class Args {
 public:
  Args(const std::vector<VerbOption>& options, std::vector<std::string> arguments);

  bool Flag(const std::string& name) const;
  // The value of an option; nullopt when it is absent or lacks its value.
  std::optional<std::string> Option(const std::string& name) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(const std::string& name) const;
  const std::vector<std::string>& Operands() const { return operands_; }
  // The arguments as they were given.
  const std::vector<std::string>& Given() const { return given_; }
  bool HelpAsked() const { return helpAsked_; }
  const std::string& UsageError() const { return usageError_; }
  bool Ok() const { return usageError_.empty(); }

 private:
  std::vector<std::string> given_;
  std::vector<std::pair<std::string, std::vector<std::string>>> values_;  // by option name
  std::vector<std::string> found_;                                        // the options given, one entry each time
  std::vector<std::string> operands_;
  bool helpAsked_ = false;
  std::string usageError_;
};

struct Verb {
  std::string name;
  std::string usage;    // "show FILE [--lang en|zh]"
  std::string summary;  // one line for the tool's help
  std::vector<VerbOption> options;
  std::function<int(const Args&)> run;
  // The exit status when its output cannot be written (diff's is 2).
  int troubleStatus = kExitFailure;
};

// The end of every verb: standard output is flushed and checked, so that a
// full disk or a closed pipe is an error ("standard output: No space left on
// device") and not a success. Returns status, or troubleStatus on such an
// error when status was below it (a result, not a failure the verb has
// explained already).
int FinishStandardOutput(int status, int troubleStatus);

std::vector<Verb>& Verbs();

struct VerbRegistrar {
  explicit VerbRegistrar(Verb verb) { Verbs().push_back(std::move(verb)); }
};

#define CLI_VERB_CONCAT2(a, b) a##b
#define CLI_VERB_CONCAT(a, b) CLI_VERB_CONCAT2(a, b)
#define CLI_VERB(...) static ::qx70::cli::VerbRegistrar CLI_VERB_CONCAT(verbRegistrar, __LINE__)(__VA_ARGS__)

// Prints "usage: qx70-cli <usage>" to stderr and returns kExitUsage.
int UsageFailure(const Verb& verb, const std::string& problem);
// A message with its control characters shown escaped, line ends kept.
std::string Printable(const std::string& message);
// The verb being run, which every failure message names first.
void SetCurrentVerb(const std::string& name);
// "qx70-cli VERB: " and the message, the way every message of a failing verb
// starts (a message that already names the tool keeps its own start).
std::string FailureMessage(const std::string& message);
// Prints FailureMessage to stderr (control characters escaped) and returns kExitFailure.
int Failure(const std::string& message);
// "LOWER-UPPER" in whole MHz within 50..520 (new --band, import --band).
std::optional<BandLimits> ParseBand(const std::string& text);
// --lang en|zh (default en); nullopt on a bad value.
std::optional<Language> TakeLanguage(const Args& args);

// An input named "-" is standard input (show -, diff - B, import F - -o X), read
// once: a second "-" in one command fails. Otherwise the file, as
// ReadWholeFile reads it (regular files only, a little past limit at most).
FileResult ReadInput(const std::string& path, ByteString& bytes, std::size_t limit);
// How an input is named in a message: the path, or "standard input".
std::string InputName(const std::string& path);

// Reads and decodes a data file. On failure prints the message (the system's
// for an unreadable file, IncorrectFileType for a file that is not a data file) and
// returns nullopt.
std::optional<ImageBytes> ReadDataFile(const std::string& path, Language language);
// The content of the data file of an image; nullopt (message printed) when
// it cannot be compressed.
std::optional<ByteString> EncodedDataFile(const std::string& path, const ImageBytes& image);
// Encodes the image and writes the data file safely; false (message printed)
// on failure.
bool WriteDataFile(const std::string& path, const ImageBytes& image);

// An output named "-" is standard output. Only the verbs whose output makes
// sense on a pipe take it; for the others it is wrong usage (a file called
// "-" is "./-"). Returns the problem with the path, or empty when it will do.
std::string OutputPathProblem(const std::string& path, bool standardOutputAllowed = false);
// An output that is the same file as an input of another kind (by device and
// inode, so also through a link) would replace that input: a typo in -o would
// lose a channel list or a data file. Returns the problem, or empty. Editing
// a data file in place (batch, set, import into FILE -o FILE) writes the same
// kind of file it read and stays allowed.
std::string OutputReplacesInput(const std::string& output, const std::string& input);
// Writes bytes safely (core/files/FileIo.h: a complete temporary file renamed
// into place; links written through; anything but a regular, writable file
// refused), or to standard output for "-" where allowed; false (message
// printed) on failure.
bool WriteOutput(const std::string& path, const ByteString& bytes, bool standardOutputAllowed = false);
struct Output {
  std::string path;
  ByteString bytes;
};
// Several outputs of one command: every one is prepared completely before
// any target is replaced, so on any failure none of them changes.
bool WriteOutputs(const std::vector<Output>& outputs);

}  // namespace qx70::cli
