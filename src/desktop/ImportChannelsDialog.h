#pragma once
// frmImportChannels: how a channel list goes into the image. By default each
// row goes to the channel its Location names; "place from the current
// channel" puts the rows on consecutive channels from the table's current
// one instead. "Erase every channel first" clears the others. OK imports,
// Cancel and the close box change nothing.

#include <QDialog>
#include <string>

#include "core/files/ChannelList.h"

class QCheckBox;

namespace qx70 {

struct ProgramState;

class ImportChannelsDialog : public QDialog {
  Q_OBJECT
 public:
  // `file` is the list's path as chosen; `currentChannel` 1..199.
  ImportChannelsDialog(const ProgramState& state, const std::string& file, int currentChannel, QWidget* parent);

  // The placement the boxes describe.
  ChannelListPlacement Placement() const;

 private:
  int currentChannel_;
  QCheckBox* chkPlaceFromCurrent_ = nullptr;
  QCheckBox* chkReplace_ = nullptr;
};

}  // namespace qx70
