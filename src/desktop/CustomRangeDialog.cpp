#include "desktop/CustomRangeDialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/MessageBoxes.h"
#include "desktop/ProgramIcon.h"
#include "desktop/Twips.h"

namespace qx70 {

CustomRangeDialog::CustomRangeDialog(const ProgramState& state, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), state_(state), messages_(messages) {
  auto text = [&](TextId id) { return QString::fromStdString(state_.Text(id)); };
  setObjectName(QStringLiteral("frmSetFreqRange"));
  setWindowTitle(text(TextId::Custom));
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* frame = new QGroupBox(this);
  auto* grid = new QGridLayout(frame);
  const TextId captions[2] = {TextId::LowerLimit, TextId::UpperLimit};
  const int starts[2] = {kCustomLowest, kCustomHighest};
  for (int i = 0; i < 2; ++i) {
    auto* label = new QLabel(text(captions[i]) + " (MHz)", frame);
    label->setObjectName(QStringLiteral("LblFreq%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    auto* box = new QLineEdit(QString::number(starts[i]), frame);
    box->setObjectName(QStringLiteral("TxtFreq%1").arg(i));
    box->setMaxLength(3);
    box->setAlignment(Qt::AlignCenter);
    // The key filter below drops anything but digits; the validator keeps
    // pasted or dropped text to digits too.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), box));
    box->setFixedWidth(TwipsToPixelsX(this, 1100));
    box->installEventFilter(this);
    label->setBuddy(box);
    limitBoxes_[i] = box;
    grid->addWidget(label, 0, 2 * i, Qt::AlignCenter);
    grid->addWidget(box, 1, 2 * i, Qt::AlignCenter);
  }
  auto* line = new QFrame(frame);
  line->setFrameShape(QFrame::HLine);
  line->setFixedWidth(TwipsToPixelsX(this, 300));
  grid->addWidget(line, 1, 1, Qt::AlignCenter);
  grid->setHorizontalSpacing(TwipsToPixelsX(this, 150));

  auto* buttons = new QHBoxLayout;
  const auto addButton = [&](TextId caption, const char* name) {
    auto* button = new QPushButton(text(caption), this);
    button->setObjectName(name);
    // Enter on a focused button presses it, as users expect of a dialog;
    // Enter in a box is taken by the box's own handling below.
    button->setAutoDefault(true);
    buttons->addWidget(button);
    return button;
  };
  okButton_ = addButton(TextId::Ok, "Command1_0");
  cancelButton_ = addButton(TextId::Cancel, "Command1_1");
  connect(okButton_, &QPushButton::clicked, this, &CustomRangeDialog::OnOk);
  // Esc and the close box reject the dialog as Cancel does.
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  NameControls(this);
}

int CustomRangeDialog::Value(int index) const {
  // An empty box reads 0.
  return limitBoxes_[index]->text().toInt();
}

BandLimits CustomRangeDialog::Limits() const { return {Value(0), Value(1)}; }

void CustomRangeDialog::LeaveBox(int index) {
  const CustomRangeTexts corrected = CorrectCustomRange({Value(0), Value(1)}, index == 1);
  if (corrected.min != Value(0)) limitBoxes_[0]->setText(QString::number(corrected.min));
  if (corrected.max != Value(1)) limitBoxes_[1]->setText(QString::number(corrected.max));
}

bool CustomRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 2; ++i) {
    if (watched != limitBoxes_[i]) continue;
    switch (event->type()) {
      case QEvent::FocusIn:
        // Select the whole text once the click that gave the focus is done.
        QTimer::singleShot(0, limitBoxes_[i], &QLineEdit::selectAll);
        break;
      case QEvent::FocusOut: LeaveBox(i); break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          focusNextChild();
          return true;
        }
        // Digits and the editing keys reach the box; other characters are
        // dropped. Tab, Esc and the cursor keys keep their usual work.
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()) break;
        const QChar ch = typed.at(0);
        if (ch >= QChar('0') && ch <= QChar('9')) break;
        return true;
      }
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CustomRangeDialog::OnOk() {
  // The button's access key does not take the focus from the box; correct it
  // as leaving it would.
  for (int i = 0; i < 2; ++i)
    if (limitBoxes_[i]->hasFocus()) LeaveBox(i);
  const MessageResult answer = messages_.Show({state_.Text(TextId::FrequencyDataWillBeCleared), kProductName,
                                               MessageIcon::Exclamation, MessageButtons::OkCancel, MessageResult::Ok});
  if (answer != MessageResult::Ok) return;
  accept();
}

}  // namespace qx70
