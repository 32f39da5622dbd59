/*
 * Shows a running clone and stands between the CloneSession and the user. Run() starts the session
 * and then waits in a local event loop, during which the session calls back through the CloneHost
 * methods to move the bar, ask about a retry or report the end. CloseCloneWindow() ends that loop,
 * and Run() then returns the session's outcome. A request for the connection check is only noted
 * in checkAsked_; the caller acts on it after the window is gone.
 */
#include "desktop/CloneWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "core/text/TextTable.h"
#include "desktop/AccessibleNames.h"
#include "desktop/MessageBoxes.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

// With no device there was nothing to open, so the reason and accessDenied are left out. An option
// name of "COM3" then gives "COM3: " and the no-such-port text, an empty name the text alone.
std::string PortOpenFailureDetail(const std::string& device, const std::string& reason, bool accessDenied,
                                  const std::string& optionName, Language language) {
  if (device.empty())
    return (optionName.empty() ? "" : optionName + ": ") + LoadText(TextId::NoSuchSerialPort, language);
  std::string detail = device + ": " + reason;
  // The advice on access goes on a line of its own below the system's reason.
  if (accessDenied) detail += "\n" + LoadText(TextId::JoinDialoutGroup, language);
  return detail;
}

std::string PortOpenFailureDetail(const QtSerialPort& port, const std::string& optionName, Language language) {
  return PortOpenFailureDetail(port.Device().toStdString(), port.ErrorString(), port.AccessDenied(), optionName,
                               language);
}

// The session is handed the timers and the pause of this window, so session_ must stay the last
// member declared: it is then built after them and destroyed before them.
CloneWindow::CloneWindow(CloneDirection direction, RadioImage& image, QtSerialPort& port, MessageBoxes& messages,
                         Language language, std::function<void()> showReadImage, QWidget* parent)
    : QDialog(parent),
      messages_(messages),
      port_(port),
      language_(language),
      showReadImage_(std::move(showReadImage)),
      session_(direction, image, CloneLink{port, sendTimer_, timeoutTimer_, handshakeTimer_, pause_}, *this, language) {
  setObjectName(QStringLiteral("frmClone"));
  sendTimer_.setObjectName(QStringLiteral("tmrSend"));
  timeoutTimer_.setObjectName(QStringLiteral("tmrTimeOut"));
  // A fixed border and a caption, but no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  // Needed because Run() uses show() with its own loop rather than QDialog::exec(), which would
  // make the window modal itself. It has to be set before the window is shown.
  setWindowModality(Qt::ApplicationModal);
  setWindowIcon(ProgramIcon());
  setWindowTitle(QString::fromStdString(
      LoadText(direction == CloneDirection::Read ? TextId::ReadWindowTitle : TextId::WriteWindowTitle, language)));

  prgClone_ = new QProgressBar(this);
  prgClone_->setObjectName(QStringLiteral("prgClone"));
  prgClone_->setTextVisible(false);
  // A twip is 1/1440 inch, so 5400 of them are 3.75 inches, or 360 pixels at 96 dpi.
  prgClone_->setMinimumWidth(TwipsToPixelsX(this, 5400));
  SetAccessibleText(prgClone_, QString::fromStdString(LoadText(TextId::ProgressName, language)));
  percentLabel_ = new QLabel(this);
  percentLabel_->setObjectName(QStringLiteral("lblPercent"));
  percentLabel_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  const int sideMargin = TwipsToPixelsX(this, 300);
  const int topMargin = TwipsToPixelsY(this, 240);
  layout->setContentsMargins(sideMargin, topMargin, sideMargin, topMargin);
  layout->setSpacing(TwipsToPixelsY(this, 180));
  layout->addWidget(prgClone_);
  layout->addWidget(percentLabel_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Has to follow the creation of the bar and the label, which ShowProgress() uses without a
  // check.
  ShowProgress(0, session_.ProgressMaximum(), InitialProgressLabel(language));
}

CloneWindow::~CloneWindow() = default;

// Serves for one clone: closing_ is not reset, so another call after the window has closed would
// not wait for its session.
CloneOutcome CloneWindow::Run() {
  // When the start fails, the window is not shown at all and the outcome is the one the session
  // has set.
  if (!session_.Start()) return session_.Outcome();
  // The session may already have closed the window during Start(). Its quit() came before the loop
  // ran and has no effect on a later exec(), which would then wait with nothing left to end it.
  if (closing_) return session_.Outcome();
  show();
  loop_.exec();
  hide();
  return session_.Outcome();
}

void CloneWindow::ShowProgress(float value, float maximum, const std::string& label) {
  // The maximum goes first because QProgressBar ignores a value outside its range. Fractions are
  // cut off: 45.7 shows as 45.
  prgClone_->setMaximum(static_cast<int>(maximum));
  prgClone_->setValue(static_cast<int>(value));
  percentLabel_->setText(QString::fromStdString(label));
}

void CloneWindow::ShowReadImage() {
  if (showReadImage_) showReadImage_();
}

// Takes the window off the screen but leaves the loop running; Run() goes on waiting until
// CloseCloneWindow().
void CloneWindow::HideCloneWindow() { hide(); }

void CloneWindow::CloseCloneWindow() {
  closing_ = true;
  hide();
  loop_.quit();
}

// The error text passed in is not used: the port itself supplies the reason together with its
// device name and whether access was denied.
void CloneWindow::ReportPortNotOpened(const std::string&) {
  MessageRequest box{LoadText(TextId::CannotOpenPort, language_), kProductName, MessageIcon::Critical,
                     MessageButtons::Ok};
  box.detail = PortOpenFailureDetail(port_, {}, language_);
  if (offerCheck_) box.furtherButton = LoadText(TextId::ConnectionCheckOffer, language_);
  if (messages_.Show(box) == MessageResult::Further) checkAsked_ = true;
}

void CloneWindow::ReportCompleted(CloneDirection direction) {
  if (!completionShown_) return;
  messages_.Show(
      {LoadText(direction == CloneDirection::Read ? TextId::ReadingCompleted : TextId::WritingCompleted, language_),
       kProductName, MessageIcon::Information, MessageButtons::Ok});
}

void CloneWindow::ReportWrongModel() {
  messages_.Show({LoadText(TextId::ModelTypeWrong, language_), LoadText(TextId::Error, language_), MessageIcon::None,
                  MessageButtons::Ok});
}

// Returns true for Retry alone. Choosing the connection check sets checkAsked_ and returns false,
// the same answer to the session as Cancel.
bool CloneWindow::RetryAfterFailure(const CloneFailure& failure) {
  // A port that kept talking without the radio's ACK is likely the wrong
  // port; the question says so before asking.
  std::string text = LoadText(TextId::CheckConnectionRetry, language_);
  // The explanation is put in front, so the text still ends with the question that the buttons
  // answer.
  if (failure.kind == FailureKind::StrayData) text = LoadText(TextId::PortSendsOtherData, language_) + "\r\n" + text;
  MessageRequest box{text, LoadText(TextId::Error, language_), MessageIcon::Critical, MessageButtons::RetryCancel,
                     MessageResult::Retry};
  // What failed: the exchange, how many bytes came, a port that went away.
  if (failure.kind != FailureKind::None) box.detail = DescribeFailure(failure, port_.Device().toStdString());
  if (offerCheck_) box.furtherButton = LoadText(TextId::ConnectionCheckOffer, language_);
  const MessageResult answer = messages_.Show(box);
  if (answer == MessageResult::Further) checkAsked_ = true;
  return answer == MessageResult::Retry;
}

void CloneWindow::closeEvent(QCloseEvent* event) {
  // A close request from the window system is refused while the clone runs; otherwise the window
  // would vanish while Run() was still waiting in its loop.
  if (!closing_) event->ignore();
}

}  // namespace qx70
