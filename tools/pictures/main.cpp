// qx70-pictures: every window, dialog and menu of the desktop program drawn
// to PNG files on the offscreen platform, for a person to look at (a dialog
// that looks wrong is wrong). The remembered settings live in a temporary
// folder for the run; the user's own are never read or written.
//
//   qx70-pictures OUTPUT_FOLDER [--lang en|zh] [--palette dark|high-contrast]
//                 [--larger-text 1|2] [--contrast]
//
// Without --lang both languages are drawn. Each file is NAME-en.png or
// NAME-zh.png; the list of files goes to stdout. --palette draws in that
// palette instead of the style's own (NAME-en-dark.png), --larger-text with
// the application font one or two steps (a quarter each) larger
// (NAME-en-text2.png). --contrast measures every text of every picture
// against its background (Contrast.h), writes the figures to
// contrast-en[-dark].tsv in the folder and fails when one is below 4.5:1. The
// exit status is 1 when a picture could not be made or a text failed its
// contrast, 2 for wrong usage.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contrast.h"
#include "core/files/ChannelList.h"
#include "core/link/CloneSession.h"
#include "core/program/Product.h"
#include "desktop/ChannelTable.h"
#include "desktop/FileDialogs.h"
#include "desktop/MainWindow.h"
#include "desktop/MessageBoxes.h"
#include "desktop/Palettes.h"
#include "desktop/QtMessageBoxes.h"
#include "qt/QtSerialPort.h"
#include "qt/SettingsKey.h"

// Every dialog and window of the desktop program; a new one is added here and
// drawn in DrawDialogs below.
#include "desktop/AboutDialog.h"
#include "desktop/BatchDialog.h"
#include "desktop/BroadcastRadioDialog.h"
#include "desktop/CloneWindow.h"
#include "desktop/CommPortDialog.h"
#include "desktop/ConnectionCheckDialog.h"
#include "desktop/CustomRangeDialog.h"
#include "desktop/DiffDialog.h"
#include "desktop/ImportChannelsDialog.h"
#include "desktop/ImportReportDialog.h"
#include "desktop/LanguageDialog.h"
#include "desktop/MemoryMapDialog.h"
#include "desktop/OptionalFeaturesDialog.h"
#include "desktop/PrintDialog.h"
#include "desktop/QtPrinting.h"
#include "desktop/StationWindow.h"

namespace qx70 {
namespace {

// A connection check as a user with two cables might see it: one the user may
// not open yet, one open to all whose radio is switched off. The lines are
// the core's own judgement of these facts.
CheckReport SampleCheckReport(Language language) {
  const UserIdentity user{1000, {1000}, "op"};
  SystemFacts system;
  system.modemManager = ProcessFacts{612, "ModemManager"};
  auto adapter = [](const char* tty, std::uint16_t vendor, std::uint16_t product, const char* maker, const char* name,
                    const char* driver, unsigned mode) {
    PortFacts port;
    port.device = std::string("/dev/") + tty;
    port.ttyName = tty;
    port.kind = PortKind::UsbAdapter;
    port.usb = UsbAdapterFacts{"1-2", vendor, product, maker, name, "", driver};
    port.ttyDriver = driver;
    port.node = NodeFacts{true, true, mode, 0, 20, "root", "dialout", {}, std::nullopt};
    port.udevRecord = true;
    return port;
  };
  CheckReport report;
  const PortFacts first = adapter("ttyUSB0", 0x1a86, 0x7523, "QinHeng", "USB Serial", "ch341-uart", 0660);
  PortFacts second = adapter("ttyUSB1", 0x0403, 0x6001, "FTDI", "FT232R USB UART", "ftdi_sio", 0666);
  second.modemManagerIgnores = true;
  PortCheck check{first.device, first.device, JudgePort(first, system, user, language), false};
  check.lines.push_back(JudgeHandshake({}, user, "dialout", language));
  report.ports.push_back(check);
  check = PortCheck{second.device, second.device, JudgePort(second, system, user, language), false};
  HandshakeOutcome silent;
  silent.result = HandshakeResult::Silent;
  check.lines.push_back(JudgeHandshake(silent, user, "dialout", language));
  report.ports.push_back(check);
  return report;
}

constexpr const char* kUsage =
    "usage: qx70-pictures OUTPUT_FOLDER [--lang en|zh] [--palette dark|high-contrast] [--larger-text 1|2] "
    "[--contrast]\n";
// WCAG's least contrast for normal text.
constexpr double kLeastContrast = 4.5;

// A channel plan with every kind of signalling, the three choice columns in
// all their states, a split and a receive-only channel.
constexpr const char* kChannels =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,RxDtcsCode,DtcsPolarity,CrossMode,"
    "Mode,Skip,Power,BCL\n"
    "1,CALL,146.520000,,0,,88.5,88.5,023,023,NN,Tone->Tone,FM,,High,Off\n"
    "2,RPT1,146.940000,-,0.6,Tone,100.0,88.5,023,023,NN,Tone->Tone,FM,,5W,Carrier\n"
    "3,RPT2,147.195000,+,0.6,TSQL,88.5,123.0,023,023,NN,Tone->Tone,NFM,S,Low,QT/DQT\n"
    "4,DCS,151.625000,,0,DTCS,88.5,88.5,125,125,NR,Tone->Tone,NFM,,L,Off\n"
    "5,SPLIT,155.475000,split,158.775,Cross,71.9,88.5,023,365,NN,Tone->DTCS,FM,,High,Off\n"
    "6,MARIN,156.800000,off,0,,88.5,88.5,023,023,NN,Tone->Tone,FM,S,High,Off\n"
    "7,WX1,162.550000,off,0,,88.5,88.5,023,023,NN,Tone->Tone,NFM,,High,Off\n"
    "8,[+%]-,144.800000,,0,TSQL-R,67.0,88.5,023,023,NN,Tone->Tone,FM,,High,Carrier\n"
    "9,,150.006250,,0,,88.5,88.5,023,023,NN,Tone->Tone,FM,,High,Off\n"
    "12,FIRE,154.430000,+,5,DTCS-R,88.5,88.5,023,754,RR,Tone->Tone,NFM,,Low,Off\n";

// A list whose import changes one row and skips two: the report has lines.
constexpr const char* kFaultyChannels =
    "Location,Frequency,Name,Tone,rToneFreq,Power\n1,146.52,repeater,Tone,69.5,5W\n2,100\n3,146.5213\n";

// Nothing drawn here should make the program ask anything: a message box it
// asks for anyway is counted (and gets its default answer), file dialogs are
// cancelled.
class DefaultAnswers : public MessageBoxes, public FileDialogs {
 public:
  MessageResult Show(const MessageRequest& request) override {
    std::fprintf(stderr, "qx70-pictures: the program asked: %s\n", request.text.c_str());
    ++asked;
    return request.defaultButton;
  }
  std::optional<std::string> OpenFile(const OpenFileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const SaveFileRequest&) override { return std::nullopt; }
  int asked = 0;
};

class Pictures {
 public:
  Pictures(const QString& folder, const QString& variant, bool measure)
      : folder_(folder), variant_(variant), measure_(measure) {}

  int Failures() const { return failures_; }

  // Draws everything in one language.
  void DrawAll(Language language) {
    suffix_ = (language == Language::English ? "-en" : "-zh") + variant_;
    contrast_.clear();
    auto settings = OpenSettingsKey();
    settings->clear();
    settings->setValue("LastModel", 0);
    settings->setValue("LastFreq", 243);
    settings->setValue("Language", language == Language::English ? 0 : 1);
    settings->sync();

    DefaultAnswers answers;
    MainWindow window({answers, answers});
    window.show();
    window.activateWindow();
    Settle();
    Save(window, "main-empty");

    RadioImage& image = window.State().image;
    const ChannelListImport import = ImportChannelList(image, kChannels, {}, language);
    if (!import.accepted || import.report.size() != 1)
      Fail("the sample channels did not import cleanly: " + import.refusal +
           (import.report.empty() ? std::string() : import.report.front()));
    window.State().currentFileName = "/home/op/radios/bank1.dat";
    window.Table().RenderAllRows();
    window.RefreshTitle();
    Save(window, "main");
    if (!toolbarDrawn_) DrawToolbar(window);  // the same pictures in both languages
    DrawMenus(window);
    DrawTableEditors(window.Table());
    DrawDialogs(window, answers, language);
    DrawMessageBoxes(window, language);
    failures_ += answers.asked;
    if (measure_) WriteContrast();
  }

 private:
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  void Fail(const std::string& what) {
    std::fprintf(stderr, "qx70-pictures: %s\n", what.c_str());
    ++failures_;
  }

  void SavePixmap(const QPixmap& picture, const QString& name, bool withSuffix = true) {
    const QString path = folder_.filePath(name + (withSuffix ? suffix_ : QString()) + ".png");
    if (picture.isNull() || !picture.save(path)) {
      Fail(path.toStdString() + ": the picture could not be written");
      return;
    }
    std::printf("%s\n", qPrintable(path));
  }

  void Save(QWidget& widget, const QString& name) {
    if (!widget.isVisible()) widget.show();
    Settle();
    SaveAndMeasure(widget, name);
  }

  void SaveAndMeasure(QWidget& widget, const QString& name) {
    const QPixmap picture = widget.grab();
    SavePixmap(picture, name);
    if (!measure_) return;
    for (const pictures::TextContrast& text : pictures::MeasureTexts(widget, picture.toImage()))
      contrast_.push_back({name, text});
  }

  // The figures of this language into contrast-LANG[-VARIANT].tsv, the least
  // of each picture to stdout, every text below the least contrast to stderr.
  void WriteContrast() {
    const QString path = folder_.filePath("contrast" + suffix_ + ".tsv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail(path.toStdString() + ": not written");
    QTextStream out(&file);
    out << "picture\tcontrol\tratio\n";
    std::map<QString, double> least;
    for (const auto& [picture, text] : contrast_) {
      out << picture << '\t' << text.control << '\t' << QString::number(text.ratio, 'f', 2) << '\n';
      auto [at, fresh] = least.emplace(picture, text.ratio);
      if (!fresh) at->second = std::min(at->second, text.ratio);
      if (text.ratio < kLeastContrast) {
        std::fprintf(stderr, "qx70-pictures: %s%s: %s: contrast %.2f:1\n", qPrintable(picture), qPrintable(suffix_),
                     qPrintable(text.control), text.ratio);
        ++failures_;
      }
    }
    for (const auto& [picture, ratio] : least)
      std::printf("contrast %s%s: least %.2f:1\n", qPrintable(picture), qPrintable(suffix_), ratio);
    std::printf("%s\n", qPrintable(path));
  }

  // `open` brings up a modal window (a message box, the print preview) and
  // returns when it closes; the window is drawn once it shows, then closed.
  void SaveModal(const QString& name, const std::function<void()>& open) {
    bool drawn = false;
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (drawn || !modal || !modal->isVisible() || ++polls < 3) return;
      drawn = true;
      SaveAndMeasure(*modal, name);
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
      else
        modal->close();
    });
    poll.start(20);
    open();
    if (!drawn) Fail(name.toStdString() + ": no modal window came up");
  }

  // The toolbar's pictures, four times their size, pixel for pixel.
  void DrawToolbar(MainWindow& window) {
    auto* bar = window.findChild<QToolBar*>("tlbActions");
    if (!bar) return Fail("the main window has no toolbar tlbActions");
    const QPixmap picture = bar->grab();
    SavePixmap(picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation), "toolbar-x4", false);
    toolbarDrawn_ = true;
  }

  // Each menu of the menu bar, open below its title.
  void DrawMenus(MainWindow& window) {
    QMenuBar* bar = window.menuBar();
    for (QAction* action : bar->actions()) {
      QMenu* menu = action->menu();
      if (!menu) continue;
      menu->popup(bar->mapToGlobal(bar->actionGeometry(action).bottomLeft()));
      Settle();
      SaveAndMeasure(*menu, "menu-" + menu->objectName());
      menu->hide();
    }
  }

  // The in-place editors over the table: the text box while a frequency is
  // typed, the signalling list and the choice list, and the signalling list's
  // popup.
  void DrawTableEditors(ChannelTable& table) {
    QTableWidget* grid = table.Grid();
    auto key = [grid](Qt::Key code, const QString& text = QString()) {
      QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
      QApplication::sendEvent(grid, &press);
    };
    table.SetCurrentCell(10, kColRxFreq);
    grid->setFocus();
    key(Qt::Key_1, "1");
    if (!table.TextEditor()->isVisible()) return Fail("typing a digit opened no text editor");
    table.TextEditor()->insert("55.1");
    Save(*grid, "table-text");
    table.TextEditor()->setText(QString::fromStdString(table.CellText(10, kColRxFreq)));
    table.CommitCellEdit();

    table.SetCurrentCell(3, kColDecode);
    grid->setFocus();
    key(Qt::Key_Return);
    if (!table.SignalList()->isVisible()) return Fail("Enter on a signalling cell opened no list");
    Save(*grid, "table-signal");
    QComboBox* signal = table.SignalList();
    signal->showPopup();
    Settle();
    SavePixmap(signal->view()->window()->grab(), "table-signal-popup");
    signal->hidePopup();
    table.CommitCellEdit();

    table.SetCurrentCell(3, kColBcl);
    grid->setFocus();
    key(Qt::Key_Return);
    if (!table.ChoiceList()->isVisible()) return Fail("Enter on a choice cell opened no list");
    Save(*grid, "table-choice");
    table.CommitCellEdit();
    Settle();
  }

  void DrawDialogs(MainWindow& window, MessageBoxes& messages, Language language) {
    ProgramState& state = window.State();
    {
      CustomRangeDialog dialog(state, messages, &window);
      Save(dialog, "custom-range");
    }
    {
      LanguageDialog dialog(state, &window);
      Save(dialog, "language");
    }
    {
      AboutDialog dialog(state, &window);
      Save(dialog, "about");
    }
    {
      CommPortDialog dialog(state,
                            {{"ttyUSB0", "/dev/ttyUSB0", "USB Serial"},
                             {"ttyACM0", "/dev/ttyACM0", "Programming cable"},
                             {"ttyS0", "/dev/ttyS0", QString()}},
                            &window);
      Save(dialog, "comm-port");
    }
    {
      ConnectionCheckDialog dialog(state, CheckRequest{}, &window);
      dialog.ShowReport(SampleCheckReport(language));
      Save(dialog, "connection-check");
    }
    {
      OptionalFeaturesDialog dialog(state, &window);
      Save(dialog, "optional-features");
    }
    {
      BroadcastRadioDialog dialog(state, messages, &window);
      Save(dialog, "broadcast-radio");
    }
    {
      MemoryMapDialog dialog(state.image, &window);
      Save(dialog, "memory-map");
    }
    {
      PrintDialog dialog(state, messages, nullptr, &window);
      Save(dialog, "print");
      // Both parts of the report, in Qt's preview.
      auto* all = dialog.findChild<QAbstractButton*>("cmdSelectAll");
      auto* preview = dialog.findChild<QAbstractButton*>("cmdPreview");
      if (!all || !preview) {
        Fail("the print dialog has no cmdSelectAll or cmdPreview");
      } else {
        all->click();
        SaveModal("print-preview", [preview] { preview->click(); });
      }
    }
    {
      BatchDialog dialog(state, messages);
      dialog.ShowDialog();
      Save(dialog, "batch");
    }
    {
      // A read under way: the window as it shows the progress, never opened.
      QtSerialPort port(QStringLiteral("/dev/null"));
      CloneWindow clone(CloneDirection::Read, state.image, port, messages, language, nullptr, &window);
      clone.ShowProgress(97, 256, ProgressLabel(97, 256, language));
      Save(clone, "clone");
    }
    {
      ImportChannelsDialog dialog(state, "/home/op/radios/club-list.csv", 12, &window);
      Save(dialog, "import-channels");
    }
    {
      RadioImage scratch = state.image;
      const ChannelListImport import = ImportChannelList(scratch, kFaultyChannels, {}, language);
      ImportReportDialog dialog(state, import.report, &window);
      Save(dialog, "import-report");
    }
    {
      // A list numbered past the radio's channels: the report offers to place it from channel 1.
      RadioImage scratch = state.image;
      ChannelListImport import =
          ImportChannelList(scratch, "Location,Frequency\n0,146.52\n250,146.94\n251,147.0\n", {}, language);
      import.report.push_back(LoadText(TextId::PlaceFromChannelOneHint, language));
      ImportReportDialog dialog(state, import.report, &window, true);
      Save(dialog, "import-report-placement");
    }
    {
      // Four adapters plugged in, none started yet.
      const auto ports = [] {
        std::vector<StationPort> list;
        for (int n = 0; n < 4; ++n)
          list.push_back({"/dev/ttyUSB" + std::to_string(n), "USB-Serial Controller", "A10" + std::to_string(n)});
        return list;
      };
      StationWindow station(state, messages, ports, &window);
      Save(station, "station");
    }
    {
      // What a write would change: two channels and a feature differ.
      RadioImage radio = state.image;
      radio[0xE14] = 4;
      radio[0x010] ^= 0x11;
      DiffDialog dialog(state, radio.Bytes(), state.image.Bytes(), "/dev/ttyUSB0", DiffDialog::Purpose::BeforeWrite,
                        &window);
      Save(dialog, "diff-before-write");
    }
  }

  // The program's own message boxes, with a detail line.
  void DrawMessageBoxes(MainWindow& window, Language language) {
    QtMessageBoxes boxes(&window);
    const std::pair<const char*, MessageRequest> requests[] = {
        {"box-port",
         {LoadText(TextId::CannotOpenPort, language), kProductName, MessageIcon::Critical, MessageButtons::Ok,
          MessageResult::Ok, PortOpenFailureDetail("/dev/ttyUSB0", "Permission denied", true, "COM1", language),
          LoadText(TextId::ConnectionCheckOffer, language)}},
        {"box-retry",
         {LoadText(TextId::CheckConnectionRetry, language), LoadText(TextId::Error, language), MessageIcon::Critical,
          MessageButtons::RetryCancel, MessageResult::Retry,
          "no reply to the read of block 0x08 (address 0x0080) within 500 ms: 7 of 20 bytes came",
          LoadText(TextId::ConnectionCheckOffer, language)}},
        {"box-band",
         {LoadText(TextId::FrequencyDataWillBeCleared, language), kProductName, MessageIcon::Exclamation,
          MessageButtons::Ok, MessageResult::Ok}},
    };
    for (const auto& [name, request] : requests)
      SaveModal(QString::fromLatin1(name), [&boxes, &request] { boxes.Show(request); });
  }

  QDir folder_;
  QString variant_;  // "-dark", "-text2" and the like after the language
  bool measure_ = false;
  std::vector<std::pair<QString, pictures::TextContrast>> contrast_;
  QString suffix_;
  bool toolbarDrawn_ = false;
  int failures_ = 0;
};

}  // namespace
}  // namespace qx70

int main(int argc, char** argv) {
  using qx70::Language;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string folder;
  std::vector<Language> languages{Language::English, Language::Chinese};
  std::string paletteName;
  int largerText = 0;
  bool contrast = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(qx70::kUsage, stdout);
      return 0;
    }
    if (args[i] == "--lang" && i + 1 < args.size() && (args[i + 1] == "en" || args[i + 1] == "zh")) {
      languages = {args[++i] == "en" ? Language::English : Language::Chinese};
    } else if (args[i] == "--palette" && i + 1 < args.size() &&
               qx70::NamedPalette(QString::fromStdString(args[i + 1]))) {
      paletteName = args[++i];
    } else if (args[i] == "--larger-text" && i + 1 < args.size() && (args[i + 1] == "1" || args[i + 1] == "2")) {
      largerText = args[++i][0] - '0';
    } else if (args[i] == "--contrast") {
      contrast = true;
    } else if (folder.empty() && !args[i].empty() && args[i][0] != '-') {
      folder = args[i];
    } else {
      std::fputs(qx70::kUsage, stderr);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fputs(qx70::kUsage, stderr);
    return 2;
  }

  qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the offscreen platform cannot do (raise a window, grab the keyboard)
  // does not matter for a picture.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  QApplication app(argc, argv);
  qx70::UsePrinting(&qx70::QtPrinting());  // printing linked in, as the print library holds it
  // The palette and the text size a user's desktop may give, set before any
  // window is made, as the desktop sets them.
  QString variant;
  if (!paletteName.empty()) {
    QApplication::setPalette(*qx70::NamedPalette(QString::fromStdString(paletteName)));
    variant += QStringLiteral("-") + QString::fromStdString(paletteName);
  }
  if (largerText > 0) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * (1.0 + 0.25 * largerText));
    QApplication::setFont(font);
    variant += QStringLiteral("-text%1").arg(largerText);
  }
  // The remembered values of this run only.
  const QTemporaryDir settingsFolder;
  if (!settingsFolder.isValid()) {
    std::fprintf(stderr, "qx70-pictures: no temporary folder for the settings\n");
    return 1;
  }
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
  if (!QDir().mkpath(QString::fromStdString(folder))) {
    std::fprintf(stderr, "qx70-pictures: %s: the folder cannot be made\n", folder.c_str());
    return 1;
  }

  qx70::Pictures pictures(QString::fromStdString(folder), variant, contrast);
  for (Language language : languages) pictures.DrawAll(language);
  return pictures.Failures() == 0 ? 0 : 1;
}
