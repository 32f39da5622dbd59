// The command-line tool, run as a user runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "support/CliRunner.h"
#include "support/FifoWatch.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::RunCli;

// The string is run by a shell, so a test may add a redirection such as ">/dev/full" or "< file";
// a path with a space in it would be split in two.
CliRun Cli(const std::string& arguments) { return RunCli(arguments); }

// Gives each test a folder of its own. Write() and Read() go around the tool, so a test can
// prepare inputs the tool would never write and check its outputs byte by byte.
class CliTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  void Write(const std::string& name, const ByteString& bytes) const {
    // A failure here leaves this helper only; the test goes on and fails again where it needs the
    // file.
    ASSERT_TRUE(WriteFileAtomically(Path(name), bytes).ok);
  }
  ByteString Read(const std::string& name) const {
    ByteString bytes;
    // On failure the test is marked as failed and still gets the bytes, empty or not, so a later
    // comparison may fail as well.
    EXPECT_TRUE(ReadWholeFile(Path(name), bytes).ok);
    return bytes;
  }
  test::TempFolder folder_;
};

// The order of the columns is also the order of the tabbed fields in the rows that the tests below
// expect.
const std::string kHeaderEn = "CH\tRX Freq\tTX Freq\tDecode\tEncode\tBCL\tScan\tTX Power\tChName\n";

TEST_F(CliTest, NewThenShowPrintsBandAndHeaderOnly) {
  ASSERT_EQ(Cli("new -o " + Path("blank.dat")).status, 0);
  // The whole output is compared, so a single row for an empty channel would fail the test.
  EXPECT_EQ(Cli("show " + Path("blank.dat")).out, "136 - 174 MHz\n" + kHeaderEn);
  const auto image = DecodeDataFile(Read("blank.dat"));
  ASSERT_TRUE(image);
  // 243 stands for the default band, 136 - 174 MHz; the test that builds its own image sets the
  // same code.
  EXPECT_EQ((*image)[addr::BandCode], 243);
  EXPECT_EQ((*image)[addr::ModelByte], 0);

  ASSERT_EQ(Cli("new --band 400-470 -o " + Path("uhf.dat")).status, 0);
  const CliRun zh = Cli("show --lang zh " + Path("uhf.dat"));
  // Only the first line is taken, since the header after it is in the chosen language.
  EXPECT_EQ(zh.out.substr(0, zh.out.find('\n')), "400 - 470 MHz");
  EXPECT_NE(zh.out.find("接收频率"), std::string::npos);
  // A bound that fits no band and a band with its ends reversed are both wrong usage, and both are
  // refused before an output file is made.
  EXPECT_EQ(Cli("new --band 40-470 -o " + Path("x.dat")).status, 2);
  EXPECT_EQ(Cli("new --band 470-400 -o " + Path("x.dat")).status, 2);
  EXPECT_FALSE(fs::exists(Path("x.dat")));
}

TEST_F(CliTest, ShowPrintsTheRowsAUserSees) {
  RadioImage image;
  image[addr::BandCode] = 243;
  image.ClearImage();
  // ChannelIndex counts from 0 and the printed rows from 1, so indexes 0, 2 and 4 come out as rows
  // 1, 3 and 5. Index 1 is empty and index 3 is out of band, so rows 2 and 4 are missing and the
  // others keep their numbers.
  EncodeFrequency(image, ChannelIndex(0), FrequencyField::Receive, "145.00000");
  EncodeFrequency(image, ChannelIndex(0), FrequencyField::Transmit, "145.60000");
  EncodeSignal(image, ChannelIndex(0), SignalField::Receive, "67.0");
  EncodeSignal(image, ChannelIndex(0), SignalField::Transmit, "D023N");
  image[12] = 0xD9;  // Off, Add, Low
  EncodeName(image, ChannelIndex(0), "RPT1");
  EncodeFrequency(image, ChannelIndex(2), FrequencyField::Receive, "150.00000");  // receive only
  // A channel's record is 16 bytes and its byte 12 holds the BCL, Scan and TX Power settings, so
  // index 2 has them at 2 * 16 + 12 = 44.
  image[2 * 16 + 12] = 0xFB;                                                      // Carrier, Add, High
  EncodeFrequency(image, ChannelIndex(3), FrequencyField::Receive, "450.00000");  // out of band: hidden
  EncodeFrequency(image, ChannelIndex(4), FrequencyField::Receive, "151.00000");
  EncodeFrequency(image, ChannelIndex(4), FrequencyField::Transmit, "300.00000");  // transmit out of band: blanked
  image[4 * 16 + 12] = 0xF5;                                                       // QT/DQT, Del, High
  Write("hand.dat", *EncodeDataFile(image.Bytes()));
  const CliRun run = Cli("show " + Path("hand.dat"));
  EXPECT_EQ(run.status, 0);
  // A channel with no usable transmit frequency keeps its tabs: TX Freq and Encode stay empty
  // while Decode says None. Row 5 looks like the receive-only row 3 because its 300 MHz lies
  // outside 136 - 174, although the image still holds it.
  EXPECT_EQ(run.out, "136 - 174 MHz\n" + kHeaderEn +
                         "1\t145.00000\t145.60000\t67.0\tD023N\tOff\tAdd\tLow\tRPT1\n"
                         "3\t150.00000\t\tNone\t\tCarrier\tAdd\tHigh\t\n"
                         "5\t151.00000\t\tNone\t\tQT/DQT\tDel\tHigh\t\n");
}

TEST_F(CliTest, PackAndUnpackKeepEveryByte) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. Random bytes
  // also hold values no real radio would, which shows that neither verb corrects or clears
  // anything on the way.
  std::mt19937 random(11);
  ByteString image(4096);
  for (auto& b : image) b = static_cast<std::uint8_t>(random() % 256);
  Write("image.bin", image);
  ASSERT_EQ(Cli("pack " + Path("image.bin") + " -o " + Path("packed.dat")).status, 0);
  ASSERT_EQ(Cli("unpack " + Path("packed.dat") + " -o " + Path("back.bin")).status, 0);
  EXPECT_EQ(Read("back.bin"), image);
  // The packed file is what a save writes: the encoded header and image.
  ImageBytes bytes;
  std::copy(image.begin(), image.end(), bytes.begin());
  // The round trip alone would also pass if pack and unpack shared a wrong format; this ties the
  // packed file to EncodeDataFile.
  EXPECT_EQ(Read("packed.dat"), *EncodeDataFile(bytes));
}

TEST_F(CliTest, ErrorsLeaveOutputsUntouched) {
  Write("out.bin", {1, 2, 3});
  // Too short to be a data file, so decoding has to fail on it.
  Write("junk.dat", {0x51, 0x58, 0x37, 0x30, 0x00});
  CliRun run = Cli("unpack " + Path("junk.dat") + " -o " + Path("out.bin"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Incorrect File Type."), std::string::npos);
  // The output existed before the failed run and must keep its old bytes, so it may be replaced
  // only once the input has been decoded.
  EXPECT_EQ(Read("out.bin"), (ByteString{1, 2, 3}));

  run = Cli("show --lang zh " + Path("junk.dat"));
  EXPECT_NE(run.err.find("文件类型不正确。"), std::string::npos);

  run = Cli("show " + Path("missing.dat"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(Path("missing.dat")), std::string::npos);
  EXPECT_NE(run.err.find("No such file"), std::string::npos);

  // One byte short of an image: the size must be exact, and the message names the 4096 bytes
  // needed.
  Write("short.bin", ByteString(4095, 0xFF));
  run = Cli("pack " + Path("short.bin") + " -o " + Path("out.bin"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("4096"), std::string::npos);
  EXPECT_EQ(Read("out.bin"), (ByteString{1, 2, 3}));

  // A crafted file that would decode to gigabytes is refused.
  ByteString crafted;
  // The loop puts 255 equal groups of eight bytes in front of one closing byte, 255 * 8 + 1 = 2041
  // bytes in all. The size of the file therefore says nothing about the size it would decode to,
  // and the decoder needs a limit of its own.
  for (int i = 0; i < 255; ++i) {
    const ByteString pass = {0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F};
    crafted.insert(crafted.begin(), pass.begin(), pass.end());
  }
  crafted.push_back(0xFF);
  Write("bomb.dat", crafted);
  run = Cli("unpack " + Path("bomb.dat") + " -o " + Path("out.bin"));
  EXPECT_EQ(run.status, 1);
  // The refusal reads the same as for any other file that is not a data file.
  EXPECT_NE(run.err.find("Incorrect File Type."), std::string::npos);
}

TEST_F(CliTest, EveryOutputIsWrittenSafely) {
  Write("in.dat", *EncodeDataFile(RadioImage().Bytes()));
  Write("in.bin", ByteString(4096, 0xFF));
  // Each verb that writes a file, OUT standing for its output.
  const std::vector<std::string> commands{
      "new -o OUT", "pack " + Path("in.bin") + " -o OUT", "unpack " + Path("in.dat") + " -o OUT",
      "batch " + Path("in.dat") + " -o OUT --from 1 --to 2", "print " + Path("in.dat") + " --pdf OUT"};
  // Works on its own copy of the command and replaces the first OUT. A command without one would
  // make replace() throw, so each entry in the list needs it.
  const auto with = [](std::string command, const std::string& out) {
    return command.replace(command.find("OUT"), 3, out);
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // The folder starts empty for each verb, so the list of names at the end shows what this verb
    // alone left behind.
    fs::remove_all(fs::path(Path("t")));
    fs::create_directories(fs::path(Path("t")));
    const auto at = [this](const std::string& name) { return Path("t/" + name); };

    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
    const std::string verb = "qx70-cli " + command.substr(0, command.find(' ')) + ": ";
    // Opening a FIFO for writing waits until someone reads from it, so the tool has to look at
    // what the path is before it opens it, or this run would hang.
    CliRun run = Cli(with(command, at("fifo")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, verb + at("fifo") + ": is a FIFO, not a regular file\n");
    EXPECT_TRUE(fs::is_fifo(at("fifo")));

    Write("t/readonly", {1, 2, 3});
    fs::permissions(at("readonly"), fs::perms(0444));
    run = Cli(with(command, at("readonly")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, verb + at("readonly") + ": is not writable\n");
    // The old bytes are checked as well as the message, since a file can be replaced by a rename
    // whatever its own mode says.
    EXPECT_EQ(Read("t/readonly"), (ByteString{1, 2, 3}));

    Write("t/private", {1, 2, 3});
    fs::permissions(at("private"), fs::perms(0600));
    // The link's target is relative and is looked up from the link's own folder, t.
    fs::create_symlink("private", at("link"));
    EXPECT_EQ(Cli(with(command, at("link"))).status, 0);
    // The output must go through the link into the file it names. Renaming a new file over the
    // link would turn it into a regular file, and a new file without the old mode would lose the
    // 0600 that keeps it private.
    EXPECT_TRUE(fs::is_symlink(at("link")));
    EXPECT_GT(Read("t/private").size(), 3u);
    EXPECT_EQ(fs::status(at("private")).permissions(), fs::perms(0600));

    // 255 bytes is the usual limit for one file name on Linux, so a temporary file named by adding
    // a suffix to the output's name could not be created.
    const std::string longest(255, 'n');
    EXPECT_EQ(Cli(with(command, at(longest))).status, 0);

    // Only unpack may send its output to standard output here; for the other verbs "-" is wrong
    // usage.
    EXPECT_EQ(Cli(with(command, "-")).status, command.rfind("unpack", 0) == 0 ? 0 : 2);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(Path("t"))))
      names.insert(entry.path().filename().string());
    // The set must match exactly: a temporary file left by a failed or finished run would be one
    // name too many.
    EXPECT_EQ(names, (std::set<std::string>{"fifo", "readonly", "private", "link", longest}));
  }
  // unpack's image goes down a pipe as it would into a file.
  const CliRun piped = Cli("unpack " + Path("in.dat") + " -o -");
  // The length is passed because an image may hold zero bytes, at which a string built from the
  // pointer alone would end.
  EXPECT_EQ(piped.out, std::string(reinterpret_cast<const char*>(RadioImage().Bytes().data()), kImageSize));
}

// An input that is no regular file is refused unopened (a FIFO would keep
// the tool waiting for a writer, a device might never end).
TEST_F(CliTest, InputsThatAreNoRegularFileAreRefusedUnopened) {
  ASSERT_EQ(Cli("new -o " + Path("a.dat")).status, 0);
  // The watch stays in place through all the cases, so the one check of Opened() after the loop
  // covers every verb.
  test::FifoWatch fifo(Path("fifo"));
  ASSERT_TRUE(fifo.Made());
  const std::string said = Path("fifo") + ": is not a regular file (a FIFO)\n";
  struct Case {
    std::string arguments;
    int status;
    std::string said;
  };
  // diff gives 2 where the others give 1, because its 1 already means that the files differ. For
  // read and write the message is about the file and not about /dev/null, so the input is checked
  // before the port is used.
  const Case cases[] = {
      {"show " + Path("fifo"), 1, said},
      {"unpack " + Path("fifo") + " -o " + Path("x.bin"), 1, said},
      {"pack " + Path("fifo") + " -o " + Path("x.dat"), 1, said},
      {"import " + Path("a.dat") + " " + Path("fifo") + " -o " + Path("x.dat"), 1, said},
      {"diff " + Path("a.dat") + " " + Path("fifo"), 2, said},
      {"write --port /dev/null " + Path("fifo"), 1, said},
      {"read --port /dev/null --from " + Path("fifo") + " -o " + Path("x.dat"), 1, said},
      {"show /dev/zero", 1, "/dev/zero: is not a regular file (a character device)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "qx70-cli " + c.arguments.substr(0, c.arguments.find(' ')) + ": " + c.said);
  }
  EXPECT_FALSE(fifo.Opened());
  EXPECT_FALSE(fs::exists(Path("x.bin")));
  EXPECT_FALSE(fs::exists(Path("x.dat")));
}

// What a verb prints must arrive: a full disk or a closed pipe on standard
// output is an error (1, diff's 2), never a success.
TEST_F(CliTest, AFailedWriteToStandardOutputIsAnError) {
  ASSERT_EQ(Cli("new -o " + Path("a.dat")).status, 0);
  // Three channels give b.dat rows to print and make it differ from a.dat, so diff has something
  // to write too.
  ASSERT_EQ(Cli("batch " + Path("a.dat") + " -o " + Path("b.dat") + " --from 1 --to 3").status, 0);
  struct Case {
    std::string arguments;
    int status;
  };
  const Case cases[] = {
      {"show " + Path("b.dat"), 1},
      {"show " + Path("b.dat") + " --features", 1},
      {"diff " + Path("a.dat") + " " + Path("b.dat"), 2},
      {"export " + Path("b.dat") + " -o -", 1},
      {"unpack " + Path("b.dat") + " -o -", 1},
      {"--version", 1},
      {"show --help", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Every write to /dev/full fails for lack of space. Short output sits in a buffer until it is
    // flushed, so the tool notices the error only if it checks the flush before it chooses its
    // exit status.
    const CliRun run = Cli(c.arguments + " >/dev/full");
    EXPECT_EQ(run.status, c.status);
    // --version belongs to no verb, so its message starts with the program's name alone.
    const std::string verb = c.arguments.rfind("--", 0) == 0 ? "" : " " + c.arguments.substr(0, c.arguments.find(' '));
    EXPECT_EQ(run.err.rfind("qx70-cli" + verb + ": standard output: ", 0), 0u) << run.err;
    // One line break means one message: the failure is told once, not for every line that was
    // lost.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_EQ(Cli("show " + Path("b.dat") + " >/dev/full").err,
            "qx70-cli show: standard output: No space left on device\n");
}

TEST_F(CliTest, UsageAndHelp) {
  // These cover no verb, an unknown one, a missing or extra operand, an unknown language, a
  // missing output and an option without its value.
  EXPECT_EQ(Cli("").status, 2);
  EXPECT_EQ(Cli("frobnicate").status, 2);
  EXPECT_EQ(Cli("show").status, 2);
  EXPECT_EQ(Cli("show a b").status, 2);
  EXPECT_EQ(Cli("show --lang fr x.dat").status, 2);
  EXPECT_EQ(Cli("unpack x.dat").status, 2);
  EXPECT_EQ(Cli("new -o").status, 2);
  const CliRun help = Cli("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* verb : {"new", "show", "pack", "unpack"}) EXPECT_NE(help.out.find(verb), std::string::npos);
  const CliRun verbHelp = Cli("pack --help");
  EXPECT_EQ(verbHelp.status, 0);
  EXPECT_NE(verbHelp.out.find("usage: qx70-cli pack"), std::string::npos);
}

// How options may be written: a value after the option or after "=", options
// before or after the operands, a value that starts with a dash; and what is
// wrong usage. FILE stands for a data file of the 400-470 MHz band.
TEST_F(CliTest, OptionSpellings) {
  ASSERT_EQ(Cli("new --band=400-470 -o=" + Path("uhf.dat")).status, 0);
  ASSERT_EQ(Cli("new -o " + Path("vhf.dat") + " --band 136-174").status, 0);
  // In "show -- --features FILE" the option after "--" counts as an operand, which makes two files
  // where one is needed. The usage line expected from --help keeps the word FILE, since only the
  // arguments have it replaced.
  const struct {
    std::string arguments;
    int status;
    std::string output;  // the start of stdout, or a part of stderr when the status is 2
  } cases[] = {
      {"show FILE --lang=zh", 0, "400 - 470 MHz\n\u4fe1\u9053\t"},
      {"show --lang zh FILE", 0, "400 - 470 MHz\n\u4fe1\u9053\t"},
      {"show --features FILE --lang en", 0, "Time Out Timer[s]\t"},
      {"export FILE -o -", 0, "Location,"},
      {"show FILE --lang", 2, "option --lang needs a value"},
      {"new -o", 2, "option -o needs a value"},
      {"show FILE --lang en --lang zh", 2, "--lang is given twice"},
      {"show FILE --features --features", 2, "--features is given twice"},
      {"show FILE --frobnicate", 2, "unknown option --frobnicate"},
      {"show FILE --features=yes", 2, "--features"},
      {"show -- FILE", 0, "400 - 470 MHz\n"},
      {"show -- --features FILE", 2, "one data file is needed"},
      {"show FILE --help", 0, "usage: qx70-cli show FILE"},
  };
  for (const auto& c : cases) {
    std::string arguments = c.arguments;
    // Only the first FILE is replaced, which is enough because no case has two; "new -o" has none
    // and stays as it is.
    if (const auto at = arguments.find("FILE"); at != std::string::npos) arguments.replace(at, 4, Path("uhf.dat"));
    SCOPED_TRACE(arguments);
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    // Wrong usage is explained on stderr, together with the usage line; everything else is
    // compared with the start of stdout.
    if (c.status == 2) {
      EXPECT_NE(run.err.find(c.output), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("usage: qx70-cli "), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.out.substr(0, c.output.size()), c.output) << run.out;
    }
  }
  // 14 is the length of "136 - 174 MHz" and its line break. It shows that a value after a space
  // was taken as well as the ones after "=" above.
  EXPECT_EQ(Cli("show " + Path("vhf.dat")).out.substr(0, 14), "136 - 174 MHz\n");
}

// The conventions scripts rely on: "-" as an input is standard input (once a
// command), "--" ends the options, --lang for the clone verbs too, and the
// help's paragraphs wrapped to 80 columns when they do not go to a terminal.
TEST_F(CliTest, StandardInputDoubleDashLanguageAndWrappedHelp) {
  ASSERT_EQ(Cli("new -o " + Path("a.dat")).status, 0);
  ASSERT_EQ(Cli("batch " + Path("a.dat") + " -o " + Path("b.dat") + " --from 1 --to 3 --name X").status, 0);
  const std::string cli = QX70_CLI;
  const CliRun shown = Cli("show - < " + Path("b.dat"));
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, Cli("show " + Path("b.dat")).out);
  // diff tells its results apart by status: 0 for equal files and 1 for different ones, with one
  // side read from standard input in both runs.
  EXPECT_EQ(Cli("diff - " + Path("b.dat") + " < " + Path("b.dat")).status, 0);
  EXPECT_EQ(Cli("diff - " + Path("a.dat") + " < " + Path("b.dat")).status, 1);
  // The second "-" would find the input already used up, so the command is refused as wrong usage
  // instead of comparing with nothing.
  const CliRun twice = Cli("diff - - < " + Path("b.dat"));
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("standard input (-) can be read only once"), std::string::npos) << twice.err;
  // Empty input is no data file, and the message says "standard input" where a file's name would
  // stand.
  EXPECT_NE(Cli("show - < /dev/null").err.find("standard input: Incorrect File Type."), std::string::npos);
  // A list through a pipe, from one data file into another.
  const CliRun piped = test::RunCommand(cli + " export " + Path("b.dat") + " -o - | " + cli + " import " +
                                        Path("a.dat") + " - -o " + Path("c.dat"));
  EXPECT_EQ(piped.status, 0) << piped.err;
  // All three channels must arrive through the pipe with none skipped or altered; the next check
  // compares the resulting list with the original one.
  EXPECT_EQ(piped.err, "imported 3 channels, skipped 0, changed 0\n");
  EXPECT_EQ(Cli("show " + Path("c.dat")).out, shown.out);

  // After "--" an argument that looks like an option is an operand.
  ASSERT_EQ(Cli("new -o " + Path("-o")).status, 0);
  // The command runs inside the folder so that the operand is exactly "-o", without a path in
  // front. The file is as blank as a.dat, so both must print the same.
  EXPECT_EQ(test::RunCommand("cd " + Path("") + " && " + cli + " show -- -o").out, Cli("show " + Path("a.dat")).out);

  // The port does not exist, so the run gets as far as opening it and fails with a message that
  // can be checked for its language.
  const CliRun zh = Cli("read --port " + Path("none") + " -o " + Path("x.dat") + " --lang zh");
  EXPECT_EQ(zh.status, 1);
  EXPECT_NE(zh.err.find("无法打开通信端口。"), std::string::npos) << zh.err;
  EXPECT_NE(Cli("write --port " + Path("none") + " " + Path("a.dat") + " --lang zh").err.find("无法打开通信端口。"),
            std::string::npos);
  // The same missing port would give 1, so the 2 shows that the language is checked before the
  // port is opened.
  EXPECT_EQ(Cli("write --port " + Path("none") + " " + Path("a.dat") + " --lang fr").status, 2);

  for (const char* help : {"--help", "import --help", "batch --help"}) {
    SCOPED_TRACE(help);
    const std::string text = Cli(help).out;
    std::size_t lines = 0;
    // Walks the text from one line break to the next; at moves just past each break, and the loop
    // ends when no further one is found.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++lines) {
      const std::string line = text.substr(at, end - at);
      // Usage lines stand as they are; paragraphs stand flush or indented by six.
      const bool paragraph = line.find_first_not_of(' ') == 0 || line.find_first_not_of(' ') == 6;
      // A blank line has no first character to find, so it counts as no paragraph and is passed
      // over along with the usage lines and the other indents.
      if (line.rfind("usage: ", 0) == 0 || !paragraph) continue;
      EXPECT_LE(line.size(), 80u) << line;
    }
    // Without this, an empty help text would pass, since the loop would have had no line to
    // measure.
    EXPECT_GT(lines, 3u);
  }
}

// An output that names one of the inputs of another kind would replace it
// (a typo loses a channel list): wrong usage, nothing written, also through a
// link. Editing a data file in place stays allowed.
TEST_F(CliTest, AnOutputThatIsAnInputOfAnotherKindIsRefused) {
  ASSERT_EQ(Cli("new -o " + Path("f.dat")).status, 0);
  ASSERT_EQ(Cli("unpack " + Path("f.dat") + " -o " + Path("i.bin")).status, 0);
  Write("l.csv", ByteString{'L', 'o', 'c', 'a', 't', 'i',  'o', 'n', ',', 'F', 'r', 'e', 'q',
                            'u', 'e', 'n', 'c', 'y', '\n', '1', ',', '1', '5', '0', '\n'});
  // The link gives the list a second name, so the tool must compare the files behind the names and
  // not the names themselves.
  ASSERT_EQ(::symlink(Path("l.csv").c_str(), Path("link.csv").c_str()), 0);
  const std::string f = Path("f.dat");
  const std::string l = Path("l.csv");
  const std::string i = Path("i.bin");
  struct Case {
    std::string arguments;
    std::string input;
  };
  // The second member names the file that must survive. In the case with the link that is still
  // l.csv, the file that writing through link.csv would replace.
  const Case cases[] = {
      {"export " + f + " -o " + f, "f.dat"},
      {"import " + f + " " + l + " -o " + l, "l.csv"},
      {"import " + f + " " + l + " -o " + Path("link.csv"), "l.csv"},
      {"unpack " + f + " -o " + f, "f.dat"},
      {"pack " + i + " -o " + i, "i.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The bytes are taken just before the run, so the comparison after it shows what this one
    // command did.
    const ByteString before = Read(c.input);
    const CliRun run = Cli(c.arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("which it would replace; name another output"), std::string::npos) << run.err;
    EXPECT_EQ(Read(c.input), before);
  }
  // Here the output is again an input, but both are data files, so the new content is of the same
  // kind. This run also needs l.csv to have come through the refused commands intact.
  EXPECT_EQ(Cli("import " + f + " " + l + " -o " + f).status, 0);
  EXPECT_EQ(Cli("batch " + f + " -o " + f + " --from 2 --to 3").status, 0);
  EXPECT_EQ(Cli("set " + f + " beep=On -o " + f).status, 0);
}

}  // namespace
}  // namespace qx70
