#pragma once
#include <QPointer>
#include <QWidget>

#include "desktop/FileDialogs.h"

namespace qx70 {

// QFileDialog over a parent window.
class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  std::optional<std::string> OpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> SaveFile(const SaveFileRequest& request) override;

 private:
  QPointer<QWidget> parent_;
};

// The filter in QFileDialog's form, "FPU Data Files (*.dat)": the description,
// followed by the pattern in brackets unless the description already ends so.
QString QtFilterText(const FileFilter& filter);

// Every filter of an open request in QFileDialog's form, separated by ";;",
// the request's own filter first.
QString QtOpenFilters(const OpenFileRequest& request);

// Where a file dialog starts: the folder of the file in use when it has one,
// else the last folder a dialog was left in, else the user's documents
// folder (never the working directory the program happened to start in).
QString StartFolder(const std::string& currentFile, const QString& lastFolder);

}  // namespace qx70
