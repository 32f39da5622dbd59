// qx70-cli read and write against the simulated radio over a real
// pseudo-terminal, as a user runs them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "support/CliProcess.h"
#include "support/CliRunner.h"
#include "support/RadioMemories.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

using test::AsSaved;
using test::RadioMemory;

// "/dev/pts/3" -> "pts-3", as the backups are named.
std::string PortPart(std::string device) {
  // The five characters of "/dev/" go by length, unchecked, so the device must be a path below
  // /dev. The slashes left over become dashes because a file name cannot hold one.
  device.erase(0, 5);
  for (char& c : device)
    if (c == '/') c = '-';
  return device;
}

// Gives each test its own folder for data files, images and the simulator's memory. A test usually
// starts a simulator with Radio(), runs the tool on its Device() path through Cli(), and then
// compares the files the tool left with the memory it started from.
class CliCloneTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  void WriteFile(const std::string& name, const ByteString& bytes) const {
    // ASSERT_TRUE leaves only this helper, not the test that called it: a failed write is
    // reported, but the test runs on without the file.
    ASSERT_TRUE(WriteFileAtomically(Path(name), bytes).ok);
  }
  ByteString ReadFile(const std::string& name) const {
    ByteString bytes;
    // A fatal assertion needs a void function, so this one only records the failure, and the
    // caller gets whatever bytes then holds.
    EXPECT_TRUE(ReadWholeFile(Path(name), bytes).ok) << name;
    return bytes;
  }
  // A simulator whose memory file is memory.bin holding these bytes.
  std::unique_ptr<sim::SimProcess> Radio(const ImageBytes& memory, std::vector<std::string> options = {},
                                         const std::string& errorLog = {}) {
    // The file is written anew on every call, so a test that starts one simulator per case gives
    // each the full memory again, whatever the case before did to it.
    WriteFile("memory.bin", ByteString(memory.begin(), memory.end()));
    // The options are the function's own copy, so putting --memory in front leaves the caller's
    // list, such as a case's simOptions, as it was.
    options.insert(options.begin(), {"--memory", Path("memory.bin")});
    auto radio = std::make_unique<sim::SimProcess>(QX70_SIM, options, errorLog);
    EXPECT_FALSE(radio->Device().empty());
    return radio;
  }
  CliRun Cli(const std::string& arguments) const { return test::RunCli(arguments); }

  test::TempFolder folder_;
};

TEST_F(CliCloneTest, ReadWritesTheDataFileOfTheImageAsItCame) {
  const ImageBytes memory = RadioMemory();
  auto radio = Radio(memory, {"--stray", "2"});
  const CliRun run = Cli("read --port " + radio->Device() + " -o " + Path("read.dat") + " --image " + Path("read.bin"));
  ASSERT_EQ(run.status, 0) << run.err;
  // Comparing all of stderr, not a part of it, also shows that the read passed at the first try: a
  // retry would have added its own line.
  EXPECT_EQ(run.err, "Reading completed!\n");
  // The two outputs differ on purpose: the image file holds the radio's bytes untouched, while the
  // data file holds them in the form AsSaved gives.
  EXPECT_EQ(ReadFile("read.bin"), ByteString(memory.begin(), memory.end()));
  const auto saved = DecodeDataFile(ReadFile("read.dat"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, AsSaved(memory));
  // Literal values check the saved form without AsSaved, so an error shared by that helper and the
  // tool would still show here.
  EXPECT_EQ((*saved)[addr::FirstProgrammed], 2);
  EXPECT_EQ((*saved)[RecordAddress(ChannelIndex::FromNumber(12))], 0xFF)
      << "the out-of-band channel is erased as the table draws it";
}

// Every read keeps the radio's memory in the backups folder as well: the
// program's data folder's, or the one --backup names; a folder that cannot
// take it fails the read, and neither output is written.
TEST_F(CliCloneTest, ReadKeepsABackup) {
  const ImageBytes memory = RadioMemory();
  auto radio = Radio(memory);
  // An assignment in front of the command sets the variable for that one run only. The second read
  // does without it and names its folder with --backup.
  const std::string home = "XDG_DATA_HOME=" + Path("data") + " ";
  ASSERT_EQ(test::RunCommand(home + QX70_CLI + " read --port " + radio->Device() + " -o " + Path("a.dat")).status, 0);
  ASSERT_EQ(Cli("read --port " + radio->Device() + " -o " + Path("b.dat") + " --backup " + Path("mine")).status, 0);
  for (const std::string folder : {"data/QX70/backups", "mine"}) {
    SCOPED_TRACE(folder);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Path(folder))) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    // rfind with position 0 is a starts-with test. Only the port's part of the name is fixed here;
    // what follows the dash is left open.
    EXPECT_EQ(name.rfind(PortPart(radio->Device()) + "-", 0), 0u) << name;
    const auto backup = DecodeDataFile(ReadFile(folder + "/" + name));
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, AsSaved(memory));
  }

  // A regular file stands where the backup folder should be, so no backup can be stored in it. The
  // radio itself answers as before, which leaves the backup as the one reason for the failure.
  WriteFile("plain", {1});
  const CliRun blocked = Cli("read --port " + radio->Device() + " -o " + Path("c.dat") + " --backup " + Path("plain"));
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("the backup could not be saved: " + Path("plain")), std::string::npos) << blocked.err;
  EXPECT_FALSE(fs::exists(Path("c.dat")));
}

TEST_F(CliCloneTest, WriteSendsBlocks0To236AndTheBandBlock) {
  RadioImage image;
  image.Assign(RadioMemory());
  image[addr::RadioIdent] = 0x11;  // the ident the radio must answer
  // 0xE50 lies in block 229 (0xE50 / 16), inside the range that must reach the radio.
  image[0xE50] = 0x3C;
  const ImageBytes fileImage = image.Bytes();
  WriteFile("bank.dat", *EncodeDataFile(fileImage));
  ImageBytes before;
  // A fill of 0x5A marks what the write left alone: a byte that still holds it outside the sent
  // ranges was not touched.
  before.fill(0x5A);
  // The radio must hold the file's eight ident bytes beforehand, or the tool would refuse it as
  // the wrong model and send nothing.
  for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a)
    before[static_cast<std::size_t>(a)] = fileImage[static_cast<std::size_t>(a)];
  auto radio = Radio(before);

  const CliRun run = Cli("write --port " + radio->Device() + " " + Path("bank.dat"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Writing completed!\n");
  // The simulator is stopped first, so that memory.bin is read when no process is still changing
  // it.
  EXPECT_EQ(radio->Stop(), 0);
  const ByteString after = ReadFile("memory.bin");
  ASSERT_EQ(after.size(), static_cast<std::size_t>(kImageSize));
  const ImageBytes sent = AsSaved(fileImage);
  for (int a = 0; a < kImageSize; ++a) {
    // Blocks 0 to 236 are 237 * 16 = 3792 bytes and end just before 0xED0; the band block is the
    // last 16 bytes, from 0xFF0. So 0xECF must hold the sent byte, 0xED0 to 0xFEF still 0x5A, and
    // 0xFF0 the sent byte again.
    const bool written = a < 0xED0 || a >= 0xFF0;
    ASSERT_EQ(after[static_cast<std::size_t>(a)], written ? sent[static_cast<std::size_t>(a)] : 0x5A) << std::hex << a;
  }
}

TEST_F(CliCloneTest, FailuresSayWhatWentWrongAndWriteNothing) {
  struct Case {
    std::vector<std::string> simOptions;
    std::string extra;
    std::string message;
  };
  // The numbers given to the simulator fit a count of its replies: 3 is the acknowledge after the
  // ident, 4 the read of block 0, and each further block takes two more. So 30 = 4 + 2 * 13 is the
  // read of block 13, which the message gives as 0x0D at address 13 * 16 = 0x00D0.
  const std::vector<Case> cases{
      {{"--silent-from", "30"},
       "",
       "No reply from the radio: no reply to the read of block 0x0D (address 0x00D0) within 500 ms: 0 of "
       "20 bytes came\n"},
      {{"--short-reply", "4"},
       "",
       "No reply from the radio: no reply to the read of block 0x00 (address 0x0000) within 500 ms: 19 of "
       "20 bytes came\n"},
      {{"--wrong-ack", "3"},
       "",
       "Wrong reply from the radio: wrong reply to the acknowledge after the ident: 0x15 instead of ACK\n"},
      {{"--ident", "0102030405060708"}, "", "Model type is wrong.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto radio = Radio(RadioMemory(), c.simOptions);
    const CliRun run = Cli("read --port " + radio->Device() + " -o " + Path("out.dat") + " --image " + Path("out.bin"));
    EXPECT_EQ(run.status, 1);
    // The whole of stderr is compared, so the message must come once, with the verb in front and
    // nothing after it.
    EXPECT_EQ(run.err, "qx70-cli read: " + c.message);
    EXPECT_FALSE(fs::exists(Path("out.dat")));
    EXPECT_FALSE(fs::exists(Path("out.bin")));
  }
  // The text after the port's name is the system's reason, so only the start is compared.
  const CliRun missing = Cli("read --port " + Path("no-such-port") + " -o " + Path("out.dat"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("qx70-cli read: Cannot Open Communication Port. (" + Path("no-such-port") + ": ", 0), 0u)
      << missing.err;
  EXPECT_EQ(Cli("write --port " + Path("no-such-port") + " " + Path("none.dat")).status, 1);
}

// A device on the port that talks but is not the radio: each try fails 2 s
// after its handshake, however fast or slow the bytes come, and the tool ends.
TEST_F(CliCloneTest, APortThatKeepsTalkingFailsTheHandshakeAfter2Seconds) {
  struct Case {
    const char* babbleMs;
    std::string verb;  // with its options
    bool retried;
  };
  WriteFile("bank.dat", *EncodeDataFile(RadioMemory()));
  // With 400 ms between bytes, a 500 ms limit that began again at each byte would never run out;
  // the limit has to cover the handshake as a whole. The other case sends data at the 1 ms
  // setting.
  for (const Case& c :
       {Case{"400", "read --retries 1 -o " + Path("out.dat"), true}, Case{"1", "write " + Path("bank.dat"), false}}) {
    SCOPED_TRACE(c.verb);
    auto radio = Radio(RadioMemory(), {"--babble", c.babbleMs});
    test::CliProcess cli(c.verb + " --port " + radio->Device());
    // Two tries of 2 s each fit well within 30 s, so a slow machine does not fail the test, while
    // a tool that never ends still does.
    ASSERT_EQ(cli.Wait(std::chrono::seconds(30)), 1) << "the tool must not wait for ever";
    const std::string err = cli.Err();
    const std::string failure =
        "No reply from the radio: no ACK to the handshake within 2000 ms: the port is sending data that "
        "is not the radio's answer, ";
    // The verb is the text up to the first space: "read --retries 1 ..." gives "qx70-cli read: ".
    const std::string verb = "qx70-cli " + c.verb.substr(0, c.verb.find(' ')) + ": ";
    // A retry is told as it happens; the failure that ends the run is the verb's message.
    EXPECT_EQ(err.rfind(c.retried ? failure : verb + failure, 0), 0u) << err;
    // With a retry, stderr holds the failure without the verb, then "retrying (1 of 1)", then the
    // failure again with the verb. Without one the second part must be absent, which is why the
    // result of the search is compared with retried.
    EXPECT_EQ(err.find("retrying (1 of 1)\n" + verb + failure) != std::string::npos, c.retried) << err;
    EXPECT_FALSE(fs::exists(Path("out.dat")));
  }
}

// Ctrl+C, SIGTERM or SIGHUP mid-clone: "E" reaches the radio, nothing is written, the
// tool says what it stopped and exits 128 + the signal.
TEST_F(CliCloneTest, AnInterruptedCloneEndsTheRadiosProgrammingModeAndWritesNothing) {
  struct Case {
    int signal;
    std::string verb;
    std::string said;
  };
  WriteFile("bank.dat", *EncodeDataFile(RadioMemory()));
  for (const Case& c :
       {Case{SIGINT, "read -o " + Path("out.dat") + " --image " + Path("out.bin"),
             "Interrupted by SIGINT: the read from the radio stopped after "},
        Case{SIGTERM, "write " + Path("bank.dat"), "Interrupted by SIGTERM: the write to the radio stopped after "},
        // The terminal or SSH session closed.
        Case{SIGHUP, "read -o " + Path("out.dat"), "Interrupted by SIGHUP: the read from the radio stopped after "},
        Case{SIGHUP, "write " + Path("bank.dat"), "Interrupted by SIGHUP: the write to the radio stopped after "}}) {
    SCOPED_TRACE(c.said);
    const std::string log = Path("sim.log");
    // At the cable's speed a clone takes 5 to 7 s; it is stopped after one.
    auto radio = Radio(RadioMemory(), {"--wire-timing", "--timing-report"}, log);
    test::CliProcess cli(c.verb + " --port " + radio->Device());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cli.Signal(c.signal);
    // The tool must end by itself within 5 s. SIGINT is 2, SIGTERM 15 and SIGHUP 1, so the
    // statuses are 130, 143 and 129.
    EXPECT_EQ(cli.Wait(std::chrono::seconds(5)), 128 + c.signal);
    const std::string err = cli.Err();
    // How far the clone came depends on timing, so the comparison ends at "stopped after ".
    EXPECT_EQ(err.rfind("qx70-cli " + c.verb.substr(0, c.verb.find(' ')) + ": " + c.said, 0), 0u) << err;
    EXPECT_NE(err.find("; the radio was told to leave programming mode"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(Path("out.dat")));
    EXPECT_FALSE(fs::exists(Path("out.bin")));
    // The simulator reports a clone when its "E" comes.
    std::string heard;
    // The tool can be gone before the simulator has written its report, so the log is opened and
    // read again from its start every 20 ms, for about 2 s at most.
    for (int i = 0; i < 100 && heard.find("clone of") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::ifstream in(log);
      heard.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(heard.find("clone of"), std::string::npos) << "no \"E\" reached the radio";
  }
}

TEST_F(CliCloneTest, RetriesStartOverFromTheHandshake) {
  const ImageBytes memory = RadioMemory();
  // By the count of replies, 40 = 4 + 2 * 18 is the read of block 18, so the first try breaks off
  // with part of the memory already read.
  auto radio = Radio(memory, {"--short-reply", "40"});
  const CliRun run =
      Cli("read --port " + radio->Device() + " --retries 1 -o " + Path("read.dat") + " --image " + Path("read.bin"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("retrying (1 of 1)"), std::string::npos) << run.err;
  // The image must equal the memory from the first byte to the last: nothing of the broken try may
  // be left in it, doubled or shifted.
  EXPECT_EQ(ReadFile("read.bin"), ByteString(memory.begin(), memory.end()));
}

TEST_F(CliCloneTest, ReadFromAFileChecksTheRadioAgainstItsIdent) {
  ImageBytes memory = RadioMemory();
  // Gives the radio the ident 8, 7, ... 1, which the second file below gets as well.
  for (int i = 0; i < 8; ++i) memory[static_cast<std::size_t>(addr::RadioIdent + i)] = static_cast<std::uint8_t>(8 - i);
  RadioImage fileImage;
  fileImage.ClearImage();
  // The same image is encoded before and after its ident is set, so the two files differ in those
  // eight bytes alone, and the ident must be what decides between refusal and success.
  WriteFile("blank.dat", *EncodeDataFile(fileImage.Bytes()));
  for (int i = 0; i < 8; ++i) fileImage[addr::RadioIdent + i] = static_cast<std::uint8_t>(8 - i);
  WriteFile("same-ident.dat", *EncodeDataFile(fileImage.Bytes()));
  // One simulator serves both runs, so the refused read must also leave the radio able to answer a
  // new handshake.
  auto radio = Radio(memory);
  const CliRun refused =
      Cli("read --port " + radio->Device() + " --from " + Path("blank.dat") + " -o " + Path("a.dat"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "qx70-cli read: Model type is wrong.\n");
  const CliRun passed = Cli("read --port " + radio->Device() + " --from " + Path("same-ident.dat") + " -o " +
                            Path("b.dat") + " --image " + Path("b.bin"));
  ASSERT_EQ(passed.status, 0) << passed.err;
  // The file given with --from only decides whether the radio is accepted; the bytes of the image
  // come from the radio.
  EXPECT_EQ(ReadFile("b.bin"), ByteString(memory.begin(), memory.end()));
}

TEST_F(CliCloneTest, BothOutputsOfAReadChangeTogetherOrNotAtAll) {
  WriteFile("a.dat", {1, 2, 3});
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  WriteFile("readonly.bin", {4, 5});
  // Mode 0444 alone would not stop a new file from being renamed over this one, since that depends
  // on the folder's permissions; so its bytes are checked at the end as well.
  fs::permissions(Path("readonly.bin"), fs::perms(0444));
  for (const std::string image : {"fifo", "readonly.bin"}) {
    SCOPED_TRACE(image);
    auto radio = Radio(RadioMemory());
    // The data file could be written and only the image cannot. A tool that wrote them one after
    // the other would already have replaced a.dat when the image failed.
    const CliRun run = Cli("read --port " + radio->Device() + " -o " + Path("a.dat") + " --image " + Path(image));
    EXPECT_EQ(run.status, 1);
    // The messages for a FIFO and for a read-only file part after "is ", so the shared start is
    // compared.
    EXPECT_NE(run.err.find(Path(image) + ": is "), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile("a.dat"), (ByteString{1, 2, 3}));
  }
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_EQ(ReadFile("readonly.bin"), (ByteString{4, 5}));

  // One file named twice is wrong usage, whatever the spelling.
  fs::create_symlink("a.dat", Path("link.dat"));
  // The names are equal, differ by "/./", or meet through a link, so comparing the text of the two
  // paths would not be enough. Status 2 with /dev/null as the port shows that this is settled as
  // usage, not as a failed clone.
  for (const std::string& image : {Path("a.dat"), folder_.Root().string() + "/./a.dat", Path("link.dat")}) {
    const CliRun run = Cli("read --port /dev/null -o " + Path("a.dat") + " --image " + image);
    EXPECT_EQ(run.status, 2) << image;
    EXPECT_NE(run.err.find("-o and --image name the same file"), std::string::npos) << run.err;
  }
  const fs::path cwd = fs::current_path();
  // The tool inherits the current folder, which is what makes the relative names meet. new.bin
  // does not exist yet, so the two must be recognised as one without a file to look up. The old
  // folder is put back for the tests that follow.
  fs::current_path(folder_.Root());
  EXPECT_EQ(Cli("read --port /dev/null -o new.bin --image ./new.bin").status, 2);
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(Path("new.bin")));
}

TEST_F(CliCloneTest, WrongUsageExits2) {
  // In order: no port, no output, a negative number of retries, no data file, and a write without
  // a port.
  for (const char* args : {"read -o x.dat", "read --port /dev/null", "read --port /dev/null -o x --retries -1",
                           "write --port /dev/null", "write a.dat"})
    EXPECT_EQ(Cli(args).status, 2) << args;
}

}  // namespace
}  // namespace qx70
