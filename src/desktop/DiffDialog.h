#pragma once
// What differs between two images, as `qx70-cli diff` words it: one row per
// line of the diff, its tab-separated cells in the columns (the band, each
// channel row before (-) and after (+), the optional features, the broadcast
// receiver, the other bytes). File > Compare… shows it for the open image
// and a data file; Write to Radio shows it for the radio and the image, with
// Write / Cancel and "Don't ask again".

#include <QDialog>
#include <string>

#include "core/image/RadioImage.h"

class QCheckBox;
class QLabel;
class QTableWidget;

namespace qx70 {

struct ProgramState;
class FileDialogs;
class MessageBoxes;

class DiffDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Compare, BeforeWrite };
  // before: the - lines (the open image; the radio before a write); after:
  // the + lines (the file named by otherName; the image a write sends).
  DiffDialog(const ProgramState& state, const ImageBytes& before, const ImageBytes& after, const std::string& otherName,
             Purpose purpose = Purpose::Compare, QWidget* parent = nullptr);

  QTableWidget* Lines() const { return lines_; }
  // BeforeWrite: "Don't ask again" was ticked.
  bool DontAskAgain() const;

 private:
  QTableWidget* lines_ = nullptr;
  QCheckBox* dontAsk_ = nullptr;
};

// File > Compare…: picks a data file and shows what differs between the open
// image and it; a file that is not a data file is refused as Open refuses it.
void CompareWithDataFile(ProgramState& state, MessageBoxes& messages, FileDialogs& files, QWidget* parent);

}  // namespace qx70
