// Not a check: draws the main window and the shell's dialogs in both languages
// to PNG files for a person to look at. Run with
//   test_shell --gtest_also_run_disabled_tests --gtest_filter='*Pictures*'
// The files go to $QX70_PICTURES, or /tmp/qx70-pictures.
#include <QDir>

#include "support/MainWindowFixture.h"
#include "desktop/AboutDialog.h"
#include "desktop/CustomRangeDialog.h"
#include "desktop/LanguageDialog.h"

namespace qx70::test {
namespace {

void Save(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariableIsSet("QX70_PICTURES") ? qEnvironmentVariable("QX70_PICTURES")
                                                                   : QStringLiteral("/tmp/qx70-pictures");
  QDir().mkpath(folder);
  widget.show();
  QApplication::processEvents();
  EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png"));
}

TEST(Pictures, DISABLED_ShellWindows) {
  for (Language language : {Language::English, Language::Chinese}) {
    ResetSettings({{"LastModel", 0}, {"LastFreq", 243}, {"Language", language == Language::English ? 0 : 1}});
    Program program;
    const char* frequencies[] = {"146.52000", "150.00000", "162.55000", "136.00000", "173.99500"};
    for (int i = 0; i < 5; ++i) program.ProgramChannel(i + 1, frequencies[i]);
    ChannelRowTexts cells = RenderChannelRow(program.Image(), 2, language);
    CommitTextCell(program.Image(), 2, kColTxFreq, "", "150.60000", cells, language);
    cells = RenderChannelRow(program.Image(), 3, language);
    CommitTextCell(program.Image(), 3, kColName, "", "REP1", cells, language);
    program.Table().RenderAllRows();
    const QString suffix = language == Language::English ? "-en" : "-zh";
    Save(*program.window, "main" + suffix);
    if (language == Language::English) {
      // The toolbar's pictures, four times their size.
      const QPixmap bar = program.window->findChild<QWidget*>("tlbActions")->grab();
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
  }
}

}  // namespace
}  // namespace qx70::test
