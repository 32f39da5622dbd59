#include "desktop/QtFileDialogs.h"

#include <QFileDialog>

namespace qx70 {

QString QtFilterText(const FileFilter& filter) {
  const QString description = QString::fromStdString(filter.description).trimmed();
  const QString pattern = QString::fromStdString(filter.pattern).trimmed();
  const QString bracketed = "(" + pattern + ")";
  if (description.endsWith(bracketed)) return description;
  return description + " " + bracketed;
}

std::optional<std::string> QtFileDialogs::OpenFile(const OpenFileRequest& request) {
  QFileDialog dialog(parent_, QString(), QString(), QtFilterText(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtFileDialogs::SaveFile(const SaveFileRequest& request) {
  QFileDialog dialog(parent_, QString(), QString(), QtFilterText(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without ".dat" is used as typed.
  dialog.setDefaultSuffix(QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog.selectFile(QString::fromStdString(request.startName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace qx70
