// qx70-cli export and import: channel lists in and out of data files, run as
// a user runs them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/files/ChannelList.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "support/CliRunner.h"
#include "support/RandomChannels.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::RunCli;

class ChannelListCli : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qx70-list-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(WriteFileAtomically(Path(name), ByteString(text.begin(), text.end())).ok);
  }
  void WriteImage(const std::string& name, const RadioImage& image) const {
    ASSERT_TRUE(WriteFileAtomically(Path(name), *EncodeDataFile(image.Bytes())).ok);
  }
  std::string Read(const std::string& name) const {
    ByteString bytes;
    EXPECT_TRUE(ReadWholeFile(Path(name), bytes).ok) << name;
    return std::string(bytes.begin(), bytes.end());
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

// Export, edit, import back: the report on stderr, the data file written.
TEST_F(ChannelListCli, ExportThenImportAnEditedList) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  Write("list.csv",
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq\n3,rep1,146.94,-,0.6,Tone,100\n"
        "2,,146.5213\n4,,100\n");
  const CliRun imported = RunCli("import " + Path("radio.dat") + " " + Path("list.csv") + " -o " + Path("out.dat"));
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err,
            "line 2: name \"rep1\" taken as \"REP1\"\n"
            "line 3: receive frequency 146.5213 MHz taken as 146.52000\n"
            "line 4: skipped: receive frequency 100 MHz is outside the band 136 - 174 MHz\n"
            "imported 2 channels, skipped 1, changed 2\n");
  EXPECT_EQ(RunCli("show " + Path("out.dat")).out,
            "136 - 174 MHz\nCH\tRX Freq\tTX Freq\tDecode\tEncode\tBCL\tScan\tTX Power\tChName\n"
            "2\t146.52000\t146.52000\tNone\tNone\tOff\tAdd\tHigh\t\n"
            "3\t146.94000\t146.34000\tNone\t100.0\tOff\tAdd\tHigh\tREP1\n");
  // The saved file records the first programmed channel, as a save does.
  const std::string saved = Read("out.dat");
  const auto image = DecodeDataFile(ByteString(saved.begin(), saved.end()));
  ASSERT_TRUE(image);
  EXPECT_EQ((*image)[addr::FirstProgrammed], 1);

  const CliRun toStdout = RunCli("export " + Path("out.dat") + " -o -");
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out,
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BCL\r\n"
            "2,,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off\r\n"
            "3,REP1,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off\r\n");
  ASSERT_EQ(RunCli("export " + Path("out.dat") + " -o " + Path("out.csv")).status, 0);
  EXPECT_EQ(Read("out.csv"), toStdout.out);

  // --at places from a channel, Chinese reports in Chinese.
  const CliRun at =
      RunCli("import " + Path("out.dat") + " " + Path("out.csv") + " -o " + Path("at.dat") + " --at 198 --lang zh");
  EXPECT_EQ(at.status, 0);
  EXPECT_EQ(at.err, "已导入 2 个信道，跳过 0 行，修改 0 行\n");
  const std::string shown = RunCli("show " + Path("at.dat")).out;
  EXPECT_NE(shown.find("\n198\t146.52000\t146.52000"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n199\t146.94000\t146.34000"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n3\t146.94000"), std::string::npos) << shown;  // without --replace the others stay
}

// --strict fails on any skipped or changed row, and writes nothing.
TEST_F(ChannelListCli, StrictWritesNothingWhenARowIsSkippedOrChanged) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  Write("changed.csv", "Location,Frequency,Name\n1,146.52,ab\n");
  Write("clean.csv", "Location,Frequency,Name\n1,146.52,AB\n");
  const CliRun strict =
      RunCli("import " + Path("radio.dat") + " " + Path("changed.csv") + " -o " + Path("out.dat") + " --strict");
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("line 2: name \"ab\" taken as \"AB\"\n"), std::string::npos) << strict.err;
  EXPECT_FALSE(fs::exists(Path("out.dat")));
  EXPECT_EQ(
      RunCli("import " + Path("radio.dat") + " " + Path("clean.csv") + " -o " + Path("out.dat") + " --strict").status,
      0);
  EXPECT_TRUE(fs::exists(Path("out.dat")));
}

// A file that is not a channel list: exit 1, the reason with its line, no file
// written, an existing output left as it was.
TEST_F(ChannelListCli, RefusesWhatIsNotAChannelList) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  Write("out.dat", "previous");
  const struct {
    const char* list;
    const char* message;
  } cases[] = {
      {"Location,Frequency\n1,146.52,\"open\n", "not a channel list: line 2: a quote is left open"},
      {"Channel,Frequency\n1,146.52\n",
       "not a channel list: line 1: no header with Location and Frequency; the line holds \"Channel\", \"Frequency\""},
      {"Location,Frequency\n1,146.52\n2,147,3\n",
       "not a channel list: line 3: the row has more fields than the header"},
      {"Location,Frequency,Name\n1,146.52,\xFE\n", "not a channel list: line 2: the text is not UTF-8"},
  };
  for (const auto& c : cases) {
    Write("bad.csv", c.list);
    const CliRun run = RunCli("import " + Path("radio.dat") + " " + Path("bad.csv") + " -o " + Path("out.dat"));
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.err, "qx70-cli import: " + Path("bad.csv") + ": " + c.message + "\n");
    EXPECT_EQ(Read("out.dat"), "previous");
  }
  std::string big = "Location,Frequency\n";
  big.resize(kMaxChannelListBytes + 10, 'x');
  Write("big.csv", big);
  const CliRun run = RunCli("import " + Path("radio.dat") + " " + Path("big.csv") + " -o " + Path("out.dat"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "qx70-cli import: " + Path("big.csv") + ": not a channel list: line 2: the file is over 1 MiB\n");
  EXPECT_EQ(Read("out.dat"), "previous");
  EXPECT_EQ(Files(), (std::vector<std::string>{"bad.csv", "big.csv", "out.dat", "radio.dat"}));

  // Wrong usage.
  for (const char* args : {" --at 0", " --at 200", " --at x", ""}) {
    const std::string tail = *args ? std::string(" -o ") + Path("out.dat") + args : std::string();
    EXPECT_EQ(RunCli("import " + Path("radio.dat") + " " + Path("bad.csv") + tail).status, 2) << args;
  }
  EXPECT_EQ(RunCli("export " + Path("radio.dat")).status, 2);
  EXPECT_EQ(RunCli("export " + Path("missing.dat") + " -o -").status, 1);
}

// No byte of a file reaches the terminal as it is: control characters in a
// channel list's fields or in a file's name are escaped in the import report,
// in diff's and show's messages and in every error, and a value quoted in a
// report is cut at 64 characters.
TEST_F(ChannelListCli, WhatAFileHoldsReachesTheTerminalEscapedAndCut) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  const std::string hostile = "\x1b]0;pwned\x07\x1b[2J";
  const std::string shown = "\\x1b]0;pwned\\x07\\x1b[2J";
  const std::string strange = Path("odd" + hostile + ".dat");  // a file name with the sequences in it
  Write("notes.txt", "hello");
  fs::copy_file(Path("notes.txt"), strange);
  Write("list.csv", "Location,Frequency,Name,Mode,Skip\n1,146.52,AB" + hostile + ",FM\n2,146.52,,AM" + hostile +
                        "\n3,146.52,,,\"" + std::string(1 << 19, 'Q') + std::string("\0", 1) + "\"\n");
  const std::string quotedPath = "'" + strange + "'";
  const std::string printedPath = Path("odd" + shown + ".dat");
  struct Case {
    std::string arguments;
    int status;
    std::string said;  // on stderr
  };
  const Case cases[] = {
      {"import " + Path("radio.dat") + " " + Path("list.csv") + " -o " + Path("out.dat"), 0,
       "line 2: name \"AB" + shown +
           "\" taken as \"AB]0P\": cut to five characters\n"
           "line 3: skipped: mode \"AM" +
           shown +
           "\" cannot be used by this radio\n"
           "line 4: Skip \"" +
           std::string(64, 'Q') + "…\" is not known: taken as Add\n"},
      {"import " + Path("radio.dat") + " " + quotedPath + " -o " + Path("out.dat"), 1,
       printedPath + ": not a channel list: line 1: no header with Location and Frequency; the line holds \"hello\"\n"},
      {"show " + quotedPath, 1, printedPath + ": Incorrect File Type.\n"},
      {"diff " + Path("radio.dat") + " " + quotedPath, 2, printedPath + ": Incorrect File Type.\n"},
      {"unpack " + quotedPath + "x -o " + Path("x.bin"), 1, printedPath + "x: No such file or directory\n"},
      {"write --port " + quotedPath + " " + Path("radio.dat"), 1, "Cannot Open Communication Port. (" + printedPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.substr(0, 40));
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    for (const char ch : run.err + run.out)
      ASSERT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n' || ch == '\t') << run.err;
    EXPECT_LT(run.err.size(), 1000u);
  }
}

// Export then import with --replace into a file of the same band gives the
// same show output as the image itself, for random images holding every kind
// of signalling pair.
TEST_F(ChannelListCli, RoundTripKeepsWhatShowPrints) {
  const std::pair<BandLimits, const char*> bands[] = {{{136, 174}, "136-174"}, {{400, 470}, "400-470"}};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    const auto& [band, bandText] = bands[seed % 2];
    WriteImage("random.dat", test::RandomImage(random, band));
    ASSERT_EQ(RunCli("export " + Path("random.dat") + " -o " + Path("random.csv")).status, 0);
    ASSERT_EQ(RunCli("new --band " + std::string(bandText) + " -o " + Path("blank.dat")).status, 0);
    const CliRun imported = RunCli("import " + Path("blank.dat") + " " + Path("random.csv") + " -o " +
                                   Path("back.dat") + " --replace --strict");
    ASSERT_EQ(imported.status, 0) << imported.err;
    for (const char* lang : {"en", "zh"}) {
      const CliRun original = RunCli("show --lang " + std::string(lang) + " " + Path("random.dat"));
      ASSERT_GT(original.out.size(), 1000u);
      EXPECT_EQ(RunCli("show --lang " + std::string(lang) + " " + Path("back.dat")).out, original.out)
          << "seed " << seed;
    }
  }
}

// A list of which nothing fits the radio writes nothing and fails with the
// reason, where a copy of the unchanged file would have looked like success.
TEST_F(ChannelListCli, AListOfWhichNothingFitsWritesNothing) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  Write("uhf.csv", "Location,Frequency\n1,446.0\n2,462.5\n3,abc\n");
  const CliRun run = RunCli("import " + Path("radio.dat") + " " + Path("uhf.csv") + " -o " + Path("out.dat"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("qx70-cli import: no channel of " + Path("uhf.csv") +
                         " fits this radio: 2 rows outside 136 - 174 MHz; nothing written\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(Path("out.dat")));
}

// A list numbered 0 and past 199 (as some club lists are): the report's last
// lines count the rows its Location lost and say how --at 1 places them.
TEST_F(ChannelListCli, RowsSkippedForTheirLocationAreCountedWithHowToPlaceThem) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  std::string list = "Location,Frequency\n0,146.52\n";
  for (int n = 250; n <= 255; ++n) list += std::to_string(n) + ",146.52\n";
  list += "1,146.94\n";
  Write("club.csv", list);
  const CliRun run = RunCli("import " + Path("radio.dat") + " " + Path("club.csv") + " -o " + Path("out.dat"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "lines 2-8: 7 rows whose Location is not a channel 1..199\n"
            "imported 1 channels, skipped 7, changed 0\n"
            "7 rows were skipped because their Location is not a channel 1..199\n"
            "--at 1 places the list's rows in order from channel 1, whatever their Location\n");
  const CliRun at =
      RunCli("import " + Path("radio.dat") + " " + Path("club.csv") + " -o " + Path("at.dat") + " --at 1");
  EXPECT_EQ(at.status, 0) << at.err;
  EXPECT_EQ(at.err, "imported 8 channels, skipped 0, changed 0\n");
}

// A list of another band: the report names a band of the radio that holds
// every row, and --band imports into a blank image of that band.
TEST_F(ChannelListCli, AListOfAnotherBandNamesTheBandThatHoldsIt) {
  ASSERT_EQ(RunCli("new -o " + Path("radio.dat")).status, 0);
  Write("uhf.csv", "Location,Frequency\n1,446.00625\n2,462.5625\n");
  const CliRun run = RunCli("import " + Path("radio.dat") + " " + Path("uhf.csv") + " -o " + Path("out.dat"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the band 400 - 470 MHz holds every row of the list: --band 400-470 imports them into a "
                         "blank image of that band\n"),
            std::string::npos)
      << run.err;
  const CliRun banded =
      RunCli("import " + Path("radio.dat") + " " + Path("uhf.csv") + " -o " + Path("out.dat") + " --band 400-470");
  EXPECT_EQ(banded.status, 0) << banded.err;
  EXPECT_EQ(banded.err, "imported 2 channels, skipped 0, changed 0\n");
  const std::string shown = RunCli("show " + Path("out.dat")).out;
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "400 - 470 MHz");
  EXPECT_NE(shown.find("\n2\t462.56250\t"), std::string::npos) << shown;
  EXPECT_EQ(
      RunCli("import " + Path("radio.dat") + " " + Path("uhf.csv") + " -o " + Path("x.dat") + " --band 470").status, 2);
}

}  // namespace
}  // namespace qx70
