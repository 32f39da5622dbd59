#pragma once
// frmAbout: the program's name, the radio it is for, its version and release.

#include <QDialog>
#include <string>
#include <vector>

#include "core/text/TextTable.h"

namespace qx70 {

struct ProgramState;

// The lines of the about text in a language, top to bottom.
std::vector<std::string> AboutLines(Language language);

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  AboutDialog(const ProgramState& state, QWidget* parent);
};

}  // namespace qx70
