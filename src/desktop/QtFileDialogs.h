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

}  // namespace qx70
