// The print verb's PDF library (see PdfReport.h): the only part of qx70-cli
// that uses Qt Gui.
#include "cli/PdfReport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

#include "qt/PdfTextMap.h"
#include "qt/QtReportSurface.h"

namespace {

// Fonts and painting need a GUI application but no screen: it runs on the
// offscreen platform, so it works without a display (servers, scripts) and is
// not stopped by an unreachable one. A platform the user chose is kept.
std::unique_ptr<QGuiApplication> StartGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // Qt's own notes (runtime folders, fonts) are no business of a script; the
  // verb reports its failures itself.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  static int argc = 1;
  static char name[] = "qx70-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool qx70MakePdfReport(const qx70::RadioImage& image,
                                                                         const qx70::ReportRequest& request,
                                                                         const std::string& title, std::string& pdf) {
  using namespace qx70;
  const auto app = StartGuiApplication();
  // The whole PDF is made in memory; the verb writes it beside the target and
  // renames it into place, so a failure never leaves a half-written file.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool printed = false;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("qx70-cli"));
    QtReportSurface surface(writer, request.language);
    printed = surface.Begin() && PrintReport(surface, image, request);
  }
  if (!printed) return false;
  QByteArray data = buffer.data();
  // Copied or searched, the text reads as the ordinary characters.
  UnifyRadicalsInToUnicode(data);
  pdf.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

// The MakePdfReportFunction type and the exported function stay the same.
static_assert(std::is_same_v<decltype(&qx70MakePdfReport), qx70::cli::MakePdfReportFunction>);
