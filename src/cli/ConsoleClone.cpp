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

#include "qt/HeadlessClone.h"
#include "core/program/ProgramState.h"

namespace qx70 {

namespace {

constexpr Language kLanguage = Language::English;
constexpr int kBarWidth = 40;

// Answers the clone's message boxes for a user who is not there.
class ConsoleMessages : public MessageBoxes {
 public:
  explicit ConsoleMessages(int retries) : retriesLeft_(retries), retries_(retries) {}
  void Watch(const CloneSession* session) { session_ = session; }

  MessageResult Show(const MessageRequest& request) override {
    if (request.buttons == MessageButtons::RetryCancel) {
      const std::string detail = session_ ? " (" + DescribeFailure(session_->LastFailure()) + ")" : "";
      if (retriesLeft_ > 0) {
        --retriesLeft_;
        EndProgressLine();
        std::fprintf(stderr, "%s%s; retrying (%d of %d)\n", request.text.c_str(), detail.c_str(),
                     retries_ - retriesLeft_, retries_);
        return MessageResult::Retry;
      }
      message_ = request.text + detail;
      return MessageResult::Cancel;
    }
    message_ = request.text;
    return MessageResult::Ok;
  }

  const std::string& Message() const { return message_; }

 private:
  int retriesLeft_;
  int retries_;
  const CloneSession* session_ = nullptr;
  std::string message_;

  void EndProgressLine() {
    if (::isatty(STDERR_FILENO)) std::fputc('\n', stderr);
  }
};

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
  ConsoleMessages messages(retries);
  HeadlessClone clone(direction, image, port, messages, kLanguage,
                      terminal ? HeadlessClone::ProgressFunction(DrawProgress) : HeadlessClone::ProgressFunction());
  messages.Watch(&clone.Session());
  const CloneOutcome outcome = clone.Run();
  if (terminal) std::fputc('\n', stderr);
  return {outcome, messages.Message()};
}

}  // namespace qx70
