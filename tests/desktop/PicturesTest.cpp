// Not a check: draws the main window and the shell's dialogs in both languages
// to PNG files for a person to look at. Run with
//   test_shell --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'
// The files go to $QX70_PICTURES, or /tmp/qx70-pictures.
#include <QDir>

#include <QTimer>
#include "support/MainWindowFixture.h"

#include "desktop/AboutDialog.h"
#include "desktop/CloneWindow.h"
#include "desktop/CommPortDialog.h"
#include "desktop/CustomRangeDialog.h"
#include "desktop/LanguageDialog.h"
#include "desktop/QtMessageBoxes.h"

namespace qx70::test {
namespace {

// Shows the widget and writes its picture as name.png, so name comes without an extension. The
// widget is left visible afterwards. A failed write marks the test failed, but the run goes on to
// the remaining pictures.
void Save(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariableIsSet("QX70_PICTURES") ? qEnvironmentVariable("QX70_PICTURES")
                                                                    : QStringLiteral("/tmp/qx70-pictures");
  // Creates missing parent folders too, and an already existing folder counts as success.
  QDir().mkpath(folder);
  widget.show();
  // show() leaves layout and painting to the event loop, so pending events run before the grab.
  QApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png"));
}

TEST(Pictures, DISABLED_ShellWindows) {
  for (Language language : {Language::English, Language::Chinese}) {
    // The stored language number is 0 for English and 1 for Chinese.
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", language == Language::English ? 0 : 1}});
    Program program;
    const char* frequencies[] = {"146.52000", "150.00000", "162.55000", "136.00000", "173.99500"};
    // Channels count from 1: i = 0 puts 146.52000 in channel 1, and i = 4 puts 173.99500 in
    // channel 5.
    for (int i = 0; i < 5; ++i) program.ProgramChannel(i + 1, frequencies[i]);
    ChannelRowTexts cells = RenderChannelRow(program.Image(), 2, language);
    CommitTextCell(program.Image(), 2, kColTxFreq, "", "150.60000", cells, language);
    cells = RenderChannelRow(program.Image(), 3, language);
    CommitTextCell(program.Image(), 3, kColName, "", "REP1", cells, language);
    // The two commits above were given the image and not the table, so the rows are drawn again
    // before the picture is taken.
    program.Table().RenderAllRows();
    const QString suffix = language == Language::English ? "-en" : "-zh";
    Save(*program.window, "main" + suffix);
    // toolbar-x4.png has no language suffix, so a second pass would overwrite it.
    if (language == Language::English) {
      // The toolbar's pictures, four times their size.
      const QPixmap bar = program.window->findChild<QWidget*>("tlbActions")->grab();
      // Fast transformation does no smoothing, which keeps the enlarged pixels sharp. The folder
      // already exists because Save made it for the main window.
      bar.scaled(bar.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .save(QDir(qEnvironmentVariableIsSet("QX70_PICTURES") ? qEnvironmentVariable("QX70_PICTURES")
                                                                : QStringLiteral("/tmp/qx70-pictures"))
                    .filePath("toolbar-x4.png"));
    }

    CustomRangeDialog custom(program.State(), program.messages, program.window.get());
    Save(custom, "custom-range" + suffix);
    LanguageDialog lang(program.State(), program.window.get());
    Save(lang, "language" + suffix);
    AboutDialog about(program.State(), program.window.get());
    Save(about, "about" + suffix);
    // The second port has a null description, so the picture covers entries with and without one.
    CommPortDialog port(program.State(),
                        {{"ttyUSB0", "/dev/ttyUSB0", "USB Serial"}, {"ttyS0", "/dev/ttyS0", QString()}},
                        program.window.get());
    Save(port, "comm-port" + suffix);

    // The message boxes with their detail line, through the program's own boxes.
    QtMessageBoxes boxes(program.window.get());
    const std::pair<const char*, MessageRequest> requests[] = {
        {"box-port",
         {Text(TextId::CannotOpenPort, language), kProductName, MessageIcon::Critical, MessageButtons::Ok,
          MessageResult::Ok, PortOpenFailureDetail("/dev/ttyUSB0", "Permission denied", true, "COM1", language)}},
        {"box-retry",
         {Text(TextId::CheckConnectionRetry, language), Text(TextId::Error, language), MessageIcon::Critical,
          MessageButtons::RetryCancel, MessageResult::Retry,
          "no reply to the read of block 0x08 (address 0x0080) within 500 ms: 7 of 20 bytes came"}},
    };
    for (const auto& [name, request] : requests) {
      const QString file = QString::fromLatin1(name) + suffix;
      // The timer has to be started before Show, which holds this loop while the box is open. It
      // fires inside the box's own event loop, and the captured file name is still alive then.
      QTimer::singleShot(300, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
          Save(*box, file);
          // Closing the box lets Show return; otherwise the run would wait for a person to answer.
          box->close();
        }
      });
      boxes.Show(request);
    }
  }
}

}  // namespace
}  // namespace qx70::test
