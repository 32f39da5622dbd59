#pragma once
// Program > Programming Station…: the dealer's counter. Every USB serial
// adapter plugged in shows as a tile (port, adapter, state), refreshed as
// cables come and go; the user ticks the radios to program and presses Start,
// and each radio goes through backup -> write -> verify on its own, side by
// side, with its step and progress on its tile. A tile ends green (written and
// verified), red (the step that failed and why; Retry repeats that radio
// alone) or grey (not started, or not written). Stop ends every session ("E"
// to each radio).
//
// With "Show what each write changes" ticked (remembered), each radio waits
// after its backup, out of programming mode, until the user has opened
// Changes… on its tile and answered Write or Cancel; the others go on.
//
// The image written is the open image, copied at Start; each radio may get its
// own power-on message from a pattern, numbered in tile order or in the order
// the radios were plugged in. Every radio's run is appended to the work log
// beside the backups folder.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/backup/Backups.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class QKeyEvent;

namespace qx70 {

struct ProgramState;
struct WorkLogEntry;
class FileDialogs;
class PrinterDialogs;
class MessageBoxes;
class StationSession;

struct StationPort {
  std::string device;
  std::string description;  // the adapter, as the system names it
  std::string serialNumber;
};
using StationPortLister = std::function<std::vector<StationPort>()>;
// The USB serial adapters QSerialPortInfo lists.
std::vector<StationPort> ListedUsbSerialPorts();

class StationWindow : public QWidget {
  Q_OBJECT
 public:
  // files: for Save Log (none: the button is not shown).
  StationWindow(ProgramState& state, MessageBoxes& messages, StationPortLister lister = ListedUsbSerialPorts,
                QWidget* parent = nullptr, FileDialogs* files = nullptr, PrinterDialogs* printers = nullptr);
  ~StationWindow() override;

  void RefreshPorts();  // what the poll does every second
  const std::string& LogPath() const { return logPath_; }

 protected:
  // Escape closes the window as long as no radio is being programmed; while
  // one is, a stray key must not end its session (Stop does that).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Tile;
  Tile* AddTile(const StationPort& port);
  void Start();
  void StartTile(Tile& tile);
  void StopAll();
  void AskChanges(Tile& tile);
  void ShowTile(Tile& tile);
  void Logged(Tile& tile);
  void RefreshFace();
  void SaveRunLog();
  void PrintRunLog();

  ProgramState& state_;
  MessageBoxes& messages_;
  StationPortLister lister_;
  BackupFolder backups_;
  std::string logPath_;
  std::vector<std::unique_ptr<Tile>> tiles_;
  int plugged_ = 0;  // counts the tiles made, for the plugged-in order
  QGridLayout* grid_ = nullptr;
  QLabel* noPorts_ = nullptr;
  QLabel* patternLabel_ = nullptr;
  QLineEdit* pattern_ = nullptr;
  QComboBox* order_ = nullptr;
  QCheckBox* showChanges_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* saveLog_ = nullptr;
  QPushButton* printLog_ = nullptr;
  FileDialogs* files_ = nullptr;
  PrinterDialogs* printers_ = nullptr;  // the platform's when none were given
  std::vector<WorkLogEntry> runLog_;    // this run's lines, since Start
  QTimer* poll_ = nullptr;
};

}  // namespace qx70
