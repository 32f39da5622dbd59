#pragma once
// frmClone: the modal window of a running clone, with its caption, progress
// bar and percentage label. It has no close box and ignores Esc: the user
// leaves it only through the Retry/Cancel question or by completion. What the
// session reports, it shows in message boxes.

#include <QDialog>
#include <QEventLoop>
#include <functional>

#include "core/link/CloneSession.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"

class QLabel;
class QProgressBar;

namespace qx70 {

class MessageBoxes;

// The second line of "Cannot Open Communication Port.": the device and the
// system's reason ("/dev/ttyUSB0: Permission denied"), and for a device this
// user may not open, how to get access. An empty device is an option COMn
// with no such port, named by `optionName` ("COM3").
std::string PortOpenFailureDetail(const std::string& device, const std::string& reason, bool accessDenied,
                                  const std::string& optionName, Language language);
// The same for the port's last open.
std::string PortOpenFailureDetail(const QtSerialPort& port, const std::string& optionName, Language language);

class CloneWindow : public QDialog, public CloneHost {
  Q_OBJECT
 public:
  // showReadImage runs when a read has put the radio's image in place: the
  // band lists and all 199 rows follow it.
  CloneWindow(CloneDirection direction, RadioImage& image, QtSerialPort& port, MessageBoxes& messages,
              Language language, std::function<void()> showReadImage, QWidget* parent = nullptr);
  ~CloneWindow() override;

  // Opens the port and runs the clone until the window closes.
  CloneOutcome Run();
  const CloneSession& Session() const { return session_; }
  // The failures offer the connection check; choosing it ends the clone as
  // Cancel does, and ConnectionCheckAsked() then says so.
  void OfferConnectionCheck(bool offer) { offerCheck_ = offer; }
  bool ConnectionCheckAsked() const { return checkAsked_; }
  // A read that only prepares a write (its backup and what will change) ends
  // without "Reading completed!".
  void SetCompletionShown(bool shown) { completionShown_ = shown; }

  void ShowProgress(float value, float maximum, const std::string& label) override;
  void ShowReadImage() override;
  void HideCloneWindow() override;
  void CloseCloneWindow() override;
  // Texts 1600, 1608/1609 and 1638; the Retry/Cancel question 1607, after
  // 1639 when the port kept sending something other than the radio's answer.
  void ReportPortNotOpened(const std::string& systemError) override;
  void ReportCompleted(CloneDirection direction) override;
  void ReportWrongModel() override;
  bool RetryAfterFailure(const CloneFailure& failure) override;

  void reject() override {}  // Esc does nothing here

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* percentLabel_ = nullptr;
  QProgressBar* prgClone_ = nullptr;
  MessageBoxes& messages_;
  QtSerialPort& port_;
  Language language_;
  std::function<void()> showReadImage_;
  // The session's three timers, as HeadlessClone has them.
  QtTimer sendTimer_;       // the send tick
  QtTimer timeoutTimer_;    // the reply's time-out
  QtTimer handshakeTimer_;  // the handshake's limit
  SleepPause pause_;
  QEventLoop loop_;
  bool closing_ = false;
  bool offerCheck_ = false;
  bool checkAsked_ = false;
  bool completionShown_ = true;
  CloneSession session_;
};

}  // namespace qx70
