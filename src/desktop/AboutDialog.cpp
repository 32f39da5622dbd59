/*
 * Builds the About box: an icon beside a block of product and release lines, a rule, and an OK
 * button. AboutLines makes the lines for a language without needing a window, and the constructor
 * joins them into one label. Texts are read from the program state once, during construction, so
 * an open box does not follow a later change of language.
 */
#include "desktop/AboutDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

std::vector<std::string> AboutLines(Language language) {
  const std::string product = kProductName;
  return {
      product + " " + LoadText(TextId::RadioProgrammingSoftware, language),
      LoadText(TextId::For, language) + " " + product,
      "",
      LoadText(TextId::Version, language) + " 1.05",
      LoadText(TextId::Release, language) + " 8/25/2009",
  };
}

AboutDialog::AboutDialog(const ProgramState& state, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QString::fromStdString(state.Text(TextId::About) + " " + kProductName));
  const QIcon icon = ProgramIcon();
  setWindowIcon(icon);
  // CustomizeWindowHint turns off the default title bar buttons, so only the hints listed here
  // apply.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  QStringList lines;
  for (const std::string& line : AboutLines(state.language)) lines << QString::fromStdString(line);
  const QString about = lines.join('\n');
  auto* picture = new QLabel(this);
  picture->setPixmap(icon.pixmap(32, 32));
  // Keeps the icon level with the first line of text instead of centred against the whole block.
  picture->setAlignment(Qt::AlignTop);
  auto* aboutLabel = new QLabel(about, this);
  aboutLabel->setObjectName(QStringLiteral("lblAbout"));
  // Plain text stops Qt from guessing that a line is rich text, and keeps the line breaks.
  aboutLabel->setTextFormat(Qt::PlainText);
  aboutLabel->setMinimumWidth(TwipsToPixelsX(this, 3600));

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);

  // OK is both the default and the cancel button: Enter, Esc and a click close the box.
  auto* okButton = new QPushButton(QString::fromStdString(state.Text(TextId::Ok)), this);
  okButton->setObjectName(QStringLiteral("cmdOK"));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  // This row and the button row have no parent yet; addLayout below hands them to the dialog's
  // main layout, which then owns them.
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(TwipsToPixelsX(this, 200));
  top->addWidget(aboutLabel, 1);
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the free width and pushes OK to the end of the row.
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(rule);
  layout->addLayout(buttons);
  // Holds the dialog at its size hint, so it grows with longer texts but cannot be resized by the
  // user; the fixed-size window flag above matters only on Windows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qx70
