#include "desktop/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "core/image/Channel.h"
#include "core/program/RecentFiles.h"
#include "core/settings/GeneralSettings.h"
#include "desktop/AboutDialog.h"
#include "desktop/AccessibleNames.h"
#include "desktop/BackupCommands.h"
#include "desktop/BatchDialog.h"
#include "desktop/BroadcastRadioDialog.h"
#include "desktop/ChannelListCommands.h"
#include "desktop/ChannelTable.h"
#include "desktop/CloneCommands.h"
#include "desktop/ConnectionCheckDialog.h"
#include "desktop/CustomRangeDialog.h"
#include "desktop/DiffDialog.h"
#include "desktop/EditCommands.h"
#include "desktop/FileCommands.h"
#include "desktop/FileDialogs.h"
#include "desktop/FindBar.h"
#include "desktop/LanguageDialog.h"
#include "desktop/MemoryMapDialog.h"
#include "desktop/MessageBoxes.h"
#include "desktop/OptionalFeaturesDialog.h"
#include "desktop/Palettes.h"
#include "desktop/Printing.h"
#include "desktop/ProgramIcon.h"
#include "desktop/StationWindow.h"
#include "desktop/Twips.h"
#include "desktop/UndoHistory.h"
#include "qt/BackupLocation.h"
#include "qt/DateText.h"
#include "qt/LanguageFace.h"
#include "qt/SettingsKey.h"

// The pictures (resources/qx70.qrc) are compiled into the static desktop
// library; naming their initialiser here keeps the linker from dropping them.
static void InitDesktopResources() { Q_INIT_RESOURCE(qx70); }

namespace qx70 {

namespace {

// The central area of the window: the program's background behind the
// frames, a quiet blue-grey wash, lighter towards the top, with faint
// diagonal lines 12 px apart. It is drawn rather than decoded from a
// picture: a 960 x 720 image took longer to decode at start, and to scale at
// each repaint, than the rest of the window took to draw. The wash is one
// gradient fill and the lines a 12 x 12 tile, both fast paths of the painter.
// The wash is light: under a dark or high-contrast palette the frames' titles
// are light too, and stand on the palette's window colour.
class Backdrop : public QWidget {
 public:
  explicit Backdrop(QWidget* parent) : QWidget(parent) {
    constexpr int kLineSpacing = 12;
    QImage tile(kLineSpacing, kLineSpacing, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    // Each line a quarter of the way towards white.
    for (int x = 0; x < kLineSpacing; ++x) tile.setPixelColor(x, kLineSpacing - 1 - x, QColor(255, 255, 255, 64));
    lines_ = QBrush(tile);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (!IsLightPalette(palette())) {
      painter.fillRect(event->rect(), palette().window());
      return;
    }
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, QColor(0xe6, 0xec, 0xf3));
    wash.setColorAt(1, QColor(0xb7, 0xc6, 0xd6));
    for (const QRect& area : event->region()) {
      painter.fillRect(area, wash);
      painter.fillRect(area, lines_);
    }
  }

 private:
  QBrush lines_;
};

// The language's face goes on the application before the window exists. A
// window made before the change keeps the old face until it is first shown,
// and so do its parts: everything measured while the window is built (the
// lists' widths, the table's font) would be measured once in the old face,
// with the Chinese characters from whatever font the system falls back on,
// and once more in the new face when the window shows.
void ApplyFace(Language language) {
  const QFont face = ApplyLanguageFace(language);
  if (QApplication::font() != face) QApplication::setFont(face);
}

// Qt's own dialogs and buttons, and the font, follow the start's language.
QWidget* AfterStartFace(QWidget* parent) {
  ApplyFace(ReadStartupSettings().language);
  return parent;
}

// A list whose popup `watcher` filters once it first opens: the popup (a list
// view in a frame of its own) is made only then, not while the window is
// built.
class WatchedPopupList : public QComboBox {
 public:
  WatchedPopupList(QWidget* parent, QObject* watcher) : QComboBox(parent), watcher_(watcher) {}
  void showPopup() override {
    if (!watching_) view()->installEventFilter(watcher_);
    watching_ = true;
    QComboBox::showPopup();
  }

 private:
  QObject* watcher_;
  bool watching_ = false;
};

// Table area of the window: the table's own width, a height that shows a
// screenful of channels.
constexpr int kTableHeightTwips = 5400;
constexpr int kMinimumTableHeightTwips = 2000;

// The pieces of the window that Read from Radio and Write to Radio use.
CloneCommandContext CloneContextOf(MainWindow& window) {
  return CloneCommandContext{
      window.State(),
      window.Messages(),
      &window,
      [&window] {
        // What the radio sent, with what lies outside its band erased, as an open does.
        EraseOutOfBandFields(window.State().image);
        window.ShowImageBand();
        window.Table().RenderAllRows();
      },
      [&window] { window.RefreshTitle(); },
      [&window] { window.Table().Grid()->setFocus(); },
      [&window] { ShowConnectionCheck(window.State(), &window); },
  };
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(AfterStartFace(parent)), messages_(services.messages), files_(services.files) {
  InitDesktopResources();
  setObjectName(QStringLiteral("frmMain"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  try {
    RunStartup();
    startedUp_ = true;
    state_.backupFolder = DefaultBackupFolder();
    CleanUpBackups(state_);
  } catch (const std::exception& error) {
    // The window closes at once; as the image equals the snapshot, closing asks nothing.
    messages_.Show({error.what(), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
    state_.image.TakeSnapshot();
  }
}

MainWindow::~MainWindow() {
  delete batch_.data();  // the batch dialog has no parent
  // The history goes before the table: an editor still open commits, as it
  // loses the focus on the way out, without a step.
  if (table_) table_->SetHistory(nullptr);
}

ProgramState& MainWindow::State() { return state_; }
ChannelTable& MainWindow::Table() { return *table_; }
MessageBoxes& MainWindow::Messages() { return messages_; }
FileDialogs& MainWindow::Files() { return files_; }

void MainWindow::RunStartup() {
  // The remembered values; the image holds the remembered band code and model
  // 0, every other byte 0x00.
  const StartupSettings settings = ReadStartupSettings();
  SetBandCodeAndModel(state_.image, settings.bandCode);
  state_.language = settings.language;  // its face is on already (AfterStartFace)

  // The window with its general lists and the channel table, which
  // prepares its editors, columns and row numbers itself.
  auto* backdrop = new Backdrop(this);
  setCentralWidget(backdrop);
  BuildMenus();
  BuildToolBar();
  BuildGeneralFrame();
  FillGeneralLists();
  channelFrame_ = new QGroupBox(backdrop);
  channelFrame_->setObjectName(QStringLiteral("fraMemChannel"));
  table_ = new ChannelTable(state_, messages_, channelFrame_);
  BuildEditing();
  fileCommands_ = std::make_unique<FileCommands>(FileCommandContext{
      state_,
      messages_,
      files_,
      *table_,
      [this] { ShowGeneralLists(); },
      [this] { ShowImageBand(); },
      [this] { RefreshTitle(); },
      [this] { ResetHistory(); },
      [this](const std::string& path) {
        WriteRecentFiles(WithRecentFile(ReadRecentFiles(), path));
        ShowRecentFiles();
      },
      [this] { history_->AdoptCurrentImage(); },
  });
  table_->setFixedHeight(TwipsToPixelsY(this, kTableHeightTwips));
  tableLayout_ = new QVBoxLayout(channelFrame_);
  tableLayout_->addWidget(table_);
  connect(editCommands_, &EditCommands::findRequested, this, [this] { TheFindBar().Open(); });
  connect(table_, &ChannelTable::memoryMapRequested, this, &MainWindow::OnMemoryMap);
  connect(table_, &ChannelTable::statusMessage, this, [this](const QString& text) { statusBar()->showMessage(text); });
  connect(table_, &ChannelTable::selectionCountChanged, this, [this](int channels) {
    selectedChannels_ = channels;
    ShowSelectionCount();
  });
  auto* layout = new QVBoxLayout(backdrop);
  layout->addWidget(generalFrame_);
  layout->addWidget(channelFrame_, 1);  // a taller window shows more channels
  BuildStatusBar();

  // The default band (no valid limits in the image yet), a blank untitled
  // image, the snapshot.
  state_.image.ReadBandLimits();
  StartBlankImage(state_);
  ShowGeneralLists();

  // The program's folder.
  QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  state_.programFolder = folder.toStdString();

  // Every caption in the language chosen, then the window's size fixed to its contents.
  RefreshMainFace();
  // The classic size is the default; the window may grow (the table takes the
  // room) or shrink to a few rows, and keeps the size it was left at.
  layout->activate();
  const QSize classic = sizeHint();
  table_->setMinimumHeight(TwipsToPixelsY(this, kMinimumTableHeightTwips));
  table_->setMaximumHeight(QWIDGETSIZE_MAX);
  table_->updateGeometry();
  layout->invalidate();
  QMainWindow::layout()->invalidate();
  QMainWindow::layout()->activate();
  setMinimumSize(minimumSizeHint());
  const QSize remembered = OpenSettingsKey()->value(QStringLiteral("WindowSize")).toSize();
  resize(remembered.isValid() ? remembered.expandedTo(minimumSize()) : classic);
  if (OpenSettingsKey()->value(QStringLiteral("WindowMaximized")).toBool()) setWindowState(Qt::WindowMaximized);
  // Typing works at once: the table has the focus when the window shows.
  table_->Grid()->setFocus(Qt::OtherFocusReason);
}

// The find bar is made when it is first asked for, under the table: most
// starts never search, and the window shows sooner without it.
FindBar& MainWindow::TheFindBar() {
  if (!findBar_) {
    findBar_ = new FindBar(state_, *table_, channelFrame_);
    tableLayout_->addWidget(findBar_);
    connect(findBar_, &FindBar::statusMessage, this, [this](const QString& text) { statusBar()->showMessage(text); });
    NameControls(findBar_);
  }
  return *findBar_;
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto addMenu = [&](const char* name, TextId text) {
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menuItems_.push_back({menu->menuAction(), text});
    return menu;
  };
  auto addItem = [&](QMenu* menu, const char* name, TextId text, const char* shortcut, void (MainWindow::*slot)()) {
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // Shortcuts must keep working while a cell editor or a list has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    menuItems_.push_back({action, text});
    return action;
  };

  QMenu* file = addMenu("mnuFile", TextId::FileMenu);
  addItem(file, "mnuFile_New", TextId::FileNew, "Ctrl+N", &MainWindow::OnFileNew);
  addItem(file, "mnuFile_Open", TextId::FileOpen, "Ctrl+O", &MainWindow::OnFileOpen);
  addItem(file, "mnuFile_Save", TextId::FileSave, "Ctrl+S", &MainWindow::OnFileSave);
  addItem(file, "mnuFile_SaveAs", TextId::FileSaveAs, nullptr, &MainWindow::OnFileSaveAs);
  recentMenu_ = file->addMenu(QString());
  recentMenu_->setObjectName(QStringLiteral("mnuFile_Recent"));
  recentMenu_->menuAction()->setObjectName(QStringLiteral("mnuFile_Recent"));
  menuItems_.push_back({recentMenu_->menuAction(), TextId::FileRecentFiles});
  file->addSeparator();
  addItem(file, "mnuFile_Compare", TextId::FileCompare, nullptr, &MainWindow::OnFileCompare);
  addItem(file, "mnuFile_CompareRadio", TextId::FileCompareRadio, nullptr, &MainWindow::OnFileCompareRadio);
  addItem(file, "mnuFile_OpenBackups", TextId::FileOpenBackups, nullptr, &MainWindow::OnFileOpenBackups);
  file->addSeparator();
  addItem(file, "mnuFile_ImportChannels", TextId::FileImportChannels, nullptr, &MainWindow::OnFileImportChannels);
  addItem(file, "mnuFile_ExportChannels", TextId::FileExportChannels, nullptr, &MainWindow::OnFileExportChannels);
  file->addSeparator();
  addItem(file, "mnuFile_Print", TextId::FilePrint, "Ctrl+P", &MainWindow::OnFilePrint);
  file->addSeparator();
  addItem(file, "mnuFile_Exit", TextId::FileExit, nullptr, &MainWindow::OnFileExit);

  QMenu* program = addMenu("mnuProgram", TextId::ProgramMenu);
  addItem(program, "mnuProgram_Read", TextId::ProgramRead, "Ctrl+R", &MainWindow::OnProgramRead);
  program->addSeparator();
  addItem(program, "mnuProgram_Write", TextId::ProgramWrite, "Ctrl+W", &MainWindow::OnProgramWrite);
  addItem(program, "mnuProgram_Station", TextId::ProgramStation, nullptr, &MainWindow::OnProgramStation);
  program->addSeparator();
  addItem(program, "mnuProgram_Radio", TextId::ProgramRadio, "Ctrl+D", &MainWindow::OnProgramRadio);
  program->addSeparator();
  addItem(program, "mnuProgram_OptFeatures", TextId::ProgramOptionalFeatures, nullptr,
          &MainWindow::OnProgramOptFeatures);
  addItem(program, "mnuProgram_Batch", TextId::ProgramBatch, nullptr, &MainWindow::OnProgramBatch);

  QMenu* setup = addMenu("mnuSetup", TextId::SetupMenu);
  addItem(setup, "mnuSetup_CommPort", TextId::SetupCommPort, nullptr, &MainWindow::OnSetupCommPort);
  addItem(setup, "mnuSetup_Lang", TextId::SetupLanguage, nullptr, &MainWindow::OnSetupLang);
  // The memory map's way from the keyboard, beside the gesture in the table.
  addItem(setup, "mnuSetup_MemoryMap", TextId::SetupMemoryMap, nullptr, &MainWindow::OnMemoryMap);

  QMenu* help = addMenu("mnuHelp", TextId::HelpMenu);
  addItem(help, "mnuHelp_ConnectionCheck", TextId::ConnectionCheckMenu, nullptr, &MainWindow::OnHelpConnectionCheck);
  addItem(help, "mnuHelp_About", TextId::HelpAbout, nullptr, &MainWindow::OnHelpAbout);
}

void MainWindow::BuildEditing() {
  // Undo and redo put a whole image back: every row, the band in the list
  // (no band pick runs) and the title; the file name stays.
  history_ = std::make_unique<UndoHistory>(state_, [this] {
    table_->RenderAllRows();
    ShowImageBand();
    RefreshTitle();
  });
  table_->SetHistory(history_.get());
  connect(&history_->Stack(), &QUndoStack::indexChanged, this,
          [this] { setWindowModified(state_.image.IsImageModified()); });
  editCommands_ = new EditCommands(state_, *table_, *history_, this);
  auto* program = menuBar()->findChild<QMenu*>(QStringLiteral("mnuProgram"));
  editCommands_->AddMenu(menuBar(), program ? program->menuAction() : nullptr);
}

UndoHistory& MainWindow::History() { return *history_; }

void MainWindow::ResetHistory() { history_->Clear(); }

void MainWindow::BuildToolBar() {
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(QStringLiteral("tlbActions"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->toggleViewAction()->setEnabled(false);
  auto addButton = [&](const char* key, const char* picture, TextId tooltip, void (MainWindow::*slot)()) {
    // Drawn at 16 px, and at 32 px for a scale factor of 2.
    QAction* action = toolBar_->addAction(ToolbarIcon(picture), QString());
    action->setObjectName(QStringLiteral("tlbActions_%1").arg(key));
    action->setData(QString::fromLatin1(key));
    connect(action, &QAction::triggered, this, slot);
    toolButtons_.push_back({action, tooltip});
  };
  addButton("New", "new", TextId::NewButton, &MainWindow::OnFileNew);
  addButton("Open", "open", TextId::OpenButton, &MainWindow::OnFileOpen);
  addButton("Save", "save", TextId::SaveButton, &MainWindow::OnFileSave);
  addButton("Print", "print", TextId::PrintButton, &MainWindow::OnFilePrint);
  toolBar_->addSeparator();
  addButton("Read", "read", TextId::ReadButton, &MainWindow::OnProgramRead);
  addButton("Write", "write", TextId::WriteButton, &MainWindow::OnProgramWrite);
  toolBar_->addSeparator();
  // Its tooltip is the menu caption, ampersand included, unlike the plain words of the others.
  addButton("About", "about", TextId::HelpAbout, &MainWindow::OnHelpAbout);
}

void MainWindow::BuildGeneralFrame() {
  generalFrame_ = new QGroupBox(centralWidget());
  generalFrame_->setObjectName(QStringLiteral("fraGeneral"));
  auto* grid = new QHBoxLayout(generalFrame_);
  auto makeList = [&](const char* name, QComboBox* list = nullptr) {
    if (!list) list = new QComboBox(generalFrame_);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->installEventFilter(this);
    return list;
  };
  modelList_ = makeList("cboGenModel");
  // Keys typed in the band list's open popup are the window's to judge too.
  bandList_ = makeList("cboGenFreq", new WatchedPopupList(generalFrame_, this));
  stepList_ = makeList("cboStep");
  manualList_ = makeList("cboGenManual");
  const auto addLabelled = [&](QLabel*& label, const char* labelName, QComboBox* list) {
    label = new QLabel(generalFrame_);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(list);
    grid->addWidget(label);
    grid->addWidget(list, 1);
    grid->addSpacing(TwipsToPixelsX(this, 300));
  };
  addLabelled(modelLabel_, "lblGeneral0", modelList_);
  addLabelled(bandLabel_, "lblGeneral1", bandList_);
  addLabelled(stepLabel_, "lblGeneral2", stepList_);
  addLabelled(manualLabel_, "lblGeneral3", manualList_);
  grid->addStretch(1);
  connect(modelList_, &QComboBox::activated, this, &MainWindow::OnModelPicked);
  connect(bandList_, &QComboBox::activated, this, &MainWindow::OnBandPicked);
  connect(stepList_, &QComboBox::activated, this, &MainWindow::OnStepPicked);
}

void MainWindow::FillGeneralLists() {
  modelList_->addItem(QString::fromLatin1(kProductName));
  for (int i = 0; i < kCustomBandIndex; ++i) bandList_->addItem(QString::fromLatin1(BandTable[i].text));
  // The custom entry's text in the language of the start (the captions put
  // it again with every change): a text in another script would be measured
  // below and load a font the window does not otherwise need.
  bandList_->addItem(QString::fromStdString(state_.Text(TextId::Custom)));
  for (const char* step : StepTexts()) stepList_->addItem(QString::fromLatin1(step));
  manualList_->addItem(QString());
  manualList_->addItem(QString());
  // The step and manual lists are selected and captioned but never shown.
  stepLabel_->hide();
  manualLabel_->hide();
  stepList_->hide();
  manualList_->hide();
  const int listWidth = bandList_->sizeHint().width();
  modelList_->setMinimumWidth(listWidth);
  bandList_->setMinimumWidth(listWidth);
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("staDateTime"));
  bar->setSizeGripEnabled(false);
  datePanel_ = new QLabel(bar);
  datePanel_->setObjectName(QStringLiteral("staDateTime_Date"));
  timePanel_ = new QLabel(bar);
  timePanel_->setObjectName(QStringLiteral("staDateTime_Time"));
  for (QLabel* panel : {datePanel_, timePanel_}) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(TwipsToPixelsX(this, 1600));
  }
  selectionPanel_ = new QLabel(bar);
  selectionPanel_->setObjectName(QStringLiteral("staDateTime_Selection"));
  bar->addWidget(selectionPanel_);
  bar->addPermanentWidget(datePanel_);
  bar->addPermanentWidget(timePanel_);
  auto* clock = new QTimer(this);
  connect(clock, &QTimer::timeout, this, &MainWindow::UpdateDateTime);
  clock->start(1000);
  UpdateDateTime();
}

void MainWindow::UpdateDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale;
  datePanel_->setText(DateText(now.date(), state_.language));
  timePanel_->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

void MainWindow::ShowSelectionCount() {
  selectionPanel_->setText(selectedChannels_ > 0
                               ? QString::fromStdString(state_.Text(TextId::ChannelsSelected)).arg(selectedChannels_)
                               : QString());
}

void MainWindow::ShowImageBand() {
  // setCurrentIndex reports no pick (activated), so no band choice runs.
  modelList_->setCurrentIndex(0);
  bandList_->setCurrentIndex(state_.image.BandIndex());
}

void MainWindow::ShowGeneralLists() {
  ShowImageBand();
  stepList_->setCurrentIndex(0);
  manualList_->setCurrentIndex(0);
}

void MainWindow::RefreshTitle() {
  // Qt's modified mark stands after the title while the image differs from its file.
  setWindowTitle(QString::fromStdString(BuildMainTitle(state_)) + QStringLiteral("[*]"));
  setWindowModified(state_.image.IsImageModified());
}

void MainWindow::RefreshMainFace() {
  auto text = [&](TextId id) { return QString::fromStdString(state_.Text(id)); };
  RefreshTitle();
  for (const MenuItem& item : menuItems_) item.action->setText(text(item.text));
  ShowRecentFiles();  // its Clear item follows the language too
  for (const ToolButton& button : toolButtons_) {
    button.action->setText(text(button.tooltip));
    button.action->setToolTip(text(button.tooltip));
  }
  generalFrame_->setTitle(text(TextId::General));
  modelLabel_->setText(text(TextId::Model));
  bandLabel_->setText(text(TextId::FrequencyLabel));
  stepLabel_->setText(text(TextId::Step));
  manualLabel_->setText(text(TextId::ManualLabel));
  // Replacing an entry's text keeps the selection.
  manualList_->setItemText(0, text(TextId::Enable));
  manualList_->setItemText(1, text(TextId::Disable));
  bandList_->setItemText(kCustomBandIndex, text(TextId::Custom));
  channelFrame_->setTitle(text(TextId::MemoryChannel));
  NameControls(this);
  bandList_->setAccessibleDescription(text(TextId::BandListDescription));
  if (selectionPanel_) ShowSelectionCount();
  if (datePanel_) UpdateDateTime();  // the date in the language's form at once
  table_->RefreshCaptions();
  if (findBar_) findBar_->RefreshCaptions();
  if (editCommands_) editCommands_->RefreshCaptions();
}

// --- the general lists ---------------------------------------------------

void MainWindow::OnBandPicked(int index) {
  if (index < 0 || index > kCustomBandIndex) return;
  table_->CommitCellEdit();
  HistoryStep step(state_.loadingImage ? nullptr : history_.get(), state_.image, TextId::StepBandChange);
  state_.image.SetBandIndex(index);
  if (index == kCustomBandIndex) {
    // While Open or a read fills the image, a pick only records the entry.
    if (state_.loadingImage) return;
    CustomRangeDialog dialog(state_, messages_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    state_.image.SetBandLimits(dialog.Limits());
  } else {
    state_.image.SetBandLimits(BandTable[static_cast<std::size_t>(index)].limits);
    if (state_.loadingImage) return;
    // The change cannot be called off: the warning has only OK.
    messages_.Show(
        {state_.Text(TextId::FrequencyDataWillBeCleared), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
  }
  StartBlankImage(state_);
  ShowGeneralLists();
  table_->ClearChannelTable();
  RefreshTitle();
}

void MainWindow::OnModelPicked(int) { PickModel(state_.image); }

void MainWindow::OnStepPicked(int index) { SetStepIndex(state_.image, index); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
    return QMainWindow::eventFilter(watched, event);
  const bool bandList = watched == bandList_;
  // The band popup is the one list view watched here (and exists by then).
  const bool bandPopup = bandList_ && qobject_cast<QAbstractItemView*>(watched) && watched == bandList_->view();
  if (event->type() == QEvent::Wheel) {
    // Turning the wheel over the band list would blank the image at every
    // notch; a band is chosen by clicking or with the keys only.
    return bandList;
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  if (enter && (bandList || watched == modelList_ || watched == stepList_)) {
    focusNextChild();
    return true;
  }
  // Letters, digits and the like do not move the band list's selection, in
  // the list or in its open popup.
  if ((bandList || bandPopup) && !key->text().isEmpty() && key->text().at(0).isPrint()) return true;
  return QMainWindow::eventFilter(watched, event);
}

// --- window events ---------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

namespace {

// The one local file a drag carries, or empty.
QString DraggedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl url = mime->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void MainWindow::OpenGivenFile(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == QLatin1String("csv")) {
    table_->CommitCellEdit();
    HistoryStep step(history_.get(), state_.image, TextId::ImportChannels);
    ImportChannelsFrom({state_, messages_, files_, *table_, this, [this] { OnImportBandChanged(); }}, path, false);
  } else if (suffix == QLatin1String("dat")) {
    fileCommands_->OpenPath(path);
  } else {
    messages_.Show(
        {state_.Text(TextId::DropRefused) + "\n" + path, kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
  }
}

void MainWindow::ShowRecentFiles() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  const std::vector<std::string> files = ReadRecentFiles();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QFileInfo info(QString::fromStdString(files[i]));
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(info.fileName()));
    action->setObjectName(QStringLiteral("mnuFile_Recent%1").arg(i + 1));
    action->setToolTip(QDir::toNativeSeparators(info.absolutePath()));
    const std::string path = files[i];
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
  }
  recentMenu_->setToolTipsVisible(true);
  if (!files.empty()) recentMenu_->addSeparator();
  QAction* clear = recentMenu_->addAction(QString::fromStdString(state_.Text(TextId::FileClearRecentFiles)));
  clear->setObjectName(QStringLiteral("mnuFile_ClearRecent"));
  clear->setEnabled(!files.empty());
  connect(clear, &QAction::triggered, this, [this] {
    WriteRecentFiles({});
    ShowRecentFiles();
  });
}

void MainWindow::OpenRecentFile(const std::string& path) {
  table_->CommitCellEdit();
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    std::vector<std::string> files = ReadRecentFiles();
    std::erase(files, path);
    WriteRecentFiles(files);
    ShowRecentFiles();
    messages_.Show({state_.Text(TextId::RecentFileMissing) + "\n" + path, kProductName, MessageIcon::Exclamation,
                    MessageButtons::Ok});
    return;
  }
  fileCommands_->OpenPath(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The drag's source waits for the drop to end: the open, with its boxes,
  // runs once it has.
  QTimer::singleShot(0, this, [this, path] { OpenGivenFile(path.toStdString()); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (exited_) {
    event->accept();
    return;
  }
  if (startedUp_) {
    table_->CommitCellEdit();
    if (state_.image.IsImageModified()) {
      const MessageResult answer =
          messages_.Show({state_.Text(TextId::FileNotSavedSaveNow), kProductName, MessageIcon::Exclamation,
                          MessageButtons::YesNoCancel, MessageResult::Yes});
      if (answer == MessageResult::Cancel) {
        event->ignore();
        return;
      }
      // The user asked to keep the changes: a save that failed (its message
      // shown) or whose file dialog was cancelled keeps the program running
      // with the image as it was.
      if (answer == MessageResult::Yes && fileCommands_->Save() != SaveOutcome::Saved) {
        event->ignore();
        return;
      }
    }
    // The batch dialog, when loaded, closes with the main window.
    delete batch_.data();
  }
  WriteSettingsAtExit();
  exited_ = true;
  event->accept();
  QMainWindow::closeEvent(event);
}

void MainWindow::WriteSettingsAtExit() {
  try {
    WriteExitSettings(BandCodeOf(state_.image), state_.language);
    auto settings = OpenSettingsKey();
    settings->setValue(QStringLiteral("WindowMaximized"), isMaximized());
    if (!isMaximized() && !isMinimized()) settings->setValue(QStringLiteral("WindowSize"), size());
  } catch (const std::exception& error) {
    messages_.Show({error.what(), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
  }
}

// --- commands ----------------------------------------------------------------

void MainWindow::OnFileNew() {
  table_->CommitCellEdit();
  fileCommands_->New();
}

void MainWindow::OnFileOpen() {
  table_->CommitCellEdit();
  fileCommands_->Open();
}

void MainWindow::OnFileSave() {
  table_->CommitCellEdit();
  fileCommands_->Save();
}

void MainWindow::OnFileSaveAs() {
  table_->CommitCellEdit();
  fileCommands_->SaveAs();
}

void MainWindow::OnFileImportChannels() {
  table_->CommitCellEdit();
  HistoryStep step(history_.get(), state_.image, TextId::ImportChannels);
  ImportChannels({state_, messages_, files_, *table_, this, [this] { OnImportBandChanged(); }});
}

// An import that switched to the band holding the list: the lists and the
// title follow the blank image in it, as after picking the band.
void MainWindow::OnImportBandChanged() {
  ShowGeneralLists();
  RefreshTitle();
}

void MainWindow::OnFileExportChannels() {
  table_->CommitCellEdit();
  ExportChannels({state_, messages_, files_, *table_, this});
}

void MainWindow::OnFileCompare() {
  table_->CommitCellEdit();
  CompareWithDataFile(state_, messages_, files_, this);
}

void MainWindow::OnFileCompareRadio() {
  table_->CommitCellEdit();
  CompareWithRadio(CloneContextOf(*this));
}

void MainWindow::OnFileOpenBackups() {
  table_->CommitCellEdit();
  OpenBackupsFolder(state_, messages_);
}

void MainWindow::OnFilePrint() {
  Table().CommitCellEdit();
  // The report shows the channels as the table does.
  std::string problem;
  if (Printing* printing = ProgramPrinting(problem)) return printing->ShowPrintDialog(State(), Messages(), this);
  messages_.Show({FillText(state_.Text(TextId::PrintingUnavailable), {problem}), kProductName, MessageIcon::Exclamation,
                  MessageButtons::Ok});
}

void MainWindow::OnFileExit() {
  table_->CommitCellEdit();
  close();
}

void MainWindow::OnProgramRead() {
  Table().CommitCellEdit();
  const ImageState before = CaptureImage(state_.image);
  if (ReadFromRadio(CloneContextOf(*this)) == CloneOutcome::Completed) history_->Record(TextId::ProgramRead, before);
}

void MainWindow::OnProgramWrite() {
  Table().CommitCellEdit();
  WriteToRadio(CloneContextOf(*this));
}

void MainWindow::OnProgramStation() {
  Table().CommitCellEdit();
  // A window of its own beside the main window; it copies the image at Start.
  if (!station_) {
    station_ = new StationWindow(state_, messages_, ListedUsbSerialPorts, this, &files_);
    station_->setAttribute(Qt::WA_DeleteOnClose);
  }
  station_->show();
  station_->raise();
  station_->activateWindow();
}

void MainWindow::OnProgramRadio() {
  Table().CommitCellEdit();
  HistoryStep step(history_.get(), state_.image, TextId::StepBroadcastRadio);
  BroadcastRadioDialog dialog(State(), Messages(), this);
  dialog.exec();
}

void MainWindow::OnProgramOptFeatures() {
  Table().CommitCellEdit();
  HistoryStep step(history_.get(), state_.image, TextId::ProgramOptionalFeatures);
  OptionalFeaturesDialog dialog(State(), this);
  dialog.exec();
}

void MainWindow::OnProgramBatch() {
  Table().CommitCellEdit();
  // Modeless and without a parent: it stays open beside the main window, Close
  // hides it with its settings kept, its close box unloads it.
  if (!batch_) {
    batch_ = new BatchDialog(state_, messages_);
    connect(batch_, &BatchDialog::aboutToApply, table_, &ChannelTable::CommitCellEdit);
    connect(batch_, &BatchDialog::aboutToApply, this, [this] { batchBefore_ = CaptureImage(state_.image); });
    connect(batch_, &BatchDialog::applied, table_, &ChannelTable::RenderRows);
    connect(batch_, &BatchDialog::applied, this, [this] { history_->Record(TextId::ProgramBatch, batchBefore_); });
  }
  batch_->ShowDialog();
}

void MainWindow::OnSetupCommPort() {
  Table().CommitCellEdit();
  ChooseCommPort(State(), this);
}

void MainWindow::OnSetupLang() {
  const Language before = state_.language;
  table_->CommitCellEdit();
  LanguageDialog dialog(state_, this);
  dialog.exec();
  if (state_.language == before) return;
  ApplyFace(state_.language);
  RefreshMainFace();
  table_->RenderAllRows();
  if (batch_) batch_->RefreshFace();  // a dialog not loaded takes its captions when it loads
}

void MainWindow::OnHelpConnectionCheck() {
  table_->CommitCellEdit();
  ShowConnectionCheck(state_, this);
}

void MainWindow::OnHelpAbout() {
  table_->CommitCellEdit();
  AboutDialog dialog(state_, this);
  dialog.exec();
}

void MainWindow::OnMemoryMap() {
  Table().CommitCellEdit();
  HistoryStep step(history_.get(), state_.image, TextId::StepMemoryMap);
  MemoryMapDialog dialog(State().image, this);
  // After OK the table shows what the image now holds.
  if (dialog.exec() == QDialog::Accepted) Table().RenderAllRows();
}

}  // namespace qx70
