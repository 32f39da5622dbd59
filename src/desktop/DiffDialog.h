#pragma once
// What differs between two images, as `qx70-cli diff` words it: one row per
// line of the diff, its tab-separated cells in the columns (the band, each
// channel row before (-) and after (+), the optional features, the broadcast
// receiver, the other bytes). File > Compare… shows it for the open image
// and a data file.

#include <QDialog>
#include <string>

#include "core/image/RadioImage.h"

class QLabel;
class QTableWidget;

namespace qx70 {

struct ProgramState;
class FileDialogs;
class MessageBoxes;

class DiffDialog : public QDialog {
  Q_OBJECT
 public:
  // before: the open image (the - lines); after: the other side, named by otherName.
  DiffDialog(const ProgramState& state, const ImageBytes& before, const ImageBytes& after, const std::string& otherName,
             QWidget* parent = nullptr);

  QTableWidget* Lines() const { return lines_; }

 private:
  QTableWidget* lines_ = nullptr;
};

// File > Compare…: picks a data file and shows what differs between the open
// image and it; a file that is not a data file is refused as Open refuses it.
void CompareWithDataFile(ProgramState& state, MessageBoxes& messages, FileDialogs& files, QWidget* parent);

}  // namespace qx70
