/*
 * Runs one clone in the foreground and turns the way it ends into a message and an exit status.
 * RunConsoleClone opens the port, hands the clone a set of callbacks that leave the closing
 * message in a local variable, and blocks until the run ends. A caught signal replaces that
 * message with an account of how far the session got. CloneFailureStatus then prints a failed
 * result and gives its status.
 */
#include "cli/ConsoleClone.h"

#include <charconv>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

#include "cli/Cli.h"
#include "cli/InterruptNotifier.h"
#include "core/text/TextTable.h"
#include "qt/HeadlessClone.h"

namespace qx70 {

namespace {

constexpr int kBarWidth = 40;

// Moves off the bar's line so the next message starts on its own; without a terminal no bar was
// drawn and nothing is needed.
void EndProgressLine() {
  if (::isatty(STDERR_FILENO)) std::fputc('\n', stderr);
}

void DrawProgress(float value, float maximum, const std::string& label) {
  static std::string shown;
  // Rounded to the nearest cell: 100 of 256 is 15.6 cells, plus 0.5 and cut gives 16. A maximum of
  // 0 draws an empty bar instead of dividing by zero.
  const int filled = maximum > 0 ? static_cast<int>(value / maximum * kBarWidth + 0.5f) : 0;
  std::string line(static_cast<std::size_t>(filled), '#');
  line.resize(kBarWidth, '.');
  // The carriage return goes back to the first column, so each bar is drawn over the one before.
  line = "\r[" + line + "] " + label + " ";
  if (line == shown) return;  // the terminal need not hear it twice
  shown = line;
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

std::string SignalName(int signal) {
#ifdef SIGHUP
  if (signal == SIGHUP) return "SIGHUP";
#endif
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(signal);
}

// "Interrupted by SIGINT: the read from the radio stopped after 40 of 256
// blocks; the radio was told to leave programming mode. Nothing was written."
std::string InterruptedMessage(int signal, CloneDirection direction, const CloneSession& session, bool endSent) {
  const bool read = direction == CloneDirection::Read;
  std::string text =
      "Interrupted by " + SignalName(signal) + ": the " + (read ? "read from the radio" : "write to the radio");
  // A signal can arrive when the last block is already through; "stopped after" would then be
  // untrue.
  if (session.Outcome() == CloneOutcome::Completed) {
    text += " had just completed";
  } else {
    text += " stopped after " + std::to_string(static_cast<int>(session.ProgressValue())) + " of " +
            std::to_string(static_cast<int>(session.ProgressMaximum())) + " blocks";
    text += endSent ? "; the radio was told to leave programming mode"
                    : "; \"E\" could not be sent within 1 s, so the radio may still be in programming mode";
    if (!read) text += " and is only partly written";
  }
  text += ".";
  if (read) text += " Nothing was written.";
  return text;
}

}  // namespace

// Any kind other than WrongReply is worded as no reply.
std::string FailureStatement(const CloneFailure& failure, const std::string& device, Language language) {
  const TextId what = failure.kind == FailureKind::WrongReply ? TextId::WrongReplyFromRadio : TextId::NoReplyFromRadio;
  return LoadText(what, language) + ": " + DescribeFailure(failure, device);
}

int CloneFailureStatus(const ConsoleCloneResult& result) {
  std::fprintf(stderr, "%s\n", cli::Printable(cli::FailureMessage(result.message)).c_str());
  return result.signal ? 128 + result.signal : 1;
}

std::optional<int> ParseRetryCount(const std::optional<std::string>& text) {
  if (!text) return 0;
  int n = 0;
  const char* end = text->data() + text->size();
  const auto parsed = std::from_chars(text->data(), end, n);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error and
  // only the end pointer gives it away. A number too large for an int is refused through ec.
  if (text->empty() || parsed.ec != std::errc() || parsed.ptr != end || n < 0 || n > 1000) return std::nullopt;
  return n;
}

ConsoleCloneResult RunConsoleClone(CloneDirection direction, RadioImage& image, const std::string& device, int retries,
                                   Language language) {
  QtSerialPort port(QString::fromStdString(device));
  if (!port.Open())
    return {CloneOutcome::PortFailed,
            LoadText(TextId::CannotOpenPort, language) + " (" + device + ": " + port.ErrorString() + ")"};
  const bool terminal = ::isatty(STDERR_FILENO);
  // The message the run ends with: what the radio program would have said.
  std::string message;
  int retried = 0;
  CloneDecisions decisions;
  if (terminal) decisions.progress = DrawProgress;
  decisions.portNotOpened = [&](const std::string&) { message = LoadText(TextId::CannotOpenPort, language); };
  decisions.completed = [&](CloneDirection done) {
    message = LoadText(done == CloneDirection::Read ? TextId::ReadingCompleted : TextId::WritingCompleted, language);
  };
  decisions.wrongModel = [&] { message = LoadText(TextId::ModelTypeWrong, language); };
  decisions.retryAfterFailure = [&](const CloneFailure& failure) {
    const std::string text = FailureStatement(failure, device, language);
    // The count spans the whole run: with retries 2, the first two failures return true and the
    // third leaves its text as the final message.
    if (retried < retries) {
      ++retried;
      EndProgressLine();
      std::fprintf(stderr, "%s; retrying (%d of %d)\n", text.c_str(), retried, retries);
      return true;
    }
    message = text;
    return false;
  };
  // The callbacks hold references to the locals above, which are declared first and so outlive the
  // clone.
  HeadlessClone clone(direction, image, port, language, std::move(decisions));
  // Ctrl+C, a SIGTERM or a SIGHUP arrives on the event loop and stops the clone there.
  InterruptNotifier interrupts([&](int) { clone.Interrupt(); });
  const CloneOutcome outcome = clone.Run();
  if (terminal) std::fputc('\n', stderr);
  // Asked before the outcome is used, so a signal wins even over a clone that completed.
  if (interrupts.Caught())
    return {CloneOutcome::Interrupted,
            InterruptedMessage(interrupts.Caught(), direction, clone.Session(), port.DrainedAtClose()),
            interrupts.Caught()};
  return {outcome, message};
}

}  // namespace qx70
