/*
 * Makes one QAction for each editing command and puts the same actions into the window, the
 * context menu and the Edit menu. Undo and redo work on the history's stack, Find only emits a
 * signal, and the others call the channel table. RefreshCaptions rewrites captions and the enabled
 * state of undo and redo from the history, the selection count and the current language. Stack and
 * selection signals call it, but after a change of language it has to be called from outside. The
 * order of the AddAction calls is the order in both menus.
 */
#include "desktop/EditCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "core/program/ProgramState.h"
#include "desktop/ChannelTable.h"
#include "desktop/UndoHistory.h"

namespace qx70 {

QString WithoutAccessKey(const QString& caption) {
  QString text = caption;
  // The bracketed form has to go first: with the ampersand already removed, "Find (&F)" would be
  // "Find (F)" and no longer match. Here it becomes "Find " and the trim below drops the space.
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// State, table and history are held by reference and must stay alive as long as a signal can reach
// this object, which the window owns as its child.
EditCommands::EditCommands(const ProgramState& state, ChannelTable& table, UndoHistory& history, QWidget* window)
    : QObject(window), state_(state), table_(table), history_(history), window_(window) {
  undo_ = AddAction("mnuEdit_Undo", TextId::EditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &EditCommands::OnUndo);
  redo_ = AddAction("mnuEdit_Redo", TextId::EditRedo,
                    {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                    &EditCommands::OnRedo);
  // The clearing has to come after these two and before the first channel command: what is added
  // from here on is what the menu loops and the caption loop go through.
  items_.clear();  // undo and redo take their captions from the history
  // The channel keys work in the table as they always have; the shortcuts
  // here reach the same commands from anywhere in the window.
  AddAction("mnuEdit_Copy", TextId::EditCopyChannel, {QKeySequence(Qt::CTRL | Qt::Key_C)}, &EditCommands::OnCopy);
  AddAction("mnuEdit_Cut", TextId::EditCutChannel, {QKeySequence(Qt::CTRL | Qt::Key_X)}, &EditCommands::OnCut);
  AddAction("mnuEdit_Paste", TextId::EditPasteChannel, {QKeySequence(Qt::CTRL | Qt::Key_V)}, &EditCommands::OnPaste);
  AddAction("mnuEdit_Insert", TextId::EditInsertChannel,
            {QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::SHIFT | Qt::Key_F9)}, &EditCommands::OnInsert);
  AddAction("mnuEdit_Delete", TextId::EditDeleteChannel, {QKeySequence(Qt::SHIFT | Qt::Key_F10)},
            &EditCommands::OnDelete);
  // Delete works in the table itself, where an open editor keeps it for its text.
  AddAction("mnuEdit_Clear", TextId::EditClearChannels, {}, &EditCommands::OnClear);
  // Ctrl+D is the broadcast radio's.
  AddAction("mnuEdit_FillDown", TextId::EditFillDown, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
            &EditCommands::OnFillDown);
  AddAction("mnuEdit_SelectAll", TextId::EditSelectAllChannels, {QKeySequence(Qt::CTRL | Qt::Key_A)},
            &EditCommands::OnSelectAll);
  AddAction("mnuEdit_Find", TextId::EditFind, {QKeySequence(Qt::CTRL | Qt::Key_F)}, &EditCommands::OnFind);
  AddAction("mnuEdit_SortByFrequency", TextId::EditSortByFrequency, {}, &EditCommands::OnSortByFrequency);
  AddAction("mnuEdit_SortByName", TextId::EditSortByName, {}, &EditCommands::OnSortByName);

  context_ = new QMenu(window);
  context_->setObjectName("mnuChannelContext");
  context_->addAction(undo_);
  context_->addAction(redo_);
  context_->addSeparator();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // The separator is placed by object name, here and in AddMenu, so renaming this action would
    // lose it in both menus.
    if (items_[i].action->objectName() == QLatin1String("mnuEdit_SelectAll")) context_->addSeparator();
    context_->addAction(items_[i].action);
  }
  // popup takes a position on the screen, so the signal must carry a global point. It returns at
  // once and does not wait for a choice.
  connect(&table_, &ChannelTable::contextMenuRequested, context_, [this](QPoint at) { context_->popup(at); });
  // The count serves the captions alone; the commands leave it to the table to know its selection.
  connect(&table_, &ChannelTable::selectionCountChanged, this, [this](int channels) {
    selected_ = channels;
    RefreshCaptions();
  });
  // Pushing, undoing and redoing a step all move the stack's index, so this signal covers the
  // three of them.
  connect(&history_.Stack(), &QUndoStack::indexChanged, this, &EditCommands::RefreshCaptions);
  connect(&history_.Stack(), &QUndoStack::cleanChanged, this, &EditCommands::RefreshCaptions);
  // AddAction sets no text, so the actions have their first captions only after this call.
  RefreshCaptions();
}

QAction* EditCommands::AddAction(const char* name, TextId text, std::vector<QKeySequence> keys,
                                 void (EditCommands::*slot)()) {
  auto* action = new QAction(window_);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(QList<QKeySequence>(keys.begin(), keys.end()));
  // As the other menu items: the shortcuts work while an editor has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  // The shortcut works through the window itself and so does not depend on AddMenu having been
  // called.
  window_->addAction(action);
  connect(action, &QAction::triggered, this, slot);
  // The id kept is the one for a single channel; RefreshCaptions derives the plural from it.
  items_.push_back({action, text});
  return action;
}

QMenu* EditCommands::AddMenu(QMenuBar* bar, QAction* before) {
  auto* menu = new QMenu(bar);
  menu->setObjectName("mnuEdit");
  menu->menuAction()->setObjectName("mnuEdit");
  menu->menuAction()->setText(QString::fromStdString(state_.Text(TextId::EditMenu)));
  // A null `before` puts the menu at the end of the bar.
  bar->insertMenu(before, menu);
  menu->addAction(undo_);
  menu->addAction(redo_);
  menu->addSeparator();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].action->objectName() == QLatin1String("mnuEdit_SelectAll")) menu->addSeparator();
    menu->addAction(items_[i].action);
  }
  // Kept so that RefreshCaptions can retitle the menu; until AddMenu has run it is null and passed
  // over there.
  menuAction_ = menu->menuAction();
  return menu;
}

void EditCommands::RefreshCaptions() {
  auto text = [this](TextId id) { return QString::fromStdString(state_.Text(id)); };
  if (menuAction_) menuAction_->setText(text(TextId::EditMenu));
  // With several channels selected, the channel commands say so.
  for (const Item& item : items_) {
    // The plural is chosen in a local copy and item.text keeps the singular, so the caption goes
    // back when the selection shrinks. With selected_ at 3, EditCopyChannel becomes
    // EditCopyChannels; at 0 or 1 it stays. Commands without a plural keep their caption.
    TextId caption = item.text;
    if (selected_ > 1) {
      if (caption == TextId::EditCopyChannel) caption = TextId::EditCopyChannels;
      if (caption == TextId::EditCutChannel) caption = TextId::EditCutChannels;
      if (caption == TextId::EditInsertChannel) caption = TextId::EditInsertChannels;
      if (caption == TextId::EditDeleteChannel) caption = TextId::EditDeleteChannels;
    }
    item.action->setText(text(caption));
  }
  // Filled in by UndoName and again by RedoName, and read only where the call returned true.
  TextId step{};
  const bool canUndo = history_.UndoName(step);
  undo_->setEnabled(canUndo);
  // The step's name goes into the "%1" of the caption without its access key: "&Delete Channel" is
  // put in as "Delete Channel", since its ampersand would otherwise mark a second access key in
  // the item.
  undo_->setText(canUndo ? text(TextId::EditUndoStep).arg(WithoutAccessKey(text(step))) : text(TextId::EditUndo));
  const bool canRedo = history_.RedoName(step);
  redo_->setEnabled(canRedo);
  redo_->setText(canRedo ? text(TextId::EditRedoStep).arg(WithoutAccessKey(text(step))) : text(TextId::EditRedo));
}

void EditCommands::OnUndo() {
  table_.CommitCellEdit();  // an open edit becomes a step first, and is the one undone
  history_.Stack().undo();
}

void EditCommands::OnRedo() {
  // If the open edit becomes a new step, pushing it drops the steps that were waiting to be
  // redone, and redo then has nothing to do.
  table_.CommitCellEdit();
  history_.Stack().redo();
}

// These slots pass no channels along, as the table acts on its own selection.
void EditCommands::OnCopy() { table_.CopyChannels(); }
void EditCommands::OnFind() { emit findRequested(); }
void EditCommands::OnCut() { table_.CutChannels(); }
void EditCommands::OnPaste() { table_.PasteChannels(); }
void EditCommands::OnClear() { table_.ClearChannels(); }
void EditCommands::OnFillDown() { table_.FillDown(); }
void EditCommands::OnInsert() { table_.InsertChannels(); }
void EditCommands::OnDelete() { table_.DeleteChannels(); }

void EditCommands::OnSelectAll() {
  // Ends an open cell edit before the selection changes under it.
  table_.CommitCellEdit();
  table_.SelectAllChannels();
}

void EditCommands::OnSortByFrequency() { table_.SortChannels(ChannelSortKey::ReceiveFrequency); }
void EditCommands::OnSortByName() { table_.SortChannels(ChannelSortKey::NameThenFrequency); }

}  // namespace qx70
