#pragma once
// Small pieces the three settings dialogs share: the texts of the current
// language as QStrings, filling a list, and the Enter key that moves the focus
// on as Tab does. Their sizes in twips convert through Twips.h.

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "desktop/ProgramIcon.h"

namespace qx70::settings_ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

inline void FillList(QComboBox* list, const std::vector<std::string>& items) {
  list->clear();
  for (const std::string& item : items) list->addItem(Q(item));
}

inline bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Moves the focus from `widget` to the next control in tab order, exactly as a
// Tab key pressed there would.
inline void FocusNext(QWidget* widget) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &tab);
}

// Installed on lists and check boxes: Enter moves on instead of pressing the
// dialog's default button.
class EnterMovesFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent*>(event))) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) FocusNext(widget);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace qx70::settings_ui
