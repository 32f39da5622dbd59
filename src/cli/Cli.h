#pragma once
// The command-line tool: one verb per file, each registered with CLI_VERB.
// Texts are English unless --lang zh is given. Exit status: 0 success,
// 1 failure (message on stderr, no output file touched), 2 wrong usage.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/Eliminator.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Arguments of one verb, consumed option by option; what is left are operands.
class Args {
 public:
  explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}
  // True (and removed) when the flag is present.
  bool Flag(const std::string& name);
  // The value after the option (removed with it); nullopt when absent. A missing
  // value is a usage error, reported through UsageError().
  std::optional<std::string> Option(const std::string& name);
  // Operands left after all options were taken; an unknown "-x" is a usage error.
  std::vector<std::string> Operands();
  // The arguments not yet taken, in the order given.
  const std::vector<std::string>& Remaining() const { return args_; }
  const std::string& UsageError() const { return usageError_; }
  bool Ok() const { return usageError_.empty(); }

 private:
  std::vector<std::string> args_;
  std::string usageError_;
};

struct Verb {
  std::string name;
  std::string usage;    // "show FILE [--lang en|zh]"
  std::string summary;  // one line for the tool's help
  std::function<int(Args&)> run;
};

std::vector<Verb>& Verbs();

struct VerbRegistrar {
  explicit VerbRegistrar(Verb verb) { Verbs().push_back(std::move(verb)); }
};

#define CLI_VERB_CONCAT2(a, b) a##b
#define CLI_VERB_CONCAT(a, b) CLI_VERB_CONCAT2(a, b)
#define CLI_VERB(...) static ::qx70::cli::VerbRegistrar CLI_VERB_CONCAT(verbRegistrar, __LINE__)(__VA_ARGS__)

// Prints "usage: qx70-cli <usage>" to stderr and returns kExitUsage.
int UsageFailure(const Verb& verb, const std::string& problem);
// Prints a message to stderr and returns kExitFailure.
int Failure(const std::string& message);
// --lang en|zh (default en); nullopt on a bad value.
std::optional<Language> TakeLanguage(Args& args);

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

// The image as the desktop program holds it after opening it: band limits read
// from the image and what lies outside the band erased (EraseOutOfBandFields).
RadioImage OpenedImage(const ImageBytes& bytes, Language language);

}  // namespace qx70::cli
