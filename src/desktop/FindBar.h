#pragma once
// The find bar under the channel table (Ctrl+F): a text looked for in the
// frequencies, names and tones as the table shows them, the next or the
// previous channel holding it made the current cell. Enter finds the next,
// Shift+Enter the previous, Escape closes the bar and gives the table the
// focus back. The search itself is the core's (editor/ChannelRanges.h).

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qx70 {

struct ProgramState;
class ChannelTable;

class FindBar : public QWidget {  // object name "fraFind"
  Q_OBJECT
 public:
  FindBar(const ProgramState& state, ChannelTable& table, QWidget* parent = nullptr);

  void Open();  // shows the bar with its text selected
  void Find(bool forward);
  void RefreshCaptions();

 signals:
  void statusMessage(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const ProgramState& state_;
  ChannelTable& table_;
  QLabel* label_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace qx70
