#pragma once
// frmMain, the program's one main window: the general lists (model and band,
// plus the hidden step and manual lists), the channel table, the menus, the
// toolbar and the date and time status bar. Creating it runs the start-up:
// the remembered settings, a blank image of the remembered band, the snapshot
// and the captions of the remembered language. Closing it asks to save a
// modified image and writes the settings back.

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "core/program/ProgramState.h"
#include "desktop/UndoHistory.h"

class QAction;
class QMenu;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace qx70 {

class ChannelTable;
class FindBar;
class BatchDialog;
class StationWindow;
class EditCommands;
class FileCommands;
class UndoHistory;
class FileDialogs;
class MessageBoxes;

struct MainWindowServices {  // what tests replace
  MessageBoxes& messages;
  FileDialogs& files;
};

class MainWindow : public QMainWindow {  // object name "frmMain"
  Q_OBJECT
 public:
  explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);  // runs the start-up
  ~MainWindow() override;

  ProgramState& State();
  ChannelTable& Table();
  MessageBoxes& Messages();
  FileDialogs& Files();

  // False when the start-up stopped on an error (already reported); the
  // window then only waits to be closed.
  bool StartedUp() const { return startedUp_; }

  void ShowImageBand();  // select model entry 0 and band entry BandIndex, by code (no pick handling)
  void ShowGeneralLists();
  void RefreshMainFace();
  void RefreshTitle();     // setWindowTitle(BuildMainTitle(State()))
  UndoHistory& History();  // the image's undo history
  EditCommands& Editing() { return *editCommands_; }
  void ResetHistory();  // New and Open: a fresh history

  // A file named on the command line or dropped on the window: a data file
  // is opened as File > Open opens it (the save question first when the image
  // is modified), a channel list (*.csv) imported by its Locations with the
  // report shown; anything else is refused with a message and changes nothing.
  void OpenGivenFile(const std::string& path);
  // File > Recent Files: the remembered list as menu entries (name, folder as tooltip).
  void ShowRecentFiles();

  // Command slots, one per menu item; each first calls Table().CommitCellEdit().
 public slots:
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileImportChannels();
  void OnImportBandChanged();
  void OnFileExportChannels();
  void OnFileOpenBackups();
  void OnFileCompare();
  void OnFileCompareRadio();
  void OnFilePrint();
  void OnFileExit();
  void OnProgramRead();
  void OnProgramWrite();
  void OnProgramStation();
  void OnProgramRadio();
  void OnProgramOptFeatures();
  void OnProgramBatch();
  void OnSetupCommPort();
  void OnSetupLang();
  void OnHelpConnectionCheck();
  void OnHelpAbout();
  void OnMemoryMap();  // connected to ChannelTable::memoryMapRequested

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OpenRecentFile(const std::string& path);
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FindBar& TheFindBar();
  void BuildMenus();
  void BuildEditing();
  void BuildToolBar();
  void BuildGeneralFrame();
  void BuildStatusBar();
  void FillGeneralLists();
  void RunStartup();
  void WriteSettingsAtExit();
  void OnBandPicked(int index);
  void OnModelPicked(int index);
  void OnStepPicked(int index);
  void UpdateDateTime();
  void ShowSelectionCount();

  ProgramState state_;
  MessageBoxes& messages_;
  FileDialogs& files_;
  std::unique_ptr<FileCommands> fileCommands_;
  std::unique_ptr<UndoHistory> history_;
  EditCommands* editCommands_ = nullptr;
  ImageState batchBefore_;           // the image when the batch dialog began an Apply
  QPointer<BatchDialog> batch_;      // the batch edit dialog while loaded; a window of its own, deleted here
  QPointer<StationWindow> station_;  // Program > Programming Station while open
  ChannelTable* table_ = nullptr;
  FindBar* findBar_ = nullptr;  // made when first asked for, see TheFindBar
  QVBoxLayout* tableLayout_ = nullptr;
  bool startedUp_ = false;
  bool exited_ = false;
  bool centred_ = false;

  QGroupBox* generalFrame_ = nullptr;
  QGroupBox* channelFrame_ = nullptr;
  QLabel* modelLabel_ = nullptr;
  QLabel* bandLabel_ = nullptr;
  QLabel* stepLabel_ = nullptr;
  QLabel* manualLabel_ = nullptr;
  QComboBox* modelList_ = nullptr;
  QComboBox* bandList_ = nullptr;
  QComboBox* stepList_ = nullptr;
  QComboBox* manualList_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* datePanel_ = nullptr;
  QLabel* timePanel_ = nullptr;
  QLabel* selectionPanel_ = nullptr;  // how many channels are selected as rows
  int selectedChannels_ = 0;

  struct MenuItem {
    QAction* action;
    TextId text;
  };
  std::vector<MenuItem> menuItems_;  // every menu and item with its caption text
  QMenu* recentMenu_ = nullptr;
  struct ToolButton {
    QAction* action;
    TextId tooltip;
  };
  std::vector<ToolButton> toolButtons_;
};

}  // namespace qx70
