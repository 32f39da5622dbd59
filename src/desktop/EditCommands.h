#pragma once
// The Edit menu and the channel table's context menu: undo and redo of the
// image history, the channel commands of the table and the two sorts. Both
// menus hold the same actions; their captions follow the language.

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <vector>

#include "core/text/TextTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace qx70 {

struct ProgramState;
class ChannelTable;
class UndoHistory;

// A menu caption without its access key: "&Delete Channel" -> "Delete
// Channel", "删除信道(&D)" -> "删除信道".
QString WithoutAccessKey(const QString& caption);

class EditCommands : public QObject {
  Q_OBJECT
 public:
  EditCommands(const ProgramState& state, ChannelTable& table, UndoHistory& history, QWidget* window);

  // The Edit menu ("mnuEdit") into the bar before `before`.
  QMenu* AddMenu(QMenuBar* bar, QAction* before);
  QMenu* ContextMenu() const { return context_; }  // "mnuChannelContext"
  void RefreshCaptions();

  QAction* Undo() const { return undo_; }
  QAction* Redo() const { return redo_; }

 signals:
  void findRequested();  // Ctrl+F: the find bar

 private:
  QAction* AddAction(const char* name, TextId text, std::vector<QKeySequence> keys, void (EditCommands::*slot)());
  void OnUndo();
  void OnRedo();
  void OnCopy();
  void OnFind();
  void OnCut();
  void OnPaste();
  void OnClear();
  void OnFillDown();
  void OnInsert();
  void OnDelete();
  void OnSelectAll();
  void OnSortByFrequency();
  void OnSortByName();

  const ProgramState& state_;
  ChannelTable& table_;
  UndoHistory& history_;
  QWidget* window_;
  QMenu* context_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* menuAction_ = nullptr;  // the Edit menu's title
  int selected_ = 0;               // channels selected as rows
  struct Item {
    QAction* action;
    TextId text;
  };
  std::vector<Item> items_;  // every action but undo and redo, in menu order
};

}  // namespace qx70
