// qx70-cli pack and unpack: between data files and raw 4096-byte images.
#include <algorithm>

#include "cli/Cli.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"

namespace qx70::cli {

namespace {

// Converts between a raw image and a data file, one verb for each direction. RunPack reads raw
// bytes, insists on the exact size and hands them to WriteDataFile; RunUnpack decodes with
// ReadDataFile and writes the bytes out. Neither adjusts the image in between, unlike verbs that
// update the first programmed channel before they save.
int RunPack(const Args& args);
int RunUnpack(const Args& args);

const Verb& PackVerb() {
  static const Verb verb{"pack",
                         "pack IMAGE.bin -o FILE",
                         "Writes the data file of a raw 4096-byte image exactly as a save lays it out and "
                         "compresses it, changing no byte of the image.",
                         {{"-o", "FILE"}},
                         RunPack};
  return verb;
}

const Verb& UnpackVerb() {
  static const Verb verb{"unpack",
                         "unpack FILE -o IMAGE.bin|-",
                         "Checks and decodes a data file and writes its 4096 image bytes (to standard output "
                         "for -o -).",
                         {{"-o", "IMAGE.bin"}},
                         RunUnpack};
  return verb;
}

int RunPack(const Args& args) {
  const auto out = args.Option("-o");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(PackVerb(), args.UsageError());
  if (!out || operands.size() != 1) return UsageFailure(PackVerb(), "an image and -o FILE are needed");
  if (const std::string problem = OutputPathProblem(*out); !problem.empty()) return UsageFailure(PackVerb(), problem);
  if (const std::string problem = OutputReplacesInput(*out, operands[0]); !problem.empty())
    return UsageFailure(PackVerb(), problem);
  ByteString bytes;
  // kImageSize is passed as the limit, so for longer input the size received need not be the full
  // one. That is why the message below gives a number only for short input: 4000 bytes yield ",
  // this is 4000".
  const FileResult read = ReadInput(operands[0], bytes, kImageSize);
  if (!read.ok) return Failure(read.error);
  if (bytes.size() != static_cast<std::size_t>(kImageSize))
    return Failure(InputName(operands[0]) + ": an image must be exactly 4096 bytes" +
                   (bytes.size() > static_cast<std::size_t>(kImageSize) ? std::string(", this is longer")
                                                                        : ", this is " + std::to_string(bytes.size())));
  ImageBytes image;
  // std::copy does not check the room at its destination, so the exact size test above has to come
  // first.
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return WriteDataFile(*out, image) ? kExitOk : kExitFailure;
}

int RunUnpack(const Args& args) {
  const auto out = args.Option("-o");
  const auto& operands = args.Operands();
  if (!args.Ok()) return UsageFailure(UnpackVerb(), args.UsageError());
  if (!out || operands.size() != 1) return UsageFailure(UnpackVerb(), "a data file and -o IMAGE.bin are needed");
  // The true here and the one given to WriteOutput belong together: both let "-" stand for
  // standard output.
  if (const std::string problem = OutputPathProblem(*out, true); !problem.empty())
    return UsageFailure(UnpackVerb(), problem);
  if (const std::string problem = OutputReplacesInput(*out, operands[0]); !problem.empty())
    return UsageFailure(UnpackVerb(), problem);
  // This verb takes no --lang, so the language is fixed to English.
  const auto image = ReadDataFile(operands[0], Language::English);
  if (!image) return kExitFailure;
  return WriteOutput(*out, ByteString(image->begin(), image->end()), true) ? kExitOk : kExitFailure;
}

}  // namespace

CLI_VERB(PackVerb());
CLI_VERB(UnpackVerb());

}  // namespace qx70::cli
