/*
 * Turns a MessageRequest into a modal QMessageBox and the user's answer back into a MessageResult.
 * The ToQt overloads translate icon, default button and button set on the way in, and the switch
 * in Show translates the pressed standard button on the way out. A button with its own text has no
 * standard value, so it is recognised by its pointer instead.
 */
#include "desktop/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace qx70 {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(MessageResult r) {
  switch (r) {
    case MessageResult::Ok: return QMessageBox::Ok;
    case MessageResult::Cancel: return QMessageBox::Cancel;
    case MessageResult::Yes: return QMessageBox::Yes;
    case MessageResult::No: return QMessageBox::No;
    case MessageResult::Retry: return QMessageBox::Retry;
    // A button added by its text has no StandardButton value, so naming it as the default ends at
    // the Ok below.
    case MessageResult::Further: break;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons ToQt(MessageButtons b) {
  switch (b) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

MessageResult QtMessageBoxes::Show(const MessageRequest& request) {
  QMessageBox box(ToQt(request.icon), QString::fromStdString(request.title), QString::fromStdString(request.text),
                  ToQt(request.buttons), parent_);
  box.setDefaultButton(ToQt(request.defaultButton));
  if (!request.detail.empty()) box.setInformativeText(QString::fromStdString(request.detail));
  // Stays null when the request names no further button; otherwise the box owns the button.
  QPushButton* further = nullptr;
  if (!request.furtherButton.empty())
    further = box.addButton(QString::fromStdString(request.furtherButton), QMessageBox::ActionRole);
  const int answer = box.exec();
  // This test comes before the switch because the value exec returns for a custom button is not a
  // StandardButton and must not be read as one.
  if (further && box.clickedButton() == further) return MessageResult::Further;
  switch (answer) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Retry: return MessageResult::Retry;
    default: break;
  }
  // Closing a box that has a Cancel button counts as Cancel; otherwise as its only button.
  return request.buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
}

}  // namespace qx70
