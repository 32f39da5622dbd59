/*
 * The parent is held in a QPointer, so once that widget is destroyed later boxes simply open
 * without a parent.
 */
#pragma once
#include <QPointer>
#include <QWidget>

#include "desktop/MessageBoxes.h"

namespace qx70 {

// QMessageBox over a parent window.
class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  MessageResult Show(const MessageRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace qx70
