#include "cli/ConsoleClone.h"

#include <charconv>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

#include "core/text/TextTable.h"
#include "qt/HeadlessClone.h"

namespace qx70 {

namespace {

constexpr Language kLanguage = Language::English;
constexpr int kBarWidth = 40;

void EndProgressLine() {
  if (::isatty(STDERR_FILENO)) std::fputc('\n', stderr);
}

void DrawProgress(float value, float maximum, const std::string& label) {
  static std::string shown;
  const int filled = maximum > 0 ? static_cast<int>(value / maximum * kBarWidth + 0.5f) : 0;
  std::string line(static_cast<std::size_t>(filled), '#');
  line.resize(kBarWidth, '.');
  line = "\r[" + line + "] " + label + " ";
  if (line == shown) return;  // the terminal need not hear it twice
  shown = line;
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::optional<int> ParseRetryCount(const std::optional<std::string>& text) {
  if (!text) return 0;
  int n = 0;
  const char* end = text->data() + text->size();
  const auto parsed = std::from_chars(text->data(), end, n);
  if (text->empty() || parsed.ec != std::errc() || parsed.ptr != end || n < 0 || n > 1000) return std::nullopt;
  return n;
}

ConsoleCloneResult RunConsoleClone(CloneDirection direction, RadioImage& image, const std::string& device,
                                   int retries) {
  QtSerialPort port(QString::fromStdString(device));
  if (!port.Open())
    return {CloneOutcome::PortFailed,
            LoadText(TextId::CannotOpenPort, kLanguage) + " (" + device + ": " + port.ErrorString() + ")"};
  const bool terminal = ::isatty(STDERR_FILENO);
  // The message the run ends with: what the radio program would have said.
  std::string message;
  int retried = 0;
  CloneDecisions decisions;
  if (terminal) decisions.progress = DrawProgress;
  decisions.portNotOpened = [&](const std::string&) { message = LoadText(TextId::CannotOpenPort, kLanguage); };
  decisions.completed = [&](CloneDirection done) {
    message = LoadText(done == CloneDirection::Read ? TextId::ReadingCompleted : TextId::WritingCompleted, kLanguage);
  };
  decisions.wrongModel = [&] { message = LoadText(TextId::ModelTypeWrong, kLanguage); };
  decisions.retryAfterFailure = [&](const CloneFailure& failure) {
    const std::string text = LoadText(TextId::CheckConnectionRetry, kLanguage) + " (" + DescribeFailure(failure) + ")";
    if (retried < retries) {
      ++retried;
      EndProgressLine();
      std::fprintf(stderr, "%s; retrying (%d of %d)\n", text.c_str(), retried, retries);
      return true;
    }
    message = text;
    return false;
  };
  HeadlessClone clone(direction, image, port, kLanguage, std::move(decisions));
  const CloneOutcome outcome = clone.Run();
  if (terminal) std::fputc('\n', stderr);
  return {outcome, message};
}

}  // namespace qx70
