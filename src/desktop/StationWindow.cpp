/*
 * Programs several radios at once, with one tile on screen for each USB serial adapter. A timer
 * matches the tiles to the attached adapters; Start gives each chosen tile a StationSession with
 * its own copy of the image. From then on the session's signals drive the window: changed redraws
 * the tile through ShowTile, and finished records the outcome through Logged, in the log of this
 * run and in a file on disk. A tile whose session is running or waiting for an answer counts as
 * busy, and is neither removed nor started again.
 */
#include "desktop/StationWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/editor/ChannelRows.h"
#include "core/program/Product.h"
#include "core/program/ProgramState.h"
#include "core/settings/OptionalFeatures.h"
#include "core/station/PowerOnPattern.h"
#include "core/station/WorkLog.h"
#include "desktop/AccessibleNames.h"
#include "desktop/AtomicFile.h"
#include "desktop/DiffDialog.h"
#include "desktop/FileDialogs.h"
#include "desktop/MessageBoxes.h"
#include "desktop/Printing.h"
#include "desktop/ProgramIcon.h"
#include "qt/BackupLocation.h"
#include "qt/SettingsKey.h"
#include "qt/StationSession.h"

namespace qx70 {

namespace {

constexpr int kPollMs = 1000;
constexpr int kTileColumns = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A radio in the middle of its run: being programmed, or waiting after its backup.
bool Busy(const StationSession* session) { return session && (session->Running() || session->Waiting()); }

}  // namespace

// Takes a snapshot of the serial ports that report a USB vendor. The system location serves as the
// device name, and RefreshPorts recognises a port by it from one poll to the next.
std::vector<StationPort> ListedUsbSerialPorts() {
  std::vector<StationPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    if (!info.hasVendorIdentifier()) continue;  // a USB adapter says whose it is
    ports.push_back(
        {info.systemLocation().toStdString(), info.description().toStdString(), info.serialNumber().toStdString()});
  }
  return ports;
}

// One adapter with its controls and its latest session. Tiles live behind unique_ptr, so their
// addresses stay valid while tiles_ grows or shrinks; the signal handlers capture those addresses.
// The controls are children of the frame and are deleted with it.
struct StationWindow::Tile {
  StationPort port;
  // Counts up from 1 and is not reused: an adapter whose tile was removed gets a new, higher
  // number when it comes back.
  int pluggedAs = 0;
  // Scratch mark for RefreshPorts, cleared and set again on each poll.
  bool present = true;
  QFrame* frame = nullptr;
  QCheckBox* takesPart = nullptr;
  QLabel* portLabel = nullptr;
  QLabel* adapter = nullptr;
  QLabel* state = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton* retry = nullptr;
  QPushButton* changes = nullptr;
  // Null until the tile is first started. A finished session stays, so its result can be shown and
  // a failed run retried.
  std::unique_ptr<StationSession> session;
  std::string powerOnMessage;
};

StationWindow::StationWindow(ProgramState& state, MessageBoxes& messages, StationPortLister lister, QWidget* parent,
                             FileDialogs* files, PrinterDialogs* printers)
    : QWidget(parent, Qt::Window),
      state_(state),
      messages_(messages),
      lister_(std::move(lister)),
      backups_(state.backupFolder, SystemBackupClock()),
      files_(files),
      printers_(printers) {
  setObjectName(QStringLiteral("frmStation"));
  setWindowIcon(ProgramIcon());
  // The log lies beside the backup folder, not in it: "/data/backups" gives
  // "/data/station-log.csv".
  logPath_ = (std::filesystem::path(state.backupFolder).parent_path() / "station-log.csv").string();

  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  patternLabel_ = new QLabel(this);
  pattern_ = new QLineEdit(this);
  pattern_->setObjectName(QStringLiteral("txtPowerOnPattern"));
  patternLabel_->setBuddy(pattern_);
  order_ = new QComboBox(this);
  order_->setObjectName(QStringLiteral("cboOrder"));
  options->addWidget(patternLabel_);
  options->addWidget(pattern_);
  options->addWidget(order_);
  showChanges_ = new QCheckBox(this);
  showChanges_->setObjectName(QStringLiteral("chkShowChanges"));
  // Set before the connection below is made, so showing the stored choice does not write it back.
  showChanges_->setChecked(ReadStationShowChanges());
  connect(showChanges_, &QCheckBox::toggled, this, [](bool on) { WriteStationShowChanges(on); });
  options->addWidget(showChanges_);
  layout->addLayout(options);

  noPorts_ = new QLabel(this);
  noPorts_->setObjectName(QStringLiteral("lblNoPorts"));
  layout->addWidget(noPorts_);
  grid_ = new QGridLayout;
  layout->addLayout(grid_);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton(this);
  start_->setObjectName(QStringLiteral("cmdStart"));
  stop_ = new QPushButton(this);
  stop_->setObjectName(QStringLiteral("cmdStop"));
  saveLog_ = new QPushButton(this);
  saveLog_->setObjectName(QStringLiteral("cmdSaveLog"));
  // Without file dialogs there is no way to ask for a path, so the button is hidden.
  saveLog_->setVisible(files_ != nullptr);
  saveLog_->setEnabled(false);
  connect(saveLog_, &QPushButton::clicked, this, &StationWindow::SaveRunLog);
  buttons->addWidget(saveLog_);
  printLog_ = new QPushButton(this);
  printLog_->setObjectName(QStringLiteral("cmdPrintLog"));
  printLog_->setEnabled(false);
  connect(printLog_, &QPushButton::clicked, this, &StationWindow::PrintRunLog);
  buttons->addWidget(printLog_);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, &StationWindow::Start);
  connect(stop_, &QPushButton::clicked, this, &StationWindow::StopAll);

  RefreshFace();
  // The first look at the ports is taken at once; otherwise the window would stay empty until the
  // timer's first tick.
  RefreshPorts();
  // Cables come and go: the list of adapters is polled.
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, &StationWindow::RefreshPorts);
  poll_->start(kPollMs);
  resize(720, 420);
}

StationWindow::~StationWindow() {
  for (auto& tile : tiles_)
    if (tile->session) {
      // The disconnect has to precede Stop, whose signals would otherwise call back into a window
      // being destroyed.
      tile->session->disconnect(this);  // nothing is shown or logged by a window going away
      tile->session->Stop();
    }
}

// Sets the window's texts in the program's current language.
void StationWindow::RefreshFace() {
  setWindowTitle(Q(state_.Text(TextId::StationTitle)));
  patternLabel_->setText(Q(state_.Text(TextId::StationPattern)));
  // Clearing the list loses the chosen entry, so its index is kept and set again. On the first
  // call the list is empty and reports -1, which becomes 0, the tile order.
  const int order = std::max(0, order_->currentIndex());
  order_->clear();
  order_->addItem(Q(state_.Text(TextId::StationOrderTiles)));
  order_->addItem(Q(state_.Text(TextId::StationOrderPlugged)));
  order_->setCurrentIndex(order);
  showChanges_->setText(Q(state_.Text(TextId::StationShowChanges)));
  noPorts_->setText(Q(state_.Text(TextId::StationNoPorts)));
  start_->setText(Q(state_.Text(TextId::StationStart)));
  stop_->setText(Q(state_.Text(TextId::StationStop)));
  saveLog_->setText(Q(state_.Text(TextId::StationSaveLog)));
  printLog_->setText(Q(state_.Text(TextId::StationPrintLog)));
  // A list speaks its entry: what it chooses goes into its name.
  SetAccessibleText(order_, Q(state_.Text(TextId::StationOrderName)));
  NameControls(this);
}

void StationWindow::PrintRunLog() {
  if (runLog_.empty()) return;
  // Receives the reason when no printing is available, for the message below.
  std::string problem;
  if (Printing* printing = ProgramPrinting(problem))
    return printing->PrintWorkLog(runLog_, state_.language, printers_, this);
  messages_.Show({FillText(state_.Text(TextId::PrintingUnavailable), {problem}), kProductName, MessageIcon::Exclamation,
                  MessageButtons::Ok});
}

void StationWindow::SaveRunLog() {
  if (!files_ || runLog_.empty()) return;
  // No path means the user left the dialog without choosing a file; nothing is written then.
  const auto path = files_->SaveFile({"station-log.csv", SplitFileFilter(state_.Text(TextId::WorkLogFilter)), true});
  if (!path) return;
  // The whole log is put together in memory first, so the file is written in one step.
  std::string text = WorkLogHeader();
  for (const WorkLogEntry& entry : runLog_) text += WorkLogLine(entry);
  QString failure;
  if (!WriteFileAtomically(Q(*path), QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), failure)) {
    MessageRequest box{state_.Text(TextId::StationLogNotWritten), kProductName, MessageIcon::Exclamation,
                       MessageButtons::Ok};
    box.detail = failure.toStdString();
    messages_.Show(box);
  }
}

// Brings the tiles in line with the attached adapters: marks all tiles absent, marks or adds one
// for each listed port, then removes those still absent. Existing tiles keep their session and
// tick box.
void StationWindow::RefreshPorts() {
  const std::vector<StationPort> ports = lister_();
  for (auto& tile : tiles_) tile->present = false;
  for (const StationPort& port : ports) {
    const auto found =
        std::find_if(tiles_.begin(), tiles_.end(), [&](const auto& tile) { return tile->port.device == port.device; });
    if (found != tiles_.end()) {
      (*found)->present = true;
    } else {
      AddTile(port)->present = true;
    }
  }
  // A tile whose cable went away goes, unless its radio is still being worked on.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    Tile& tile = **it;
    if (!tile.present && !Busy(tile.session.get())) {
      // Deleting the frame also deletes its buttons, so no click can reach the tile that is erased
      // next.
      delete tile.frame;
      it = tiles_.erase(it);
    } else {
      ++it;
    }
  }
  // Places are handed out afresh so that a removed tile leaves no gap. With four columns, index 5
  // lands in row 1, column 1, both counted from 0.
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    grid_->addWidget(tiles_[i]->frame, static_cast<int>(i) / kTileColumns, static_cast<int>(i) % kTileColumns);
  noPorts_->setVisible(tiles_.empty());
}

// Creates the tile for a newly found port and appends it to tiles_, which owns it. The returned
// pointer is for use by the caller, not for keeping.
StationWindow::Tile* StationWindow::AddTile(const StationPort& port) {
  auto tile = std::make_unique<Tile>();
  tile->port = port;
  tile->pluggedAs = ++plugged_;
  tile->frame = new QFrame(this);
  tile->frame->setObjectName(QStringLiteral("fraTile"));
  // The tiles' frames share one object name; this property tells them apart.
  tile->frame->setProperty("device", Q(port.device));
  tile->frame->setFrameShape(QFrame::StyledPanel);
  tile->frame->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(tile->frame);
  tile->takesPart = new QCheckBox(Q(state_.Text(TextId::StationTakesPart)), tile->frame);
  tile->takesPart->setObjectName(QStringLiteral("chkTakesPart"));
  tile->portLabel = new QLabel(Q(port.device), tile->frame);
  tile->portLabel->setObjectName(QStringLiteral("lblPort"));
  tile->adapter = new QLabel(Q(port.description), tile->frame);
  tile->adapter->setObjectName(QStringLiteral("lblAdapter"));
  tile->state = new QLabel(tile->frame);
  tile->state->setObjectName(QStringLiteral("lblState"));
  tile->state->setWordWrap(true);
  tile->progress = new QProgressBar(tile->frame);
  tile->progress->setObjectName(QStringLiteral("prgStep"));
  tile->progress->setRange(0, 100);
  // Every tile has the same controls: each says which port it is for.
  tile->progress->setAccessibleName(Q(FillText(state_.Text(TextId::StationTileProgress), {port.device})));
  tile->takesPart->setAccessibleDescription(Q(port.device + ", " + port.description));
  tile->retry = new QPushButton(Q(state_.Text(TextId::StationRetry)), tile->frame);
  tile->retry->setObjectName(QStringLiteral("cmdRetry"));
  tile->retry->setAccessibleDescription(Q(port.device));
  tile->changes = new QPushButton(Q(state_.Text(TextId::StationChanges)), tile->frame);
  tile->changes->setObjectName(QStringLiteral("cmdChanges"));
  tile->changes->setAccessibleDescription(Q(port.device));
  for (QWidget* w : std::initializer_list<QWidget*>{tile->takesPart, tile->portLabel, tile->adapter, tile->state,
                                                    tile->progress, tile->retry, tile->changes})
    layout->addWidget(w);
  // Taken before the move into tiles_ below, which leaves the local pointer empty.
  Tile* raw = tile.get();
  connect(tile->changes, &QPushButton::clicked, this, [this, raw] { AskChanges(*raw); });
  connect(tile->retry, &QPushButton::clicked, this, [this, raw] {
    // A retry starts the same session again, with the image and power-on message it was given, and
    // not with later changes in the editor.
    if (raw->session && !raw->session->Running()) raw->session->Start();
  });
  tiles_.push_back(std::move(tile));
  ShowTile(*raw);
  return raw;
}

// Starts a run on the ticked tiles that are not busy. All checks come first, so a refused start
// leaves the sessions and the log of the previous run as they were.
void StationWindow::Start() {
  std::vector<Tile*> chosen;
  for (auto& tile : tiles_)
    if (tile->takesPart->isChecked() && !Busy(tile->session.get())) chosen.push_back(tile.get());
  if (chosen.empty()) {
    messages_.Show(
        {state_.Text(TextId::StationNoneChosen), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
    return;
  }
  // Index 1 is the second entry that RefreshFace adds, the order of plugging in. The order decides
  // which number of the pattern each radio gets.
  if (order_->currentIndex() == 1)
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Tile* a, const Tile* b) { return a->pluggedAs < b->pluggedAs; });
  // The pattern is checked for the whole batch before any radio is touched.
  std::optional<PowerOnPattern> pattern;
  // An empty pattern is allowed and leaves the power-on message in the image untouched.
  if (const std::string text = pattern_->text().trimmed().toStdString(); !text.empty()) {
    std::string reason;
    pattern = PowerOnPattern::Parse(text, static_cast<int>(chosen.size()), state_.language, reason);
    if (!pattern) {
      messages_.Show({reason, kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
      return;
    }
  }
  // Works on a copy, so neither the first-channel setting nor the power-on messages reach the
  // image open in the editor.
  RadioImage image = state_.image;
  StoreFirstProgrammedChannel(image);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    Tile& tile = *chosen[i];
    // Each radio gets its own copy because its message can differ from its neighbour's.
    RadioImage own = image;
    tile.powerOnMessage.clear();
    if (pattern) {
      // Radios are numbered from 1 for the pattern, so the first chosen tile, i = 0, asks for
      // message 1.
      tile.powerOnMessage = pattern->MessageFor(static_cast<int>(i) + 1);
      EncodePowerOnMessage(tile.powerOnMessage, own);
    }
    // This destroys the tile's previous session. Busy tiles were left out of the choice, so no
    // radio loses its session in the middle of a run.
    tile.session = std::make_unique<StationSession>(tile.port.device, own, backups_, state_.language);
    tile.session->SetWaitBeforeWrite(showChanges_->isChecked());
    Tile* raw = &tile;
    connect(tile.session.get(), &StationSession::changed, this, [this, raw] { ShowTile(*raw); });
    connect(tile.session.get(), &StationSession::finished, this, [this, raw] { Logged(*raw); });
  }
  runLog_.clear();
  saveLog_->setEnabled(false);
  printLog_->setEnabled(false);
  // Sessions start in a loop of their own, after the log is cleared. One that finished at once
  // would otherwise have its entry wiped by the clear.
  for (Tile* tile : chosen) tile->session->Start();
}

// Escape closes the window when no radio is busy and is swallowed otherwise, so a stray key cannot
// break off a run.
void StationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // A radio waiting for its answer is in the middle of its run as well.
    const bool running =
        std::any_of(tiles_.begin(), tiles_.end(), [](const auto& tile) { return Busy(tile->session.get()); });
    if (!running) close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void StationWindow::StopAll() {
  for (auto& tile : tiles_)
    if (tile->session) tile->session->Stop();
}

// Shows what would change in the radio, its backup against the new image, and passes the answer to
// the waiting session.
void StationWindow::AskChanges(Tile& tile) {
  // The dialog's own event loop runs the other sessions meanwhile.
  QPointer<StationSession> session = tile.session.get();
  if (!session || !session->Waiting()) return;
  DiffDialog changes(state_, session->Backup().Bytes(), session->Image().Bytes(), tile.port.device,
                     DiffDialog::Purpose::BeforeWrite, this);
  const bool write = changes.exec() == QDialog::Accepted;
  // Checked again because events were handled while the dialog was open: the session may be gone,
  // in which case the QPointer is null, or no longer waiting.
  if (!session || !session->Waiting()) return;
  // Clearing the box also stores the choice, through the toggled connection made in the
  // constructor.
  if (write && changes.DontAskAgain()) showChanges_->setChecked(false);  // from the next Start on
  if (write)
    session->Write();
  else
    session->Cancel();
}

// Redraws a tile entirely from its session's present state. It keeps nothing from the previous
// drawing, so it can be called at any time, also before there is a session.
void StationWindow::ShowTile(Tile& tile) {
  const StationSession* session = tile.session.get();
  const StationResult result = session ? session->Result() : StationResult::NotStarted;
  auto stepText = [&](StationStep step) {
    switch (step) {
      case StationStep::Backup: return state_.Text(TextId::StationBackingUp);
      case StationStep::Write: return state_.Text(TextId::StationWriting);
      case StationStep::Verify: return state_.Text(TextId::StationVerifying);
      default: return std::string();
    }
  };
  std::string text;
  // A fixed word for the state, the same in all languages, published below as the frame's "result"
  // property.
  const char* name = "idle";
  // Starts from the window's own colour, so a tile that leaves a tinted state loses its tint.
  QColor colour = palette().color(QPalette::Window);
  switch (result) {
    case StationResult::NotStarted: text = state_.Text(TextId::StationNotStarted); break;
    case StationResult::Running:
      name = "running";
      text = stepText(session->Step());
      break;
    case StationResult::Waiting:
      name = "waiting";
      text = state_.Text(TextId::StationWaiting);
      colour = QColor(0xF0, 0xE6, 0xB8);
      break;
    case StationResult::NotWritten:
      name = "notwritten";
      text = state_.Text(TextId::StationNotWritten);
      break;
    case StationResult::Verified:
      name = "verified";
      text = state_.Text(TextId::StationVerified);
      colour = QColor(0xB8, 0xE6, 0xB8);
      break;
    case StationResult::Failed: {
      name = "failed";
      std::string line = state_.Text(TextId::StationFailedAt);
      // The text must contain %1 and %2: where find returns npos, replace throws
      // std::out_of_range.
      line.replace(line.find("%1"), 2, stepText(session->Step()));
      line.replace(line.find("%2"), 2, session->Reason());
      text = line;
      colour = QColor(0xF0, 0xB8, 0xB8);
      break;
    }
    case StationResult::Stopped: {
      name = "stopped";
      std::string line = state_.Text(TextId::StationStoppedAt);
      line.replace(line.find("%1"), 2, stepText(session->Step()));
      text = line;
      break;
    }
  }
  tile.frame->setProperty("result", QString::fromLatin1(name));
  QPalette p = tile.frame->palette();
  p.setColor(QPalette::Window, colour);
  tile.frame->setPalette(p);
  tile.state->setText(Q(text));
  tile.progress->setValue(session ? session->Percent() : 0);
  // Retry shows on a failed tile and Changes on a waiting one, so the two are never shown
  // together.
  tile.retry->setVisible(result == StationResult::Failed);
  tile.changes->setVisible(result == StationResult::Waiting);
  tile.takesPart->setEnabled(!Busy(session));
}

// Records one finished run. Each finish adds an entry, so a radio that fails and is then retried
// appears twice in the log.
void StationWindow::Logged(Tile& tile) {
  const StationSession& session = *tile.session;
  WorkLogEntry entry;
  entry.time = std::chrono::system_clock::now();
  entry.port = tile.port.device;
  entry.adapterSerial = tile.port.serialNumber;
  // The identification stays empty for a run that ended in its backup step.
  if (session.Result() == StationResult::Verified || session.Step() != StationStep::Backup)
    entry.radioIdent = RadioIdentText(session.Image());
  entry.imageName = std::filesystem::path(state_.currentFileName).filename().string();
  const ImageBytes& bytes = session.Image().Bytes();
  // The hash covers the image given to this radio, power-on message included, so radios of one
  // batch can have different hashes.
  entry.imageSha256 = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                               QCryptographicHash::Sha256)
                          .toHex()
                          .toStdString();
  entry.powerOnMessage = tile.powerOnMessage;
  // Indexed by the numeric value of StationStep, so the words must keep the order of that
  // enumeration. They are not translated, unlike the texts on the tile.
  static const char* const kSteps[] = {"", "backup", "write", "verify", ""};
  switch (session.Result()) {
    case StationResult::Verified: entry.result = "verified"; break;
    case StationResult::NotWritten: entry.result = "not written"; break;
    case StationResult::Stopped:
      entry.result = "stopped";
      entry.failedStep = kSteps[static_cast<int>(session.Step())];
      break;
    default: entry.result = "failed: " + session.Reason(); entry.failedStep = kSteps[static_cast<int>(session.Step())];
  }
  entry.backupFile = session.BackupPath();
  // Added before the file is written, so the entry can still be saved or printed from the window
  // if the write fails.
  runLog_.push_back(entry);
  saveLog_->setEnabled(true);
  printLog_->setEnabled(true);
  // Appending after each radio means that the entries of finished radios are already in the file
  // while others are still running.
  if (const FileResult written = AppendWorkLog(logPath_, {entry}); !written.ok) {
    MessageRequest box{state_.Text(TextId::StationLogNotWritten), kProductName, MessageIcon::Exclamation,
                       MessageButtons::Ok};
    box.detail = written.error;
    messages_.Show(box);
  }
}

}  // namespace qx70
