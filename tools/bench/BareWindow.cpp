// qx70-bare-window: the floor of the start-up benchmark, a bare Qt Widgets
// window as the desktop program's is at start: a menu bar with its menus and
// a 199 x 9 table with row numbers and column headings, in English or (with
// --lang zh) in Chinese with Qt's Chinese translation and the Chinese face of
// the CJK font, as the program shows itself in Chinese.
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QTranslator>
#include <cstring>

int main(int argc, char** argv) {
  bool chinese = false;
  for (int i = 1; i < argc; ++i) chinese = chinese || (!std::strcmp(argv[i], "zh"));
  QApplication app(argc, argv);
  QTranslator qtChinese;
  if (chinese) {
    if (qtChinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(&qtChinese);
    QFont font = QApplication::font();
    font.setFamilies({QFontInfo(font).family(), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
  }
  QMainWindow window;
  const QStringList menus =
      chinese ? QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("编程(&P)"),
                            QStringLiteral("设置(&S)"), QStringLiteral("帮助(&H)")}
              : QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Program"),
                            QStringLiteral("&Setup"), QStringLiteral("&Help")};
  for (const QString& name : menus) window.menuBar()->addMenu(name)->addAction(name);
  auto* table = new QTableWidget(199, 9, &window);
  const QStringList headings =
      chinese ? QStringList{QStringLiteral("接收频率"), QStringLiteral("发射频率"), QStringLiteral("解码"),
                            QStringLiteral("编码"),     QStringLiteral("繁忙锁定"), QStringLiteral("扫描"),
                            QStringLiteral("功率"),     QStringLiteral("信道名称"), QStringLiteral("宽窄带")}
              : QStringList{QStringLiteral("RX Freq"), QStringLiteral("TX Freq"), QStringLiteral("Decode"),
                            QStringLiteral("Encode"),  QStringLiteral("BCL"),     QStringLiteral("Scan"),
                            QStringLiteral("Power"),   QStringLiteral("ChName"),  QStringLiteral("W/N")};
  table->setHorizontalHeaderLabels(headings);
  window.setCentralWidget(table);
  window.resize(900, 640);
  window.show();
  return app.exec();
}
