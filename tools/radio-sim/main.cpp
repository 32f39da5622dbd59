// qx70-radio-sim: a QX70 radio at the end of a pseudo-terminal, for tests and
// for trying the programming tool without a radio.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SimulatedRadio.h"
#include "core/files/FileIo.h"
#include "core/image/RadioImage.h"
#include "core/program/Product.h"
#include "core/program/Version.h"
#include "core/settings/GeneralSettings.h"

using namespace qx70;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kHelp =
    "usage: qx70-radio-sim [--memory FILE] [--wire-timing] [faults]\n"
    "\n"
    "A simulated QX70 radio on a pseudo-terminal. The first line on stdout is the\n"
    "device to open (qx70 --port DEVICE, qx70-cli read --port DEVICE ...). The radio\n"
    "answers the clone protocol as the real one does and runs until interrupted.\n"
    "\n"
    "  --memory FILE     its 4096-byte memory: read at start (a missing file means a\n"
    "                    blank radio) and rewritten atomically after each completed\n"
    "                    write; without it the memory lives only as long as the run\n"
    "  --wire-timing     deliver every byte at 9600 baud 8N1 (1.04 ms a byte), as the\n"
    "                    cable would; without it replies come at once\n"
    "\n"
    "faults (frames are numbered from 1, the first handshake, over the whole run):\n"
    "  --silent-from N   no reply at all from frame N on\n"
    "  --short-reply N   the reply to frame N lacks its last byte\n"
    "  --wrong-ack N     frame N is answered with 0x15 instead of the ACK\n"
    "  --stray K         K stray bytes before every ACK to a handshake\n"
    "  --babble MS       not a radio at all: a device that talks on its own (a GPS\n"
    "                    receiver on the wrong port), one byte of its text every MS\n"
    "                    milliseconds (1 or more), never an ACK, and no answer to any frame\n"
    "  --ident HEX       answer the ident request with these 8 bytes (16 hex digits,\n"
    "                    in the order sent) instead of memory 0xE07 down to 0xE00\n"
    "  --flip-after-write HEX  after each completed write, the byte at address HEX\n"
    "                    (0000-0FFF) changes (its lowest bit flips): a memory that\n"
    "                    does not hold what it was given\n"
    "  --timing-report   after each clone, print to stderr how long it took, how\n"
    "                    long the program took to answer each reply (its turnaround,\n"
    "                    the pseudo-terminal included) and how late the simulator\n"
    "                    itself was\n"
    "  --help            this text\n"
    "  --version         the simulator's version\n";

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

// 10 bits a byte (start, 8 data, stop) at 9600 baud.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 9600);

int Usage(const std::string& problem) {
  std::fprintf(stderr, "qx70-radio-sim: %s\n%s", problem.c_str(), kHelp);
  return 2;
}

bool ParseCount(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  return r.ec == std::errc() && r.ptr == end && value >= 0;
}

bool ParseIdent(const std::string& text, std::array<std::uint8_t, 8>& ident) {
  if (text.size() != 16) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    unsigned value = 0;
    const auto r = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + 2 * i + 2) return false;
    ident[i] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// A blank radio holds what the programming tool's blank image holds.
sim::Memory BlankMemory() {
  const RadioImage image = FirstRunBlankImage();
  sim::Memory memory;
  std::copy(image.Bytes().begin(), image.Bytes().end(), memory.begin());
  return memory;
}

bool SaveMemory(const std::string& path, const sim::Memory& memory) {
  const FileResult written = WriteFileAtomically(path, ByteString(memory.begin(), memory.end()));
  if (!written.ok) std::fprintf(stderr, "qx70-radio-sim: %s\n", written.error.c_str());
  return written.ok;
}

// Byte times are about a millisecond. The process asks for a timer slack of
// a nanosecond (see main), so the system wakes it within some tens of
// microseconds of the moment; spinning for the rest would cost a core per
// simulator, and a fleet of them would crowd out the program being measured.
void SleepUntil(Clock::time_point when) {
  if (when > Clock::now()) std::this_thread::sleep_until(when);
}

void WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nobody listening (a full buffer): the bytes are lost, as on a cable
    }
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

// A number with a point whatever the C library's locale.
std::string Fixed(double value, int decimals) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, end.ptr);
}

// What the command line asks for.
struct Settings {
  std::string memoryPath;
  bool wireTiming = false;
  bool timingReport = false;
  int babbleMs = 0;  // --babble: a byte this often, and nothing else
  sim::Faults faults;
};

// Arguments pass through QString as Latin-1, one character a byte, so that a
// memory file's name that is not UTF-8 comes back byte for byte.
std::string Narrow(const QString& text) { return text.toLatin1().toStdString(); }

// Reads the command line into the settings. Returns the exit status when the
// run ends here (help, version, wrong usage), nullopt when the radio is to run.
std::optional<int> ReadCommandLine(int argc, char** argv, Settings& settings) {
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{"h", "help"}), version("version"), wireTiming("wire-timing"),
      timingReport("timing-report"), memory("memory", {}, "FILE"), babble("babble", {}, "MS"),
      silentFrom("silent-from", {}, "N"), shortReply("short-reply", {}, "N"), wrongAck("wrong-ack", {}, "N"),
      stray("stray", {}, "K"), ident("ident", {}, "HEX"), flipAfterWrite("flip-after-write", {}, "HEX");
  // Each option with a value, and what its value must be.
  const std::pair<const QCommandLineOption*, std::string> valued[] = {
      {&memory, "--memory needs a file"},
      {&babble, "--babble needs a whole number of milliseconds, 1 or more"},
      {&silentFrom, "--silent-from needs a whole number"},
      {&shortReply, "--short-reply needs a whole number"},
      {&wrongAck, "--wrong-ack needs a whole number"},
      {&stray, "--stray needs a whole number"},
      {&ident, "--ident needs 16 hex digits"},
      {&flipAfterWrite, "--flip-after-write needs an address of 1 to 4 hex digits"},
  };
  parser.addOptions({help, version, wireTiming, timingReport});
  for (const auto& [option, problem] : valued) parser.addOption(*option);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLatin1(argv[i]));
  const bool parsed = parser.parse(arguments);

  // --help and --version answer whatever else is given; the first one given.
  for (const QString& name : parser.optionNames()) {
    if (help.names().contains(name)) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (version.names().contains(name)) {
      std::printf("%s\n", VersionLine("qx70-radio-sim").c_str());
      return 0;
    }
  }
  // A value missing (only the last argument can lack one) is refused as a
  // wrong one is.
  for (const auto& [option, problem] : valued)
    if (parser.optionNames().count(option->names().front()) > parser.values(*option).size()) return Usage(problem);
  if (!parser.unknownOptionNames().isEmpty()) {
    const QString name = parser.unknownOptionNames().front();
    return Usage("unknown option " + std::string(name.size() == 1 ? "-" : "--") + Narrow(name));
  }
  // The simulator takes no operands. The parser reads a "--" that is no
  // option's value as the end of the options; here it is no option at all.
  if (!parser.positionalArguments().isEmpty())
    return Usage("unknown option " + Narrow(parser.positionalArguments().front()));
  qsizetype separators = arguments.count(QStringLiteral("--"));
  for (const auto& [option, problem] : valued) separators -= parser.values(*option).count(QStringLiteral("--"));
  if (separators > 0) return Usage("unknown option --");
  if (!parsed) {
    // The parser's one other complaint: a flag with a value, "--wire-timing=1".
    for (const QString& argument : arguments.mid(1))
      for (const QCommandLineOption* flag : {&wireTiming, &timingReport})
        if (argument.startsWith("--" + flag->names().front() + "=")) return Usage("unknown option " + Narrow(argument));
    return Usage(Narrow(parser.errorText()));
  }

  settings.wireTiming = parser.isSet(wireTiming);
  settings.timingReport = parser.isSet(timingReport);
  // Given more than once, each value must do and the last one counts.
  for (const QString& value : parser.values(memory)) settings.memoryPath = Narrow(value);
  for (const QString& value : parser.values(babble))
    if (!ParseCount(Narrow(value), settings.babbleMs) || settings.babbleMs < 1) return Usage(valued[1].second);
  const std::pair<const QCommandLineOption*, int*> counts[] = {{&silentFrom, &settings.faults.silentFrom},
                                                               {&shortReply, &settings.faults.shortReplyAt},
                                                               {&wrongAck, &settings.faults.wrongAckAt},
                                                               {&stray, &settings.faults.strayBytes}};
  for (const auto& [option, field] : counts)
    for (const QString& value : parser.values(*option))
      if (!ParseCount(Narrow(value), *field))
        return Usage("--" + Narrow(option->names().front()) + " needs a whole number");
  for (const QString& value : parser.values(ident)) {
    std::array<std::uint8_t, 8> bytes{};
    if (!ParseIdent(Narrow(value), bytes)) return Usage(valued[6].second);
    settings.faults.ident = bytes;
  }
  for (const QString& value : parser.values(flipAfterWrite)) {
    const std::string text = Narrow(value);
    unsigned address = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), address, 16);
    if (text.empty() || text.size() > 4 || r.ec != std::errc() || r.ptr != text.data() + text.size() || address > 0xFFF)
      return Usage(valued[7].second);
    settings.faults.flipAfterWrite = static_cast<int>(address);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (const auto status = ReadCommandLine(argc, argv, settings)) return *status;
  const std::string& memoryPath = settings.memoryPath;
  const bool wireTiming = settings.wireTiming;
  const bool timingReport = settings.timingReport;
  const int babbleMs = settings.babbleMs;
  const sim::Faults& faults = settings.faults;

  sim::Memory memory = BlankMemory();
  if (!memoryPath.empty()) {
    std::error_code missing;
    if (std::filesystem::exists(memoryPath, missing)) {
      ByteString bytes;
      const FileResult read = ReadWholeFile(memoryPath, bytes, kImageSize + 1);
      if (!read.ok) {
        std::fprintf(stderr, "qx70-radio-sim: %s\n", read.error.c_str());
        return 1;
      }
      if (bytes.size() != static_cast<std::size_t>(kImageSize)) {
        std::fprintf(stderr, "qx70-radio-sim: %s: a memory file must be exactly 4096 bytes\n", memoryPath.c_str());
        return 1;
      }
      std::copy(bytes.begin(), bytes.end(), memory.begin());
    }
  }

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::fprintf(stderr, "qx70-radio-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  const char* device = ::ptsname(master);
  // Holding the far end open ourselves keeps the line up while the program
  // opens and closes it (a trial open, one clone after another).
  const int keepOpen = device ? ::open(device, O_RDWR | O_NOCTTY) : -1;
  if (keepOpen < 0) {
    std::fprintf(stderr, "qx70-radio-sim: cannot open %s: %s\n", device ? device : "the pseudo-terminal",
                 std::strerror(errno));
    return 1;
  }
  termios raw{};
  ::tcgetattr(keepOpen, &raw);
  ::cfmakeraw(&raw);
  ::cfsetispeed(&raw, B9600);
  ::cfsetospeed(&raw, B9600);
  ::tcsetattr(keepOpen, TCSANOW, &raw);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);
  std::printf("%s\n", device);
  std::fflush(stdout);

  // Wake on time: the default slack of 50 us would add up over 500 exchanges.
  if (wireTiming) ::prctl(PR_SET_TIMERSLACK, 1UL);
  sim::SimulatedRadio radio(memory, faults);
  sim::Memory saved = memory;                // what the memory file holds
  Clock::time_point lineIn = Clock::now();   // when the cable towards the radio is free
  Clock::time_point lineOut = Clock::now();  // when the cable towards the program is free
  // For --timing-report, per clone.
  struct Timing {
    Clock::time_point start;
    Clock::time_point replyEnd;  // when the last reply's last byte went out
    bool awaiting = false;       // a reply has gone out; the program's next frame is due
    int turnarounds = 0;
    Clock::duration turnaround{}, worstTurnaround{}, lateness{};
  } timing;
  auto late = [&](Clock::time_point due) { timing.lateness += std::max(Clock::now() - due, Clock::duration{}); };

  // What a GPS receiver sends, over and over; it holds no ACK byte.
  static constexpr char kBabble[] = "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76\r\n";
  std::size_t babbleAt = 0;
  Clock::time_point nextBabble = Clock::now() + std::chrono::milliseconds(babbleMs);

  std::uint8_t buffer[4096];
  while (!stopRequested) {
    int waitMs = 200;
    if (babbleMs > 0) {
      const Clock::time_point now = Clock::now();
      if (now >= nextBabble) {
        WriteAll(master, reinterpret_cast<const std::uint8_t*>(&kBabble[babbleAt]), 1);
        babbleAt = (babbleAt + 1) % (sizeof kBabble - 1);
        nextBabble += std::chrono::milliseconds(babbleMs);
        if (nextBabble < now) nextBabble = now + std::chrono::milliseconds(babbleMs);  // no bursts after a stall
      }
      waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(nextBabble - Clock::now()).count());
      waitMs = std::clamp(waitMs, 0, 200);
    }
    pollfd p{master, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0 || !(p.revents & POLLIN)) continue;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) continue;
    if (babbleMs > 0) continue;  // it hears the program but never answers
    const Clock::time_point readAt = Clock::now();
    const bool wasInSession = radio.InSession();
    if (timing.awaiting && wasInSession) {
      const Clock::duration t = readAt - timing.replyEnd;
      timing.turnaround += t;
      timing.worstTurnaround = std::max(timing.worstTurnaround, t);
      ++timing.turnarounds;
    }
    timing.awaiting = false;
    if (!wasInSession) {
      timing = Timing{};
      timing.start = readAt;
    }
    if (wireTiming) {
      for (ssize_t i = 0; i < got; ++i) {
        // Each byte takes one byte time on the cable once the line is free;
        // the radio answers when it has it, byte after byte.
        lineIn = std::max(lineIn, readAt) + kByteTime;
        SleepUntil(lineIn);
        const std::vector<std::uint8_t> reply = radio.Receive(&buffer[i], 1);
        // On time, the reply's last byte is out this long after the frame's.
        const Clock::time_point onTime = std::max(lineOut, lineIn) + static_cast<int>(reply.size()) * kByteTime;
        lineOut = std::max(lineOut, Clock::now());
        for (std::uint8_t b : reply) {
          lineOut += kByteTime;
          SleepUntil(lineOut);
          WriteAll(master, &b, 1);
        }
        if (!reply.empty()) {
          // What the radio's own lateness cost this exchange: its last byte
          // against when the cable would have delivered it.
          late(onTime);
          timing.awaiting = true;
        }
      }
    } else {
      const std::vector<std::uint8_t> reply = radio.Receive(buffer, static_cast<std::size_t>(got));
      WriteAll(master, reply.data(), reply.size());
      timing.awaiting = !reply.empty();
    }
    timing.replyEnd = Clock::now();
    if (timingReport && wasInSession && !radio.InSession()) {
      using us = std::chrono::microseconds;
      auto micro = [](Clock::duration d) { return static_cast<long long>(std::chrono::duration_cast<us>(d).count()); };
      const long long n = std::max(timing.turnarounds, 1);
      std::fprintf(
          stderr,
          "qx70-radio-sim: clone of %d frames in %s s; program turnaround mean %lld us, worst %lld "
          "us, in all %s ms; simulator late by %s ms in all\n",
          timing.turnarounds + 1, Fixed(std::chrono::duration<double>(Clock::now() - timing.start).count(), 3).c_str(),
          micro(timing.turnaround) / n, micro(timing.worstTurnaround),
          Fixed(micro(timing.turnaround) / 1000.0, 1).c_str(), Fixed(micro(timing.lateness) / 1000.0, 1).c_str());
    }
    if (radio.TakeCompletedWrite() && !memoryPath.empty() && SaveMemory(memoryPath, radio.MemoryNow()))
      saved = radio.MemoryNow();
  }
  // A write broken off still changed the radio, as it would a real one.
  if (!memoryPath.empty() && radio.MemoryNow() != saved) SaveMemory(memoryPath, radio.MemoryNow());
  ::close(keepOpen);
  ::close(master);
  return 0;
}
