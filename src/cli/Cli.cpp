#include "cli/Cli.h"

#include <iostream>

#include "core/editor/ChannelRows.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/text/TextTable.h"

namespace qx70::cli {

bool Args::Flag(const std::string& name) {
  for (auto it = args_.begin(); it != args_.end(); ++it) {
    if (*it == name) {
      args_.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::string> Args::Option(const std::string& name) {
  for (auto it = args_.begin(); it != args_.end(); ++it) {
    if (*it == name) {
      if (it + 1 == args_.end()) {
        usageError_ = "option " + name + " needs a value";
        args_.erase(it);
        return std::nullopt;
      }
      std::string value = *(it + 1);
      args_.erase(it, it + 2);
      return value;
    }
    if (it->rfind(name + "=", 0) == 0) {
      std::string value = it->substr(name.size() + 1);
      args_.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Args::Operands() {
  std::vector<std::string> operands;
  for (const std::string& a : args_) {
    if (a.size() > 1 && a[0] == '-') {
      if (usageError_.empty()) usageError_ = "unknown option " + a;
    } else {
      operands.push_back(a);
    }
  }
  args_.clear();
  return operands;
}

std::vector<Verb>& Verbs() {
  static std::vector<Verb> verbs;
  return verbs;
}

int UsageFailure(const Verb& verb, const std::string& problem) {
  if (!problem.empty()) std::cerr << "qx70-cli " << verb.name << ": " << problem << "\n";
  std::cerr << "usage: qx70-cli " << verb.usage << "\n";
  return kExitUsage;
}

int Failure(const std::string& message) {
  std::cerr << message << "\n";
  return kExitFailure;
}

std::optional<Language> TakeLanguage(Args& args) {
  const auto lang = args.Option("--lang");
  if (!lang || *lang == "en") return Language::English;
  if (*lang == "zh") return Language::Chinese;
  return std::nullopt;
}

std::optional<ImageBytes> ReadDataFile(const std::string& path, Language language) {
  ByteString bytes;
  const FileResult read = ReadWholeFile(path, bytes, kMaxDataFileBytes);
  if (!read.ok) {
    Failure(read.error);
    return std::nullopt;
  }
  auto image = DecodeDataFile(bytes);
  if (!image) {
    Failure(path + ": " + LoadText(TextId::IncorrectFileType, language));
    return std::nullopt;
  }
  return image;
}

std::string OutputPathProblem(const std::string& path, bool standardOutputAllowed) {
  if (path.empty()) return "the output needs a name";
  if (path == "-" && !standardOutputAllowed)
    return "this output cannot go to standard output (\"-\"); name a file (./- for a file called -)";
  return {};
}

bool WriteOutput(const std::string& path, const ByteString& bytes, bool standardOutputAllowed) {
  if (const std::string problem = OutputPathProblem(path, standardOutputAllowed); !problem.empty()) {
    Failure("qx70-cli: " + problem);
    return false;
  }
  if (path == "-") {
    std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) Failure("standard output: the output could not be written");
    return static_cast<bool>(std::cout);
  }
  return WriteOutputs({{path, bytes}});
}

bool WriteOutputs(const std::vector<Output>& outputs) {
  std::vector<FileReplacement> files(outputs.size());
  std::vector<FileReplacement*> prepared;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (const std::string problem = OutputPathProblem(outputs[i].path); !problem.empty()) {
      Failure("qx70-cli: " + problem);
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
  if (!encoded) Failure(path + ": the image cannot be compressed");
  return encoded;
}

bool WriteDataFile(const std::string& path, const ImageBytes& image) {
  const auto encoded = EncodedDataFile(path, image);
  return encoded && WriteOutput(path, *encoded);
}

RadioImage OpenedImage(const ImageBytes& bytes, Language) {
  RadioImage image;
  image.Assign(bytes);
  image.ReadBandLimits();
  EraseOutOfBandFields(image);
  return image;
}

}  // namespace qx70::cli
