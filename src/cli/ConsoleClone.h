#pragma once
// A clone run from a terminal: progress on stderr when it is a terminal, a
// failed clone started again a given number of times, and every failure as
// the radio program words it plus what exactly went wrong (a failed exchange
// as a statement, not the program's Retry or Cancel question). The program's
// texts in the language given (--lang), English by default.

#include <optional>
#include <string>

#include "core/image/RadioImage.h"
#include "core/link/CloneSession.h"
#include "core/text/TextTable.h"

namespace qx70 {

struct ConsoleCloneResult {
  CloneOutcome outcome = CloneOutcome::NotStarted;
  // Completed: "Reading completed!" / "Writing completed!"; otherwise the
  // failure: "Cannot Open Communication Port. (/dev/ttyUSB0: ...)", "Model
  // type is wrong.", "No reply from the radio: no reply to ...".
  std::string message;
  // SIGINT, SIGTERM or SIGHUP stopped the run (outcome Interrupted, or a clone that
  // completed just before); 0 otherwise.
  int signal = 0;
};

// --retries: absent is 0; a whole number 0..1000, else nullopt.
std::optional<int> ParseRetryCount(const std::optional<std::string>& text);

// Needs a QCoreApplication. retries: how often a failed clone starts again
// from the handshake before it gives up. SIGINT, SIGTERM and SIGHUP while it runs stop
// the clone: "E" goes out (given up on after a second) and the result says
// what was interrupted.
ConsoleCloneResult RunConsoleClone(CloneDirection direction, RadioImage& image, const std::string& device, int retries,
                                   Language language = Language::English);

// The exit status of a clone that did not complete, its message printed:
// 128 + the signal when interrupted (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP), else 1.
int CloneFailureStatus(const ConsoleCloneResult& result);

// A failed exchange as a statement ("No reply from the radio: no reply to
// ..."): the desktop's Retry or Cancel question is no answer for a script,
// which retries with --retries. A single write and a fleet write say the same.
std::string FailureStatement(const CloneFailure& failure, const std::string& device,
                             Language language = Language::English);

}  // namespace qx70
