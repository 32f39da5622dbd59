#pragma once
// frmLanguage: English or Chinese. OK sets the program's language when the
// choice differs; Cancel and the close box change nothing.

#include <QDialog>

class QComboBox;

namespace qx70 {

struct ProgramState;

class LanguageDialog : public QDialog {
  Q_OBJECT
 public:
  LanguageDialog(ProgramState& state, QWidget* parent);

 private:
  void OnOk();
  ProgramState& state_;
  QComboBox* languageList_ = nullptr;
};

}  // namespace qx70
