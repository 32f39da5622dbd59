// qx70-cli write to several simulated radios at once, each on its own
// pseudo-terminal, and diff against a radio.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <locale.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "SimProcess.h"
#include "core/files/DataFile.h"
#include "core/files/FileIo.h"
#include "core/image/ChannelRecord.h"
#include "core/image/FrequencyCodec.h"
#include "support/CliProcess.h"
#include "support/CliRunner.h"
#include "support/RadioMemories.h"
#include "support/TempFolder.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

class FleetCliTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  ByteString ReadFile(const std::string& path) const {
    ByteString bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes).ok) << path;
    return bytes;
  }
  // Radio number n with this memory (memory-n.bin) and simulator options.
  sim::SimProcess& Radio(const ImageBytes& memory, std::vector<std::string> options = {}) {
    const std::string file = Path("memory-" + std::to_string(radios_.size()) + ".bin");
    EXPECT_TRUE(WriteFileAtomically(file, ByteString(memory.begin(), memory.end())).ok);
    memories_.push_back(file);
    options.insert(options.begin(), {"--memory", file});
    radios_.push_back(
        std::make_unique<sim::SimProcess>(QX70_SIM, options, Path("sim-" + std::to_string(radios_.size()) + ".log")));
    EXPECT_FALSE(radios_.back()->Device().empty());
    return *radios_.back();
  }
  std::string Ports() const {
    std::string ports;
    for (const auto& radio : radios_) ports += " --port " + radio->Device();
    return ports;
  }
  // The memory of radio n once its simulator has stopped and saved it.
  ImageBytes MemoryOf(std::size_t n) {
    radios_[n]->Stop();
    const ByteString bytes = ReadFile(memories_[n]);
    ImageBytes image{};
    EXPECT_EQ(bytes.size(), image.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    return image;
  }
  // What a radio holds after a write of `file` over `before`: blocks 0..236
  // and the band block from the file, the rest as it was.
  static ImageBytes Written(const ImageBytes& file, const ImageBytes& before) {
    const ImageBytes sent = test::AsSaved(file);
    ImageBytes after = before;
    for (int a = 0; a < kImageSize; ++a)
      if (a < 0xED0 || a >= 0xFF0) after[static_cast<std::size_t>(a)] = sent[static_cast<std::size_t>(a)];
    return after;
  }
  std::string SaveFile(const ImageBytes& image) const {
    EXPECT_TRUE(WriteFileAtomically(Path("bank.dat"), *EncodeDataFile(image)).ok);
    return Path("bank.dat");
  }
  // The summary line of a port ("PORT  TIME  RETRIES  RESULT", the result last
  // so that the columns stay aligned) read as "device result time retries".
  static std::string SummaryOf(const std::string& out, const std::string& device) {
    std::istringstream lines(out);
    static const std::regex summary(R"((\S+) +(\d+\.\d s) +(\d+) +(.*))");
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(device + " ", 0) != 0) continue;
      std::smatch m;
      if (!std::regex_match(line, m, summary)) return "(not a summary line: " + line + ")";
      return m[1].str() + " " + m[4].str() + " " + m[2].str() + " " + m[3].str();
    }
    return "(no line for " + device + ")";
  }

  test::TempFolder folder_;
  std::vector<std::unique_ptr<sim::SimProcess>> radios_;
  std::vector<std::string> memories_;
};

// The name part of a backup: "/dev/pts/3" is "pts-3".
std::string BackupName(std::string device) {
  device.erase(0, std::string("/dev/").size());
  std::replace(device.begin(), device.end(), '/', '-');
  return device;
}

// A memory other than the file's, with the same ident.
ImageBytes OtherMemory(int seed) {
  ImageBytes memory = test::RadioMemory();
  for (int a = 0; a < 0xC70; ++a) memory[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * seed);
  return memory;
}

TEST_F(FleetCliTest, FourRadiosAreWrittenAtOnce) {
  RadioImage file;
  file.Assign(test::RadioMemory());
  EncodeFrequency(file, ChannelIndex(40), FrequencyField::Receive, "162.55000");
  const std::string bank = SaveFile(file.Bytes());
  for (int n = 1; n <= 4; ++n) Radio(OtherMemory(n));
  const CliRun run = test::RunCli("write" + Ports() + " " + bank);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.rfind("PORT ", 0), 0u) << run.out;
  // The columns stand one under the other, the result last.
  const std::string header = run.out.substr(0, run.out.find('\n'));
  EXPECT_TRUE(std::regex_match(header, std::regex(R"(PORT +TIME +RETRIES  RESULT)"))) << header;
  for (const auto& radio : radios_) {
    const std::size_t at = run.out.find(radio->Device() + " ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_EQ(line.find_first_not_of(' ', radio->Device().size()), header.find("TIME")) << line;
    EXPECT_EQ(line.find("written"), header.find("RESULT")) << line;
  }
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const std::string summary = SummaryOf(run.out, radios_[n]->Device());
    EXPECT_EQ(summary.rfind(radios_[n]->Device() + " written ", 0), 0u) << summary;
    EXPECT_EQ(summary.substr(summary.size() - 2), " 0") << summary;
    // Off a terminal, one line per port as it finishes.
    EXPECT_NE(run.err.find(radios_[n]->Device() + ": written ("), std::string::npos) << run.err;
    EXPECT_EQ(MemoryOf(n), Written(file.Bytes(), OtherMemory(static_cast<int>(n) + 1)));
  }
}

TEST_F(FleetCliTest, AFaultyRadioFailsAloneAndTheOthersAreWritten) {
  const ImageBytes file = test::RadioMemory();
  const std::string bank = SaveFile(file);
  Radio(OtherMemory(1));
  Radio(OtherMemory(2), {"--silent-from", "30"});
  Radio(OtherMemory(3), {"--ident", "0102030405060708"});
  Radio(OtherMemory(4));
  // It falls silent mid-write; its one retry then finds it silent from the handshake.
  const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --retries 1");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(
      SummaryOf(run.out, radios_[1]->Device())
          .rfind(radios_[1]->Device() +
                     " failed: No reply from the radio: no reply to the handshake within 500 ms: 0 of 1 bytes came",
                 0),
      0u)
      << run.out;
  EXPECT_EQ(SummaryOf(run.out, radios_[1]->Device()).substr(SummaryOf(run.out, radios_[1]->Device()).size() - 2), " 1");
  EXPECT_EQ(SummaryOf(run.out, radios_[2]->Device()).rfind(radios_[2]->Device() + " wrong model ", 0), 0u) << run.out;
  for (std::size_t n : {0u, 3u})
    EXPECT_EQ(SummaryOf(run.out, radios_[n]->Device()).rfind(radios_[n]->Device() + " written ", 0), 0u) << run.out;
  EXPECT_EQ(MemoryOf(0), Written(file, OtherMemory(1)));
  EXPECT_EQ(MemoryOf(2), OtherMemory(3)) << "a radio of another model is left alone";
  EXPECT_EQ(MemoryOf(3), Written(file, OtherMemory(4)));
}

TEST_F(FleetCliTest, BackupsHoldEachRadioAsItWasBeforeTheWrite) {
  const ImageBytes file = test::RadioMemory();
  const std::string bank = SaveFile(file);
  for (int n = 1; n <= 3; ++n) Radio(OtherMemory(n));
  Radio(OtherMemory(4), {"--silent-from", "100"});  // fails during its backup: not written
  const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --backup " + Path("backups"));
  EXPECT_EQ(run.status, 1) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path("backups"))) names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::string prefix = BackupName(radios_[n]->Device()) + "-";
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    ASSERT_NE(found, names.end()) << prefix;
    EXPECT_EQ(found->size(), prefix.size() + std::string("20250101T000000Z.dat").size()) << *found;
    const auto backup = DecodeDataFile(ReadFile(Path("backups/" + *found)));
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, test::AsSaved(OtherMemory(static_cast<int>(n) + 1)));
    EXPECT_EQ(MemoryOf(n), Written(file, OtherMemory(static_cast<int>(n) + 1)));
  }
  EXPECT_NE(SummaryOf(run.out, radios_[3]->Device()).find(" failed: backup read: No reply from the radio: "),
            std::string::npos)
      << run.out;
  EXPECT_EQ(MemoryOf(3), OtherMemory(4));
}

// A backup folder that cannot take the backups is found out before any radio
// is read, not after the read (7 s at the cable's speed).
TEST_F(FleetCliTest, ABackupFolderThatTakesNoFileStopsBeforeAnyRead) {
  const std::string bank = SaveFile(test::RadioMemory());
  Radio(OtherMemory(1), {"--timing-report"});
  const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --backup /proc");  // a folder, but no file goes in
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("qx70-cli write: /proc: no backup can be saved there (", 0), 0u) << run.err;
  EXPECT_EQ(MemoryOf(0), OtherMemory(1));
  std::ifstream in(Path("sim-0.log"));
  const std::string heard(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(heard.find("clone of"), std::string::npos) << "the radio was read: " << heard;
}

// The C library's locale follows the environment once Qt has started (a
// German one has a decimal comma), but what the tool prints must read the
// same everywhere: the times have a point.
TEST_F(FleetCliTest, TheSummaryReadsTheSameInEveryLocale) {
  locale_t german = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is missing (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
  ::freelocale(german);
  const std::string bank = SaveFile(test::RadioMemory());
  for (int n = 1; n <= 2; ++n) Radio(OtherMemory(n));
  static const std::regex time(R"(\d+[.,]\d s *)");  // and the padding after it
  std::map<std::string, std::string> outputs;
  for (const std::string locale : {"de_DE.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    const CliRun run = test::RunCommand("LC_ALL=" + locale + " " + QX70_CLI + " write" + Ports() + " " + bank);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    for (const auto& radio : radios_) {
      const std::string summary = SummaryOf(run.out, radio->Device());
      EXPECT_TRUE(std::regex_match(summary, std::regex(radio->Device() + R"( written \d+\.\d s 0)"))) << summary;
      EXPECT_TRUE(std::regex_search(run.err, std::regex(radio->Device() + R"(: written \(\d+\.\d s\))"))) << run.err;
    }
    outputs[locale] = std::regex_replace(run.out, time, "T");
  }
  EXPECT_EQ(outputs["de_DE.UTF-8"], outputs["C.UTF-8"]);
}

// Ctrl+C, or SIGHUP when the terminal or SSH session closes, stops every
// radio: each hears "E", and the tool exits 128 + the signal.
TEST_F(FleetCliTest, InterruptEndsEverySession) {
  const std::string bank = SaveFile(test::RadioMemory());
  for (const int signal : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    radios_.clear();
    memories_.clear();
    for (int n = 0; n < 2; ++n) fs::remove(Path("sim-" + std::to_string(n) + ".log"));  // the last round's
    for (int n = 1; n <= 2; ++n) Radio(OtherMemory(n), {"--wire-timing", "--timing-report"});
    test::CliProcess cli("write" + Ports() + " " + bank);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cli.Signal(signal);
    EXPECT_EQ(cli.Wait(std::chrono::seconds(5)), 128 + signal) << cli.Err();
    for (std::size_t n = 0; n < 2; ++n) {
      std::string heard;
      for (int i = 0; i < 100 && heard.find("clone of") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(Path("sim-" + std::to_string(n) + ".log"));
        heard.assign(std::istreambuf_iterator<char>(in), {});
      }
      EXPECT_NE(heard.find("clone of"), std::string::npos) << "no \"E\" reached radio " << n;
    }
  }
}

// --verify reads each radio back and compares what the write sent;
// --poweron-pattern numbers the radios in --port order; --log appends a line
// per radio. A radio whose memory does not hold a byte fails on it by address.
TEST_F(FleetCliTest, VerifyNumberAndLogEachRadio) {
  const ImageBytes file = test::RadioMemory();
  const std::string bank = SaveFile(file);
  Radio(OtherMemory(1));
  Radio(OtherMemory(2), {"--flip-after-write", "0123"});
  Radio(OtherMemory(3), {"--ident", "0102030405060708"});
  const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --verify --poweron-pattern U{n:02} --log " +
                                  Path("work.csv") + " --backup " + Path("backups"));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(SummaryOf(run.out, radios_[0]->Device()).find(" verified "), std::string::npos) << run.out;
  const ImageBytes second = MemoryOf(1);
  char flipped[96];
  std::snprintf(flipped, sizeof flipped, " failed: verify: the byte at 0x0123 reads 0x%02X, 0x%02X was written ",
                second[0x123], test::AsSaved(file)[0x123]);
  EXPECT_NE(SummaryOf(run.out, radios_[1]->Device()).find(flipped), std::string::npos) << run.out;
  EXPECT_NE(SummaryOf(run.out, radios_[2]->Device()).find(" wrong model "), std::string::npos) << run.out;

  // U01 and U02: 'U' is 30, digits are themselves, spaces (36) fill up.
  const ImageBytes first = MemoryOf(0);
  EXPECT_EQ(ByteString(first.begin() + 0xE1B, first.begin() + 0xE20), (ByteString{30, 0, 1, 36, 36}));
  EXPECT_EQ(ByteString(second.begin() + 0xE1B, second.begin() + 0xE20), (ByteString{30, 0, 2, 36, 36}));
  EXPECT_EQ(MemoryOf(2), OtherMemory(3));

  std::ifstream in(Path("work.csv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("Time,Port,Adapter Serial,Radio Ident,Image,Image SHA-256,PowerOn Message,Result,", 0), 0u);
  static const std::regex entry(
      R"re(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ,([^,]+),[^,]*,([0-9A-F]{16})?,bank\.dat,[0-9a-f]{64},(U0[1-3]),"?([^"]*?)"?,([a-z]*),(.*)\r)re");
  const char* results[][2] = {
      {"verified", ""}, {"failed: verify: the byte at 0x0123", "verify"}, {"wrong model", "backup"}};
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(lines[n + 1]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[n + 1], m, entry));
    EXPECT_EQ(m[1].str(), radios_[n]->Device());
    EXPECT_EQ(m[3].str(), "U0" + std::to_string(n + 1));
    EXPECT_EQ(m[4].str().rfind(results[n][0], 0), 0u);
    EXPECT_EQ(m[5].str(), results[n][1]);
    EXPECT_EQ(m[6].str().empty(), n == 2) << "the backup file";
  }
}

// A pattern that cannot number every radio is refused before any is touched.
TEST_F(FleetCliTest, APowerOnPatternThatDoesNotFitIsRefused) {
  const std::string bank = SaveFile(test::RadioMemory());
  Radio(OtherMemory(1));
  Radio(OtherMemory(2));
  for (const char* pattern : {"UNI{n:03}", "U{n", "U#{n}", "UNIT"}) {
    SCOPED_TRACE(pattern);
    const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --poweron-pattern '" + pattern + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(std::string("the power-on pattern \"") + pattern + "\""), std::string::npos) << run.err;
  }
  EXPECT_EQ(MemoryOf(0), OtherMemory(1));
}

// --lang zh reaches every radio of a fleet: the reason a radio failed is the
// statement a single write makes in Chinese.
TEST_F(FleetCliTest, TheReasonsSpeakTheChosenLanguage) {
  const ImageBytes file = test::RadioMemory();
  const std::string bank = SaveFile(file);
  Radio(OtherMemory(1));
  Radio(OtherMemory(2), {"--silent-from", "1"});
  const CliRun run = test::RunCli("write" + Ports() + " " + bank + " --lang zh");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(SummaryOf(run.out, radios_[1]->Device()).find("对讲机没有应答"), std::string::npos) << run.out;
  EXPECT_EQ(MemoryOf(0), Written(file, OtherMemory(1)));
}

// An interrupted fleet says of each radio how far its write got and that it is
// only partly written, as a single write's message does.
TEST_F(FleetCliTest, AnInterruptedFleetSaysHowFarEachRadioGot) {
  const std::string bank = SaveFile(test::RadioMemory());
  for (int n = 1; n <= 2; ++n) Radio(OtherMemory(n), {"--wire-timing"});
  test::CliProcess cli("write" + Ports() + " " + bank);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  cli.Signal(SIGINT);
  EXPECT_EQ(cli.Wait(std::chrono::seconds(5)), 130);
  static const std::regex said(
      R"(: interrupted: the write stopped after (\d+) of 237 blocks; the radio was told to leave programming mode and is only partly written \()");
  for (const auto& radio : radios_) {
    const std::string err = cli.Err();
    const auto at = err.find(radio->Device() + ": ");
    ASSERT_NE(at, std::string::npos) << err;
    std::smatch m;
    const std::string line = err.substr(at + radio->Device().size(), err.find('\n', at) - at - radio->Device().size());
    EXPECT_TRUE(std::regex_search(line, m, said)) << line;
  }
}

// A reader that goes away (`write ... 2>&1 | grep -m1 failed`) ends no
// session: the writes to the closed pipe fail, every radio runs to its end and
// the exit status says what happened.
TEST_F(FleetCliTest, AClosedOutputPipeEndsNoSession) {
  const ImageBytes file = test::RadioMemory();
  const std::string bank = SaveFile(file);
  Radio(OtherMemory(1), {"--ident", "0102030405060708"});  // done at once, its line written
  Radio(OtherMemory(2), {"--wire-timing"});                // still writing then
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);  // nobody reads
  std::vector<std::string> words{QX70_CLI, "write", "--port", radios_[0]->Device(), "--port", radios_[1]->Device(),
                                 bank};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  int status = 0;
  for (int i = 0; i < 3000 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "the tool did not end";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(MemoryOf(0), OtherMemory(1));
  EXPECT_EQ(MemoryOf(1), Written(file, OtherMemory(2)));
}

// On a terminal the per-port lines are redrawn in place. A line wider than
// the terminal (a failure's reason) would wrap and leave stale lines behind
// at every redraw, so each is cut to the terminal's width.
TEST_F(FleetCliTest, TheInPlaceDisplayFitsTheTerminal) {
  const std::string bank = SaveFile(test::RadioMemory());
  Radio(OtherMemory(1), {"--silent-from", "3"});  // fails, with a long reason
  Radio(OtherMemory(2));
  int master = -1;
  int slave = -1;
  struct winsize size {};
  size.ws_col = 40;
  size.ws_row = 24;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  std::vector<std::string> words{QX70_CLI, "write", "--port", radios_[0]->Device(), "--port", radios_[1]->Device(),
                                 bank};
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(master);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(null);
  ::close(slave);
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  // Each drawn line: from its last "\r" to the "\x1b[K" that clears the rest.
  int lines = 0;
  for (std::size_t end = 0; (end = shown.find("\x1b[K", end)) != std::string::npos; end += 3, ++lines) {
    const std::size_t start = shown.rfind('\r', end) + 1;
    EXPECT_LE(end - start, 39u) << shown.substr(start, end - start);
  }
  EXPECT_GT(lines, 0) << shown;
  EXPECT_NE(shown.find("  failed: "), std::string::npos) << shown;
}

TEST_F(FleetCliTest, DiffAgainstARadioReadsItAndWritesNothing) {
  const ImageBytes memory = test::RadioMemory();
  auto& radio = Radio(memory);
  RadioImage file;
  file.Assign(test::AsSaved(memory));
  EncodeFrequency(file, ChannelIndex(3), FrequencyField::Receive, "151.00000");  // channel 4
  const std::string bank = SaveFile(file.Bytes());
  const CliRun run = test::RunCli("diff --port " + radio.Device() + " " + bank);
  EXPECT_EQ(run.status, 1) << run.err;
  // The radio's side first; its out-of-band channel 12 and the first
  // programmed channel only the saved file has are bytes no view shows.
  EXPECT_EQ(run.out,
            "-\t4\t150.00000\t\tNone\t\tCarrier\tAdd\tHigh\t\n"
            "+\t4\t151.00000\t\tNone\t\tCarrier\tAdd\tHigh\t\n"
            "Other bytes that differ\t6\t0x00B0-0x00B3 0x00BC 0x0E18\n");
  const CliRun swapped = test::RunCli("diff " + bank + " --port " + radio.Device());
  EXPECT_EQ(swapped.out.substr(0, swapped.out.find('\n')), "-\t4\t151.00000\t\tNone\t\tCarrier\tAdd\tHigh\t");
  // The file from standard input is the first side as well.
  const CliRun piped = test::RunCli("diff - --port " + radio.Device() + " < " + bank);
  EXPECT_EQ(piped.out, swapped.out) << piped.err;
  EXPECT_EQ(MemoryOf(0), memory);
}

TEST_F(FleetCliTest, WrongUsageExits2) {
  const std::string bank = SaveFile(test::RadioMemory());
  for (const std::string& args : std::vector<std::string>{
           "write --port /dev/null --port /dev/null " + bank, "write --port /dev/null --port /dev/../dev/null " + bank,
           "write --port /dev/null --port null " + bank, "write --port /dev/null " + bank + " --backup",
           "read --port /dev/null --port /dev/zero -o " + Path("x.dat")})
    EXPECT_EQ(test::RunCli(args).status, 2) << args;
}

}  // namespace
}  // namespace qx70
