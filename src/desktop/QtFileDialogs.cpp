#include "desktop/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "qt/SettingsKey.h"

namespace qx70 {

QString QtFilterText(const FileFilter& filter) {
  const QString description = QString::fromStdString(filter.description).trimmed();
  const QString pattern = QString::fromStdString(filter.pattern).trimmed();
  const QString bracketed = "(" + pattern + ")";
  if (description.endsWith(bracketed)) return description;
  return description + " " + bracketed;
}

QString QtOpenFilters(const OpenFileRequest& request) {
  QStringList filters{QtFilterText(request.filter)};
  for (const FileFilter& more : request.moreFilters) filters.push_back(QtFilterText(more));
  return filters.join(QStringLiteral(";;"));
}

QString StartFolder(const std::string& currentFile, const QString& lastFolder) {
  if (!currentFile.empty()) {
    const QFileInfo file(QString::fromStdString(currentFile));
    if (file.isAbsolute() && file.absoluteDir().exists()) return file.absolutePath();
  }
  if (!lastFolder.isEmpty() && QDir(lastFolder).exists()) return lastFolder;
  // A documents folder that does not exist would end up as the name in the
  // dialog's name box: the home folder then.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

namespace {

// The folder of the last file chosen in a dialog, remembered beside the other values.
constexpr const char* kLastFolder = "LastFolder";

QString LastFolder() { return OpenSettingsKey()->value(kLastFolder).toString(); }

std::optional<std::string> Chosen(const QFileDialog& dialog) {
  if (dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().constFirst();
  OpenSettingsKey()->setValue(kLastFolder, QFileInfo(chosen).absolutePath());
  return chosen.toStdString();
}

}  // namespace

std::optional<std::string> QtFileDialogs::OpenFile(const OpenFileRequest& request) {
  QFileDialog dialog(parent_, QString(), StartFolder(request.currentFile, LastFolder()), QtOpenFilters(request));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Chosen(dialog);
}

std::optional<std::string> QtFileDialogs::SaveFile(const SaveFileRequest& request) {
  const QString start = StartFolder(request.startName, LastFolder());
  QFileDialog dialog(parent_, QString(), start, QtFilterText(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without ".dat" is used as typed.
  dialog.setDefaultSuffix(QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  // "Untitled.dat" (no folder of its own) is offered in the start folder.
  const QFileInfo name(QString::fromStdString(request.startName));
  dialog.selectFile(name.isAbsolute() ? name.filePath() : QDir(start).filePath(name.filePath()));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Chosen(dialog);
}

}  // namespace qx70
