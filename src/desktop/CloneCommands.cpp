/*
 * Reads a radio into the open image, writes the image to a radio, compares the two, and lets the
 * user choose the serial port. The three radio commands share one path: open the chosen port as a
 * trial, then run a CloneWindow in a scope of its own, so that it is destroyed before any
 * follow-up dialog or the connection check. A write is a read into a scratch image, a backup of
 * that, an optional list of changes, and then the write itself. Reading keeps its backup after the
 * image is in place, while writing makes the backup a condition for going on.
 */
#include "desktop/CloneCommands.h"

#include "core/editor/ChannelRows.h"
#include "desktop/BackupCommands.h"
#include "desktop/CloneWindow.h"
#include "desktop/CommPortDialog.h"
#include "desktop/DiffDialog.h"
#include "desktop/MessageBoxes.h"
#include "qt/PortChoice.h"
#include "qt/QtSerialPort.h"
#include "qt/QtTimers.h"
#include "qt/SettingsKey.h"

namespace qx70 {

namespace {

// Is the cable there? CannotOpenPort when the port does not open.
bool TrialOpenPort(const CloneCommandContext& context, QtSerialPort& port) {
  // The port object belongs to the caller, which passes the same one on to the clone window once
  // this trial has succeeded.
  SleepPause pause;
  if (TrialOpen(port, pause)) return true;
  MessageRequest box{context.state.Text(TextId::CannotOpenPort), kProductName, MessageIcon::Critical,
                     MessageButtons::Ok};
  // The COM name matters only when no device stands behind the chosen option: commPortNumber 3
  // with an empty device is reported as "COM3: " and the reason.
  box.detail =
      PortOpenFailureDetail(port, "COM" + std::to_string(context.state.commPortNumber), context.state.language);
  // The extra button appears only when there is a callback behind it, since calling an empty
  // std::function throws std::bad_function_call.
  if (context.connectionCheck) box.furtherButton = context.state.Text(TextId::ConnectionCheckOffer);
  if (context.messages.Show(box) == MessageResult::Further) context.connectionCheck();
  return false;
}

// Closing or cancelling the question counts as a refusal; just the Ok answer goes on.
bool Confirm(const CloneCommandContext& context, TextId question) {
  const MessageResult answer =
      context.messages.Show({context.state.Text(question) + "\r\n" + context.state.Text(TextId::DoYouWishToContinue),
                             kProductName, MessageIcon::Question, MessageButtons::OkCancel});
  return answer == MessageResult::Ok;
}

}  // namespace

CloneOutcome ReadFromRadio(const CloneCommandContext& context) {
  QtSerialPort port(ChosenDevice(context.state));
  if (!TrialOpenPort(context, port)) return CloneOutcome::NotStarted;
  if (!Confirm(context, TextId::ReadDataFromRadio)) return CloneOutcome::NotStarted;
  // Stays set while the clone runs, the rows are drawn and the snapshot is taken. Nothing returns
  // between here and the reset below, so a failed or cancelled read clears it too.
  context.state.loadingImage = true;
  CloneOutcome outcome;
  bool checkAsked = false;
  {
    CloneWindow window(CloneDirection::Read, context.state.image, port, context.messages, context.state.language,
                       context.showReadImage, context.parent);
    window.OfferConnectionCheck(static_cast<bool>(context.connectionCheck));
    outcome = window.Run();
    // Copied out because the window ends with this scope, while the check has to wait until after
    // it.
    checkAsked = window.ConnectionCheckAsked();
  }
  if (context.focusTable) context.focusTable();
  if (outcome == CloneOutcome::Completed) {
    // The rows are drawn (which erases out-of-band channels) before the
    // snapshot, so a fresh read never counts as modified.
    context.state.image.TakeSnapshot();
    if (context.refreshTitle) context.refreshTitle();
    // The result is not needed here, as the radio's contents are already in the open image;
    // WriteToRadio does depend on it.
    KeepReadBackup(context.state, context.messages, port.Device().toStdString(), context.state.image);
  }
  context.state.loadingImage = false;
  // The port is closed again: the check may open it.
  if (checkAsked) context.connectionCheck();
  return outcome;
}

CloneOutcome WriteToRadio(const CloneCommandContext& context) {
  // Done before anything is compared or sent, so both the list of changes and the write include
  // this record.
  StoreFirstProgrammedChannel(context.state.image);
  QtSerialPort port(ChosenDevice(context.state));
  if (!TrialOpenPort(context, port)) return CloneOutcome::NotStarted;
  if (!Confirm(context, TextId::WriteDataToRadio)) return CloneOutcome::NotStarted;
  // The radio is read first: what it holds is kept as a backup (no radio is
  // written whose old contents were not kept) and shows what the write changes.
  RadioImage radio = context.state.image;  // the radio must answer with the image's ident
  CloneOutcome outcome;
  bool checkAsked = false;
  {
    CloneWindow read(CloneDirection::Read, radio, port, context.messages, context.state.language, nullptr,
                     context.parent);
    // The preparing read stays quiet, so the user sees one completion message, that of the write.
    read.SetCompletionShown(false);
    read.OfferConnectionCheck(static_cast<bool>(context.connectionCheck));
    outcome = read.Run();
    checkAsked = read.ConnectionCheckAsked();
  }
  if (outcome != CloneOutcome::Completed) {
    // The port is closed again: the check may open it.
    if (checkAsked) context.connectionCheck();
    return outcome;
  }
  // An empty result means no backup was kept, and the write stops before the radio is touched.
  if (KeepReadBackup(context.state, context.messages, port.Device().toStdString(), radio).empty())
    return CloneOutcome::NotStarted;
  if (ReadShowChangesBeforeWrite()) {
    // The radio's bytes come first and the image's second, from what is there to what will be
    // there. CompareWithRadio passes them the other way round.
    DiffDialog changes(context.state, radio.Bytes(), context.state.image.Bytes(), port.Device().toStdString(),
                       DiffDialog::Purpose::BeforeWrite, context.parent);
    const bool write = changes.exec() == QDialog::Accepted;
    // "Don't ask again" is stored only together with an accepted write; cancelling leaves the
    // setting as it was.
    if (write && changes.DontAskAgain()) WriteShowChangesBeforeWrite(false);
    if (!write) return CloneOutcome::NotStarted;
  }
  {
    CloneWindow window(CloneDirection::Write, context.state.image, port, context.messages, context.state.language,
                       nullptr, context.parent);
    window.OfferConnectionCheck(static_cast<bool>(context.connectionCheck));
    outcome = window.Run();
    checkAsked = window.ConnectionCheckAsked();
  }
  if (checkAsked) context.connectionCheck();
  return outcome;
}

// Asks no question first, because neither the radio nor the open image is changed: the read fills
// a copy.
void CompareWithRadio(const CloneCommandContext& context) {
  QtSerialPort port(ChosenDevice(context.state));
  if (!TrialOpenPort(context, port)) return;
  RadioImage radio = context.state.image;  // the radio must answer with the image's ident
  {
    CloneWindow read(CloneDirection::Read, radio, port, context.messages, context.state.language, nullptr,
                     context.parent);
    read.SetCompletionShown(false);
    if (read.Run() != CloneOutcome::Completed) return;
  }
  KeepReadBackup(context.state, context.messages, port.Device().toStdString(), radio);
  DiffDialog dialog(context.state, context.state.image.Bytes(), radio.Bytes(), port.Device().toStdString(),
                    DiffDialog::Purpose::Compare, context.parent);
  dialog.exec();
}

// The result of exec() is not needed: the dialog puts the choice into the state itself when
// accepted, and leaves the state alone when cancelled.
void ChooseCommPort(ProgramState& state, QWidget* parent) {
  CommPortDialog dialog(state, ListedSerialPorts(), parent);
  dialog.exec();
}

}  // namespace qx70
