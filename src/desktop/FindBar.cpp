/*
 * Builds a search strip that stays hidden until Open, then turns the typed text into a move of the
 * table's current cell. Each search reads the image, the language and the table's current row
 * afresh, so the bar stores no result between searches and repeating one steps on from the cell
 * last reached. Messages leave through the statusMessage signal. The bar holds references to the
 * state and the table, so both must outlive it.
 */
#include "desktop/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/editor/ChannelRanges.h"
#include "core/program/ProgramState.h"
#include "desktop/AccessibleNames.h"
#include "desktop/ChannelTable.h"

namespace qx70 {

FindBar::FindBar(const ProgramState& state, ChannelTable& table, QWidget* parent)
    : QWidget(parent), state_(state), table_(table) {
  setObjectName("fraFind");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  label_ = new QLabel(this);
  label_->setObjectName("lblFind");
  text_ = new QLineEdit(this);
  text_->setObjectName("txtFind");
  text_->setClearButtonEnabled(true);
  // The line edit has the focus while the user types, so its keys are caught here, before it
  // handles them itself.
  text_->installEventFilter(this);
  label_->setBuddy(text_);
  next_ = new QPushButton(this);
  next_->setObjectName("cmdFindNext");
  previous_ = new QPushButton(this);
  previous_->setObjectName("cmdFindPrevious");
  close_ = new QPushButton(QStringLiteral("×"), this);
  close_->setObjectName("cmdFindClose");
  close_->setFlat(true);
  layout->addWidget(label_);
  layout->addWidget(text_, 1);
  layout->addWidget(next_);
  layout->addWidget(previous_);
  layout->addWidget(close_);
  connect(next_, &QPushButton::clicked, this, [this] { Find(true); });
  connect(previous_, &QPushButton::clicked, this, [this] { Find(false); });
  connect(close_, &QPushButton::clicked, this, [this] {
    hide();
    table_.Grid()->setFocus(Qt::OtherFocusReason);
  });
  RefreshCaptions();
  // An explicit hide keeps the layout or parent from showing the bar along with itself; Open
  // brings it up.
  hide();
}

void FindBar::RefreshCaptions() {
  auto text = [this](TextId id) { return QString::fromStdString(state_.Text(id)); };
  label_->setText(text(TextId::FindLabel));
  next_->setText(text(TextId::FindNext));
  previous_->setText(text(TextId::FindPrevious));
  close_->setToolTip(text(TextId::FindCloseName));
  // The button's own text is just a cross, so words for it go into the tooltip and the accessible
  // text.
  SetAccessibleText(close_, text(TextId::FindCloseName));
  NameControls(this);
}

void FindBar::Open() {
  table_.CommitCellEdit();
  show();
  text_->setFocus(Qt::ShortcutFocusReason);
  text_->selectAll();
}

// Blanks around the text are dropped: " 145.5 " looks for "145.5", and blanks alone do nothing.
// Without a match the current cell stays where it is.
void FindBar::Find(bool forward) {
  const QString query = text_->text().trimmed();
  if (query.isEmpty()) return;
  const auto found = FindChannel(state_.image, query.toStdString(), table_.CurrentRow(), forward, state_.language);
  if (!found) {
    emit statusMessage(QString::fromStdString(state_.Text(TextId::FindNotFound)).arg(query));
    return;
  }
  // An empty message clears a "not found" left by an earlier search.
  emit statusMessage(QString());
  table_.SetCurrentCell(found->channel, found->column);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Shift+Enter gives false, the backward search; returning true keeps the key from the line
      // edit.
      Find(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      hide();
      table_.Grid()->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qx70
